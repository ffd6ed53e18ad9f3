#include "scalesynthesizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "fillprogress.h"
#include "fillrandom.h"

namespace {

// Colour differences are priced on a scale of 16 levels of the 0 ... 255 range.
constexpr double ColourSigma = 0.0625;

// Every 20th target of the coarsest level's diagonal order trades places with a random one.
constexpr std::size_t PerturbationStride = 20;

// How many random candidates ahead their memory is requested.
constexpr int SourcePrefetchDistance = 24;
constexpr int CellPrefetchDistance = 12;
// How many targets ahead their surroundings are requested, and how far around them.
constexpr std::uint64_t TargetPrefetchDistance = 2;
constexpr int TargetPrefetchRadius = 3;

// Memory for the cell array. Candidates are scattered over the whole level, so on Linux a large
// array asks for huge pages, which spare most of the address translation misses.
void* allocateCells(std::size_t bytes)
{
    void* memory = nullptr;
#ifdef __linux__
    constexpr std::size_t HugePage = std::size_t(2) << 20;
    if (bytes >= 2 * HugePage) {
        const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
        memory = std::aligned_alloc(HugePage, rounded);
        if (memory)
            madvise(memory, rounded, MADV_HUGEPAGE);
    }
#endif
    if (!memory)
        memory = std::malloc(std::max<std::size_t>(bytes, 1));
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

// Asks for the cache line at address ahead of its use; a hint only, never a fault.
inline void prefetch(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

bool isUnset(const cv::Vec2i& source)
{
    return source[0] == -1 && source[1] == -1;
}

} // namespace

void ScaleSynthesizer::FreeCells::operator()(Cell* cells) const
{
    std::free(cells);
}

ScaleSynthesizer::ScaleSynthesizer(int randomCandidates, int neighbourCount,
                                   const std::atomic<bool>& cancelled, double guideWeight,
                                   FillRandom& random)
    : randomCandidates(randomCandidates)
    , neighbourCount(neighbourCount)
    , cancelled(cancelled)
    , guideWeight(guideWeight)
    , random(random)
{
}

bool ScaleSynthesizer::synthesizeLevel(const LevelRasters& level, cv::Mat& map,
                                       FillProgress& progress)
{
    useLevel(level, map);
    const Cell* begin = cells.get();
    const Cell* end = begin + std::size_t(width) * height;
    sources.clear();
    sources.reserve(std::count_if(begin, end, [](const Cell& c) { return c.label == Source; }));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (cell(x, y).label == Source)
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
        if (k + TargetPrefetchDistance < n)
            prefetchAround(targets[k + TargetPrefetchDistance]);
        synthesizePixel(targets[k]);
    }
    return true;
}

// Takes a working copy of the level in cells; synthesizePixel writes every pixel it fills both
// there and into the level's own matrices.
void ScaleSynthesizer::useLevel(const LevelRasters& level, cv::Mat& map)
{
    picture = &level.picture;
    labels = &level.labels;
    sourceMap = &map;
    width = labels->cols;
    height = labels->rows;
    cells.reset(static_cast<Cell*>(allocateCells(std::size_t(width) * height * sizeof(Cell))));
    for (int y = 0; y < height; ++y) {
        const auto* colour = level.picture.ptr<cv::Vec3b>(y);
        const auto* guide = level.guide.ptr<cv::Vec3b>(y);
        const auto* label = level.labels.ptr<std::uint8_t>(y);
        Cell* row = cells.get() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x)
            row[x] = {{colour[x][0], colour[x][1], colour[x][2]},
                      {guide[x][0], guide[x][1], guide[x][2]}, label[x], 0};
    }
}

// The colour cost is a Lorentzian of the difference, 65536 at d = -256; the guidance cost is
// quadratic, weighted by the strength of the guidance.
void ScaleSynthesizer::buildCostTables(double sigma, double weight)
{
    const double c = std::log(1.0 / (sigma * sigma) + 1.0);
    for (int d = -256; d < 256; ++d) {
        const double scaled = d / 256.0 / sigma;
        colourCost[d + 256] =
            static_cast<std::int32_t>(std::log(scaled * scaled + 1.0) / c * 65536.0);
        guideCost[d + 256] = static_cast<std::int32_t>(double(d) * d * weight);
    }
}

// Corner-to-corner rectangle of the hole: its width and height leave out the last column and row.
cv::Rect ScaleSynthesizer::targetBounds() const
{
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!isHole(cell(x, y).label))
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
std::vector<cv::Point> ScaleSynthesizer::diagonalOrder(const cv::Rect& rect) const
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
            if (inside(x, y) && isHole(cell(x, y).label))
                targets.emplace_back(x, y);
        }
    }
    return targets;
}

