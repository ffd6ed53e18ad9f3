// The universal scoring kernels (scoringkernels_universal.h) built for NEON, which every 64-bit
// ARM processor has: sixteen candidates in four registers of four 32-bit lanes. OpenCV's headers
// turn NEON on by themselves on such processors, in their baseline namespace, which is right
// here: the whole program is built for the same instructions.

#include "scoringkernels_universal.h"

namespace {

const ScoringKernels kernels = universalKernels("neon");

} // namespace

const ScoringKernels* neonKernels()
{
    return &kernels;
}
