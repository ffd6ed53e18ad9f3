// The scoring kernels in plain C++: the reference every other instruction set's kernels must
// match exactly, and the ones used where none of those can run. One candidate at a time, each
// dropped as soon as its sum reaches the limit at the end of a group of probes.

#include "scoringkernels.h"

#include "rasterconversion.h"

namespace {

// The cost of the three channel differences between probe colours (biased by 256) and a colour
// (0x00RRGGBB).
int channelCosts(const std::int32_t* table, const int* probe, std::uint32_t colour)
{
    return table[probe[0] - int(colour & 0xFF)] + table[probe[1] - int((colour >> 8) & 0xFF)]
        + table[probe[2] - int((colour >> 16) & 0xFF)];
}

std::uint32_t packed(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16;
}

// What the kernels need to know of a cell, whatever its form.
struct Seen {
    bool known;          // compared, not a Target pixel
    bool busy;           // a target of the batch the kernel cannot judge
    std::uint32_t colour;
};

Seen see(const SynthesisCell& q, int busyBelow)
{
    return {q.label != Target, q.mark >= 2 && q.mark < busyBelow, packed(q.colour)};
}

Seen see(CompactCell q, int)
{
    const std::uint32_t mark = q >> 24;
    return {mark == 0, mark >= 2, q & 0x00FFFFFFu};
}

// The guidance cost of probe i against cell q in a row of candidates: from the cell, or for
// compact cells from the costs the caller worked out for the row.
int guideCostOf(const KernelTables& t, const SynthesisProbe& probe, const SynthesisCell& q,
                const std::int32_t*, std::size_t)
{
    return channelCosts(t.guideCost, probe.guide, packed(q.guide));
}

int guideCostOf(const KernelTables&, const SynthesisProbe&, CompactCell,
                const std::int32_t* rowGuideCosts, std::size_t i)
{
    return rowGuideCosts[i];
}

int probeCost(const KernelTables& t, const SynthesisProbe& probe, const Seen& seen, int guideCost)
{
    if (!seen.known)
        return t.unusable;
    return channelCosts(t.colourCost, probe.colour, seen.colour) + guideCost;
}

template <typename Cell>
std::uint32_t scoreRow(const Cell* first, const SynthesisProbe* probes,
                       const std::int32_t* rowGuideCosts, std::size_t count,
                       const KernelTables& t, int limit, std::uint32_t lanes, std::int32_t* sums)
{
    const std::size_t tail = count - count % 4;
    std::uint32_t winners = 0;
    for (; lanes; lanes &= lanes - 1) {
        const int j = __builtin_ctz(lanes);
        int sum = 0;
        bool alive = true;
        for (std::size_t i = 0; i < count && alive; ++i) {
            const Cell& q = first[j + probes[i].offset];
            sum += probeCost(t, probes[i], see(q, 0),
                             guideCostOf(t, probes[i], q, rowGuideCosts, i));
            alive = !((i % 4 == 3 || i >= tail) && sum >= limit);
        }
        if (alive) {
            sums[j] = sum;
            winners |= 1u << j;
        }
    }
    return winners;
}

// The guidance cost of a probe against a scattered candidate's cell.
int scatteredGuideCost(const KernelTables& t, const SynthesisProbe& probe, const SynthesisCell& q,
                       const std::uint32_t*, int)
{
    return guideCostOf(t, probe, q, nullptr, 0);
}

int scatteredGuideCost(const KernelTables& t, const SynthesisProbe& probe, CompactCell,
                       const std::uint32_t* rowGuide, int row)
{
    return channelCosts(t.guideCost, probe.guide, rowGuide[row + probe.dy]);
}

template <typename Cell>
std::uint32_t firstGroup(const ScatteredSixteen<Cell>& candidates, const SynthesisProbe* probes,
                         const KernelTables& t, int limit, int busyBelow, bool& blocked)
{
    std::uint32_t running = 0;
    bool busy = false;
    for (int j = 0; j < 16; ++j) {
        const Cell* centre = candidates.cells + candidates.positions[j];
        int sum = 0;
        for (int i = 0; i < 4; ++i) {
            const Cell& q = centre[probes[i].offset];
            const Seen seen = see(q, busyBelow);
            busy = busy || seen.busy;
            sum += probeCost(t, probes[i], seen,
                             scatteredGuideCost(t, probes[i], q, candidates.rowGuide,
                                                candidates.rows[j]));
        }
        if (sum < limit)
            running |= 1u << j;
    }
    blocked = busy;
    return running;
}

bool alwaysUsable(const KernelTables&)
{
    return true;
}

const ScoringKernels kernels = {
    "scalar",
    alwaysUsable,
    {scoreRow<SynthesisCell>, firstGroup<SynthesisCell>},
    {scoreRow<CompactCell>, firstGroup<CompactCell>},
};

} // namespace

const ScoringKernels& scalarKernels()
{
    return kernels;
}
