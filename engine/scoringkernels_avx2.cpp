// The universal scoring kernels (scoringkernels_universal.h) built for AVX2: sixteen candidates
// in two registers of eight 32-bit lanes. This file alone is compiled for AVX2 (see
// CMakeLists.txt); the dispatch calls it only on a processor that has it.
//
// OpenCV's headers turn on their 256-bit types only when OpenCV itself is built for AVX2, which
// Debian's is not (its baseline is SSE2, with AVX2 code chosen at run time inside the library).
// So this file says which instructions it has, and puts OpenCV's inline functions in a namespace
// of their own, apart from the baseline copies any other file may compile.

#define CV_CPU_OPTIMIZATION_HAL_NAMESPACE hal_patchfill_avx2
#define CV_CPU_OPTIMIZATION_HAL_NAMESPACE_BEGIN namespace hal_patchfill_avx2 {
#define CV_CPU_OPTIMIZATION_HAL_NAMESPACE_END }
#define CV_SSE3 1
#define CV_SSSE3 1
#define CV_SSE4_1 1
#define CV_SSE4_2 1
#define CV_POPCNT 1
#define CV_AVX 1
#define CV_FMA3 1
#define CV_AVX2 1

#include <immintrin.h>

#include "scoringkernels_universal.h"

namespace {

const ScoringKernels kernels = universalKernels("avx2");

} // namespace

const ScoringKernels* avx2Kernels()
{
    return &kernels;
}
