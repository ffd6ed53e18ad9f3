#include "scalesynthesizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

#include "fillprogress.h"
#include "fillrandom.h"
#include "crew.h"
#include "hugepageallocator.h"

namespace {

// Colour differences are priced on a scale of 16 levels of the 0 ... 255 range.
constexpr double ColourSigma = 0.0625;

// Every 20th target of the coarsest level's diagonal order trades places with a random one.
constexpr std::size_t PerturbationStride = 20;

// How many random candidates ahead their memory is requested.
constexpr int CellPrefetchDistance = 12;
// Scoring looks at the running sum after every ProbeGroup probes.
constexpr int ProbeGroup = 4;
// Candidates scored side by side by the 512-bit scorers.
constexpr int WideLanes = 16;
// How many targets ahead their surroundings are requested, and how far around them.
constexpr std::uint64_t TargetPrefetchDistance = 2;
constexpr int TargetPrefetchRadius = 3;

// Asks for the cache line at address ahead of its use; a hint only, never a fault.
inline void prefetch(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// Levels with fewer targets, or coarsest levels with fewer sources, are not worth a second thread.
constexpr std::size_t ThreadedTargets = 256;
constexpr std::size_t ThreadedSources = 2048;
// A refined level's targets go in batches of about 1 / BatchDivisor of them.
constexpr std::size_t BatchDivisor = 1500;
constexpr std::size_t MinBatch = 8;
// A thread claims about 1 / ClaimDivisor of a batch's targets at a time, at most MaxClaim.
constexpr std::size_t ClaimDivisor = 16;
constexpr std::size_t MaxClaim = 4;
// The runs of sources per thread at the coarsest level.
constexpr int RunsPerThread = 8;
// How many sources a thread scores between two looks at the other threads' best scores.
constexpr std::size_t BoundRefreshInterval = 64;

// Coherence candidates remembered per target, to score none twice in a row.
constexpr int RecentCandidates = 8;

} // namespace

namespace {

bool isUnset(const cv::Vec2i& source)
{
    return source[0] == -1 && source[1] == -1;
}

} // namespace


// Pixel (x, y) of the working copy, whichever form it has.
inline SynthesisCell ScaleSynthesizer::cell(int x, int y) const
{
    const std::size_t index = std::size_t(y) * width + x;
    if (!compactCells)
        return cells.get()[index];
    const std::uint32_t c = compactCells.get()[index];
    const std::uint32_t g = rowGuide[y];
    return {{std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)},
            {std::uint8_t(g), std::uint8_t(g >> 8), std::uint8_t(g >> 16)},
            labels->ptr<std::uint8_t>(y)[x], std::uint8_t(c >> 24)};
}

void ScaleSynthesizer::FreeBlock::operator()(void* block) const
{
    HugePageAllocator::release(block);
}

ScaleSynthesizer::ScaleSynthesizer(int randomCandidates, int neighbourCount,
                                   const std::atomic<bool>& cancelled, double guideWeight,
                                   FillRandom& random, int threads,
                                   const SynthesisTuning& tuning)
    : randomCandidates(randomCandidates)
    , neighbourCount(neighbourCount)
    , threads(std::max(1, threads))
    , tuning(tuning)
    , cancelled(cancelled)
    , guideWeight(guideWeight)
    , random(random)
    , workspaces(1)
{
}

ScaleSynthesizer::~ScaleSynthesizer() = default;

bool ScaleSynthesizer::synthesizeLevel(const LevelRasters& level, cv::Mat& map,
                                       FillProgress& progress)
{
    // Getting a large level ready takes a while: a cancellation is looked at between the steps.
    const auto stopped = [this] { return cancelled.load(std::memory_order_relaxed); };
    useLevel(level, map);
    if (stopped())
        return true;
    sources.find(*labels);
    if (stopped())
        return true;
    const std::vector<cv::Point> targets = visitingOrder();
    if (targets.empty() || sources.count() == 0)
        return false;

    buildCostTables(ColourSigma, guideWeight);
    makeKernelTables(colourCost, guideCost, kernelTables);
    kernels = &chooseScoringKernels(tuning.wideScoring, kernelTables);
    if (randomCandidates == 0)
        searchEverySource(targets, progress);
    else
        refineTargets(targets, progress);
    return true;
}

// Takes a working copy of the level, in cells or in compact cells; synthesizePixel writes every
// pixel it fills both there and into the level's own matrices.
void ScaleSynthesizer::useLevel(const LevelRasters& level, cv::Mat& map)
{
    picture = &level.picture;
    labels = &level.labels;
    sourceMap = &map;
    width = labels->cols;
    height = labels->rows;
    cells.reset();
    compactCells.reset();
    rowGuide.clear();
    if (guideAlongRows(level.guide)) {
        makeCompactCells(level);
        return;
    }
    // Candidates are scattered over the whole level: huge pages spare most translation misses.
    cells.reset(static_cast<Cell*>(
            HugePageAllocator::allocateBlock(std::size_t(width) * height * sizeof(Cell))));
    const auto copyRows = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            const auto* colour = level.picture.ptr<cv::Vec3b>(y);
            const auto* guide = level.guide.ptr<cv::Vec3b>(y);
            const auto* label = level.labels.ptr<std::uint8_t>(y);
            Cell* row = cells.get() + std::size_t(y) * width;
            for (int x = 0; x < width; ++x)
                row[x] = {{colour[x][0], colour[x][1], colour[x][2]},
                          {guide[x][0], guide[x][1], guide[x][2]}, label[x],
                          std::uint8_t(label[x] == Target ? 1 : 0)};
        }
    };
    shareRows(height, std::size_t(width) * height, threads, copyRows);
}

