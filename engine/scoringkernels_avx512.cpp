// The scoring kernels with AVX-512 (F, BW, VBMI, VNNI): sixteen candidates in the sixteen 32-bit
// lanes of a register. This file alone is compiled for those instructions (see CMakeLists.txt);
// the dispatch calls it only on a processor that has them. Everything here has internal linkage,
// so that no inline function compiled for AVX-512 can stand in for another file's copy.
// scoringkernels_scalar.cpp holds the same kernels one candidate at a time.
//
// Raw intrinsics rather than OpenCV's universal ones (as the AVX2 kernels are written): the costs
// are looked up 64 bytes at a time from 256-entry byte tables with the two-register byte permute
// of VBMI, and summed with VNNI's byte dot product; the universal intrinsics have neither.

#include <immintrin.h>

#include "scoringkernels.h"

#include "rasterconversion.h"

namespace {

// Byte indexes into sixteen consecutive SynthesisCells (two 64-byte registers) that give every
// 32-bit lane the colour and the label of its cell, or its guidance colour.
struct LaneBytes {
    alignas(64) std::uint8_t colour[64];
    alignas(64) std::uint8_t guide[64];
    constexpr LaneBytes() : colour(), guide()
    {
        for (int lane = 0; lane < 16; ++lane) {
            for (int k = 0; k < 3; ++k) {
                colour[4 * lane + k] = std::uint8_t(8 * lane + k);
                guide[4 * lane + k] = std::uint8_t(8 * lane + 3 + k);
            }
            colour[4 * lane + 3] = std::uint8_t(8 * lane + 6);   // the label
        }
    }
};
constexpr LaneBytes laneBytes;

// One byte plane of a cost table, looked up for 64 byte indexes at once.
struct WidePlane {
    __m512i part[4];
};

inline WidePlane loadPlane(const std::uint8_t* plane)
{
    WidePlane p;
    for (int i = 0; i < 4; ++i)
        p.part[i] = _mm512_load_si512(plane + 64 * i);
    return p;
}

inline __m512i lookUp(const WidePlane& plane, __m512i index, __mmask64 upperHalf)
{
    const __m512i lower = _mm512_permutex2var_epi8(plane.part[0], index, plane.part[1]);
    const __m512i upper = _mm512_permutex2var_epi8(plane.part[2], index, plane.part[3]);
    return _mm512_mask_blend_epi8(upperHalf, lower, upper);
}

// Sums the costs of probes for sixteen candidates side by side, one 32-bit lane each. A probe's
// channel differences become |d| bytes, four to a lane (the fourth is 0, which costs nothing);
// each byte plane of the costs is looked up for all of them at once and the four bytes of every
// lane are summed into that plane's total. A probe on a Target pixel counts apart and costs
// `unusable`.
struct WideScorer {
    static constexpr int MaxPlanes = CostPlanes::MaxPlanes;
    static constexpr __mmask64 ThreeBytes = 0x7777777777777777ULL;
    __m512i colourPick, guidePick, labelByte, targetLabel, ones, one, unusable;
    int colourPlanes, guidePlanes;
    WidePlane colourTable[MaxPlanes], guideTable[MaxPlanes];
    __m512i colourSums[MaxPlanes], guideSums[MaxPlanes];
    __m512i holes;

    explicit WideScorer(const KernelTables& tables)
    {
        colourPick = _mm512_load_si512(laneBytes.colour);
        guidePick = _mm512_load_si512(laneBytes.guide);
        labelByte = _mm512_set1_epi32(int(0xFF000000u));
        targetLabel = _mm512_set1_epi32(int(std::uint32_t(Target) << 24));
        ones = _mm512_set1_epi8(1);
        one = _mm512_set1_epi32(1);
        unusable = _mm512_set1_epi32(tables.unusable);
        colourPlanes = tables.planes.colourPlanes;
        guidePlanes = tables.planes.guidePlanes;
        for (int p = 0; p < colourPlanes; ++p)
            colourTable[p] = loadPlane(tables.planes.colour[p]);
        for (int p = 0; p < guidePlanes; ++p)
            guideTable[p] = loadPlane(tables.planes.guide[p]);
        for (int p = 0; p < MaxPlanes; ++p)
            colourSums[p] = guideSums[p] = _mm512_setzero_si512();
        holes = _mm512_setzero_si512();
    }

    // |value - own| for the three bytes of every known lane, 0 elsewhere.
    static __m512i difference(__mmask16 known, __m512i values, std::uint32_t own)
    {
        const __m512i mine = _mm512_set1_epi32(int(own));
        return _mm512_maskz_mov_epi32(
                known, _mm512_maskz_sub_epi8(ThreeBytes, _mm512_max_epu8(values, mine),
                                             _mm512_min_epu8(values, mine)));
    }

