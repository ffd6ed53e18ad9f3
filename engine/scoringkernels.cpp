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

bool avx2Supported()
{
#if defined(PATCHFILL_AVX2_KERNELS)
    static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")
        && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("sse4.2");
    return supported;
#else
    return false;
#endif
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

// Every kind of kernels this build has and this processor can run, from the fastest to the
// slowest.
struct Runnable {
    const ScoringKernels* kernels[4];
    int count = 0;
    Runnable()
    {
        if (avx512Supported())
            kernels[count++] = avx512Kernels();
        if (avx2Supported())
            kernels[count++] = avx2Kernels();
        if (neonKernels())
            kernels[count++] = neonKernels();
        kernels[count++] = &scalarKernels();
    }
};

const Runnable& runnable()
{
    static const Runnable all;
    return all;
}

// PATCHFILL_KERNELS=scalar (or neon, avx2, avx512) makes every fill use those kernels, for comparisons
// and measurements of programs that have no option for it.
const char* kernelsFromEnvironment()
{
    static const char* const name = std::getenv("PATCHFILL_KERNELS");
    return name && *name ? name : nullptr;
}

} // namespace

#if !defined(PATCHFILL_AVX2_KERNELS)
const ScoringKernels* avx2Kernels()
{
    return nullptr;
}
#endif

#if !defined(PATCHFILL_AVX512_KERNELS)
const ScoringKernels* avx512Kernels()
{
    return nullptr;
}
#endif

#if !defined(PATCHFILL_NEON_KERNELS)
const ScoringKernels* neonKernels()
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

const ScoringKernels* runnableKernels(const char* name)
{
    const Runnable& all = runnable();
    for (int i = 0; i < all.count; ++i) {
        if (std::strcmp(all.kernels[i]->name, name) == 0)
            return all.kernels[i];
    }
    return nullptr;
}

const ScoringKernels& chooseScoringKernels(bool wide, const char* wanted,
                                           const KernelTables& tables)
{
    if (!wide)
        return scalarKernels();
    if (!wanted)
        wanted = kernelsFromEnvironment();
    if (wanted) {
        const ScoringKernels* named = runnableKernels(wanted);
        return named && named->usable(tables) ? *named : scalarKernels();
    }
    const Runnable& all = runnable();
    for (int i = 0; i < all.count; ++i) {
        if (all.kernels[i]->usable(tables))
            return *all.kernels[i];
    }
    return scalarKernels();
}