// Whether every row of the guidance raster has one colour, and if so, rowGuide holds them.
bool ScaleSynthesizer::guideAlongRows(const cv::Mat& guide)
{
    if (guide.empty())
        return false;
    std::vector<std::uint32_t> guides(guide.rows);
    std::atomic<bool> constant{true};
    shareRows(guide.rows, std::size_t(guide.cols) * guide.rows, threads, [&](int top, int bottom) {
        for (int y = top; y < bottom && constant.load(std::memory_order_relaxed); ++y) {
            const auto* row = guide.ptr<cv::Vec3b>(y);
            const cv::Vec3b first = row[0];
            const auto differs = [&](const cv::Vec3b& g) { return g != first; };
            if (std::any_of(row + 1, row + guide.cols, differs)) {
                constant.store(false, std::memory_order_relaxed);
                return;
            }
            guides[y] = std::uint32_t(first[0]) | std::uint32_t(first[1]) << 8
                | std::uint32_t(first[2]) << 16;
        }
    });
    if (!constant.load(std::memory_order_relaxed))
        return false;
    rowGuide = std::move(guides);
    return true;
}

void ScaleSynthesizer::makeCompactCells(const LevelRasters& level)
{
    compactCells.reset(static_cast<std::uint32_t*>(HugePageAllocator::allocateBlock(
            std::size_t(width) * height * sizeof(std::uint32_t))));
    shareRows(height, std::size_t(width) * height, threads, [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            const auto* colour = level.picture.ptr<cv::Vec3b>(y);
            const auto* label = level.labels.ptr<std::uint8_t>(y);
            std::uint32_t* row = compactCells.get() + std::size_t(y) * width;
            for (int x = 0; x < width; ++x)
                row[x] = std::uint32_t(colour[x][0]) | std::uint32_t(colour[x][1]) << 8
                    | std::uint32_t(colour[x][2]) << 16 | (label[x] == Target ? 1u << 24 : 0u);
        }
    });
}