    // Adds the costs of the differences to sums, one byte plane at a time.
    static void addCosts(__m512i differences, const WidePlane* table, int planes,
                         __m512i* sums, __m512i ones)
    {
        const __mmask64 upper = _mm512_movepi8_mask(differences);
        for (int p = 0; p < planes; ++p)
            sums[p] = _mm512_dpbusd_epi32(sums[p], lookUp(table[p], differences, upper), ones);
    }

    // Counts the lanes that are not `known` as Target pixels.
    void countHoles(__mmask16 known)
    {
        holes = _mm512_mask_add_epi32(holes, __mmask16(~known), holes, one);
    }

    // Adds the probe's costs against the SynthesisCells in a (lanes 0-7) and b (lanes 8-15).
    void addCells(const SynthesisProbe& probe, __m512i a, __m512i b)
    {
        const __m512i colour = _mm512_permutex2var_epi8(a, colourPick, b);
        const __m512i guide = _mm512_maskz_permutex2var_epi8(ThreeBytes, a, guidePick, b);
        const __mmask16 known = _mm512_cmpneq_epi32_mask(_mm512_and_si512(colour, labelByte),
                                                          targetLabel);
        countHoles(known);
        addCosts(difference(known, colour, probe.colourBytes), colourTable, colourPlanes,
                 colourSums, ones);
        addCosts(difference(known, guide, probe.guideBytes), guideTable, guidePlanes, guideSums,
                 ones);
    }

    // Adds the probe's colour costs against one CompactCell per lane. Only a cell marked 0 is
    // compared; any other counts as a Target pixel. Returns the lanes compared.
    __mmask16 addCompactColours(const SynthesisProbe& probe, __m512i colour)
    {
        const __mmask16 known = _mm512_testn_epi32_mask(colour, labelByte);
        countHoles(known);
        addCosts(difference(known, colour, probe.colourBytes), colourTable, colourPlanes,
                 colourSums, ones);
        return known;
    }

    // As addCompactColours, and the guidance costs against the guidance colour of every lane
    // (0x00RRGGBB).
    void addCompact(const SynthesisProbe& probe, __m512i colour, __m512i guide)
    {
        const __mmask16 known = addCompactColours(probe, colour);
        addCosts(difference(known, guide, probe.guideBytes), guideTable, guidePlanes, guideSums,
                 ones);
    }

    // Every lane's sum so far.
    __m512i total() const
    {
        __m512i sum = _mm512_mullo_epi32(holes, unusable);
        for (int p = 0; p < MaxPlanes; ++p)
            sum = _mm512_add_epi32(
                    sum, _mm512_maskz_slli_epi32(0xFFFF, _mm512_add_epi32(colourSums[p],
                                                                          guideSums[p]),
                                                 unsigned(8 * p)));
        return sum;
    }
};

// The probe loop of scoreRow: add(i) adds probe i to every lane, total() gives the sums. A lane
// drops out once its sum reaches the limit at the end of a group of four probes (or of each of
// the last count % 4).
template <typename Add, typename Total>
std::uint32_t sumInGroups(std::size_t count, int limit, std::uint32_t lanes, std::int32_t* sums,
                          Add add, Total total)
{
    __mmask16 alive = __mmask16(lanes);
    const __m512i bound = _mm512_set1_epi32(limit);
    std::size_t i = 0;
    for (; count - i >= 4; i += 4) {
        add(i);
        add(i + 1);
        add(i + 2);
        add(i + 3);
        alive = _mm512_mask_cmplt_epi32_mask(alive, total(), bound);
        if (!alive)
            return 0;
    }
    for (; i < count; ++i) {
        add(i);
        alive = _mm512_mask_cmplt_epi32_mask(alive, total(), bound);
        if (!alive)
            return 0;
    }
    _mm512_storeu_si512(sums, total());
    return alive;
}

std::uint32_t scoreRow(const SynthesisCell* first, const SynthesisProbe* probes,
                       const std::int32_t*, std::size_t count, const KernelTables& tables,
                       int limit, std::uint32_t lanes, std::int32_t* sums)
{
    WideScorer scorer(tables);
    const auto add = [&](std::size_t i) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(first + probes[i].offset);
        scorer.addCells(probes[i], _mm512_loadu_si512(bytes), _mm512_loadu_si512(bytes + 64));
    };
    return sumInGroups(count, limit, lanes, sums, add, [&] { return scorer.total(); });
}

std::uint32_t scoreRow(const CompactCell* first, const SynthesisProbe* probes,
                       const std::int32_t* rowGuideCosts, std::size_t count,
                       const KernelTables& tables, int limit, std::uint32_t lanes,
                       std::int32_t* sums)
{
    WideScorer scorer(tables);
    __m512i guideSum = _mm512_setzero_si512();
    const auto add = [&](std::size_t i) {
        const __m512i cells = _mm512_loadu_si512(first + probes[i].offset);
        const __mmask16 known = scorer.addCompactColours(probes[i], cells);
        guideSum = _mm512_mask_add_epi32(guideSum, known, guideSum,
                                         _mm512_set1_epi32(rowGuideCosts[i]));
    };
    const auto total = [&] { return _mm512_add_epi32(scorer.total(), guideSum); };
    return sumInGroups(count, limit, lanes, sums, add, total);
}

