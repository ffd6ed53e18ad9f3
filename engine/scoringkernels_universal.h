#ifndef SCORINGKERNELS_UNIVERSAL_H
#define SCORINGKERNELS_UNIVERSAL_H

// The scoring kernels written once with OpenCV's universal intrinsics, for every instruction set
// those have: one file per instruction set includes this header and is compiled for it alone
// (scoringkernels_avx2.cpp, which first tells OpenCV to use AVX2 and in which namespace, and
// scoringkernels_neon.cpp).
// The sixteen candidates take 16 / N registers of N 32-bit lanes (two with AVX2, four with
// NEON). The cost tables are looked up one lane at a time (a gather where the processor has
// one): the universal intrinsics have no 256-entry byte lookup, which is what makes the AVX-512
// kernels (raw intrinsics, scoringkernels_avx512.cpp) faster.
//
// Everything here has internal linkage, so that no function compiled for these instructions can
// stand in for another file's copy.

#include <opencv2/core/hal/intrin.hpp>

#include <cstring>

#include "scoringkernels.h"

#include "rasterconversion.h"

namespace {

using namespace cv;

#if !CV_SIMD
#error "The universal scoring kernels need OpenCV's SIMD types for this instruction set"
#endif

constexpr int Width = v_int32::nlanes;
constexpr int Registers = 16 / Width;
static_assert(Registers * Width == 16, "sixteen candidates fill whole registers");

// Sixteen 32-bit values, one per candidate.
struct Sixteen {
    v_int32 part[Registers];
};

// Bit j of a mask for lane j of sixteen.
struct LaneBits {
    alignas(64) std::int32_t bit[16];
    constexpr LaneBits() : bit()
    {
        for (int j = 0; j < 16; ++j)
            bit[j] = std::int32_t(1) << j;
    }
};
constexpr LaneBits laneBits;

// Lanes (all bits set) whose bit is in `lanes`.
Sixteen lanesOf(std::uint32_t lanes)
{
    Sixteen mask;
    const v_int32 wanted = vx_setall_s32(std::int32_t(lanes));
    const v_int32 zero = vx_setzero_s32();
    for (int r = 0; r < Registers; ++r)
        mask.part[r] = (vx_load(laneBits.bit + r * Width) & wanted) != zero;
    return mask;
}

// The bits of the lanes set in `mask`.
std::uint32_t bitsOf(const Sixteen& mask)
{
    std::uint32_t bits = 0;
    for (int r = 0; r < Registers; ++r)
        bits |= std::uint32_t(v_signmask(mask.part[r])) << (r * Width);
    return bits;
}

bool anyOf(const Sixteen& mask)
{
    v_int32 any = mask.part[0];
    for (int r = 1; r < Registers; ++r)
        any = any | mask.part[r];
    return v_check_any(any);
}

// Byte `Shift / 8` of every lane.
template <int Shift>
v_int32 byteOf(const v_uint32& words)
{
    return v_reinterpret_as_s32(v_shr<Shift>(words) & vx_setall_u32(0xFF));
}

// table[biased - value] for the three channels: `biased` are a probe's colours biased by 256,
// the values are the lanes' channels.
v_int32 channelCosts(const std::int32_t* table, const int* biased, const v_int32& c0,
                     const v_int32& c1, const v_int32& c2)
{
    return v_lut(table, vx_setall_s32(biased[0]) - c0)
        + v_lut(table, vx_setall_s32(biased[1]) - c1)
        + v_lut(table, vx_setall_s32(biased[2]) - c2);
}

// The colour costs of a probe against colours 0x..RRGGBB, one per lane.
v_int32 colourCosts(const KernelTables& t, const SynthesisProbe& probe, const v_uint32& colour)
{
    return channelCosts(t.colourCost, probe.colour, byteOf<0>(colour), byteOf<8>(colour),
                        byteOf<16>(colour));
}

v_int32 guideCosts(const KernelTables& t, const SynthesisProbe& probe, const v_uint32& guide)
{
    return channelCosts(t.guideCost, probe.guide, byteOf<0>(guide), byteOf<8>(guide),
                        byteOf<16>(guide));
}

// A probe's cost in every lane: `costs` where the cell is known, `unusable` elsewhere.
v_int32 probeCosts(const KernelTables& t, const v_int32& known, const v_int32& costs)
{
    return v_select(known, costs, vx_setall_s32(t.unusable));
}

// N SynthesisCells split into their two 32-bit halves: colour and first guidance byte (low),
// the two other guidance bytes, the label and the mark (high).
struct CellHalves {
    v_uint32 low, high;
};

// The costs of a probe against N SynthesisCells, and whether each is known.
v_int32 cellCosts(const KernelTables& t, const SynthesisProbe& probe, const CellHalves& cells)
{
    const v_int32 known = byteOf<16>(cells.high) != vx_setall_s32(Target);
    const v_int32 guide = channelCosts(t.guideCost, probe.guide, v_reinterpret_as_s32(
                                               v_shr<24>(cells.low)),
                                       byteOf<0>(cells.high), byteOf<8>(cells.high));
    return probeCosts(t, known, colourCosts(t, probe, cells.low) + guide);
}

// The probe loop of scoreRow: costs(i, r) gives probe i's costs for the lanes of register r. A
// lane drops out once its sum reaches the limit at the end of a group of four probes (or of each
// of the last count % 4); a register whose lanes have all dropped out is not scored further.
template <typename Costs>
std::uint32_t sumInGroups(std::size_t count, int limit, std::uint32_t lanes, std::int32_t* sums,
                          Costs costs)
{
    Sixteen alive = lanesOf(lanes);
    Sixteen sum;
    bool live[Registers];
    for (int r = 0; r < Registers; ++r) {
        sum.part[r] = vx_setzero_s32();
        live[r] = v_check_any(alive.part[r]);
    }
    const v_int32 bound = vx_setall_s32(limit);
    const auto add = [&](std::size_t begin, std::size_t end) {
        bool any = false;
        for (int r = 0; r < Registers; ++r) {
            if (!live[r])
                continue;
            for (std::size_t k = begin; k < end; ++k)
                sum.part[r] = sum.part[r] + costs(k, r);
            alive.part[r] = alive.part[r] & (sum.part[r] < bound);
            live[r] = v_check_any(alive.part[r]);
            any = any || live[r];
        }
        return any;
    };
    std::size_t i = 0;
    for (; count - i >= 4; i += 4) {
        if (!add(i, i + 4))
            return 0;
    }
    for (; i < count; ++i) {
        if (!add(i, i + 1))
            return 0;
    }
    for (int r = 0; r < Registers; ++r)
        v_store(sums + r * Width, sum.part[r]);
    return bitsOf(alive);
}

std::uint32_t scoreRow(const SynthesisCell* first, const SynthesisProbe* probes,
                       const std::int32_t*, std::size_t count, const KernelTables& tables,
                       int limit, std::uint32_t lanes, std::int32_t* sums)
{
    return sumInGroups(count, limit, lanes, sums, [&](std::size_t i, int r) {
        CellHalves cells;
        v_load_deinterleave(reinterpret_cast<const unsigned*>(first + probes[i].offset
                                                              + r * Width),
                            cells.low, cells.high);
        return cellCosts(tables, probes[i], cells);
    });
}

std::uint32_t scoreRow(const CompactCell* first, const SynthesisProbe* probes,
                       const std::int32_t* rowGuideCosts, std::size_t count,
                       const KernelTables& tables, int limit, std::uint32_t lanes,
                       std::int32_t* sums)
{
    return sumInGroups(count, limit, lanes, sums, [&](std::size_t i, int r) {
        const v_uint32 cells = vx_load(first + probes[i].offset + r * Width);
        const v_int32 known = v_reinterpret_as_s32(v_shr<24>(cells)) == vx_setzero_s32();
        return probeCosts(tables, known, colourCosts(tables, probes[i], cells)
                                  + vx_setall_s32(rowGuideCosts[i]));
    });
}

// The first four probes for sixteen scattered candidates. load(i, words) fills the lanes' words
// for probe i, costs(i, r, words, busy) gives their costs in register r and widens `busy` by
// the lanes the kernel cannot judge.
template <typename Load, typename Costs>
std::uint32_t firstFour(int limit, bool& blocked, Load load, Costs costs)
{
    Sixteen sum, busy;
    for (int r = 0; r < Registers; ++r)
        sum.part[r] = busy.part[r] = vx_setzero_s32();
    for (int i = 0; i < 4; ++i) {
        alignas(64) std::uint32_t words[2][16];
        load(i, words);
        for (int r = 0; r < Registers; ++r)
            sum.part[r] = sum.part[r] + costs(i, r, words, busy.part[r]);
    }
    blocked = anyOf(busy);
    const v_int32 bound = vx_setall_s32(limit);
    for (int r = 0; r < Registers; ++r)
        sum.part[r] = sum.part[r] < bound;
    return bitsOf(sum);
}

std::uint32_t firstGroup(const ScatteredSixteen<SynthesisCell>& candidates,
                         const SynthesisProbe* probes, const KernelTables& tables, int limit,
                         int busyBelow, bool& blocked)
{
    const auto load = [&](int i, std::uint32_t (&words)[2][16]) {
        for (int j = 0; j < 16; ++j) {
            std::uint32_t halves[2];
            std::memcpy(halves, candidates.cells + candidates.positions[j] + probes[i].offset,
                        sizeof halves);
            words[0][j] = halves[0];
            words[1][j] = halves[1];
        }
    };
    const v_uint32 firstMark = vx_setall_u32(2), lastMark = vx_setall_u32(std::uint32_t(busyBelow));
    const auto costs = [&](int i, int r, const std::uint32_t (&words)[2][16], v_int32& busy) {
        const CellHalves cells{vx_load(words[0] + r * Width), vx_load(words[1] + r * Width)};
        const v_uint32 mark = v_shr<24>(cells.high);
        busy = busy | v_reinterpret_as_s32((mark >= firstMark) & (mark < lastMark));
        return cellCosts(tables, probes[i], cells);
    };
    return firstFour(limit, blocked, load, costs);
}

std::uint32_t firstGroup(const ScatteredSixteen<CompactCell>& candidates,
                         const SynthesisProbe* probes, const KernelTables& tables, int limit,
                         int, bool& blocked)
{
    const auto load = [&](int i, std::uint32_t (&words)[2][16]) {
        for (int j = 0; j < 16; ++j) {
            words[0][j] = candidates.cells[candidates.positions[j] + probes[i].offset];
            words[1][j] = candidates.rowGuide[candidates.rows[j] + probes[i].dy];
        }
    };
    const v_uint32 firstBusy = vx_setall_u32(2);
    const auto costs = [&](int i, int r, const std::uint32_t (&words)[2][16], v_int32& busy) {
        const v_uint32 cells = vx_load(words[0] + r * Width);
        const v_uint32 guide = vx_load(words[1] + r * Width);
        const v_uint32 mark = v_shr<24>(cells);
        busy = busy | v_reinterpret_as_s32(mark >= firstBusy);
        const v_int32 known = v_reinterpret_as_s32(mark) == vx_setzero_s32();
        return probeCosts(tables, known, colourCosts(tables, probes[i], cells)
                                  + guideCosts(tables, probes[i], guide));
    };
    return firstFour(limit, blocked, load, costs);
}

bool alwaysUsable(const KernelTables&)
{
    return true;
}

// The kernels of this instruction set, under `name`.
constexpr ScoringKernels universalKernels(const char* name)
{
    return {name, alwaysUsable, {scoreRow, firstGroup}, {scoreRow, firstGroup}};
}

} // namespace

#endif