void ScaleSynthesizer::setMark(std::size_t index, std::uint8_t mark)
{
    if (compactCells) {
        std::uint32_t& c = compactCells.get()[index];
        c = (c & 0x00FFFFFFu) | std::uint32_t(mark) << 24;
    } else {
        cells.get()[index].mark = mark;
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
        const std::uint8_t* row = labels->ptr<std::uint8_t>(y);
        for (int x = 0; x < width; ++x) {
            if (!isHole(row[x]))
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
            if (inside(x, y) && isHole(labelAt(x, y)))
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
        const std::uint8_t* row = labels->ptr<std::uint8_t>(y);
        for (int x = 0; x < width; ++x) {
            if (isHole(row[x]))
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


// For every channel (three of colour, then three of guidance) and value, the sum of what the
// cost tables charge for it against every source.
std::vector<std::int64_t> ScaleSynthesizer::costsAgainstSources() const
{
    std::vector<std::int64_t> counts(6 * 256, 0);
    sources.forEach(0, sources.count(), [&](cv::Point c) {
        const Cell known = cell(c.x, c.y);
        for (int ch = 0; ch < 3; ++ch) {
            ++counts[ch * 256 + known.colour[ch]];
            ++counts[(3 + ch) * 256 + known.guide[ch]];
        }
    });
    std::vector<std::int64_t> costs(6 * 256, 0);
    for (int ch = 0; ch < 6; ++ch) {
        const std::int32_t* table = ch < 3 ? colourCost : guideCost;
        for (int value = 0; value < 256; ++value) {
            std::int64_t sum = 0;
            for (int other = 0; other < 256; ++other)
                sum += counts[ch * 256 + other] * table[value - other + 256];
            costs[ch * 256 + value] = sum;
        }
    }
    return costs;
}

// Puts the probes that cost most against the typical source first, so that most candidates
// reach the best score, and are dropped, after fewer probes. Costs are never negative, so the
// order changes neither a candidate's complete score nor whether it is better.
void ScaleSynthesizer::orderProbes(Workspace& ws, const std::vector<std::int64_t>& costs) const
{
    const auto expected = [&](const Probe& probe) {
        std::int64_t sum = 0;
        for (int ch = 0; ch < 3; ++ch) {
            sum += costs[ch * 256 + probe.colour[ch] - 256];
            sum += costs[(3 + ch) * 256 + probe.guide[ch] - 256];
        }
        return sum;
    };
    const std::size_t n = ws.probes.size();
    ws.probeOrder.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        ws.probeOrder[i] = {-expected(ws.probes[i]), int(i)};
    std::sort(ws.probeOrder.begin(), ws.probeOrder.end());
    ws.sortedProbes.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        ws.sortedProbes[i] = ws.probes[ws.probeOrder[i].second];
    ws.probes.swap(ws.sortedProbes);
}

// The coarsest level: every source is scored for every target. Neighbouring targets follow each
// other, so the targets go one at a time; the sources of each are shared out among the threads
// in consecutive runs, and the runs' winners are combined so that the first best one wins.
void ScaleSynthesizer::searchEverySource(const std::vector<cv::Point>& targets,
                                         FillProgress& progress)
{
    const int crewSize = sources.count() >= ThreadedSources ? threads : 1;
    Workspace& ws = workspaces[0];
    ws.neighbourhood.reserve(neighbourCount);
    ws.probes.reserve(neighbourCount);

    // What the threads share for the target in hand. Each run's best score so far is public,
    // so that every thread can drop candidates that cannot win against another run's.
    struct alignas(64) RunResult {
        std::atomic<int> best{INT_MAX};
        cv::Point position;
    };
    // The sources go in consecutive runs, several per thread, which the threads take in turn
    // as they finish: the cost of a run is not known beforehand.
    const int runCount = crewSize == 1 ? 1 : crewSize * RunsPerThread;
    std::vector<RunResult> runs(runCount);
    std::atomic<int> nextRun{0};
    const std::vector<std::int64_t> expectedCosts = costsAgainstSources();
    int knownBest = INT_MAX;   // from the seed and the coherence candidates, before every run

    const auto scanRun = [&](int run) {
        const std::size_t first = sources.count() * run / runCount;
        const std::size_t last = sources.count() * (run + 1) / runCount;
        // A candidate of this run wins only with a score below the best of the runs before it,
        // and not above the best of the runs after it.
        const auto bound = [&] {
            std::int64_t limit = knownBest;
            for (int other = 0; other < runCount; ++other) {
                if (other == run)
                    continue;
                const std::int64_t theirs = runs[other].best.load(std::memory_order_relaxed);
                limit = std::min(limit, other < run ? theirs : theirs + 1);
            }
            return int(std::min<std::int64_t>(limit, INT_MAX));
        };
        int own = INT_MAX;
        cv::Point ownPosition(0, 0);
        const auto better = [&](cv::Point c, int score) {
            own = score;
            ownPosition = c;
            runs[run].best.store(own, std::memory_order_relaxed);
        };
        int limit = INT_MAX;
        scanSources(ws, first, last, limit, [&] { return std::min(own, bound()); }, better);
        runs[run].position = ownPosition;
        runs[run].best.store(own, std::memory_order_relaxed);
    };
    const auto scanRuns = [&](int) {
        for (;;) {
            const int run = nextRun.fetch_add(1, std::memory_order_relaxed);
            if (run >= runCount)
                return;
            scanRun(run);
        }
    };

    // Stops the helpers also when this thread leaves by an exception.
    Crew crew;
    crew.start(crewSize - 1, scanRuns);
    const std::uint64_t n = targets.size();
    for (std::uint64_t k = 0; k < n; ++k) {
        if (cancelled.load(std::memory_order_relaxed))
            break;
        progress.levelPercent.store(static_cast<int>(100 * k / n), std::memory_order_relaxed);
        const cv::Point p = targets[k];
        gatherNeighbours(p, ws);
        prepare(ws);
        orderProbes(ws, expectedCosts);
        int best = INT_MAX;
        cv::Point bestPos(0, 0);
        continuePatches(ws, p, best, bestPos);

        knownBest = best;
        for (RunResult& result : runs)
            result.best.store(INT_MAX, std::memory_order_relaxed);
        nextRun.store(0, std::memory_order_relaxed);
        crew.runRound([&] { scanRuns(0); });
        for (const RunResult& result : runs) {
            const int score = result.best.load(std::memory_order_relaxed);
            if (score < best) {
                best = score;
                bestPos = result.position;
            }
        }
        write(p, bestPos);
    }
}

// The finer levels. Targets follow each other in a shuffled order, so a target rarely needs a
// pixel that one of the few targets just before it writes. The targets go in batches: the
// threads work out the sources of a batch's targets side by side, against the level as it was
// before the batch, each target with the batch's earlier targets marked; then the batch is
// written in visiting order, and the few targets whose work ran into a marked pixel are worked
// out again at their turn. So every target gets the source it would get if the targets went
// one by one.
void ScaleSynthesizer::refineTargets(const std::vector<cv::Point>& targets, FillProgress& progress)
{
    const std::size_t n = targets.size();
    const int crewSize = n >= ThreadedTargets ? threads : 1;
    workspaces.resize(crewSize);
    for (Workspace& ws : workspaces) {
        ws.neighbourhood.reserve(neighbourCount);
        ws.probes.reserve(neighbourCount);
        ws.picks.reserve(randomCandidates);
    }
    if (cancelled.load(std::memory_order_relaxed))
        return;
    progress.levelPercent.store(0, std::memory_order_relaxed);
    const auto percent = [n](std::size_t k) {
        return static_cast<int>(100 * std::uint64_t(k) / n);
    };
    // Stored only when it changes, to keep the counter's cache line still.
    const auto reportTarget = [&](std::size_t k) {
        if (k > 0 && percent(k) != percent(k - 1))
            progress.levelPercent.store(percent(k), std::memory_order_relaxed);
    };

    // Every target draws its random candidates from its own generator, seeded in visiting order.
    const std::uint64_t firstSeed = random.takeCandidateTargets(n);
    const auto seedOf = [&](std::size_t k) { return random.candidateSeedFor(firstSeed + k); };
    Workspace& own = workspaces[0];
    own.busyBelow = FirstBatchMark;

    if (crewSize == 1) {
        for (std::size_t k = 0; k < n; ++k) {
            if (cancelled.load(std::memory_order_relaxed))
                break;
            reportTarget(k);
            if (k + TargetPrefetchDistance < n)
                prefetchAround(targets[k + TargetPrefetchDistance]);
            cv::Point source;
            findSource(own, targets[k], seedOf(k), source);
            write(targets[k], source);
        }
        return;
    }

    // Small batches where the hole is small, since the chance that a target needs the pixel of
    // an earlier one in its batch grows with the batch against the hole.
    const std::size_t batchSize = std::clamp<std::size_t>(n / BatchDivisor, MinBatch, MaxBatch);
    struct Outcome {
        cv::Point source;
        bool blocked = true;
    };
    std::vector<Outcome> outcomes(batchSize);
    // The threads take a few consecutive targets at a time: one claim per target kept the
    // claim counter's cache line going back and forth between them.
    const std::size_t claim = std::clamp<std::size_t>(batchSize / ClaimDivisor, 1, MaxClaim);
    std::size_t batchBegin = 0, batchEnd = 0;   // published to the helpers by each round
    std::atomic<std::size_t> nextClaim{0};

    const auto workOut = [&](int share) {
        Workspace& ws = workspaces[share];
        for (;;) {
            const std::size_t first = nextClaim.fetch_add(claim, std::memory_order_relaxed);
            if (first >= batchEnd)
                return;
            const std::size_t end = std::min(batchEnd, first + claim);
            for (std::size_t k = first; k < first + TargetPrefetchDistance && k < end; ++k)
                prefetchAround(targets[k]);
            for (std::size_t k = first; k < end; ++k) {
                if (cancelled.load(std::memory_order_relaxed))
                    return;
                const std::size_t i = k - batchBegin;
                if (k + TargetPrefetchDistance < end)
                    prefetchAround(targets[k + TargetPrefetchDistance]);
                ws.busyBelow = FirstBatchMark + int(i);
                outcomes[i].blocked = !findSource(ws, targets[k], seedOf(k), outcomes[i].source);
            }
        }
    };

    Crew crew;
    crew.start(crewSize - 1, workOut);
    for (std::size_t begin = 0; begin < n; begin += batchSize) {
        if (cancelled.load(std::memory_order_relaxed))
            break;
        const std::size_t end = std::min(n, begin + batchSize);
        for (std::size_t k = begin; k < end; ++k) {
            const cv::Point p = targets[k];
            setMark(std::size_t(p.y) * width + p.x, std::uint8_t(FirstBatchMark + (k - begin)));
            outcomes[k - begin].blocked = true;
        }
        batchBegin = begin;
        batchEnd = end;
        nextClaim.store(begin, std::memory_order_relaxed);
        crew.runRound([&] { workOut(0); });

        bool stopped = false;
        for (std::size_t k = begin; k < end; ++k) {
            if (cancelled.load(std::memory_order_relaxed)) {
                stopped = true;
                break;
            }
            reportTarget(k);
            Outcome& outcome = outcomes[k - begin];
            // Everything before this target is written now, so nothing can block it.
            if (outcome.blocked) {
                own.busyBelow = FirstBatchMark;
                findSource(own, targets[k], seedOf(k), outcome.source);
            }
            write(targets[k], outcome.source);
        }
        if (stopped)
            break;
    }
}

void ScaleSynthesizer::synthesizePixel(cv::Point p)
{
    Workspace& ws = workspaces[0];
    ws.busyBelow = FirstBatchMark;
    const std::uint64_t seed = randomCandidates > 0 ? random.candidateSeed() : 0;
    cv::Point bestPos;
    findSource(ws, p, seed, bestPos);
    write(p, bestPos);
}

// The source for target p: its seed, the continuations of its neighbours' patches, then random
// sources (drawn with candidateSeed) or every source. False, with nothing decided, when it
// needs a pixel of a target before it that is not written yet.
bool ScaleSynthesizer::findSource(Workspace& ws, cv::Point p, std::uint64_t candidateSeed,
                                  cv::Point& bestPos) const
{
    if (!gatherNeighbours(p, ws))
        return false;
    prepare(ws);
    int best = INT_MAX;
    bestPos = cv::Point(0, 0);
    if (!continuePatches(ws, p, best, bestPos))
        return false;

    if (randomCandidates == 0) {
        scanSources(ws, 0, sources.count(), best, [&] { return best; },
                    [&](cv::Point c, int) { bestPos = c; });
        return true;
    }
    // The draws are made up front (the generator is this target's own), so that the memory of
    // the candidates a few steps ahead can be requested while the current one is scored.
    cv::RNG g(candidateSeed);
    const auto count = static_cast<std::uint32_t>(sources.count());
    // g.next() % count, without a division.
    const std::uint64_t reciprocal = ~std::uint64_t(0) / count + 1;
    ws.picks.resize(randomCandidates);
    for (cv::Point& pick : ws.picks) {
        const std::uint64_t fraction = reciprocal * std::uint32_t(g.next());
        pick = sources.at(std::size_t((static_cast<unsigned __int128>(fraction) * count) >> 64));
    }
    // Most candidates are decided by the first group of probes: their cells are requested,
    // which takes a row or two above and below the candidate.
    std::ptrdiff_t firstOffsets[ProbeGroup] = {};
    const int firstCount = std::min<int>(ProbeGroup, int(ws.probes.size()));
    for (int i = 0; i < firstCount; ++i)
        firstOffsets[i] = ws.probes[i].offset;
    const std::ptrdiff_t lastCell = std::ptrdiff_t(width) * height - 1;
    const std::uint32_t* compact = compactCells.get();
    const auto prefetchFirstGroup = [&](cv::Point c) {
        // Kept inside the array near the border.
        const std::ptrdiff_t centre = std::ptrdiff_t(c.y) * width + c.x;
        for (int i = 0; i < firstCount; ++i) {
            const std::ptrdiff_t at =
                    std::clamp<std::ptrdiff_t>(centre + firstOffsets[i], 0, lastCell);
            if (compact)
                prefetch(compact + at);
            else
                prefetch(cells.get() + at);
        }
    };
    const cv::Rect& box = ws.probeBox;
    const bool wide = firstCount == ProbeGroup;
    for (int t = 0; t < randomCandidates && best != 0;) {
        // Sixteen candidates at a time: the first group of probes for all of them at once, the
        // rest for the few that are still in the running, one by one and in order.
        constexpr int Lanes = WideLanes;
        if (wide && randomCandidates - t >= Lanes) {
            for (int j = Lanes; j < 2 * Lanes && t + j < randomCandidates; ++j)
                prefetchFirstGroup(ws.picks[t + j]);
            alignas(64) std::int64_t positions[Lanes];
            alignas(64) std::int32_t rows[Lanes];
            bool inside = true;
            for (int j = 0; j < Lanes; ++j) {
                const cv::Point c = ws.picks[t + j];
                inside = inside && c.x + box.x >= 0 && c.y + box.y >= 0
                    && c.x + box.x + box.width < width && c.y + box.y + box.height < height;
                positions[j] = std::int64_t(c.y) * width + c.x;
                rows[j] = c.y;
            }
            bool blocked = true;
            std::uint32_t running = 0;
            if (inside && compact)
                running = kernels->compact.firstGroup({compact, rowGuide.data(), positions, rows},
                                                      ws.probes.data(), kernelTables, best,
                                                      ws.busyBelow, blocked);
            else if (inside)
                running = kernels->cells.firstGroup({cells.get(), nullptr, positions, rows},
                                                    ws.probes.data(), kernelTables, best,
                                                    ws.busyBelow, blocked);
            if (!blocked) {
                for (; running && best != 0; running &= running - 1) {
                    const cv::Point c = ws.picks[t + __builtin_ctz(running)];
                    const Verdict verdict = score(ws, c, best);
                    if (verdict == Verdict::Blocked)
                        return false;
                    if (verdict == Verdict::Better)
                        bestPos = c;
                }
                t += Lanes;
                continue;
            }
        }
        if (t + CellPrefetchDistance < randomCandidates)
            prefetchFirstGroup(ws.picks[t + CellPrefetchDistance]);
        const cv::Point c = ws.picks[t];
        const Verdict verdict = score(ws, c, best);
        if (verdict == Verdict::Blocked)
            return false;
        if (verdict == Verdict::Better)
            bestPos = c;
        ++t;
    }
    return true;
}

// The seed from the coarser level (tried whatever its label), then, in neighbourhood order, the
// source that continues the patch each filled neighbour was copied from. False when scoring one
// of them needs a pixel still to be written.
bool ScaleSynthesizer::continuePatches(Workspace& ws, cv::Point p, int& best,
                                       cv::Point& bestPos) const
{
    // Neighbours copied from one patch all point at the same continuation. A candidate scored
    // once for this target cannot do better a second time (only a strictly lower score wins),
    // so the last few are remembered and not scored again.
    cv::Point recent[RecentCandidates];
    int recentCount = 0;
    const auto attempt = [&](cv::Point c) {
        for (int i = 0; i < std::min(recentCount, RecentCandidates); ++i) {
            if (recent[i] == c)
                return true;
        }
        const Verdict verdict = score(ws, c, best);
        if (verdict == Verdict::Better)
            bestPos = c;
        recent[recentCount++ % RecentCandidates] = c;
        return verdict != Verdict::Blocked;
    };
    const cv::Vec2i seed = sourceMap->at<cv::Vec2i>(p.y, p.x);
    if (!isUnset(seed) && inside(seed[0], seed[1]) && !attempt(cv::Point(seed[0], seed[1])))
        return false;
    // The neighbours are none of the pixels still to be written: gatherNeighbours made sure.
    // A Source pixel never is one either. Only pixels of the hole ever have a source, and the
    // map is read nowhere else: the fill leaves the rest of it unset only where needed.
    for (const NeighbourSample& s : ws.neighbourhood) {
        if (best == 0)
            break;
        if (cellLabel(p.x + s.dx, p.y + s.dy) != Filled)
            continue;
        const cv::Vec2i source = sourceMap->at<cv::Vec2i>(p.y + s.dy, p.x + s.dx);
        if (isUnset(source))
            continue;
        const cv::Point c(source[0] - s.dx, source[1] - s.dy);
        if (inside(c.x, c.y) && sources.contains(c.x, c.y) && !attempt(c))
            return false;
    }
    return true;
}

// Scores the sources from begin to end, sixteen neighbouring pixels at a time through the
// kernels wherever every probe of all sixteen lies inside the level, one by one elsewhere. Sources follow each other
// row by row, so the pixels between the first and the last one that are labelled Source are
// exactly these sources, in the same order. `bound()` gives the current limit (it can only
// fall) and is asked again every few blocks; `better(c, score)` hears of every candidate that
// beat the limit, in order, and the limit becomes its score.
template <typename Bound, typename Better>
void ScaleSynthesizer::scanSources(const Workspace& ws, std::size_t begin, std::size_t end,
                                   int& limit, Bound bound, Better better) const
{
    if (begin >= end)
        return;
    constexpr int Lanes = 16;
    constexpr int BlocksPerBound = int(BoundRefreshInterval / Lanes);
    const cv::Rect& box = ws.probeBox;
    const cv::Point from = sources.at(begin);
    const cv::Point to = sources.at(end - 1);
    int blocks = 0;
    limit = bound();
    // With compact cells, what every probe costs in guidance against the candidates of the row.
    std::vector<std::int32_t> guideCosts(compactCells ? ws.probes.size() : 0);
    for (int y = from.y; y <= to.y; ++y) {
        const int xBegin = y == from.y ? from.x : 0;
        const int xEnd = y == to.y ? to.x + 1 : width;
        const bool rowsInside = y + box.y >= 0 && y + box.y + box.height < height;
        const std::uint8_t* labelRow = labels->ptr<std::uint8_t>(y);
        if (compactCells && rowsInside) {
            for (std::size_t i = 0; i < guideCosts.size(); ++i) {
                const Probe& probe = ws.probes[i];
                const std::uint32_t g = rowGuide[y + probe.dy];
                guideCosts[i] = guideCost[probe.guide[0] - int(g & 0xFF)]
                    + guideCost[probe.guide[1] - int((g >> 8) & 0xFF)]
                    + guideCost[probe.guide[2] - int((g >> 16) & 0xFF)];
            }
        }
        for (int x = xBegin; x < xEnd; x += Lanes) {
            if (++blocks == BlocksPerBound) {
                blocks = 0;
                limit = bound();
            }
            const int count = std::min(Lanes, xEnd - x);
            std::uint32_t lanes = 0;
            for (int j = 0; j < count; ++j) {
                if (labelRow[x + j] == Source)
                    lanes |= 1u << j;
            }
            if (!lanes)
                continue;
            if (rowsInside && x + box.x >= 0
                && x + Lanes - 1 + box.x + box.width < width) {
                alignas(64) std::int32_t sums[Lanes];
                const std::size_t at = std::size_t(y) * width + x;
                std::uint32_t winners =
                        compactCells
                        ? kernels->compact.scoreRow(compactCells.get() + at, ws.probes.data(),
                                                    guideCosts.data(), ws.probes.size(),
                                                    kernelTables, limit, lanes, sums)
                        : kernels->cells.scoreRow(cells.get() + at, ws.probes.data(), nullptr,
                                                  ws.probes.size(), kernelTables, limit, lanes,
                                                  sums);
                for (; winners; winners &= winners - 1) {
                    const int j = __builtin_ctz(winners);
                    if (sums[j] < limit) {
                        limit = sums[j];
                        better(cv::Point(x + j, y), limit);
                    }
                }
            } else {
                for (; lanes; lanes &= lanes - 1) {
                    const cv::Point c(x + __builtin_ctz(lanes), y);
                    if (score(ws, c, limit) == Verdict::Better)
                        better(c, limit);
                }
            }
        }
    }
}

// Target p takes the colour of source; both copies of the level learn it.
void ScaleSynthesizer::write(cv::Point p, cv::Point source)
{
    const std::size_t index = std::size_t(p.y) * width + p.x;
    const Cell from = cell(source.x, source.y);
    if (compactCells) {
        compactCells.get()[index] = std::uint32_t(from.colour[0])
            | std::uint32_t(from.colour[1]) << 8 | std::uint32_t(from.colour[2]) << 16;
    } else {
        Cell& target = cells.get()[index];
        std::copy(from.colour, from.colour + 3, target.colour);
        target.label = Filled;
        target.mark = 0;
    }
    picture->at<cv::Vec3b>(p.y, p.x) = cv::Vec3b(from.colour[0], from.colour[1], from.colour[2]);
    labels->at<std::uint8_t>(p.y, p.x) = Filled;
    sourceMap->at<cv::Vec2i>(p.y, p.x) = cv::Vec2i(source.x, source.y);
}

// Requests the memory that the work on target p will read first: the cells and source map
// entries around p.
void ScaleSynthesizer::prefetchAround(cv::Point p) const
{
    const int left = std::max(0, p.x - TargetPrefetchRadius);
    const int right = std::min(width - 1, p.x + TargetPrefetchRadius);
    const int top = std::max(0, p.y - TargetPrefetchRadius);
    const int bottom = std::min(height - 1, p.y + TargetPrefetchRadius);
    for (int y = top; y <= bottom; ++y) {
        if (compactCells) {
            prefetch(compactCells.get() + std::size_t(y) * width + left);
            prefetch(compactCells.get() + std::size_t(y) * width + right);
            prefetch(labels->ptr<std::uint8_t>(y) + left);
        } else {
            prefetch(cells.get() + std::size_t(y) * width + left);
            prefetch(cells.get() + std::size_t(y) * width + right);
        }
        prefetch(&sourceMap->at<cv::Vec2i>(y, left));
        prefetch(&sourceMap->at<cv::Vec2i>(y, right));
    }
}

void ScaleSynthesizer::collectNeighbours(cv::Point p, std::vector<NeighbourSample>& out) const
{
    Workspace ws;
    gatherNeighbours(p, ws);
    out = std::move(ws.neighbourhood);
}

// The nearest known pixels around p, in the order of a clockwise square spiral: right 1, down 1,
// left 2, up 2, right 3, ... Stops at neighbourCount samples or once every pixel of the level has
// been looked at. False, as soon as it meets one, when a pixel still to be written lies on the way.
bool ScaleSynthesizer::gatherNeighbours(cv::Point p, Workspace& ws) const
{
    static const int stepX[4] = {1, 0, -1, 0};
    static const int stepY[4] = {0, 1, 0, -1};
    std::vector<NeighbourSample>& out = ws.neighbourhood;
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
                return true;
            const int x = p.x + dx;
            const int y = p.y + dy;
            if (!inside(x, y))
                continue;
            if (compactCells) {
                // A Target pixel is marked 1, a known one 0; only a target of the batch sends
                // to the labels.
                const std::uint32_t c = compactCells.get()[std::size_t(y) * width + x];
                const int mark = int(c >> 24);
                if (mark >= FirstBatchMark && mark < ws.busyBelow)
                    return false;
                ++visited;
                if (mark == 1 || (mark != 0 && labelAt(x, y) == Target))
                    continue;
                const std::uint32_t g = rowGuide[y];
                out.push_back({dx, dy,
                               {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)},
                               {std::uint8_t(g), std::uint8_t(g >> 8), std::uint8_t(g >> 16)}});
            } else {
                const Cell& known = cells.get()[std::size_t(y) * width + x];
                if (known.mark >= FirstBatchMark && known.mark < ws.busyBelow)
                    return false;
                ++visited;
                if (known.label == Target)
                    continue;
                out.push_back({dx, dy, {known.colour[0], known.colour[1], known.colour[2]},
                               {known.guide[0], known.guide[1], known.guide[2]}});
            }
            if (int(out.size()) == neighbourCount)
                return true;
        }
    }
}

// Scores candidate c by the samples' offsets around it (not c itself) and makes it the best when
// its score is strictly lower. Offsets that fall outside the level or on a Target pixel cost as
// much as the largest difference there is.
void ScaleSynthesizer::tryCandidate(const std::vector<NeighbourSample>& samples, cv::Point c,
                                    int& best, cv::Point& bestPos)
{
    Workspace& ws = workspaces[0];
    ws.neighbourhood = samples;
    ws.busyBelow = FirstBatchMark;
    prepare(ws);
    if (score(ws, c, best) == Verdict::Better)
        bestPos = c;
}

void ScaleSynthesizer::prepare(Workspace& ws) const
{
    const std::vector<NeighbourSample>& samples = ws.neighbourhood;
    ws.probes.resize(samples.size());
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const NeighbourSample& s = samples[i];
        Probe& probe = ws.probes[i];
        probe.offset = s.dy * width + s.dx;
        probe.dx = s.dx;
        probe.dy = s.dy;
        for (int ch = 0; ch < 3; ++ch) {
            probe.colour[ch] = s.colour[ch] + 256;
            probe.guide[ch] = s.guide[ch] + 256;
        }
        probe.colourBytes = s.colour[0] | s.colour[1] << 8 | s.colour[2] << 16;
        probe.guideBytes = s.guide[0] | s.guide[1] << 8 | s.guide[2] << 16;
        minX = std::min(minX, s.dx);
        maxX = std::max(maxX, s.dx);
        minY = std::min(minY, s.dy);
        maxY = std::max(maxY, s.dy);
    }
    ws.probeBox = cv::Rect(cv::Point(minX, minY), cv::Point(maxX, maxY));
}

