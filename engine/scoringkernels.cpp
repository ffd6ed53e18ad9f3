// Chooses the scoring kernels at run time, from what the processor has and what the caller
// allows, and makes the tables they read.

#include "scoringkernels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The planes a table takes, or 0 when it cannot be split.
int split(const std::int32_t* table, std::uint8_t (&planes)[CostPlanes::MaxPlanes][256])
{
    std::int32_t largest = 0;
    for (int d = 0; d < 256; ++d) {
        const std::int32_t cost = table[256 + d];
        if (cost < 0 || (d > 0 && table[256 - d] != cost))
            return 0;
        largest = std::max(largest, cost);
    }
    int count = 1;
    while (count < CostPlanes::MaxPlanes && (largest >> (8 * count)) != 0)
        ++count;
    if ((std::int64_t(largest) >> (8 * count)) != 0)
        return 0;
    for (int d = 0; d < 256; ++d) {
        for (int p = 0; p < count; ++p)
            planes[p][d] = std::uint8_t(table[256 + d] >> (8 * p));
    }
    return count;
}

bool avx512Supported()
{
#if defined(PATCHFILL_AVX512_KERNELS)
    static const bool supported = __builtin_cpu_supports("avx512f")
        && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi")
        && __builtin_cpu_supports("avx512vnni");
    return supported;
#else
    return false;
#endif
}

// PATCHFILL_KERNELS=scalar keeps every fill on the scalar kernels, for comparisons and
// measurements of programs that have no option for it.
bool scalarForcedByEnvironment()
{
    static const bool forced = [] {
        const char* value = std::getenv("PATCHFILL_KERNELS");
        return value && std::strcmp(value, "scalar") == 0;
    }();
    return forced;
}

} // namespace

#if !defined(PATCHFILL_AVX512_KERNELS)
const ScoringKernels* avx512Kernels()
{
    return nullptr;
}
#endif

void makeKernelTables(const std::int32_t* colourCost, const std::int32_t* guideCost,
                      KernelTables& tables)
{
    tables.colourCost = colourCost;
    tables.guideCost = guideCost;
    tables.unusable = 3 * colourCost[0] + 3 * guideCost[0];
    tables.planes.colourPlanes = split(colourCost, tables.planes.colour);
    tables.planes.guidePlanes = split(guideCost, tables.planes.guide);
}

bool wideKernelsAvailable()
{
    return avx512Supported() && !scalarForcedByEnvironment();
}

const ScoringKernels& chooseScoringKernels(bool wide, const KernelTables& tables)
{
    if (wide && wideKernelsAvailable() && avx512Kernels()->usable(tables))
        return *avx512Kernels();
    return scalarKernels();
}
