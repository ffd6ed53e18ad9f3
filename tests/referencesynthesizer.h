#ifndef REFERENCESYNTHESIZER_H
#define REFERENCESYNTHESIZER_H

// The plain, line-by-line form of the level synthesizer, and of the whole coarse-to-fine fill
// built on it, kept as the oracle that the engine's tuned, threaded ScaleSynthesizer and
// FillEngine must match pixel for pixel. Single-threaded and slow; used only by the tests.

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "fillengine.h"
#include "fillprogress.h"
#include "fillrandom.h"
#include "rasterconversion.h"
#include "scalesynthesizer.h"

class ReferenceSynthesizer
{
public:
    ReferenceSynthesizer(int randomCandidates, int neighbourCount,
                         const std::atomic<bool>& cancelled, double guideWeight, FillRandom& random);

    // Fills the level. sourceMap (CV_32SC2, the level's size) holds the (x, y) source of every
    // filled pixel and (-1, -1) elsewhere; it gives the seeds and is updated. Returns false, and
    // changes nothing, when the level has no target or no source; otherwise true, also when the
    // cancellation flag stopped it between two targets.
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
                      cv::Point& bestPos) const;

    // Cost of one channel difference d at index d + 256, d = -256 ... 255. Index 0 is never a real
    // difference of two 8-bit values: it prices a neighbour that cannot be compared.
    std::int32_t colourCost[512] = {};
    std::int32_t guideCost[512] = {};

    const int randomCandidates;
    const int neighbourCount;

private:
    static constexpr double ColourSigma = 0.0625;
    static constexpr std::size_t PerturbationStride = 20;
    static bool isUnset(const cv::Vec2i& source) { return source[0] == -1 && source[1] == -1; }

    bool isHole(int x, int y) const;
    bool inside(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < labels->cols && y < labels->rows;
    }

    const std::atomic<bool>& cancelled;
    const double guideWeight;
    FillRandom& random;

    std::vector<cv::Point> sources;
    std::vector<NeighbourSample> neighbourhood;
    cv::Mat* picture = nullptr;
    cv::Mat* labels = nullptr;
    const cv::Mat* guide = nullptr;
    cv::Mat* sourceMap = nullptr;
};

inline ReferenceSynthesizer::ReferenceSynthesizer(int randomCandidates, int neighbourCount,
                                                  const std::atomic<bool>& cancelled,
                                                  double guideWeight, FillRandom& random)
    : randomCandidates(randomCandidates)
    , neighbourCount(neighbourCount)
    , cancelled(cancelled)
    , guideWeight(guideWeight)
    , random(random)
{
}

inline bool ReferenceSynthesizer::synthesizeLevel(const LevelRasters& level, cv::Mat& map,
                                              FillProgress& progress)
{
    useLevel(level, map);
    sources.clear();
    for (int y = 0; y < labels->rows; ++y) {
        const auto* label = labels->ptr<std::uint8_t>(y);
        for (int x = 0; x < labels->cols; ++x) {
            if (label[x] == Source)
                sources.emplace_back(x, y);
        }
    }
    const std::vector<cv::Point> targets = visitingOrder();
    if (targets.empty() || sources.empty())
        return false;

    buildCostTables(ColourSigma, guideWeight);
    const std::uint64_t n = targets.size();
    for (std::uint64_t k = 0; k < n; ++k) {
        if (cancelled.load(std::memory_order_relaxed))
            break;
        progress.levelPercent.store(static_cast<int>(100 * k / n), std::memory_order_relaxed);
        synthesizePixel(targets[k]);
    }
    return true;
}

inline void ReferenceSynthesizer::useLevel(const LevelRasters& level, cv::Mat& map)
{
    picture = &level.picture;
    labels = &level.labels;
    guide = &level.guide;
    sourceMap = &map;
}

// The colour cost is a Lorentzian of the difference, 65536 at d = -256; the guidance cost is
// quadratic, weighted by the strength of the guidance.
inline void ReferenceSynthesizer::buildCostTables(double sigma, double weight)
{
    const double c = std::log(1.0 / (sigma * sigma) + 1.0);
    for (int d = -256; d < 256; ++d) {
        const double scaled = d / 256.0 / sigma;
        colourCost[d + 256] = static_cast<std::int32_t>(std::log(scaled * scaled + 1.0) / c * 65536.0);
        guideCost[d + 256] = static_cast<std::int32_t>(double(d) * d * weight);
    }
}

inline bool ReferenceSynthesizer::isHole(int x, int y) const
{
    const std::uint8_t label = labels->at<std::uint8_t>(y, x);
    return label == Target || label == Filled;
}