// The cells at the sixteen candidates' positions moved by a probe's offset: SynthesisCells as
// two registers of eight, lanes 0-7 and 8-15.
struct Gathered {
    __m512i a, b;
};

Gathered gather(const SynthesisCell* cells, __m512i low, __m512i high, int offset)
{
    const __m512i by = _mm512_set1_epi64(offset);
    // The masked forms: the plain ones start from an undefined register, which the compiler
    // takes for an uninitialised variable.
    return {_mm512_mask_i64gather_epi64(_mm512_setzero_si512(), 0xFF,
                                        _mm512_add_epi64(low, by), cells, 8),
            _mm512_mask_i64gather_epi64(_mm512_setzero_si512(), 0xFF,
                                        _mm512_add_epi64(high, by), cells, 8)};
}

// CompactCells, one register of sixteen.
__m512i gather(const CompactCell* cells, __m512i low, __m512i high, int offset)
{
    const __m512i by = _mm512_set1_epi64(offset);
    const __m256i a = _mm512_mask_i64gather_epi32(_mm256_setzero_si256(), 0xFF,
                                                  _mm512_add_epi64(low, by), cells, 4);
    const __m256i b = _mm512_mask_i64gather_epi32(_mm256_setzero_si256(), 0xFF,
                                                  _mm512_add_epi64(high, by), cells, 4);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i lower = _mm512_mask_inserti64x4(zero, 0xFF, zero, a, 0);
    return _mm512_mask_inserti64x4(lower, 0xFF, lower, b, 1);
}

// The first four probes, as the scalar firstGroup: addProbe(i, low, high) adds probe i for the
// candidates at positions low (lanes 0-7) and high (8-15) and tells whether a lane was busy.
template <typename Cell, typename AddProbe>
std::uint32_t firstFour(const ScatteredSixteen<Cell>& candidates, WideScorer& scorer, int limit,
                        bool& blocked, AddProbe addProbe)
{
    const __m512i low = _mm512_loadu_si512(candidates.positions);
    const __m512i high = _mm512_loadu_si512(candidates.positions + 8);
    bool busy = false;
    for (int i = 0; i < 4; ++i)
        busy = addProbe(i, low, high) || busy;
    blocked = busy;
    return _mm512_cmplt_epi32_mask(scorer.total(), _mm512_set1_epi32(limit));
}

std::uint32_t firstGroup(const ScatteredSixteen<SynthesisCell>& candidates,
                         const SynthesisProbe* probes, const KernelTables& tables, int limit,
                         int busyBelow, bool& blocked)
{
    WideScorer scorer(tables);
    // mark - 2 below busyBelow - 2, unsigned: marked for a target of the batch before the one
    // in hand.
    const __m512i firstMark = _mm512_set1_epi64(2);
    const __m512i busyMarks = _mm512_set1_epi64(busyBelow > 2 ? busyBelow - 2 : 0);
    const auto busy = [&](__m512i cells) {
        const __m512i mark = _mm512_maskz_srli_epi64(0xFF, cells, 56);
        return _mm512_cmplt_epu64_mask(_mm512_sub_epi64(mark, firstMark), busyMarks) != 0;
    };
    return firstFour(candidates, scorer, limit, blocked, [&](int i, __m512i low, __m512i high) {
        const Gathered cells = gather(candidates.cells, low, high, probes[i].offset);
        scorer.addCells(probes[i], cells.a, cells.b);
        return busy(cells.a) || busy(cells.b);
    });
}

std::uint32_t firstGroup(const ScatteredSixteen<CompactCell>& candidates,
                         const SynthesisProbe* probes, const KernelTables& tables, int limit,
                         int, bool& blocked)
{
    WideScorer scorer(tables);
    const __m512i rows = _mm512_loadu_si512(candidates.rows);
    const __m512i firstBusy = _mm512_set1_epi32(int(std::uint32_t(2) << 24));
    return firstFour(candidates, scorer, limit, blocked, [&](int i, __m512i low, __m512i high) {
        const __m512i colour = gather(candidates.cells, low, high, probes[i].offset);
        const __m512i guide = _mm512_mask_i32gather_epi32(
                _mm512_setzero_si512(), 0xFFFF,
                _mm512_add_epi32(rows, _mm512_set1_epi32(probes[i].dy)), candidates.rowGuide, 4);
        scorer.addCompact(probes[i], colour, guide);
        return _mm512_cmpge_epu32_mask(colour, firstBusy) != 0;
    });
}

bool planesMade(const KernelTables& tables)
{
    return tables.planes.colourPlanes > 0 && tables.planes.guidePlanes > 0;
}

const ScoringKernels kernels = {
    "avx512",
    planesMade,
    {scoreRow, firstGroup},
    {scoreRow, firstGroup},
};

} // namespace

const ScoringKernels* avx512Kernels()
{
    return &kernels;
}
