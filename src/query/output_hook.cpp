#include "query/output_hook.h"

namespace query {

namespace {

UsciteRisposta& installate()
{
    // A single set of outputs for the whole program, replaced whole by ImpostaUscite.
    static UsciteRisposta uscite;
    return uscite;
}

} // namespace

void ImpostaUscite(UsciteRisposta uscite)
{
    installate() = std::move(uscite);
}

const UsciteRisposta& Uscite()
{
    return installate();
}

} // namespace query