// Corner-to-corner rectangle of the hole: its width and height leave out the last column and row.
inline cv::Rect ReferenceSynthesizer::targetBounds() const
{
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int y = 0; y < labels->rows; ++y) {
        for (int x = 0; x < labels->cols; ++x) {
            if (!isHole(x, y))
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (minX > maxX)
        return cv::Rect();
    return cv::Rect(minX, minY, maxX - minX, maxY - minY);
}

// Hole pixels of rect (widened by its last column and row) along the anti-diagonals, from the
// top-left corner to the bottom-right one, each anti-diagonal from its lowest pixel upwards.
inline std::vector<cv::Point> ReferenceSynthesizer::diagonalOrder(const cv::Rect& rect) const
{
    std::vector<cv::Point> targets;
    const int w = rect.width + 1;
    const int h = rect.height + 1;
    for (int i = 1; i <= w + h - 1; ++i) {
        const int m = std::max(0, i - h);
        const int count = std::min({w - m, i, h});
        for (int k = 0; k < count; ++k) {
            const int x = rect.x + m + k;
            const int y = rect.y + std::min(i, h) - 1 - k;
            if (inside(x, y) && isHole(x, y))
                targets.emplace_back(x, y);
        }
    }
    return targets;
}

// The coarsest level (every source tried) goes along the diagonals, lightly perturbed; the finer
// levels go in a shuffled order.
inline std::vector<cv::Point> ReferenceSynthesizer::visitingOrder()
{
    std::vector<cv::Point> targets;
    if (randomCandidates == 0) {
        targets = diagonalOrder(targetBounds());
        cv::RNG g(random.perturbationSeed());
        const auto n = static_cast<unsigned>(targets.size());
        for (std::size_t i = 0; i < n; i += PerturbationStride)
            std::swap(targets[i], targets[g.next() % n]);
        return targets;
    }
    for (int y = 0; y < labels->rows; ++y) {
        for (int x = 0; x < labels->cols; ++x) {
            if (isHole(x, y))
                targets.emplace_back(x, y);
        }
    }
    shuffleTargets(targets);
    return targets;
}

inline void ReferenceSynthesizer::shuffleTargets(std::vector<cv::Point>& targets)
{
    for (std::size_t k = 1; k < targets.size(); ++k)
        std::swap(targets[k], targets[random.shuffleDraw(k + 1)]);
}

inline void ReferenceSynthesizer::synthesizePixel(cv::Point p)
{
    collectNeighbours(p, neighbourhood);
    int best = INT_MAX;
    cv::Point bestPos(0, 0);

    const cv::Vec2i seed = sourceMap->at<cv::Vec2i>(p.y, p.x);
    if (!isUnset(seed))
        tryCandidate(neighbourhood, cv::Point(seed[0], seed[1]), best, bestPos);

    // Coherence: continue the patch that a filled neighbour was copied from.
    for (const NeighbourSample& s : neighbourhood) {
        if (best == 0)
            break;
        const int qx = p.x + s.dx;
        const int qy = p.y + s.dy;
        if (!inside(qx, qy))
            continue;
        const cv::Vec2i source = sourceMap->at<cv::Vec2i>(qy, qx);
        if (isUnset(source))
            continue;
        const cv::Point c(source[0] - s.dx, source[1] - s.dy);
        if (inside(c.x, c.y) && labels->at<std::uint8_t>(c.y, c.x) == Source)
            tryCandidate(neighbourhood, c, best, bestPos);
    }

    if (randomCandidates > 0) {
        cv::RNG g(random.candidateSeed());
        const auto count = static_cast<unsigned>(sources.size());
        for (int t = 0; t < randomCandidates && best != 0; ++t)
            tryCandidate(neighbourhood, sources[g.next() % count], best, bestPos);
    } else {
        for (const cv::Point& c : sources)
            tryCandidate(neighbourhood, c, best, bestPos);
    }

    picture->at<cv::Vec3b>(p.y, p.x) = picture->at<cv::Vec3b>(bestPos.y, bestPos.x);
    labels->at<std::uint8_t>(p.y, p.x) = Filled;
    sourceMap->at<cv::Vec2i>(p.y, p.x) = cv::Vec2i(bestPos.x, bestPos.y);
}

// The nearest known pixels around p, in the order of a clockwise square spiral: right 1, down 1,
// left 2, up 2, right 3, ... Stops at neighbourCount samples or once every pixel of the level has
// been looked at.
inline void ReferenceSynthesizer::collectNeighbours(cv::Point p, std::vector<NeighbourSample>& out) const
{
    static const int stepX[4] = {1, 0, -1, 0};
    static const int stepY[4] = {0, 1, 0, -1};
    out.clear();
    const std::int64_t total = std::int64_t(labels->cols) * labels->rows;
    std::int64_t visited = 1;
    int dx = 0;
    int dy = 0;
    for (int leg = 0;; ++leg) {
        const int length = leg / 2 + 1;
        for (int s = 0; s < length; ++s) {
            dx += stepX[leg % 4];
            dy += stepY[leg % 4];
            if (visited >= total)
                return;
            const int x = p.x + dx;
            const int y = p.y + dy;
            if (!inside(x, y))
                continue;
            ++visited;
            if (labels->at<std::uint8_t>(y, x) == Target)
                continue;
            const cv::Vec3b& colour = picture->at<cv::Vec3b>(y, x);
            const cv::Vec3b& guideColour = guide->at<cv::Vec3b>(y, x);
            out.push_back({dx, dy, {colour[0], colour[1], colour[2]},
                           {guideColour[0], guideColour[1], guideColour[2]}});
            if (int(out.size()) == neighbourCount)
                return;
        }
    }
}

// Scores candidate c by the samples' offsets around it (not c itself) and makes it the best when
// its score is strictly lower. Offsets that fall outside the level or on a Target pixel cost as
// much as the largest difference there is.
inline void ReferenceSynthesizer::tryCandidate(const std::vector<NeighbourSample>& samples, cv::Point c,
                                           int& best, cv::Point& bestPos) const
{
    const int unusable = 3 * colourCost[0] + 3 * guideCost[0];
    int sum = 0;
    for (const NeighbourSample& s : samples) {
        const int x = c.x + s.dx;
        const int y = c.y + s.dy;
        int cost = unusable;
        if (inside(x, y) && labels->at<std::uint8_t>(y, x) != Target) {
            const cv::Vec3b& colour = picture->at<cv::Vec3b>(y, x);
            const cv::Vec3b& guideColour = guide->at<cv::Vec3b>(y, x);
            cost = 0;
            for (int ch = 0; ch < 3; ++ch) {
                cost += colourCost[s.colour[ch] - colour[ch] + 256];
                cost += guideCost[s.guide[ch] - guideColour[ch] + 256];
            }
        }
        sum += cost;
        if (sum >= best)
            return;
    }
    best = sum;
    bestPos = c;
}

// The whole fill as FillEngine::run does it, level by level with the plain synthesizer: the same
// pyramids, the same carrying up of each level's solution, the same random numbers for `seed`.
// picture and labels are written in place.
inline void referenceFill(cv::Mat& picture, cv::Mat& labels, const cv::Mat& guide, double guideWeight,
                          std::uint64_t seed)
{
    const std::vector<LevelParameters> plan = FillEngine::levelPlan(picture.size());
    const int count = int(plan.size());
    std::vector<cv::Mat> pictures(count), labelLevels(count), guides(count);
    pictures[0] = picture;
    labelLevels[0] = labels;
    guides[0] = guide;
    for (int k = 1; k < count; ++k) {
        cv::pyrDown(pictures[k - 1], pictures[k], plan[k].size, cv::BORDER_DEFAULT);
        cv::resize(labelLevels[k - 1], labelLevels[k], plan[k].size, 0, 0, cv::INTER_NEAREST);
        cv::resize(guides[k - 1], guides[k], plan[k].size, 0, 0, cv::INTER_LINEAR);
    }

    const std::atomic<bool> cancelled{false};
    FillProgress progress;
    FillRandom random(seed);
    cv::Mat sourceMap(plan[count - 1].size, CV_32SC2, cv::Scalar(-1, -1));
    for (int j = count - 1; j >= 0; --j) {
        ReferenceSynthesizer synthesizer(plan[j].randomCandidates, plan[j].neighbourCount,
                                         cancelled, guideWeight, random);
        synthesizer.synthesizeLevel({pictures[j], labelLevels[j], guides[j]}, sourceMap, progress);
        if (j == 0)
            break;
        // Each filled coarse pixel that has a source seeds the top-left pixel of its 2 x 2
        // block, when that pixel belongs to the hole.
        cv::Mat fine(plan[j - 1].size, CV_32SC2, cv::Scalar(-1, -1));
        for (int r = 0; r < labelLevels[j].rows; ++r) {
            for (int c = 0; c < labelLevels[j].cols; ++c) {
                const cv::Vec2i source = sourceMap.at<cv::Vec2i>(r, c);
                if (labelLevels[j].at<std::uint8_t>(r, c) != Filled || source[0] < 0 || source[1] < 0)
                    continue;
                std::uint8_t& fineLabel = labelLevels[j - 1].at<std::uint8_t>(2 * r, 2 * c);
                if (fineLabel != Target && fineLabel != Filled)
                    continue;
                fine.at<cv::Vec2i>(2 * r, 2 * c) = cv::Vec2i(2 * source[0], 2 * source[1]);
                fineLabel = Filled;
                pictures[j - 1].at<cv::Vec3b>(2 * r, 2 * c) =
                        pictures[j - 1].at<cv::Vec3b>(2 * source[1], 2 * source[0]);
            }
        }
        sourceMap = fine;
    }
}

#endif
