#include "os/vector_state.h"

#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>

namespace {

// XGETBV with ECX=1 tells which state components are in use; bit 2 is the
// upper halves of the YMM registers. Not every processor can say.
bool canReadStateInUse()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX))
        return false;
    if (__get_cpuid_max(0, nullptr) < 0xD)
        return false;
    __cpuid_count(0xD, 1, a, b, c, d);
    return (a & (1u << 2)) != 0;
}

bool upperHalvesInUse()
{
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & (1u << 2)) != 0;
}

// A 256-bit write the compiler does not follow with VZEROUPPER, as code
// built for AVX elsewhere may leave things.
void dirtyUpperHalves()
{
    asm volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
}

TEST(VectorState, ClearingLeavesTheUpperHalvesUnused)
{
    if (!canReadStateInUse())
        GTEST_SKIP() << "the processor does not report the vector state in use";
    dirtyUpperHalves();
    ASSERT_TRUE(upperHalvesInUse());
    os::clearUpperVectorState();
    EXPECT_FALSE(upperHalvesInUse());
}

} // namespace
#endif
