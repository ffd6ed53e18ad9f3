#ifndef SOURCEINDEX_H
#define SOURCEINDEX_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

// The Source pixels of a label raster (CV_8UC1, FillLabel values) in row-major order, kept as
// runs of neighbouring pixels on a row (a list of every one would be as large as the level):
// at(k) finds the k-th one, contains(x, y) tells whether a pixel is one.
class SourceIndex
{
public:
    // Indexes the Source pixels of labels, forgetting any earlier ones.
    void find(const cv::Mat& labels);

    std::size_t count() const { return total; }
    // The k-th source, k < count().
    cv::Point at(std::size_t k) const;
    // Whether (x, y), inside the raster, is a Source pixel; read from the runs, which stay in
    // the caches.
    bool contains(int x, int y) const;
    // Calls visit(c) for the sources from begin to end, in order.
    template <typename Visit>
    void forEach(std::size_t begin, std::size_t end, Visit visit) const;

private:
    struct Run {
        int x;                  // first column
        int y;                  // row
        std::uint32_t before;   // sources before this run
    };
    void bucketRuns();
    // The run holding source k, found from its bucket.
    std::size_t runOf(std::size_t k) const;
    std::size_t endOf(std::size_t run) const
    {
        return run + 1 < runs.size() ? std::size_t(runs[run + 1].before) : total;
    }

    std::vector<Run> runs;
    std::vector<std::uint32_t> runOfBucket;   // the run holding source b << bucketShift
    int bucketShift = 0;
    std::size_t total = 0;
    std::vector<std::uint32_t> firstRunOfRow;   // row y's runs: from firstRunOfRow[y] to [y + 1]
};

template <typename Visit>
void SourceIndex::forEach(std::size_t begin, std::size_t end, Visit visit) const
{
    if (begin >= end)
        return;
    for (std::size_t run = runOf(begin), k = begin; k < end; ++run) {
        const Run& r = runs[run];
        const std::size_t runEnd = std::min(end, endOf(run));
        for (; k < runEnd; ++k)
            visit(cv::Point(r.x + int(k - r.before), r.y));
    }
}

#endif
