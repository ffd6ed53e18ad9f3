#ifndef FILLPROGRESS_H
#define FILLPROGRESS_H

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

// Room for the levels of any picture: the pyramid halves both sides until fewer than 40,000
// pixels are left, which takes fewer than 32 steps from any size a cv::Mat can have.
constexpr int MaxFillLevels = 32;

// Progress of one fill, written by the fill's thread and polled by the window without a lock.
// Each counter is a single word read and written with relaxed order: nothing else is published
// through them. The expected work of the levels is the exception: it is written once, before
// the coarsest level starts, and published by `workKnown` (release, read with acquire).
struct FillProgress {
    // 100 * k / n, where k is the target about to be synthesised and n the level's target count.
    std::atomic<int> levelPercent{0};
    // Levels already finished; 0 while the coarsest level runs.
    std::atomic<int> levelIndex{0};
    // Number of levels of this fill.
    std::atomic<int> levelCount{1};
    // The expected work of each level in the engine's units (FillEngine::levelWork), coarsest
    // first, as levelIndex counts; valid for the first levelCount levels once `workKnown` is set.
    std::array<std::atomic<std::int64_t>, MaxFillLevels> levelWork{};
    std::atomic<bool> workKnown{false};
};

// The share of a whole fill done, in percent, when `levelIndex` levels are finished and the next
// is `levelPercent` done. Each level counts for its share of the expected work, `levelWork`
// (levelCount values, coarsest first), so that the percentage keeps pace with the time the fill
// takes; without that work (null, or all zero) each level counts for an equal part. A fill whose
// level count is not known yet counts as one level. Never 100 before the fill has ended, so that
// a progress bar that closes at its maximum stays open until then.
inline int overallPercent(int levelPercent, int levelIndex, int levelCount,
                          const std::int64_t* levelWork = nullptr)
{
    const int count = std::clamp(levelCount, 1, MaxFillLevels);
    const int index = std::clamp(levelIndex, 0, count - 1);
    const auto work = [&](int k) {
        return levelWork ? std::max<std::int64_t>(0, levelWork[k]) : std::int64_t(1);
    };
    std::int64_t before = 0, total = 0;
    for (int k = 0; k < count; ++k) {
        total += work(k);
        if (k < index)
            before += work(k);
    }
    if (total == 0)
        return overallPercent(levelPercent, levelIndex, levelCount);
    // In whole numbers, so that a percentage of the work is not lost to rounding.
    const std::int64_t done = 100 * before + std::clamp(levelPercent, 0, 100) * work(index);
    return static_cast<int>(std::clamp<std::int64_t>(done / total, 0, 99));
}

// The same for the counters of a running fill, read once each.
inline int overallPercent(const FillProgress& progress)
{
    const bool known = progress.workKnown.load(std::memory_order_acquire);
    const int count = std::clamp(progress.levelCount.load(std::memory_order_relaxed), 1,
                                 MaxFillLevels);
    std::array<std::int64_t, MaxFillLevels> work{};
    if (known)
        for (int k = 0; k < count; ++k)
            work[k] = progress.levelWork[k].load(std::memory_order_relaxed);
    return overallPercent(progress.levelPercent.load(std::memory_order_relaxed),
                          progress.levelIndex.load(std::memory_order_relaxed), count,
                          known ? work.data() : nullptr);
}

#endif
