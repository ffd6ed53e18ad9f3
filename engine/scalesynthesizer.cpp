#include "scalesynthesizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "crew.h"
#include "fillprogress.h"
#include "fillrandom.h"

namespace {

// Colour differences are priced on a scale of 16 levels of the 0 ... 255 range.
constexpr double ColourSigma = 0.0625;

// Every 20th target of the coarsest level's diagonal order trades places with a random one.
constexpr std::size_t PerturbationStride = 20;

// How many random candidates ahead their memory is requested.
constexpr int CellPrefetchDistance = 12;
// Scoring looks at the running sum after every ProbeGroup probes.
constexpr int ProbeGroup = 4;
// Candidates scored side by side by the kernels.
constexpr int Lanes = 16;
// How many targets ahead their surroundings are requested, and how far around them.
constexpr std::uint64_t TargetPrefetchDistance = 2;
constexpr int TargetPrefetchRadius = 3;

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

bool isUnset(const cv::Vec2i& source)
{
    return source[0] == -1 && source[1] == -1;
}

// Pixel (x, y) of a working copy, whatever its form.
template <typename Form>
SynthesisCell unpack(const Form& form, int width, int x, int y)
{
    const std::size_t index = std::size_t(y) * width + x;
    const auto& q = form.data()[index];
    SynthesisCell cell;
    for (int ch = 0; ch < 3; ++ch) {
        cell.colour[ch] = std::uint8_t(Form::colour(q, ch));
        cell.guide[ch] = std::uint8_t(form.guide(q, y, ch));
    }
    cell.label = form.label(index, x, y);
    cell.mark = std::uint8_t(Form::markOf(q));
    return cell;
}

// The offsets of a clockwise square spiral around a pixel: right 1, down 1, left 2, up 2,
// right 3, ...
class Spiral
{
public:
    cv::Point next()
    {
        if (left == 0) {
            ++leg;
            left = leg / 2 + 1;
            step = cv::Point(-step.y, step.x);   // a quarter turn clockwise, y pointing down
        }
        --left;
        offset += step;
        return offset;
    }

private:
    cv::Point offset{0, 0};
    cv::Point step{0, -1};
    int leg = -1;
    int left = 0;
};

} // namespace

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
    withCells([&](auto& form) {
        if (randomCandidates == 0)
            searchEverySource(form, targets, progress);
        else
            refineTargets(form, targets, progress);
    });
    return true;
}

template <typename Work>
void ScaleSynthesizer::withCells(Work work)
{
    if (compact)
        work(compactCells);
    else
        work(fullCells);
}

template <typename Work>
void ScaleSynthesizer::withCells(Work work) const
{
    if (compact)
        work(compactCells);
    else
        work(fullCells);
}

// Takes a working copy of the level, compact where the guidance allows it; synthesizePixel
// writes every pixel it fills both there and into the level's own matrices.
void ScaleSynthesizer::useLevel(const LevelRasters& level, cv::Mat& map)
{
    picture = &level.picture;
    labels = &level.labels;
    sourceMap = &map;
    width = labels->cols;
    height = labels->rows;
    fullCells.clear();
    compactCells.clear();
    compact = tuning.compactCells && CompactCells::fits(level.guide, threads);
    if (compact)
        compactCells.make(level, threads, tuning.hugePages);
    else
        fullCells.make(level, threads, tuning.hugePages);
}

// The colour cost is a Lorentzian of the difference, 65536 at d = -256; the guidance cost is
// quadratic, weighted by the strength of the guidance. Also chooses the kernels that read them.
void ScaleSynthesizer::buildCostTables(double sigma, double weight)
{
    const double c = std::log(1.0 / (sigma * sigma) + 1.0);
    for (int d = -256; d < 256; ++d) {
        const double scaled = d / 256.0 / sigma;
        colourCost[d + 256] =
            static_cast<std::int32_t>(std::log(scaled * scaled + 1.0) / c * 65536.0);
        guideCost[d + 256] = static_cast<std::int32_t>(double(d) * d * weight);
    }
    makeKernelTables(colourCost, guideCost, kernelTables);
    kernels = &chooseScoringKernels(tuning.wideScoring, tuning.kernels, kernelTables);
}

std::chrono::microseconds ScaleSynthesizer::spinTime() const
{
    return tuning.spinWait ? Crew::DefaultSpinTime : std::chrono::microseconds(0);
}

// ---- The order of the targets ----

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

