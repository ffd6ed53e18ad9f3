#include "fillengine.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <thread>
#include <utility>

#include "fillprogress.h"
#include "fillrandom.h"
#include "hugepageallocator.h"
#include "rasterconversion.h"
#include "scalesynthesizer.h"

namespace {

constexpr std::int64_t CoarsestLevelPixels = 10000;
// What a level's work is made of besides its probes, in probes, as the fill's times on
// photographs from 9 to 48 megapixels bear out (bench/progress-shape.sh): a target costs about
// as much again as TargetCost probes (its neighbourhood is gathered along a spiral, its random
// candidates drawn, its pixel written), and a source tried by the exhaustive search of the
// coarsest level about SourceCost probes, as most are dropped after their first group of probes.
constexpr std::int64_t TargetCost = 1000;
constexpr std::int64_t SourceCost = 20;

// Seeds the finer level with the coarse solution: the even-row, even-column pixel of every 2x2
// block under a filled coarse pixel takes the colour of the doubled source position, is labelled
// Filled and remembers that source. The other three pixels of the block are left to the finer
// level. Only pixels of the hole are seeded: with an odd fine size the coarse labels were sampled
// one column (or row) to the left of (or above) the seeded pixel, and a known pixel there must
// keep its colour and its label. A pixel that came in labelled Filled but never got a source
// (its level had nothing to copy from) seeds nothing.
// The smallest rectangle holding every pixel of the hole (Target or Filled); empty without one.
cv::Rect holeBounds(const cv::Mat& labels)
{
    int left = labels.cols, right = -1, top = labels.rows, bottom = -1;
    for (int r = 0; r < labels.rows; ++r) {
        const auto* row = labels.ptr<std::uint8_t>(r);
        int first = 0;
        while (first < labels.cols && row[first] < Filled)
            ++first;
        if (first == labels.cols)
            continue;
        int last = labels.cols - 1;
        while (row[last] < Filled)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, r);
        bottom = r;
    }
    return right < 0 ? cv::Rect() : cv::Rect(left, top, right - left + 1, bottom - top + 1);
}

// A source map for a level with these labels, with no source anywhere in the hole. Only the
// hole's pixels can have a source and the map is read nowhere else, so only the hole's rectangle
// is written: the rest of a large level's map is never touched (and costs no memory).
cv::Mat unsetSourceMap(const cv::Mat& labels, cv::MatAllocator* allocator)
{
    cv::Mat map;
    map.allocator = allocator;
    map.create(labels.size(), CV_32SC2);
    map(holeBounds(labels)).setTo(cv::Scalar(-1, -1));
    return map;
}

// Without `withMap` (a cancelled fill, which goes no further) only the picture and the labels
// are seeded and no source map is made.
cv::Mat carryUp(const cv::Mat& coarseLabels, const cv::Mat& coarseMap, cv::Mat& finePicture,
                cv::Mat& fineLabels, bool withMap, cv::MatAllocator* allocator)
{
    cv::Mat fineMap = withMap ? unsetSourceMap(fineLabels, allocator) : cv::Mat();
    for (int r = 0; r < coarseLabels.rows; ++r) {
        const auto* label = coarseLabels.ptr<std::uint8_t>(r);
        const auto* source = coarseMap.ptr<cv::Vec2i>(r);
        for (int c = 0; c < coarseLabels.cols; ++c) {
            if (label[c] != Filled || source[c][0] < 0 || source[c][1] < 0)
                continue;
            std::uint8_t& fineLabel = fineLabels.at<std::uint8_t>(2 * r, 2 * c);
            if (fineLabel != Target && fineLabel != Filled)
                continue;
            const int x = source[c][0];
            const int y = source[c][1];
            if (withMap)
                fineMap.at<cv::Vec2i>(2 * r, 2 * c) = cv::Vec2i(2 * x, 2 * y);
            fineLabel = Filled;
            finePicture.at<cv::Vec3b>(2 * r, 2 * c) = finePicture.at<cv::Vec3b>(2 * y, 2 * x);
        }
    }
    return fineMap;
}

// The pixels of the hole (Target or Filled) and the Source pixels of a label raster.
std::pair<std::int64_t, std::int64_t> holeAndSources(const cv::Mat& labels)
{
    std::int64_t hole = 0, sources = 0;
    for (int r = 0; r < labels.rows; ++r) {
        const auto* row = labels.ptr<std::uint8_t>(r);
        for (int c = 0; c < labels.cols; ++c) {
            hole += row[c] >= Filled;
            sources += row[c] == Source;
        }
    }
    return {hole, sources};
}

// Publishes the expected work of every level, coarsest first, as the progress counts levels.
void publishWork(const std::vector<LevelParameters>& plan, const std::vector<cv::Mat>& labels,
                 FillProgress& progress)
{
    const int count = static_cast<int>(plan.size());
    for (int j = 0; j < count && count - 1 - j < MaxFillLevels; ++j) {
        const auto [hole, sources] = holeAndSources(labels[j]);
        progress.levelWork[count - 1 - j].store(FillEngine::levelWork(plan[j], hole, sources),
                                                std::memory_order_relaxed);
    }
    progress.workKnown.store(true, std::memory_order_release);
}

} // namespace