// Adds up cost(probe) over the workspace's probes (cost sets `blocked` when a probe falls on a
// pixel still to be written): Worse as soon as the sum reaches best, Blocked when a probe was
// blocked before that, else Better with best lowered to the sum. Costs are never negative, so
// giving up after every fourth probe rejects exactly the candidates that checking after each
// probe would.
template <typename Cost>
ScaleSynthesizer::Verdict ScaleSynthesizer::sumProbes(const Workspace& ws, int& best,
                                                      const bool& blocked, Cost cost)
{
    const Probe* probe = ws.probes.data();
    const Probe* const end = probe + ws.probes.size();
    int sum = 0;
    for (; end - probe >= 4; probe += 4) {
        sum += cost(probe[0]) + cost(probe[1]) + cost(probe[2]) + cost(probe[3]);
        if (blocked)
            return Verdict::Blocked;
        if (sum >= best)
            return Verdict::Worse;
    }
    for (; probe != end; ++probe) {
        sum += cost(*probe);
        if (blocked)
            return Verdict::Blocked;
        if (sum >= best)
            return Verdict::Worse;
    }
    best = sum;
    return Verdict::Better;
}

// Sums the probes' costs around c, giving up as soon as the sum reaches best. Better, with best
// lowered to the sum, when c is strictly better; Blocked when a probe falls on a pixel still to
// be written before the sum has reached best.
ScaleSynthesizer::Verdict ScaleSynthesizer::score(const Workspace& ws, cv::Point c, int& best) const
{
    const cv::Rect& box = ws.probeBox;
    if (c.x + box.x < 0 || c.y + box.y < 0 || c.x + box.x + box.width >= width
        || c.y + box.y + box.height >= height)
        return scoreNearBorder(ws, c, best);

    if (compactCells)
        return scoreCompact(ws, c, best);

    const int unusable = 3 * colourCost[0] + 3 * guideCost[0];
    const int busyBelow = ws.busyBelow;
    const Cell* centre = cells.get() + std::ptrdiff_t(c.y) * width + c.x;
    bool blocked = false;
    const auto cost = [&](const Probe& probe) {
        const Cell& q = centre[probe.offset];
        if (q.mark) {
            if (q.mark >= FirstBatchMark && q.mark < busyBelow) {
                blocked = true;
                return 0;
            }
            if (q.label == Target)
                return unusable;
        }
        return colourCost[probe.colour[0] - q.colour[0]] + guideCost[probe.guide[0] - q.guide[0]]
            + colourCost[probe.colour[1] - q.colour[1]] + guideCost[probe.guide[1] - q.guide[1]]
            + colourCost[probe.colour[2] - q.colour[2]] + guideCost[probe.guide[2] - q.guide[2]];
    };
    return sumProbes(ws, best, blocked, cost);
}