// ---- The coarsest level: every source for every target ----

// What the threads share for the target in hand. The sources go in consecutive runs, several
// per thread, which the threads take in turn as they finish (the cost of a run is not known
// beforehand). Each run's best score so far is public, so that every thread can drop candidates
// that cannot win against another run's; the runs' winners are combined so that the first best
// one wins.
struct ScaleSynthesizer::EverySourceSearch {
    struct alignas(64) RunResult {
        std::atomic<int> best{INT_MAX};
        cv::Point position;
    };

    explicit EverySourceSearch(int runCount) : runs(runCount) {}

    // Starts the search for a target whose seed and coherence candidates scored `best`.
    void reset(int best)
    {
        knownBest = best;
        for (RunResult& result : runs)
            result.best.store(INT_MAX, std::memory_order_relaxed);
        nextRun.store(0, std::memory_order_relaxed);
    }

    // A candidate of `run` wins only with a score below the best of the runs before it, and
    // not above the best of the runs after it.
    int bound(int run) const
    {
        std::int64_t limit = knownBest;
        for (int other = 0; other < int(runs.size()); ++other) {
            if (other == run)
                continue;
            const std::int64_t theirs = runs[other].best.load(std::memory_order_relaxed);
            limit = std::min(limit, other < run ? theirs : theirs + 1);
        }
        return int(std::min<std::int64_t>(limit, INT_MAX));
    }

    void combine(int& best, cv::Point& bestPos) const
    {
        for (const RunResult& result : runs) {
            const int score = result.best.load(std::memory_order_relaxed);
            if (score < best) {
                best = score;
                bestPos = result.position;
            }
        }
    }

    std::vector<RunResult> runs;
    std::atomic<int> nextRun{0};
    int knownBest = INT_MAX;   // from the seed and the coherence candidates
};

// Neighbouring targets follow each other, so the targets go one at a time; the sources of each
// are shared out among the threads.
template <typename Form>
void ScaleSynthesizer::searchEverySource(Form& form, const std::vector<cv::Point>& targets,
                                         FillProgress& progress)
{
    const int crewSize = sources.count() >= ThreadedSources ? threads : 1;
    Workspace& ws = workspaces[0];
    ws.neighbourhood.reserve(neighbourCount);
    ws.probes.reserve(neighbourCount);
    EverySourceSearch search(crewSize == 1 ? 1 : crewSize * RunsPerThread);
    const std::vector<std::int64_t> expectedCosts =
            tuning.probeOrder ? costsAgainstSources(form) : std::vector<std::int64_t>();
    const auto scanRuns = [&](int) {
        for (int run; (run = search.nextRun.fetch_add(1, std::memory_order_relaxed))
                      < int(search.runs.size());)
            scanRun(form, ws, search, run);
    };

    // Stops the helpers also when this thread leaves by an exception.
    Crew crew(spinTime());
    crew.start(crewSize - 1, scanRuns);
    const std::uint64_t n = targets.size();
    for (std::uint64_t k = 0; k < n; ++k) {
        if (cancelled.load(std::memory_order_relaxed))
            break;
        progress.levelPercent.store(static_cast<int>(100 * k / n), std::memory_order_relaxed);
        const cv::Point p = targets[k];
        gatherNeighbours(form, p, ws);
        prepare(ws);
        if (tuning.probeOrder)
            orderProbes(ws, expectedCosts);
        int best = INT_MAX;
        cv::Point bestPos(0, 0);
        continuePatches(form, ws, p, best, bestPos);
        search.reset(best);
        crew.runRound([&] { scanRuns(0); });
        search.combine(best, bestPos);
        write(form, p, bestPos);
    }
}

// One run of the sources for the target in hand, on whichever thread takes it.
template <typename Form>
void ScaleSynthesizer::scanRun(const Form& form, const Workspace& ws, EverySourceSearch& search,
                               int run) const
{
    const std::size_t runCount = search.runs.size();
    const std::size_t first = sources.count() * run / runCount;
    const std::size_t last = sources.count() * (run + 1) / runCount;
    int own = INT_MAX;
    cv::Point ownPosition(0, 0);
    const auto better = [&](cv::Point c, int score) {
        own = score;
        ownPosition = c;
        search.runs[run].best.store(own, std::memory_order_relaxed);
    };
    int limit = INT_MAX;
    scanSources(form, ws, first, last, limit, [&] { return std::min(own, search.bound(run)); },
                better);
    search.runs[run].position = ownPosition;
    search.runs[run].best.store(own, std::memory_order_relaxed);
}

