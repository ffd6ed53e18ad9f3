#ifndef FILLENGINE_H
#define FILLENGINE_H

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "synthesistuning.h"

struct FillProgress;

// Size and search parameters of one pyramid level.
struct LevelParameters {
    cv::Size size;
    int randomCandidates;   // random sources tried per target; 0 tries every source
    int neighbourCount;     // most known neighbours compared per target
};

// Fills the hole of a picture coarse to fine: builds pyramids of the picture, the label raster and
// the guidance raster, fills the coarsest level from scratch, and carries each level's source map
// up to the next finer level as the seeds of its refinement, until the full resolution is done.
//
// The engine owns none of the matrices. picture (CV_8UC3) and labels (CV_8UC1, FillLabel values)
// are written in place: on return they hold the filled picture and the labels of the finest level.
// guide (CV_8UC3) is only read. All three have the same size, except that a guidance with one
// colour all along every row (the gray ramp, without guide lines) may come as one column of it:
// the fill is the same, and the guidance's pyramid is a column too.
class FillEngine
{
public:
    FillEngine(cv::Mat& picture, cv::Mat& labels, const cv::Mat& guide, double guideWeight = 0.5);

    // Fills the hole. Returns true, also when the cancellation flag stopped it (between pyramid
    // steps, levels or target pixels); the caller tells by the flag whether there is a result.
    // Failed allocations throw std::bad_alloc or cv::Exception; so do inputs of the wrong type or
    // of unequal sizes.
    bool run(FillProgress& progress, const std::atomic<bool>& cancelled);

    // The levels of a picture of the given size, finest (the picture itself) first. The coarsest
    // level keeps between about 10,000 and 40,000 pixels when the picture is large enough.
    static std::vector<LevelParameters> levelPlan(cv::Size pictureSize);

    cv::Mat* picture;
    cv::Mat* labels;
    const cv::Mat* guide;
    double guideWeight;   // 0.5, or 5.0 when the guidance raster comes from guide lines
    // Makes a fill repeatable; without it the random candidates follow the clock.
    std::optional<std::uint64_t> seed;
    // Threads the fill may keep busy; 0 means one per processor core. The result is the same
    // for every count.
    int threads = 0;
    // The speed features the fill may use; the result is the same whichever are on.
    SynthesisTuning tuning;

    // The thread count a fill uses for `threads`.
    static int threadCount(int threads);

    // The work a level is expected to take, in probes (one known neighbour of a target compared
    // with one candidate source), for `targets` pixels to fill and `sources` pixels to copy
    // from; zero when there is nothing to fill or nothing to copy. run() publishes it for every
    // level (FillProgress::levelWork) so that progress is weighed by it.
    static std::int64_t levelWork(const LevelParameters& level, std::int64_t targets,
                                  std::int64_t sources);

private:
    void checkInputs() const;
};

#endif