// score() on the compact cells, for a candidate away from the border.
ScaleSynthesizer::Verdict ScaleSynthesizer::scoreCompact(const Workspace& ws, cv::Point c,
                                                         int& best) const
{
    const int unusable = 3 * colourCost[0] + 3 * guideCost[0];
    const std::uint32_t busyBelow = std::uint32_t(ws.busyBelow);
    const std::ptrdiff_t at = std::ptrdiff_t(c.y) * width + c.x;
    const std::uint32_t* centre = compactCells.get() + at;
    const std::uint32_t* guides = rowGuide.data() + c.y;
    bool blocked = false;
    const auto cost = [&](const Probe& probe) {
        const std::uint32_t q = centre[probe.offset];
        const std::uint32_t mark = q >> 24;
        if (mark) {
            if (mark >= FirstBatchMark && mark < busyBelow) {
                blocked = true;
                return 0;
            }
            // A Target pixel, or a target of the batch that comes after this one, which may
            // have a colour from a coarser level: the labels tell.
            if (mark == 1 || labels->ptr<std::uint8_t>(c.y + probe.dy)[c.x + probe.dx] == Target)
                return unusable;
        }
        const std::uint32_t g = guides[probe.dy];
        return colourCost[probe.colour[0] - int(q & 0xFF)]
            + guideCost[probe.guide[0] - int(g & 0xFF)]
            + colourCost[probe.colour[1] - int((q >> 8) & 0xFF)]
            + guideCost[probe.guide[1] - int((g >> 8) & 0xFF)]
            + colourCost[probe.colour[2] - int((q >> 16) & 0xFF)]
            + guideCost[probe.guide[2] - int((g >> 16) & 0xFF)];
    };
    return sumProbes(ws, best, blocked, cost);
}

ScaleSynthesizer::Verdict ScaleSynthesizer::scoreNearBorder(const Workspace& ws, cv::Point c,
                                                            int& best) const
{
    const int unusable = 3 * colourCost[0] + 3 * guideCost[0];
    int sum = 0;
    for (const Probe& probe : ws.probes) {
        const int x = c.x + probe.dx;
        const int y = c.y + probe.dy;
        if (!inside(x, y)) {
            sum += unusable;
        } else {
            const Cell q = cell(x, y);
            if (q.mark >= FirstBatchMark && q.mark < ws.busyBelow)
                return Verdict::Blocked;
            if (q.label == Target) {
                sum += unusable;
            } else {
                for (int ch = 0; ch < 3; ++ch) {
                    sum += colourCost[probe.colour[ch] - q.colour[ch]];
                    sum += guideCost[probe.guide[ch] - q.guide[ch]];
                }
            }
        }
        if (sum >= best)
            return Verdict::Worse;
    }
    best = sum;
    return Verdict::Better;
}
