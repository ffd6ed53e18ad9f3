#ifndef FILLPROGRESS_H
#define FILLPROGRESS_H

#include <algorithm>
#include <atomic>

// Progress of one fill, written by the fill's thread and polled by the window without a lock.
// Each counter is a single word read and written with relaxed order: nothing else is published
// through them.
struct FillProgress {
    // 100 * k / n, where k is the target about to be synthesised and n the level's target count.
    std::atomic<int> levelPercent{0};
    // Levels already finished; 0 while the coarsest level runs.
    std::atomic<int> levelIndex{0};
    // Number of levels of this fill.
    std::atomic<int> levelCount{1};
};

// The share of a whole fill done, in percent: each level counts for an equal part, the coarsest
// first; a fill whose level count is not known yet counts as one level. Never 100 before the fill
// has ended, so that a progress bar that closes at its maximum stays open until then.
inline int overallPercent(int levelPercent, int levelIndex, int levelCount)
{
    const float step = 100.0f / std::max(1, levelCount);
    const int value = static_cast<int>(levelPercent * step / 100 + levelIndex * step);
    return std::clamp(value, 0, 99);
}

// The same for the counters of a running fill, read once each.
inline int overallPercent(const FillProgress& progress)
{
    return overallPercent(progress.levelPercent.load(std::memory_order_relaxed),
                          progress.levelIndex.load(std::memory_order_relaxed),
                          progress.levelCount.load(std::memory_order_relaxed));
}

#endif
