#include "sourceindex.h"

#include "rasterconversion.h"

void SourceIndex::find(const cv::Mat& labels)
{
    runs.clear();
    firstRunOfRow.assign(std::size_t(labels.rows) + 1, 0);
    std::uint32_t count = 0;
    for (int y = 0; y < labels.rows; ++y) {
        firstRunOfRow[y] = std::uint32_t(runs.size());
        const std::uint8_t* row = labels.ptr<std::uint8_t>(y);
        for (int x = 0; x < labels.cols;) {
            if (row[x] != Source) {
                ++x;
                continue;
            }
            runs.push_back({x, y, count});
            for (; x < labels.cols && row[x] == Source; ++x)
                ++count;
        }
    }
    firstRunOfRow[labels.rows] = std::uint32_t(runs.size());
    total = count;
    bucketRuns();
}

// Buckets of a half to a quarter of the average run: finding a source rarely takes more than
// one step along the runs, and the index stays small enough for the nearest caches.
void SourceIndex::bucketRuns()
{
    bucketShift = 0;
    while (bucketShift < 31 && (std::size_t(1) << (bucketShift + 2)) * runs.size() <= total)
        ++bucketShift;
    runOfBucket.assign((total >> bucketShift) + 1, 0);
    std::size_t run = 0;
    for (std::size_t b = 0; b < runOfBucket.size(); ++b) {
        const std::size_t k = b << bucketShift;
        while (run + 1 < runs.size() && runs[run + 1].before <= k)
            ++run;
        runOfBucket[b] = std::uint32_t(run);
    }
}

std::size_t SourceIndex::runOf(std::size_t k) const
{
    std::size_t run = runOfBucket[k >> bucketShift];
    while (run + 1 < runs.size() && runs[run + 1].before <= k)
        ++run;
    return run;
}

cv::Point SourceIndex::at(std::size_t k) const
{
    std::size_t run = runOfBucket[k >> bucketShift];
    // Usually one step at most, taken without a branch: its outcome is anybody's guess.
    if (run + 2 < runs.size())
        run += runs[run + 1].before <= k;
    while (run + 1 < runs.size() && runs[run + 1].before <= k)
        ++run;
    const Run& r = runs[run];
    return cv::Point(r.x + int(k - r.before), r.y);
}

bool SourceIndex::contains(int x, int y) const
{
    const auto first = runs.begin() + firstRunOfRow[y];
    const auto last = runs.begin() + firstRunOfRow[y + 1];
    // The last run of the row that starts at x or before it.
    auto run = std::upper_bound(first, last, x, [](int x, const Run& r) { return x < r.x; });
    if (run == first)
        return false;
    --run;
    const std::size_t index = std::size_t(run - runs.begin());
    return std::size_t(x - run->x) < endOf(index) - run->before;
}
