#ifndef SCALESYNTHESIZER_H
#define SCALESYNTHESIZER_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "cellforms.h"
#include "rasterconversion.h"
#include "scoringkernels.h"
#include "sourceindex.h"
#include "synthesistuning.h"

class FillRandom;
struct FillProgress;

// One pyramid level as the synthesizer sees it: the picture (CV_8UC3) and the label raster
// (CV_8UC1, FillLabel values) are written in place, the guidance raster (CV_8UC3) is only read.
// All three have the same size.
struct LevelRasters {
    cv::Mat& picture;
    cv::Mat& labels;
    const cv::Mat& guide;   // the level's size, or one column when every row has one colour
};

// A known pixel near a target, captured when the target's neighbourhood is gathered.
struct NeighbourSample {
    std::int32_t dx;          // column offset from the target, positive to the right
    std::int32_t dy;          // row offset from the target, positive downwards
    std::uint8_t colour[3];   // blue, green, red of the picture there
    std::uint8_t guide[3];    // blue, green, red of the guidance raster there
};

// Fills the Target and Filled pixels of one pyramid level, one pixel at a time, each with the
// colour of the Source pixel whose surroundings best match its known surroundings.
//
// A pixel's neighbourhood is the list of the nearest known pixels on a square spiral around it.
// Candidates are the pixel's seed from the coarser level, the shifted sources of its filled
// neighbours, and either every source (randomCandidates = 0) or that many random sources. Scores
// come from two integer lookup tables and a candidate is dropped as soon as its partial score
// reaches the best one, so only a strictly better candidate replaces the best.
//
// The work may be shared among threads; the result is the same as on one. The coarsest level
// shares each target's sources; finer levels work out batches of targets side by side and write
// them in visiting order (see refineTargets).
//
// The synthesizer works on a copy of the level in one of two cell forms (see cellforms.h), and
// scores candidates sixteen at a time through the scoring kernels of the processor
// (scoringkernels.h) wherever all sixteen lie far enough from the border; the result is the same
// whichever form and kernels are used, and whatever the tuning (synthesistuning.h).
//
// Lives for one level of one fill: construct, call synthesizeLevel once, destroy.
class ScaleSynthesizer
{
public:
    // threads: how many threads may share the level's work (at least 1). The result depends
    // neither on it nor on the tuning.
    ScaleSynthesizer(int randomCandidates, int neighbourCount, const std::atomic<bool>& cancelled,
                     double guideWeight, FillRandom& random, int threads = 1,
                     const SynthesisTuning& tuning = {});
    ~ScaleSynthesizer();

    // Fills the level. sourceMap (CV_32SC2, the level's size) holds the (x, y) source of every
    // filled pixel and (-1, -1) elsewhere; it gives the seeds and is updated. Returns false, and
    // changes nothing, when the level has no target or no source; otherwise true, also when the
    // cancellation flag stopped it, between two targets or before the first.
    bool synthesizeLevel(const LevelRasters& level, cv::Mat& sourceMap, FillProgress& progress);

    // The steps of synthesizeLevel, usable one by one once useLevel has named the level.
    void useLevel(const LevelRasters& level, cv::Mat& sourceMap);
    void buildCostTables(double sigma, double weight);
    cv::Rect targetBounds() const;
    std::vector<cv::Point> diagonalOrder(const cv::Rect& rect) const;
    std::vector<cv::Point> visitingOrder();
    void shuffleTargets(std::vector<cv::Point>& targets);
    void synthesizePixel(cv::Point p);
    void collectNeighbours(cv::Point p, std::vector<NeighbourSample>& samples) const;
    void tryCandidate(const std::vector<NeighbourSample>& samples, cv::Point c, int& best,
                      cv::Point& bestPos);

    // Cost of one channel difference d at index d + 256, d = -256 ... 255. Index 0 is never a real
    // difference of two 8-bit values: it prices a neighbour that cannot be compared.
    std::int32_t colourCost[512] = {};
    std::int32_t guideCost[512] = {};

    const int randomCandidates;
    const int neighbourCount;
    const int threads;
    const SynthesisTuning tuning;
    // The kernels that score candidates sixteen at a time, chosen by buildCostTables.
    const ScoringKernels* kernels = nullptr;

private:
    static constexpr int FirstBatchMark = 2;
    // At most as many targets as marks are left in a byte.
    static constexpr std::size_t MaxBatch = 256 - FirstBatchMark;

    using Probe = SynthesisProbe;

