/*
 * Holds the one installed query-tool entry in a function-local static, created on first use;
 * installing, testing and calling all read that same object.
 */
#include "grid/query_hook.h"

#include <utility>

namespace grid {

namespace {

MostraQueryFn& installata()
{
    static MostraQueryFn mostra;
    return mostra;
}

} // namespace

void ImpostaMostraQuery(MostraQueryFn mostra)
{
    installata() = std::move(mostra);
}

bool MostraQueryImpostata()
{
    return static_cast<bool>(installata());
}

void MostraQuery(const AperturaQuery& apertura)
{
    if (const MostraQueryFn& mostra = installata())
        mostra(apertura);
}

} // namespace grid
