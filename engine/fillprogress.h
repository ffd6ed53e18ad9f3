#ifndef FILLPROGRESS_H
#define FILLPROGRESS_H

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

#endif