    // What one thread needs for the target it works on; each on cache lines of its own.
    struct alignas(64) Workspace {
        std::vector<NeighbourSample> neighbourhood;
        std::vector<Probe> probes;
        cv::Rect probeBox;   // smallest rectangle of offsets holding every probe, and (0, 0)
        std::vector<cv::Point> picks;
        std::vector<std::pair<std::int64_t, int>> probeOrder;   // for orderProbes
        std::vector<Probe> sortedProbes;
        // Cells marked below this belong to targets that come before the one in hand and are
        // not written yet: the work on it is void once it needs one of them.
        int busyBelow = FirstBatchMark;
    };
    enum class Verdict { Worse, Better, Blocked };
    struct EverySourceSearch;
    struct Batch;
    class TargetReport;

    // Calls work(cells) with the level's working copy, whichever form it has. The steps below
    // that read the copy are templates over its form (see cellforms.h).
    template <typename Work>
    void withCells(Work work);
    template <typename Work>
    void withCells(Work work) const;

    // The coarsest level.
    template <typename Form>
    void searchEverySource(Form& form, const std::vector<cv::Point>& targets,
                           FillProgress& progress);
    template <typename Form>
    void scanRun(const Form& form, const Workspace& ws, EverySourceSearch& search,
                 int run) const;
    template <typename Form, typename Bound, typename Better>
    void scanSources(const Form& form, const Workspace& ws, std::size_t begin, std::size_t end,
                     int& limit, Bound bound, Better better) const;
    template <typename Form, typename Bound, typename Better>
    void scanRow(const Form& form, const Workspace& ws, int y, int xBegin, int xEnd, int& limit,
                 int& blocks, std::vector<std::int32_t>& guideCosts, Bound bound,
                 Better better) const;
    template <typename Form>
    std::vector<std::int64_t> costsAgainstSources(const Form& form) const;
    void orderProbes(Workspace& ws, const std::vector<std::int64_t>& costs) const;

    // The finer levels.
    template <typename Form>
    void refineTargets(Form& form, const std::vector<cv::Point>& targets, FillProgress& progress);
    template <typename Form>
    void refineOneByOne(Form& form, const std::vector<cv::Point>& targets,
                        std::uint64_t firstSeed, TargetReport& report);
    template <typename Form>
    void refineInBatches(Form& form, const std::vector<cv::Point>& targets,
                         std::uint64_t firstSeed, int crewSize, TargetReport& report);
    template <typename Form>
    void workOutBatch(const Form& form, Batch& batch, Workspace& ws) const;
    template <typename Form>
    bool writeBatch(Form& form, Batch& batch, TargetReport& report);

    // One target.
    template <typename Form>
    bool findSource(const Form& form, Workspace& ws, cv::Point p, std::uint64_t candidateSeed,
                    cv::Point& bestPos) const;
    template <typename Form>
    bool gatherNeighbours(const Form& form, cv::Point p, Workspace& ws) const;
    void prepare(Workspace& ws) const;
    template <typename Form>
    bool continuePatches(const Form& form, Workspace& ws, cv::Point p, int& best,
                         cv::Point& bestPos) const;
    void drawCandidates(Workspace& ws, std::uint64_t candidateSeed) const;
    template <typename Form>
    bool tryRandomCandidates(const Form& form, Workspace& ws, int& best,
                             cv::Point& bestPos) const;
    template <typename Form>
    std::uint32_t firstGroupOfSixteen(const Form& form, const Workspace& ws, int t, int best,
                                      bool& blocked) const;
    template <typename Form>
    Verdict score(const Form& form, const Workspace& ws, cv::Point c, int& best) const;
    template <typename Form>
    Verdict scoreNearBorder(const Form& form, const Workspace& ws, cv::Point c, int& best) const;
    template <typename Cost>
    static Verdict sumProbes(const Workspace& ws, int& best, const bool& blocked, Cost cost);
    template <typename Form>
    void write(Form& form, cv::Point p, cv::Point source);
    template <typename Form>
    void prefetchAround(const Form& form, cv::Point p) const;
    template <typename Form>
    void prefetchFirstGroup(const Form& form, const Workspace& ws, cv::Point c) const;

    std::chrono::microseconds spinTime() const;
    bool isHole(std::uint8_t label) const { return label == Target || label == Filled; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The level's own labels, which write() keeps equal to the working copy's.
    std::uint8_t labelAt(int x, int y) const { return labels->ptr<std::uint8_t>(y)[x]; }
    int unusable() const { return 3 * colourCost[0] + 3 * guideCost[0]; }

    const std::atomic<bool>& cancelled;
    const double guideWeight;
    FillRandom& random;

    SourceIndex sources;
    std::vector<Workspace> workspaces;   // one per thread; the first serves the calling thread
    // The working copy of the level, in one of its forms.
    FullCells fullCells;
    CompactCells compactCells;
    bool compact = false;
    KernelTables kernelTables;   // the cost tables as the kernels read them
    int width = 0;
    int height = 0;
    cv::Mat* picture = nullptr;
    cv::Mat* labels = nullptr;
    cv::Mat* sourceMap = nullptr;
};

#endif
