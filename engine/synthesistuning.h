#ifndef SYNTHESISTUNING_H
#define SYNTHESISTUNING_H

// The fill's speed features, each on by default. The result is the same, pixel for pixel,
// whichever are on: the switches are there to compare the paths and to measure what each
// feature gains (bench_fill --without FEATURE turns one off; docs/performance.md has the
// measurements).
struct SynthesisTuning {
    // Candidates scored sixteen at a time with the processor's vector instructions (AVX-512,
    // AVX2 or NEON), where it has them, instead of one at a time (the scalar kernels).
    bool wideScoring = true;
    // The scoring kernels by name ("scalar", "neon", "avx2", "avx512"; see scoringkernels.h),
    // or null for the fastest the processor has. The environment variable PATCHFILL_KERNELS
    // names them for every fill of a process that leaves this null.
    const char* kernels = nullptr;
    // The working copy of a level in four bytes a pixel, with one guidance colour per row, where
    // the guidance allows it (as without guide lines), instead of eight.
    bool compactCells = true;
    // The fill's large blocks (pyramids, source maps, working copies) in huge pages.
    bool hugePages = true;
    // The memory of targets and random candidates requested a few steps ahead of its use.
    bool prefetch = true;
    // A thread waiting for its partners spins for up to 100 microseconds before it sleeps,
    // unless the system keeps putting it aside for other threads (a busy machine).
    bool spinWait = true;
    // The coarsest level compares first the neighbours that cost most against the typical
    // source, so that most candidates are dropped after fewer of them.
    bool probeOrder = true;
    // A target scores none of the last few continuations of its neighbours' patches twice.
    bool skipRepeats = true;
};

#endif