// Scores the sources from begin to end, in order. Sources follow each other row by row, so the
// pixels between the first and the last one that are labelled Source are exactly these sources.
// `bound()` gives the current limit (it can only fall) and is asked again every few blocks of
// sixteen; `better(c, score)` hears of every candidate that beat the limit, in order, and the
// limit becomes its score.
template <typename Form, typename Bound, typename Better>
void ScaleSynthesizer::scanSources(const Form& form, const Workspace& ws, std::size_t begin,
                                   std::size_t end, int& limit, Bound bound, Better better) const
{
    if (begin >= end)
        return;
    const cv::Point from = sources.at(begin);
    const cv::Point to = sources.at(end - 1);
    int blocks = 0;
    limit = bound();
    std::vector<std::int32_t> guideCosts;
    for (int y = from.y; y <= to.y; ++y) {
        const int xBegin = y == from.y ? from.x : 0;
        const int xEnd = y == to.y ? to.x + 1 : width;
        scanRow(form, ws, y, xBegin, xEnd, limit, blocks, guideCosts, bound, better);
    }
}

// The sources of row y from xBegin to xEnd, sixteen neighbouring pixels at a time through the
// kernels wherever every probe of all sixteen lies inside the level, one by one elsewhere.
template <typename Form, typename Bound, typename Better>
void ScaleSynthesizer::scanRow(const Form& form, const Workspace& ws, int y, int xBegin,
                               int xEnd, int& limit, int& blocks,
                               std::vector<std::int32_t>& guideCosts, Bound bound,
                               Better better) const
{
    constexpr int BlocksPerBound = int(BoundRefreshInterval / Lanes);
    const cv::Rect& box = ws.probeBox;
    const bool rowsInside = y + box.y >= 0 && y + box.y + box.height < height;
    const std::uint8_t* labelRow = labels->ptr<std::uint8_t>(y);
    if (rowsInside)
        form.rowGuideCosts(y, ws.probes, guideCost, guideCosts);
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
        if (rowsInside && x + box.x >= 0 && x + Lanes - 1 + box.x + box.width < width) {
            alignas(64) std::int32_t sums[Lanes];
            std::uint32_t winners = Form::kernelsOf(*kernels).scoreRow(
                    form.data() + std::size_t(y) * width + x, ws.probes.data(),
                    guideCosts.data(), ws.probes.size(), kernelTables, limit, lanes, sums);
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
                if (score(form, ws, c, limit) == Verdict::Better)
                    better(c, limit);
            }
        }
    }
}