// The coarsest level (every source tried) goes along the diagonals, lightly perturbed; the finer
// levels go in a shuffled order.
std::vector<cv::Point> ScaleSynthesizer::visitingOrder()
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
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isHole(cell(x, y).label))
                targets.emplace_back(x, y);
        }
    }
    shuffleTargets(targets);
    return targets;
}

void ScaleSynthesizer::shuffleTargets(std::vector<cv::Point>& targets)
{
    for (std::size_t k = 1; k < targets.size(); ++k)
        std::swap(targets[k], targets[random.shuffleDraw(k + 1)]);
}

void ScaleSynthesizer::synthesizePixel(cv::Point p)
{
    collectNeighbours(p, neighbourhood);
    prepare(neighbourhood);
    int best = INT_MAX;
    cv::Point bestPos(0, 0);
    const auto attempt = [&](cv::Point c) {
        if (score(c, best))
            bestPos = c;
    };

    // The seed comes from the coarser level and is tried first, whatever its label.
    const cv::Vec2i seed = sourceMap->at<cv::Vec2i>(p.y, p.x);
    if (!isUnset(seed) && inside(seed[0], seed[1]))
        attempt(cv::Point(seed[0], seed[1]));

    // Coherence: continue the patch that a filled neighbour was copied from.
    for (const NeighbourSample& s : neighbourhood) {
        if (best == 0)
            break;
        const cv::Vec2i source = sourceMap->at<cv::Vec2i>(p.y + s.dy, p.x + s.dx);
        if (isUnset(source))
            continue;
        const cv::Point c(source[0] - s.dx, source[1] - s.dy);
        if (inside(c.x, c.y) && cell(c.x, c.y).label == Source)
            attempt(c);
    }

    if (randomCandidates > 0) {
        // The draws are made up front (the generator is this target's own), so that the memory
        // of the candidates a few steps ahead can be requested while the current one is scored.
        cv::RNG g(random.candidateSeed());
        const auto count = static_cast<unsigned>(sources.size());
        picks.resize(randomCandidates);
        for (unsigned& pick : picks)
            pick = g.next() % count;
        const std::ptrdiff_t firstOffset = probes.empty() ? 0 : probes.front().offset;
        const std::ptrdiff_t lastCell = std::ptrdiff_t(width) * height - 1;
        for (int t = 0; t < randomCandidates && best != 0; ++t) {
            if (t + SourcePrefetchDistance < randomCandidates)
                prefetch(&sources[picks[t + SourcePrefetchDistance]]);
            if (t + CellPrefetchDistance < randomCandidates) {
                // The first probe of the candidate, kept inside the array near the border.
                const cv::Point& ahead = sources[picks[t + CellPrefetchDistance]];
                const std::ptrdiff_t index = std::ptrdiff_t(ahead.y) * width + ahead.x + firstOffset;
                prefetch(cells.get() + std::clamp<std::ptrdiff_t>(index, 0, lastCell));
            }
            attempt(sources[picks[t]]);
        }
    } else {
        for (const cv::Point& c : sources)
            attempt(c);
    }

    Cell& target = cells.get()[std::size_t(p.y) * width + p.x];
    const Cell& source = cell(bestPos.x, bestPos.y);
    std::copy(source.colour, source.colour + 3, target.colour);
    target.label = Filled;
    picture->at<cv::Vec3b>(p.y, p.x) =
        cv::Vec3b(source.colour[0], source.colour[1], source.colour[2]);
    labels->at<std::uint8_t>(p.y, p.x) = Filled;
    sourceMap->at<cv::Vec2i>(p.y, p.x) = cv::Vec2i(bestPos.x, bestPos.y);
}

// Requests the memory that synthesizePixel(p) will read first: the cells and source map entries
// around p.
void ScaleSynthesizer::prefetchAround(cv::Point p) const
{
    const int left = std::max(0, p.x - TargetPrefetchRadius);
    const int right = std::min(width - 1, p.x + TargetPrefetchRadius);
    const int top = std::max(0, p.y - TargetPrefetchRadius);
    const int bottom = std::min(height - 1, p.y + TargetPrefetchRadius);
    for (int y = top; y <= bottom; ++y) {
        prefetch(&cell(left, y));
        prefetch(&cell(right, y));
        prefetch(&sourceMap->at<cv::Vec2i>(y, left));
        prefetch(&sourceMap->at<cv::Vec2i>(y, right));
    }
}

