#ifndef SCORINGKERNELS_H
#define SCORINGKERNELS_H

#include <cstddef>
#include <cstdint>

#include "synthesiscell.h"

// The inner loops of the synthesizer's search: scoring sixteen candidates side by side. Each
// instruction set that has them provides the same kernels (a ScoringKernels table); the
// synthesizer takes its table from chooseScoringKernels and calls through it, and every table
// gives exactly the scores of every other.
//
// This header is also read by the kernel files compiled for other instruction sets: it holds
// declarations and plain data only, no inline code.

// A cost table's |d| = 0 ... 255 entries one byte at a time: plane p holds byte p of every cost.
// Both tables of the synthesizer are symmetric (the cost of d is the cost of -d); planes can be
// made only of a symmetric table whose costs fit in MaxPlanes bytes.
struct CostPlanes {
    static constexpr int MaxPlanes = 3;
    alignas(64) std::uint8_t colour[MaxPlanes][256];
    alignas(64) std::uint8_t guide[MaxPlanes][256];
    int colourPlanes;   // 0 when the colour table cannot be split
    int guidePlanes;
};

// The synthesizer's cost tables as the kernels read them.
struct KernelTables {
    // Cost of one channel difference d at index d + 256 (index 0 prices a neighbour that cannot
    // be compared; see ScaleSynthesizer::colourCost).
    const std::int32_t* colourCost;
    const std::int32_t* guideCost;
    // What a probe on a Target pixel costs: 3 * colourCost[0] + 3 * guideCost[0].
    std::int32_t unusable;
    CostPlanes planes;
};
// Fills `tables` from the two 512-entry cost tables, which must outlive it.
void makeKernelTables(const std::int32_t* colourCost, const std::int32_t* guideCost,
                      KernelTables& tables);

// Sixteen candidates scattered over a level, for the first group of probes.
template <typename Cell>
struct ScatteredSixteen {
    const Cell* cells;                // the level's cells, row-major
    const std::uint32_t* rowGuide;    // compact cells: every row's guidance colour; else null
    const std::int64_t* positions;    // the sixteen candidates' cell indexes (64-byte aligned)
    const std::int32_t* rows;         // their rows (64-byte aligned)
};

// The kernels for one cell form. A probe counts as its costs against a known pixel and as
// `unusable` against a Target pixel; a sum is looked at after every group of four probes (and
// after each of the last count % 4), as ScaleSynthesizer's one-by-one scoring does.
template <typename Cell>
struct CellKernels {
    // Scores the sixteen candidates whose cells follow `first` on one row against `count`
    // probes: the lanes in `lanes` (bit j for first + j) take part, and a lane drops out once
    // its sum reaches `limit`. Returns the lanes that never reached it, with their complete sums
    // in sums[j]. rowGuideCosts (compact cells only; null for SynthesisCell) holds what each
    // probe costs in guidance against the row. Batch marks are not looked at (the coarsest
    // level has none). Every probe of every lane must lie inside the cell array.
    std::uint32_t (*scoreRow)(const Cell* first, const SynthesisProbe* probes,
                              const std::int32_t* rowGuideCosts, std::size_t count,
                              const KernelTables& tables, int limit, std::uint32_t lanes,
                              std::int32_t* sums);
    // The first four probes for sixteen scattered candidates: returns the candidates whose sum
    // after them is still below `limit`, which the caller must finish one by one. `blocked` is
    // set, with nothing decided, when a probe falls on a cell the kernel cannot judge: one marked
    // for a target of the batch from 2 up to busyBelow (SynthesisCell), or any target of the
    // batch (CompactCell, whose Target pixels only the labels tell). Every probe must lie inside
    // the cell array.
    std::uint32_t (*firstGroup)(const ScatteredSixteen<Cell>& candidates,
                                const SynthesisProbe* probes, const KernelTables& tables,
                                int limit, int busyBelow, bool& blocked);
};

struct ScoringKernels {
    const char* name;   // "scalar", "avx2", "avx512", "neon"
    // Whether the kernels can use these tables.
    bool (*usable)(const KernelTables& tables);
    CellKernels<SynthesisCell> cells;
    CellKernels<CompactCell> compact;
};

// Plain C++, for every processor.
const ScoringKernels& scalarKernels();
// The wide kernels of one instruction set: null in a build without them. Only for a processor
// that has the instructions.
const ScoringKernels* avx2Kernels();     // AVX2 (with FMA and POPCNT)
const ScoringKernels* avx512Kernels();   // AVX-512 (F, BW, VBMI, VNNI)
const ScoringKernels* neonKernels();     // NEON, on 64-bit ARM processors

// The names of every kind of kernels, from the slowest to the fastest.
constexpr const char* kernelNames[] = {"scalar", "neon", "avx2", "avx512"};
// The kernels of that name if this build has them and this processor can run them, else null.
const ScoringKernels* runnableKernels(const char* name);
// The kernels for a fill. When `wide` is false, the scalar ones. Otherwise the ones named by
// `wanted`, or when that is null by the environment variable PATCHFILL_KERNELS (a name of
// kernelNames), or when neither names any by the fastest runnable ones that can use the tables.
// Named kernels that cannot run here or cannot use the tables give the scalar ones.
const ScoringKernels& chooseScoringKernels(bool wide, const char* wanted,
                                           const KernelTables& tables);

#endif