FillEngine::FillEngine(cv::Mat& picture, cv::Mat& labels, const cv::Mat& guide, double guideWeight)
    : picture(&picture)
    , labels(&labels)
    , guide(&guide)
    , guideWeight(guideWeight)
{
}

std::vector<LevelParameters> FillEngine::levelPlan(cv::Size pictureSize)
{
    std::int64_t a = pictureSize.width / 2;
    std::int64_t b = pictureSize.height / 2;
    int count = 1;
    while (a * b >= CoarsestLevelPixels) {
        a /= 2;
        b /= 2;
        ++count;
    }

    std::vector<LevelParameters> plan(count);
    cv::Size size = pictureSize;
    for (int k = 0; k < count; ++k) {
        plan[k].size = size;
        if (k == count - 1) {
            plan[k].randomCandidates = 0;
            plan[k].neighbourCount = 100;
        } else if (k == 0) {
            plan[k].randomCandidates = 1;
            plan[k].neighbourCount = 16;
        } else {
            plan[k].randomCandidates = 200;
            plan[k].neighbourCount = 30;
        }
        size = cv::Size((size.width + 1) / 2, (size.height + 1) / 2);
    }
    return plan;
}

std::int64_t FillEngine::levelWork(const LevelParameters& level, std::int64_t targets,
                                   std::int64_t sources)
{
    if (targets <= 0 || sources <= 0)
        return 0;
    // Candidates: the seed from the coarser level, the shifted sources of the filled
    // neighbours, and the random sources, or every source.
    const std::int64_t probes = level.randomCandidates == 0
            ? sources * SourceCost
            : std::int64_t(1 + level.neighbourCount + level.randomCandidates)
                    * level.neighbourCount;
    return targets * (TargetCost + probes);
}

int FillEngine::threadCount(int threads)
{
    if (threads > 0)
        return threads;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void FillEngine::checkInputs() const
{
    CV_Assert(picture && labels && guide);
    CV_Assert(labels->rows == picture->rows && labels->cols == picture->cols);
    CV_Assert(guide->rows == picture->rows
              && (guide->cols == picture->cols || guide->cols == 1));
    if (!picture->empty()) {
        CV_Assert(picture->dims == 2 && picture->type() == CV_8UC3);
        CV_Assert(labels->dims == 2 && labels->type() == CV_8UC1);
        CV_Assert(guide->dims == 2 && guide->type() == CV_8UC3);
    }
}

bool FillEngine::run(FillProgress& progress, const std::atomic<bool>& cancelled)
{
    checkInputs();
    const std::vector<LevelParameters> plan = levelPlan(picture->size());
    const int count = static_cast<int>(plan.size());
    progress.levelCount.store(count, std::memory_order_relaxed);
    progress.levelPercent.store(0, std::memory_order_relaxed);
    progress.levelIndex.store(0, std::memory_order_relaxed);
    progress.workKnown.store(false, std::memory_order_relaxed);

    // The pyramids and the source maps in huge pages, unless the tuning says otherwise.
    cv::MatAllocator* const allocator =
            tuning.hugePages ? HugePageAllocator::instance() : cv::Mat::getStdAllocator();
    // Level 0 shares the caller's data, so everything written there is the result.
    std::vector<cv::Mat> pictures(count), labelLevels(count), guides(count);
    pictures[0] = *picture;
    labelLevels[0] = *labels;
    guides[0] = *guide;
    for (int k = 1; k < count; ++k) {
        if (cancelled.load(std::memory_order_relaxed))
            return true;
        for (cv::Mat* level : {&pictures[k], &labelLevels[k], &guides[k]})
            level->allocator = allocator;
        cv::pyrDown(pictures[k - 1], pictures[k], plan[k].size, cv::BORDER_DEFAULT);
        // Labels are sampled, never averaged.
        cv::resize(labelLevels[k - 1], labelLevels[k], plan[k].size, 0, 0, cv::INTER_NEAREST);
        // A column stays a column: a row of one colour resizes to that colour.
        const int guideWidth = guides[k - 1].cols == 1 ? 1 : plan[k].size.width;
        cv::resize(guides[k - 1], guides[k], cv::Size(guideWidth, plan[k].size.height), 0, 0,
                   cv::INTER_LINEAR);
    }

    publishWork(plan, labelLevels, progress);

    FillRandom random(seed);
    const int workers = threadCount(threads);
    cv::Mat sourceMap = unsetSourceMap(labelLevels[count - 1], allocator);
    for (int j = count - 1; j >= 0; --j) {
        if (cancelled.load(std::memory_order_relaxed))
            break;
        progress.levelPercent.store(0, std::memory_order_relaxed);
        progress.levelIndex.store(count - 1 - j, std::memory_order_relaxed);
        {
            ScaleSynthesizer synthesizer(plan[j].randomCandidates, plan[j].neighbourCount,
                                         cancelled, guideWeight, random, workers, tuning);
            synthesizer.synthesizeLevel({pictures[j], labelLevels[j], guides[j]}, sourceMap,
                                        progress);
        }
        if (j > 0) {
            const bool stopping = cancelled.load(std::memory_order_relaxed);
            sourceMap = carryUp(labelLevels[j], sourceMap, pictures[j - 1], labelLevels[j - 1],
                                !stopping, allocator);
            pictures[j].release();
            labelLevels[j].release();
            guides[j].release();
        }
    }
    return true;
}
