/*
 * Builds the cell arrays of a synthesis level in two layouts: full cells with colour, guide
 * colour, label and target flag, or 32-bit compact cells packing colour and target flag, with one
 * guide colour per row. Blocks come from huge pages or malloc and are freed alike through
 * HugePageAllocator::release, and rows are filled in parallel by shareRows(). fits() tells whether
 * every guide row is a single colour, as the compact form requires, and rowGuideCosts() sums a
 * per-channel cost table for each probe.
 */
#include "cellforms.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "crew.h"
#include "hugepageallocator.h"
#include "scalesynthesizer.h"

void cellforms::FreeBlock::operator()(void* block) const
{
    HugePageAllocator::release(block);
}

void* cellforms::allocate(std::size_t bytes, bool hugePages)
{
    if (hugePages)
        return HugePageAllocator::allocateBlock(bytes);
    // HugePageAllocator::release frees either kind.
    void* block = std::malloc(std::max<std::size_t>(bytes, 1));
    if (!block)
        throw std::bad_alloc();
    return block;
}

namespace {

// Fills a new block of cells for the level, row y by copyRow(y, cells of row y), the rows shared
// among `threads` threads.
template <typename Cell, typename CopyRow>
void copyLevel(std::unique_ptr<Cell[], cellforms::FreeBlock>& cells, const cv::Mat& labels,
               int threads, bool hugePages, CopyRow copyRow)
{
    const std::size_t width = std::size_t(labels.cols);
    // `width` is a size_t, so the byte count is computed in size_t rather than int.
    cells.reset(static_cast<Cell*>(
            cellforms::allocate(width * labels.rows * sizeof(Cell), hugePages)));
    shareRows(labels.rows, width * labels.rows, threads, [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            copyRow(y, cells.get() + std::size_t(y) * width);
    });
}

} // namespace

void FullCells::make(const LevelRasters& level, int threads, bool hugePages)
{
    copyLevel(cells, level.labels, threads, hugePages, [&](int y, Cell* row) {
        const auto* colour = level.picture.ptr<cv::Vec3b>(y);
        const auto* guide = level.guide.ptr<cv::Vec3b>(y);
        const int guideStep = level.guide.cols == 1 ? 0 : 1;   // a column: one colour per row
        const auto* label = level.labels.ptr<std::uint8_t>(y);
        for (int x = 0; x < level.labels.cols; ++x) {
            const cv::Vec3b& g = guide[x * guideStep];
            row[x] = {{colour[x][0], colour[x][1], colour[x][2]}, {g[0], g[1], g[2]}, label[x],
                      std::uint8_t(label[x] == Target ? 1 : 0)};
        }
    });
}

bool CompactCells::fits(const cv::Mat& guide, int threads)
{
    if (guide.empty())
        return false;
    std::atomic<bool> constant{true};
    shareRows(guide.rows, std::size_t(guide.cols) * guide.rows, threads, [&](int top, int bottom) {
        // Once any thread finds a varying row, the others stop at their next row; the flag only
        // ever goes from true to false.
        for (int y = top; y < bottom && constant.load(std::memory_order_relaxed); ++y) {
            const auto* row = guide.ptr<cv::Vec3b>(y);
            // A one-column guide has no second pixel, so the range is empty and the row counts as
            // constant.
            const cv::Vec3b first = row[0];
            if (std::any_of(row + 1, row + guide.cols, [&](const cv::Vec3b& g) { return g != first; }))
                constant.store(false, std::memory_order_relaxed);
        }
    });
    return constant.load(std::memory_order_relaxed);
}

void CompactCells::make(const LevelRasters& level, int threads, bool hugePages)
{
    labels = &level.labels;
    guides.resize(level.labels.rows);
    copyLevel(cells, level.labels, threads, hugePages, [&](int y, Cell* row) {
        const auto* colour = level.picture.ptr<cv::Vec3b>(y);
        const auto* label = level.labels.ptr<std::uint8_t>(y);
        const cv::Vec3b g = level.guide.ptr<cv::Vec3b>(y)[0];
        // Channel 0 goes in bits 0 to 7, channel 1 in 8 to 15 and channel 2 in 16 to 23, the same
        // order rowGuideCosts() unpacks; the cells below add the target flag at bit 24.
        guides[y] = std::uint32_t(g[0]) | std::uint32_t(g[1]) << 8 | std::uint32_t(g[2]) << 16;
        for (int x = 0; x < level.labels.cols; ++x)
            row[x] = std::uint32_t(colour[x][0]) | std::uint32_t(colour[x][1]) << 8
                | std::uint32_t(colour[x][2]) << 16 | (label[x] == Target ? 1u << 24 : 0u);
    });
}

void CompactCells::rowGuideCosts(int y, const std::vector<SynthesisProbe>& probes,
                                 const std::int32_t* guideCost,
                                 std::vector<std::int32_t>& costs) const
{
    costs.resize(probes.size());
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const SynthesisProbe& probe = probes[i];
        // `guideCost` is indexed by signed channel differences, so it must be valid from -255 to
        // 255; a probe guide of 10 against a row value of 200 reads guideCost[-190]. y + probe.dy
        // must be a row of the level.
        const std::uint32_t g = guides[y + probe.dy];
        costs[i] = guideCost[probe.guide[0] - int(g & 0xFF)]
            + guideCost[probe.guide[1] - int((g >> 8) & 0xFF)]
            + guideCost[probe.guide[2] - int((g >> 16) & 0xFF)];
    }
}
