#ifndef CELLFORMS_H
#define CELLFORMS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "rasterconversion.h"
#include "scoringkernels.h"
#include "synthesiscell.h"

struct LevelRasters;

// The synthesizer's working copy of a level, in one of two forms with one interface, so that
// the synthesizer's steps are written once as templates over the form:
// - FullCells: a SynthesisCell (colour, guidance, label, mark) per pixel, for any guidance;
// - CompactCells: a CompactCell (colour and mark) per pixel and one guidance colour per row,
//   for a level whose guidance has one colour all along every row (as without guide lines).
// Both give the same colours, guidance, marks and Target pixels for every pixel.
//
// Marks: 0 for a known pixel, 1 for a Target pixel, 2 + i for the i-th target of the batch that
// the threads are working out (see ScaleSynthesizer::refineTargets).

namespace cellforms {
struct FreeBlock {
    void operator()(void* block) const;
};
// A block for the cells of a level: in huge pages where hugePages allows it (candidates are
// scattered over the whole level, and huge pages spare most translation misses).
void* allocate(std::size_t bytes, bool hugePages);

inline void prefetch(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}
} // namespace cellforms

class FullCells
{
public:
    using Cell = SynthesisCell;

    // Copies the level, its rows shared among `threads` threads.
    void make(const LevelRasters& level, int threads, bool hugePages);
    void clear() { cells.reset(); }

    const Cell* data() const { return cells.get(); }
    const std::uint32_t* rowGuide() const { return nullptr; }
    static const CellKernels<Cell>& kernelsOf(const ScoringKernels& kernels)
    {
        return kernels.cells;
    }

    static int markOf(const Cell& q) { return q.mark; }
    static int colour(const Cell& q, int channel) { return q.colour[channel]; }
    int guide(const Cell& q, int, int channel) const { return q.guide[channel]; }
    // Whether q, at (x, y) and marked (mark != 0), is a Target pixel.
    bool isTarget(const Cell& q, int, int) const { return q.label == Target; }
    std::uint8_t label(std::size_t index, int, int) const { return cells.get()[index].label; }

    void setMark(std::size_t index, std::uint8_t mark) { cells.get()[index].mark = mark; }
    // Pixel index becomes Filled with the colour blue, green, red.
    void fill(std::size_t index, const std::uint8_t* colour)
    {
        Cell& target = cells.get()[index];
        std::copy(colour, colour + 3, target.colour);
        target.label = Filled;
        target.mark = 0;
    }
    // What probe i of a row of candidates costs in guidance; not needed with this form.
    void rowGuideCosts(int, const std::vector<SynthesisProbe>&, const std::int32_t*,
                       std::vector<std::int32_t>&) const
    {
    }
    // Asks for the memory of cell index ahead of its use; a hint only, never a fault.
    void prefetch(std::size_t index) const { cellforms::prefetch(cells.get() + index); }
    // Asks for the label of (x, y) where the form keeps it apart: not needed here.
    void prefetchLabel(int, int) const {}

private:
    std::unique_ptr<Cell[], cellforms::FreeBlock> cells;
};

class CompactCells
{
public:
    using Cell = CompactCell;

    // Whether every row of the guidance raster (CV_8UC3, or one column of it) has one colour.
    static bool fits(const cv::Mat& guide, int threads);
    // Copies the level, its rows shared among `threads` threads; the level must fit.
    void make(const LevelRasters& level, int threads, bool hugePages);
    void clear()
    {
        cells.reset();
        guides.clear();
    }

    const Cell* data() const { return cells.get(); }
    const std::uint32_t* rowGuide() const { return guides.data(); }
    static const CellKernels<Cell>& kernelsOf(const ScoringKernels& kernels)
    {
        return kernels.compact;
    }

    static int markOf(Cell q) { return int(q >> 24); }
    static int colour(Cell q, int channel) { return int((q >> (8 * channel)) & 0xFF); }
    int guide(Cell, int y, int channel) const { return int((guides[y] >> (8 * channel)) & 0xFF); }
    // A mark of 1 is a Target pixel; a target of the batch may be one, or may have a colour from
    // a coarser level: the labels tell.
    bool isTarget(Cell q, int x, int y) const
    {
        return markOf(q) == 1 || labels->ptr<std::uint8_t>(y)[x] == Target;
    }
    std::uint8_t label(std::size_t, int x, int y) const { return labels->ptr<std::uint8_t>(y)[x]; }

    void setMark(std::size_t index, std::uint8_t mark)
    {
        Cell& c = cells.get()[index];
        c = (c & 0x00FFFFFFu) | std::uint32_t(mark) << 24;
    }
    void fill(std::size_t index, const std::uint8_t* colour)
    {
        cells.get()[index] = std::uint32_t(colour[0]) | std::uint32_t(colour[1]) << 8
            | std::uint32_t(colour[2]) << 16;
    }
    // costs[i]: what probe i costs in guidance against row y's guidance colour.
    void rowGuideCosts(int y, const std::vector<SynthesisProbe>& probes,
                       const std::int32_t* guideCost, std::vector<std::int32_t>& costs) const;
    void prefetch(std::size_t index) const { cellforms::prefetch(cells.get() + index); }
    void prefetchLabel(int x, int y) const { cellforms::prefetch(labels->ptr<std::uint8_t>(y) + x); }

private:
    std::unique_ptr<Cell[], cellforms::FreeBlock> cells;
    std::vector<std::uint32_t> guides;   // every row's guidance colour, 0x00RRGGBB
    const cv::Mat* labels = nullptr;     // the level's own
};

#endif