// For every channel (three of colour, then three of guidance) and value, the sum of what the
// cost tables charge for it against every source.
template <typename Form>
std::vector<std::int64_t> ScaleSynthesizer::costsAgainstSources(const Form& form) const
{
    std::vector<std::int64_t> counts(6 * 256, 0);
    sources.forEach(0, sources.count(), [&](cv::Point c) {
        const SynthesisCell known = unpack(form, width, c.x, c.y);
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

// ---- The finer levels: random candidates, targets in batches ----

// Stores a level's progress only when its percentage changes, to keep the counter's cache line
// still.
class ScaleSynthesizer::TargetReport
{
public:
    TargetReport(FillProgress& progress, std::size_t n) : progress(progress), n(n) {}
    void reached(std::size_t k)
    {
        if (k > 0 && percent(k) != percent(k - 1))
            progress.levelPercent.store(percent(k), std::memory_order_relaxed);
    }

private:
    int percent(std::size_t k) const { return static_cast<int>(100 * std::uint64_t(k) / n); }
    FillProgress& progress;
    const std::size_t n;
};

// Targets follow each other in a shuffled order, so a target rarely needs a pixel that one of the
// few targets just before it writes. Every target draws its random candidates from its own
// generator, seeded in visiting order.
template <typename Form>
void ScaleSynthesizer::refineTargets(Form& form, const std::vector<cv::Point>& targets,
                                     FillProgress& progress)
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
    TargetReport report(progress, n);
    const std::uint64_t firstSeed = random.takeCandidateTargets(n);
    workspaces[0].busyBelow = FirstBatchMark;
    if (crewSize == 1)
        refineOneByOne(form, targets, firstSeed, report);
    else
        refineInBatches(form, targets, firstSeed, crewSize, report);
}

template <typename Form>
void ScaleSynthesizer::refineOneByOne(Form& form, const std::vector<cv::Point>& targets,
                                      std::uint64_t firstSeed, TargetReport& report)
{
    const std::size_t n = targets.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (cancelled.load(std::memory_order_relaxed))
            break;
        report.reached(k);
        if (tuning.prefetch && k + TargetPrefetchDistance < n)
            prefetchAround(form, targets[k + TargetPrefetchDistance]);
        cv::Point source;
        findSource(form, workspaces[0], targets[k], random.candidateSeedFor(firstSeed + k),
                   source);
        write(form, targets[k], source);
    }
}

// A batch of targets that the threads work out side by side.
struct ScaleSynthesizer::Batch {
    struct Outcome {
        cv::Point source;
        bool blocked = true;
    };
    const std::vector<cv::Point>& targets;
    const std::uint64_t firstSeed;
    std::vector<Outcome> outcomes;
    // The threads take `claim` consecutive targets at a time: one claim per target kept the
    // claim counter's cache line going back and forth between them.
    std::size_t claim = 1;
    std::size_t begin = 0, end = 0;   // published to the helpers by each round
    std::atomic<std::size_t> nextClaim{0};
};

// The threads work out the sources of a batch's targets side by side, against the level as it
// was before the batch, each target with the batch's earlier targets marked; then the batch is
// written in visiting order, and the few targets whose work ran into a marked pixel are worked
// out again at their turn. So every target gets the source it would get if the targets went
// one by one.
template <typename Form>
void ScaleSynthesizer::refineInBatches(Form& form, const std::vector<cv::Point>& targets,
                                       std::uint64_t firstSeed, int crewSize,
                                       TargetReport& report)
{
    const std::size_t n = targets.size();
    // Small batches where the hole is small, since the chance that a target needs the pixel of
    // an earlier one in its batch grows with the batch against the hole.
    const std::size_t batchSize = std::clamp<std::size_t>(n / BatchDivisor, MinBatch, MaxBatch);
    Batch batch{targets, firstSeed, std::vector<Batch::Outcome>(batchSize),
                std::clamp<std::size_t>(batchSize / ClaimDivisor, 1, MaxClaim)};
    const auto workOut = [&](int share) { workOutBatch(form, batch, workspaces[share]); };

    Crew crew(spinTime());
    crew.start(crewSize - 1, workOut);
    for (std::size_t begin = 0; begin < n; begin += batchSize) {
        if (cancelled.load(std::memory_order_relaxed))
            break;
        const std::size_t end = std::min(n, begin + batchSize);
        for (std::size_t k = begin; k < end; ++k) {
            const cv::Point p = targets[k];
            form.setMark(std::size_t(p.y) * width + p.x,
                         std::uint8_t(FirstBatchMark + (k - begin)));
            batch.outcomes[k - begin].blocked = true;
        }
        batch.begin = begin;
        batch.end = end;
        batch.nextClaim.store(begin, std::memory_order_relaxed);
        crew.runRound([&] { workOut(0); });
        if (!writeBatch(form, batch, report))
            break;
    }
}

// One thread's share of a batch: claims of consecutive targets until none is left.
template <typename Form>
void ScaleSynthesizer::workOutBatch(const Form& form, Batch& batch, Workspace& ws) const
{
    const std::vector<cv::Point>& targets = batch.targets;
    for (;;) {
        const std::size_t first = batch.nextClaim.fetch_add(batch.claim, std::memory_order_relaxed);
        if (first >= batch.end)
            return;
        const std::size_t end = std::min(batch.end, first + batch.claim);
        for (std::size_t k = first; tuning.prefetch && k < first + TargetPrefetchDistance && k < end;
             ++k)
            prefetchAround(form, targets[k]);
        for (std::size_t k = first; k < end; ++k) {
            if (cancelled.load(std::memory_order_relaxed))
                return;
            const std::size_t i = k - batch.begin;
            if (tuning.prefetch && k + TargetPrefetchDistance < end)
                prefetchAround(form, targets[k + TargetPrefetchDistance]);
            ws.busyBelow = FirstBatchMark + int(i);
            batch.outcomes[i].blocked = !findSource(form, ws, targets[k],
                                                    random.candidateSeedFor(batch.firstSeed + k),
                                                    batch.outcomes[i].source);
        }
    }
}

// Writes a worked-out batch in visiting order. False when the cancellation flag stopped it.
template <typename Form>
bool ScaleSynthesizer::writeBatch(Form& form, Batch& batch, TargetReport& report)
{
    Workspace& own = workspaces[0];
    for (std::size_t k = batch.begin; k < batch.end; ++k) {
        if (cancelled.load(std::memory_order_relaxed))
            return false;
        report.reached(k);
        Batch::Outcome& outcome = batch.outcomes[k - batch.begin];
        // Everything before this target is written now, so nothing can block it.
        if (outcome.blocked) {
            own.busyBelow = FirstBatchMark;
            findSource(form, own, batch.targets[k], random.candidateSeedFor(batch.firstSeed + k),
                       outcome.source);
        }
        write(form, batch.targets[k], outcome.source);
    }
    return true;
}

// ---- One target ----

void ScaleSynthesizer::synthesizePixel(cv::Point p)
{
    Workspace& ws = workspaces[0];
    ws.busyBelow = FirstBatchMark;
    const std::uint64_t seed = randomCandidates > 0 ? random.candidateSeed() : 0;
    withCells([&](auto& form) {
        cv::Point bestPos;
        findSource(form, ws, p, seed, bestPos);
        write(form, p, bestPos);
    });
}

// The source for target p: its seed, the continuations of its neighbours' patches, then random
// sources (drawn with candidateSeed) or every source. False, with nothing decided, when it
// needs a pixel of a target before it that is not written yet.
template <typename Form>
bool ScaleSynthesizer::findSource(const Form& form, Workspace& ws, cv::Point p,
                                  std::uint64_t candidateSeed, cv::Point& bestPos) const
{
    if (!gatherNeighbours(form, p, ws))
        return false;
    prepare(ws);
    int best = INT_MAX;
    bestPos = cv::Point(0, 0);
    if (!continuePatches(form, ws, p, best, bestPos))
        return false;
    if (randomCandidates == 0) {
        scanSources(form, ws, 0, sources.count(), best, [&] { return best; },
                    [&](cv::Point c, int) { bestPos = c; });
        return true;
    }
    drawCandidates(ws, candidateSeed);
    return tryRandomCandidates(form, ws, best, bestPos);
}

void ScaleSynthesizer::collectNeighbours(cv::Point p, std::vector<NeighbourSample>& out) const
{
    Workspace ws;
    withCells([&](const auto& form) { gatherNeighbours(form, p, ws); });
    out = std::move(ws.neighbourhood);
}

// The nearest known pixels around p, in the order of a clockwise square spiral: right 1, down 1,
// left 2, up 2, right 3, ... Stops at neighbourCount samples or once every pixel of the level has
// been looked at. False, as soon as it meets one, when a pixel still to be written lies on the way.
template <typename Form>
bool ScaleSynthesizer::gatherNeighbours(const Form& form, cv::Point p, Workspace& ws) const
{
    std::vector<NeighbourSample>& out = ws.neighbourhood;
    out.clear();
    const std::int64_t total = std::int64_t(width) * height;
    Spiral spiral;
    for (std::int64_t visited = 1;;) {
        const cv::Point d = spiral.next();
        if (visited >= total)
            return true;
        const int x = p.x + d.x;
        const int y = p.y + d.y;
        if (!inside(x, y))
            continue;
        const auto& q = form.data()[std::size_t(y) * width + x];
        const int mark = Form::markOf(q);
        if (mark >= FirstBatchMark && mark < ws.busyBelow)
            return false;
        ++visited;
        if (mark != 0 && form.isTarget(q, x, y))
            continue;
        out.push_back({d.x, d.y,
                       {std::uint8_t(Form::colour(q, 0)), std::uint8_t(Form::colour(q, 1)),
                        std::uint8_t(Form::colour(q, 2))},
                       {std::uint8_t(form.guide(q, y, 0)), std::uint8_t(form.guide(q, y, 1)),
                        std::uint8_t(form.guide(q, y, 2))}});
        if (int(out.size()) == neighbourCount)
            return true;
    }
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

// The seed from the coarser level (tried whatever its label), then, in neighbourhood order, the
// source that continues the patch each filled neighbour was copied from. False when scoring one
// of them needs a pixel still to be written.
template <typename Form>
bool ScaleSynthesizer::continuePatches(const Form& form, Workspace& ws, cv::Point p, int& best,
                                       cv::Point& bestPos) const
{
    // Neighbours copied from one patch all point at the same continuation. A candidate scored
    // once for this target cannot do better a second time (only a strictly lower score wins),
    // so the last few are remembered and not scored again.
    cv::Point recent[RecentCandidates];
    int recentCount = 0;
    const auto attempt = [&](cv::Point c) {
        for (int i = 0; tuning.skipRepeats && i < std::min(recentCount, RecentCandidates); ++i) {
            if (recent[i] == c)
                return true;
        }
        const Verdict verdict = score(form, ws, c, best);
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
        const int x = p.x + s.dx;
        const int y = p.y + s.dy;
        if (form.label(std::size_t(y) * width + x, x, y) != Filled)
            continue;
        const cv::Vec2i source = sourceMap->at<cv::Vec2i>(y, x);
        if (isUnset(source))
            continue;
        const cv::Point c(source[0] - s.dx, source[1] - s.dy);
        if (inside(c.x, c.y) && sources.contains(c.x, c.y) && !attempt(c))
            return false;
    }
    return true;
}

// The draws are made up front (the generator is this target's own), so that the memory of the
// candidates a few steps ahead can be requested while the current one is scored.
void ScaleSynthesizer::drawCandidates(Workspace& ws, std::uint64_t candidateSeed) const
{
    cv::RNG g(candidateSeed);
    const auto count = static_cast<std::uint32_t>(sources.count());
    // g.next() % count, without a division.
    const std::uint64_t reciprocal = ~std::uint64_t(0) / count + 1;
    ws.picks.resize(randomCandidates);
    for (cv::Point& pick : ws.picks) {
        const std::uint64_t fraction = reciprocal * std::uint32_t(g.next());
        pick = sources.at(std::size_t((static_cast<unsigned __int128>(fraction) * count) >> 64));
    }
}

// Scores the drawn candidates in order. Sixteen at a time where the kernels can take them: the
// first group of probes for all of them at once, the rest for the few that are still in the
// running, one by one and in order; one at a time elsewhere.
template <typename Form>
bool ScaleSynthesizer::tryRandomCandidates(const Form& form, Workspace& ws, int& best,
                                           cv::Point& bestPos) const
{
    const bool sixteen = ws.probes.size() >= std::size_t(ProbeGroup);
    const auto take = [&](cv::Point c) {
        const Verdict verdict = score(form, ws, c, best);
        if (verdict == Verdict::Better)
            bestPos = c;
        return verdict != Verdict::Blocked;
    };
    for (int t = 0; t < randomCandidates && best != 0;) {
        if (sixteen && randomCandidates - t >= Lanes) {
            bool blocked = true;
            std::uint32_t running = firstGroupOfSixteen(form, ws, t, best, blocked);
            if (!blocked) {
                for (; running && best != 0; running &= running - 1) {
                    if (!take(ws.picks[t + __builtin_ctz(running)]))
                        return false;
                }
                t += Lanes;
                continue;
            }
        }
        if (tuning.prefetch && t + CellPrefetchDistance < randomCandidates)
            prefetchFirstGroup(form, ws, ws.picks[t + CellPrefetchDistance]);
        if (!take(ws.picks[t]))
            return false;
        ++t;
    }
    return true;
}

// The first group of probes for the sixteen candidates from pick t on, through the kernels: the
// candidates still in the running. `blocked` when the kernels could not decide, or some probe of
// a candidate falls outside the level.
template <typename Form>
std::uint32_t ScaleSynthesizer::firstGroupOfSixteen(const Form& form, const Workspace& ws, int t,
                                                    int best, bool& blocked) const
{
    for (int j = Lanes; tuning.prefetch && j < 2 * Lanes && t + j < randomCandidates; ++j)
        prefetchFirstGroup(form, ws, ws.picks[t + j]);
    const cv::Rect& box = ws.probeBox;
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
    blocked = true;
    if (!inside)
        return 0;
    return Form::kernelsOf(*kernels).firstGroup({form.data(), form.rowGuide(), positions, rows},
                                                ws.probes.data(), kernelTables, best,
                                                ws.busyBelow, blocked);
}

// ---- Scoring one candidate ----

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
    withCells([&](const auto& form) {
        if (score(form, ws, c, best) == Verdict::Better)
            bestPos = c;
    });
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
    static_assert(ProbeGroup == 4, "the groups below are of four probes");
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
template <typename Form>
ScaleSynthesizer::Verdict ScaleSynthesizer::score(const Form& form, const Workspace& ws,
                                                  cv::Point c, int& best) const
{
    const cv::Rect& box = ws.probeBox;
    if (c.x + box.x < 0 || c.y + box.y < 0 || c.x + box.x + box.width >= width
        || c.y + box.y + box.height >= height)
        return scoreNearBorder(form, ws, c, best);

    const int whenTarget = unusable();
    const int busyBelow = ws.busyBelow;
    const auto* centre = form.data() + std::ptrdiff_t(c.y) * width + c.x;
    bool blocked = false;
    const auto cost = [&](const Probe& probe) {
        const auto& q = centre[probe.offset];
        const int y = c.y + probe.dy;
        if (const int mark = Form::markOf(q)) {
            if (mark >= FirstBatchMark && mark < busyBelow) {
                blocked = true;
                return 0;
            }
            if (form.isTarget(q, c.x + probe.dx, y))
                return whenTarget;
        }
        return colourCost[probe.colour[0] - Form::colour(q, 0)]
            + guideCost[probe.guide[0] - form.guide(q, y, 0)]
            + colourCost[probe.colour[1] - Form::colour(q, 1)]
            + guideCost[probe.guide[1] - form.guide(q, y, 1)]
            + colourCost[probe.colour[2] - Form::colour(q, 2)]
            + guideCost[probe.guide[2] - form.guide(q, y, 2)];
    };
    return sumProbes(ws, best, blocked, cost);
}

template <typename Form>
ScaleSynthesizer::Verdict ScaleSynthesizer::scoreNearBorder(const Form& form, const Workspace& ws,
                                                            cv::Point c, int& best) const
{
    int sum = 0;
    for (const Probe& probe : ws.probes) {
        const int x = c.x + probe.dx;
        const int y = c.y + probe.dy;
        if (!inside(x, y)) {
            sum += unusable();
        } else {
            const SynthesisCell q = unpack(form, width, x, y);
            if (q.mark >= FirstBatchMark && q.mark < ws.busyBelow)
                return Verdict::Blocked;
            if (q.label == Target) {
                sum += unusable();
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

// ---- Writing and memory ----

// Target p takes the colour of source; both copies of the level learn it.
template <typename Form>
void ScaleSynthesizer::write(Form& form, cv::Point p, cv::Point source)
{
    const SynthesisCell from = unpack(form, width, source.x, source.y);
    form.fill(std::size_t(p.y) * width + p.x, from.colour);
    picture->at<cv::Vec3b>(p.y, p.x) = cv::Vec3b(from.colour[0], from.colour[1], from.colour[2]);
    labels->at<std::uint8_t>(p.y, p.x) = Filled;
    sourceMap->at<cv::Vec2i>(p.y, p.x) = cv::Vec2i(source.x, source.y);
}

// Requests the memory that the work on target p will read first: the cells and source map
// entries around p.
template <typename Form>
void ScaleSynthesizer::prefetchAround(const Form& form, cv::Point p) const
{
    const int left = std::max(0, p.x - TargetPrefetchRadius);
    const int right = std::min(width - 1, p.x + TargetPrefetchRadius);
    const int top = std::max(0, p.y - TargetPrefetchRadius);
    const int bottom = std::min(height - 1, p.y + TargetPrefetchRadius);
    for (int y = top; y <= bottom; ++y) {
        form.prefetch(std::size_t(y) * width + left);
        form.prefetch(std::size_t(y) * width + right);
        form.prefetchLabel(left, y);
        cellforms::prefetch(&sourceMap->at<cv::Vec2i>(y, left));
        cellforms::prefetch(&sourceMap->at<cv::Vec2i>(y, right));
    }
}

// Most candidates are decided by the first group of probes: their cells are requested, which
// takes a row or two above and below the candidate (kept inside the array near the border).
template <typename Form>
void ScaleSynthesizer::prefetchFirstGroup(const Form& form, const Workspace& ws,
                                          cv::Point c) const
{
    const std::ptrdiff_t lastCell = std::ptrdiff_t(width) * height - 1;
    const std::ptrdiff_t centre = std::ptrdiff_t(c.y) * width + c.x;
    const int count = std::min<int>(ProbeGroup, int(ws.probes.size()));
    for (int i = 0; i < count; ++i)
        form.prefetch(std::size_t(std::clamp<std::ptrdiff_t>(centre + ws.probes[i].offset, 0,
                                                             lastCell)));
}
