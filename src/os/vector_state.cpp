#include "os/vector_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace os {

#if defined(__x86_64__) || defined(__i386__)

namespace {

__attribute__((target("avx"))) void zeroUpper() noexcept
{
    _mm256_zeroupper();
}

bool hasAvx() noexcept
{
    // Asked once, after the processor's features are read: a static
    // initialiser elsewhere may call before that has happened.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has;
}

} // namespace

void clearUpperVectorState() noexcept
{
    if (hasAvx())
        zeroUpper();
}

#else

void clearUpperVectorState() noexcept {}

#endif

} // namespace os
