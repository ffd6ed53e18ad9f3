#ifndef SYNTHESISTUNING_H
#define SYNTHESISTUNING_H

// The fill's speed features, each on by default. The result is the same, pixel for pixel,
// whichever are on: the switches are there to compare the paths and to measure what each
// feature gains (bench_fill turns them off one at a time).
struct SynthesisTuning {
    // Candidates scored sixteen at a time with the processor's 512-bit instructions, where it
    // has them (the scalar kernels otherwise). The environment variable PATCHFILL_KERNELS=scalar
    // turns this off for every fill of the process.
    bool wideScoring = true;
};

#endif