// The nearest known pixels around p, in the order of a clockwise square spiral: right 1, down 1,
// left 2, up 2, right 3, ... Stops at neighbourCount samples or once every pixel of the level has
// been looked at.
void ScaleSynthesizer::collectNeighbours(cv::Point p, std::vector<NeighbourSample>& out) const
{
    static const int stepX[4] = {1, 0, -1, 0};
    static const int stepY[4] = {0, 1, 0, -1};
    out.clear();
    const std::int64_t total = std::int64_t(width) * height;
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
            const Cell& known = cell(x, y);
            if (known.label == Target)
                continue;
            out.push_back({dx, dy, {known.colour[0], known.colour[1], known.colour[2]},
                           {known.guide[0], known.guide[1], known.guide[2]}});
            if (int(out.size()) == neighbourCount)
                return;
        }
    }
}

// Scores candidate c by the samples' offsets around it (not c itself) and makes it the best when
// its score is strictly lower. Offsets that fall outside the level or on a Target pixel cost as
// much as the largest difference there is.
void ScaleSynthesizer::tryCandidate(const std::vector<NeighbourSample>& samples, cv::Point c,
                                    int& best, cv::Point& bestPos)
{
    prepare(samples);
    if (score(c, best))
        bestPos = c;
}

void ScaleSynthesizer::prepare(const std::vector<NeighbourSample>& samples)
{
    probes.resize(samples.size());
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const NeighbourSample& s = samples[i];
        Probe& probe = probes[i];
        probe.offset = s.dy * width + s.dx;
        probe.dx = s.dx;
        probe.dy = s.dy;
        for (int ch = 0; ch < 3; ++ch) {
            probe.colour[ch] = s.colour[ch] + 256;
            probe.guide[ch] = s.guide[ch] + 256;
        }
        minX = std::min(minX, s.dx);
        maxX = std::max(maxX, s.dx);
        minY = std::min(minY, s.dy);
        maxY = std::max(maxY, s.dy);
    }
    probeBox = cv::Rect(cv::Point(minX, minY), cv::Point(maxX, maxY));
}

// Sums the probes' costs around c, giving up as soon as the sum reaches best. Returns true, with
// best lowered to the sum, when c is strictly better.
bool ScaleSynthesizer::score(cv::Point c, int& best) const
{
    if (c.x + probeBox.x < 0 || c.y + probeBox.y < 0 || c.x + probeBox.br().x >= width
        || c.y + probeBox.br().y >= height)
        return scoreNearBorder(c, best);

    const int unusable = 3 * colourCost[0] + 3 * guideCost[0];
    const Cell* centre = cells.get() + std::ptrdiff_t(c.y) * width + c.x;
    const auto cost = [&](const Probe& probe) {
        const Cell& q = centre[probe.offset];
        if (q.label == Target)
            return unusable;
        return colourCost[probe.colour[0] - q.colour[0]] + guideCost[probe.guide[0] - q.guide[0]]
            + colourCost[probe.colour[1] - q.colour[1]] + guideCost[probe.guide[1] - q.guide[1]]
            + colourCost[probe.colour[2] - q.colour[2]] + guideCost[probe.guide[2] - q.guide[2]];
    };
    // Costs are never negative, so giving up after every fourth probe rejects exactly the
    // candidates that checking after each probe would.
    const Probe* probe = probes.data();
    const Probe* const end = probe + probes.size();
    int sum = 0;
    for (; end - probe >= 4; probe += 4) {
        sum += cost(probe[0]) + cost(probe[1]) + cost(probe[2]) + cost(probe[3]);
        if (sum >= best)
            return false;
    }
    for (; probe != end; ++probe) {
        sum += cost(*probe);
        if (sum >= best)
            return false;
    }
    best = sum;
    return true;
}

bool ScaleSynthesizer::scoreNearBorder(cv::Point c, int& best) const
{
    const int unusable = 3 * colourCost[0] + 3 * guideCost[0];
    int sum = 0;
    for (const Probe& probe : probes) {
        const int x = c.x + probe.dx;
        const int y = c.y + probe.dy;
        const Cell* q = inside(x, y) ? &cell(x, y) : nullptr;
        if (!q || q->label == Target) {
            sum += unusable;
        } else {
            for (int ch = 0; ch < 3; ++ch) {
                sum += colourCost[probe.colour[ch] - q->colour[ch]];
                sum += guideCost[probe.guide[ch] - q->guide[ch]];
            }
        }
        if (sum >= best)
            return false;
    }
    best = sum;
    return true;
}
