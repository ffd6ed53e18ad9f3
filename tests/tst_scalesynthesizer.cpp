#include <QPoint>
#include <QVector>
#include <QtTest>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "fillprogress.h"
#include "fillrandom.h"
#include "matfixtures.h"
#include "rasterconversion.h"
#include "referencesynthesizer.h"
#include "scalesynthesizer.h"
#include "testsettings.h"

Q_DECLARE_METATYPE(QVector<QPoint>)

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr bool UnderThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool UnderThreadSanitizer = true;
#else
constexpr bool UnderThreadSanitizer = false;
#endif
#else
constexpr bool UnderThreadSanitizer = false;
#endif

// The fastest kernels this processor can run.
QByteArray fastestKernels()
{
    QByteArray fastest;
    for (const char* name : kernelNames) {
        if (runnableKernels(name))
            fastest = name;
    }
    return fastest;
}

// One level's rasters with everything Context, a uniform picture and guidance, and no sources
// in the source map.
struct Level {
    Level(int width, int height, cv::Vec3b colour = {100, 100, 100}, cv::Vec3b guideColour = {50, 50, 50})
        : picture(height, width, CV_8UC3, cv::Scalar(colour))
        , labels(height, width, CV_8UC1, cv::Scalar(Context))
        , guide(height, width, CV_8UC3, cv::Scalar(guideColour))
        , sourceMap(height, width, CV_32SC2, cv::Scalar(-1, -1))
    {
    }

    LevelRasters rasters() { return {picture, labels, guide}; }
    void label(int x, int y, FillLabel value) { labels.at<std::uint8_t>(y, x) = value; }

    cv::Mat picture;
    cv::Mat labels;
    cv::Mat guide;
    cv::Mat sourceMap;
};

QVector<QPoint> offsets(const std::vector<NeighbourSample>& samples)
{
    QVector<QPoint> result;
    for (const NeighbourSample& s : samples)
        result << QPoint(s.dx, s.dy);
    return result;
}

QVector<QPoint> points(const std::vector<cv::Point>& list)
{
    QVector<QPoint> result;
    for (const cv::Point& p : list)
        result << QPoint(p.x, p.y);
    return result;
}

// A picture with structure at several scales, so that patches differ from place to place.
cv::Mat texturedPicture(int width, int height, cv::RNG& rng)
{
    cv::Mat noise(height, width, CV_8UC3);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat smooth;
    cv::GaussianBlur(noise, smooth, cv::Size(0, 0), 2.0);
    cv::Mat picture;
    cv::addWeighted(smooth, 2.0, noise, 0.25, -160.0, picture);
    return picture;
}

} // namespace

class tst_ScaleSynthesizer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }
    void costTables_data();
    void costTables();
    void neighboursFollowTheSpiral_data();
    void neighboursFollowTheSpiral();
    void neighboursCarryTheirColours();
    void diagonalOrderWalksAntiDiagonals();
    void coarsestOrderSwapsEveryTwentiethTarget();
    void shufflingGeneratorDraws();
    void finerOrdersShuffleAndCarryOn();
    void candidateGenerator();
    void tryCandidate_data();
    void tryCandidate();
    void levelWithoutWorkChangesNothing_data();
    void levelWithoutWorkChangesNothing();
    void firstOfEqualCandidatesWins();
    void sharedSearchKeepsTheFirstOfEqualScores();
    void contextPixelsAreNeverCopied_data();
    void contextPixelsAreNeverCopied();
    void progressAndCancellation();
    void matchesReference_data();
    void matchesReference();
};

void tst_ScaleSynthesizer::costTables_data()
{
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("guideLow");    // weight 0.5
    QTest::addColumn<int>("guideHigh");   // weight 5.0

    const struct { int d, colour, low, high; } rows[] = {
        {0, 0, 0, 0},          {1, 46, 0, 5},           {-1, 46, 0, 5},
        {2, 183, 2, 20},       {-2, 183, 2, 20},        {4, 715, 8, 80},
        {8, 2635, 32, 320},    {-16, 8186, 128, 1280},  {16, 8186, 128, 1280},
        {32, 19007, 512, 5120}, {64, 33460, 2048, 20480}, {-128, 49300, 8192, 81920},
        {255, 65443, 32512, 325125}, {-255, 65443, 32512, 325125}, {-256, 65536, 32768, 327680},
    };
    for (const auto& row : rows)
        QTest::addRow("d = %d", row.d) << row.d << row.colour << row.low << row.high;
}

void tst_ScaleSynthesizer::costTables()
{
    QFETCH(int, d);
    QFETCH(int, colour);
    QFETCH(int, guideLow);
    QFETCH(int, guideHigh);

    std::atomic<bool> cancelled{false};
    FillRandom random(1);
    ScaleSynthesizer synthesizer(0, 100, cancelled, 0.5, random);
    synthesizer.buildCostTables(0.0625, 0.5);
    QCOMPARE(synthesizer.colourCost[d + 256], colour);
    QCOMPARE(synthesizer.guideCost[d + 256], guideLow);
    synthesizer.buildCostTables(0.0625, 5.0);
    QCOMPARE(synthesizer.colourCost[d + 256], colour);
    QCOMPARE(synthesizer.guideCost[d + 256], guideHigh);
}

void tst_ScaleSynthesizer::neighboursFollowTheSpiral_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<QVector<QPoint>>("unknown");   // other Target pixels
    QTest::addColumn<int>("neighbourCount");
    QTest::addColumn<QVector<QPoint>>("expected");

    QTest::newRow("open ground, first 16")
        << QSize(9, 9) << QPoint(4, 4) << QVector<QPoint>() << 16
        << QVector<QPoint>{{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                           {2, -1}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {-1, 2}, {-2, 2}};
    QTest::newRow("unknown pixels are passed over")
        << QSize(9, 9) << QPoint(4, 4) << QVector<QPoint>{{5, 4}, {4, 5}, {3, 3}} << 4
        << QVector<QPoint>{{1, 1}, {-1, 1}, {-1, 0}, {0, -1}};
    QTest::newRow("corner: outside offsets skipped, level exhausted")
        << QSize(3, 3) << QPoint(0, 0) << QVector<QPoint>() << 100
        << QVector<QPoint>{{1, 0}, {1, 1}, {0, 1}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}};
    QTest::newRow("one row: stops once every pixel was looked at")
        << QSize(4, 1) << QPoint(1, 0) << QVector<QPoint>{{3, 0}} << 100
        << QVector<QPoint>{{1, 0}, {-1, 0}};
    QTest::newRow("single pixel")
        << QSize(1, 1) << QPoint(0, 0) << QVector<QPoint>() << 16 << QVector<QPoint>();
}

void tst_ScaleSynthesizer::neighboursFollowTheSpiral()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, target);
    QFETCH(QVector<QPoint>, unknown);
    QFETCH(int, neighbourCount);
    QFETCH(QVector<QPoint>, expected);

    Level level(size.width(), size.height());
    level.label(target.x(), target.y(), Target);
    for (const QPoint& p : unknown)
        level.label(p.x(), p.y(), Target);
    std::atomic<bool> cancelled{false};
    FillRandom random(1);
    ScaleSynthesizer synthesizer(0, neighbourCount, cancelled, 0.5, random);
    synthesizer.useLevel(level.rasters(), level.sourceMap);
    std::vector<NeighbourSample> samples;
    synthesizer.collectNeighbours(cv::Point(target.x(), target.y()), samples);
    QCOMPARE(offsets(samples), expected);
}

void tst_ScaleSynthesizer::neighboursCarryTheirColours()
{
    Level level(5, 5);
    level.label(2, 2, Target);
    level.label(3, 2, Filled);
    level.label(3, 3, Source);
    level.picture.at<cv::Vec3b>(2, 3) = cv::Vec3b(1, 2, 3);
    level.guide.at<cv::Vec3b>(2, 3) = cv::Vec3b(4, 5, 6);
    level.picture.at<cv::Vec3b>(3, 3) = cv::Vec3b(7, 8, 9);
    std::atomic<bool> cancelled{false};
    FillRandom random(1);
    ScaleSynthesizer synthesizer(1, 3, cancelled, 0.5, random);
    synthesizer.useLevel(level.rasters(), level.sourceMap);
    std::vector<NeighbourSample> samples;
    synthesizer.collectNeighbours(cv::Point(2, 2), samples);

    // Filled, Source and Context pixels are all known.
    QCOMPARE(offsets(samples), (QVector<QPoint>{{1, 0}, {1, 1}, {0, 1}}));
    QCOMPARE(cv::Vec3b(samples[0].colour[0], samples[0].colour[1], samples[0].colour[2]), cv::Vec3b(1, 2, 3));
    QCOMPARE(cv::Vec3b(samples[0].guide[0], samples[0].guide[1], samples[0].guide[2]), cv::Vec3b(4, 5, 6));
    QCOMPARE(cv::Vec3b(samples[1].colour[0], samples[1].colour[1], samples[1].colour[2]), cv::Vec3b(7, 8, 9));
    QCOMPARE(cv::Vec3b(samples[2].guide[0], samples[2].guide[1], samples[2].guide[2]), cv::Vec3b(50, 50, 50));
}

void tst_ScaleSynthesizer::diagonalOrderWalksAntiDiagonals()
{
    // Hole pixels in the box from (1, 1) to (3, 2); (2, 1) is known, (3, 2) already Filled.
    Level level(6, 5);
    for (int y = 1; y <= 2; ++y) {
        for (int x = 1; x <= 3; ++x)
            level.label(x, y, Target);
    }
    level.label(2, 1, Context);
    level.label(3, 2, Filled);
    std::atomic<bool> cancelled{false};
    FillRandom random(1);
    ScaleSynthesizer synthesizer(0, 100, cancelled, 0.5, random);
    synthesizer.useLevel(level.rasters(), level.sourceMap);

    const cv::Rect bounds = synthesizer.targetBounds();
    QCOMPARE(bounds, cv::Rect(1, 1, 2, 1));
    QCOMPARE(points(synthesizer.diagonalOrder(bounds)),
             (QVector<QPoint>{{1, 1}, {1, 2}, {2, 2}, {3, 1}, {3, 2}}));

    Level empty(6, 5);
    synthesizer.useLevel(empty.rasters(), empty.sourceMap);
    QVERIFY(synthesizer.visitingOrder().empty());
}

void tst_ScaleSynthesizer::coarsestOrderSwapsEveryTwentiethTarget()
{
    // 45 targets in a 9 x 5 block: swaps at 0, 20 and 40.
    Level level(12, 8);
    for (int y = 2; y < 7; ++y) {
        for (int x = 1; x < 10; ++x)
            level.label(x, y, Target);
    }
    const std::uint64_t seed = 12345;
    std::atomic<bool> cancelled{false};
    FillRandom random(seed);
    ScaleSynthesizer synthesizer(0, 100, cancelled, 0.5, random);
    synthesizer.useLevel(level.rasters(), level.sourceMap);

    std::vector<cv::Point> expected = synthesizer.diagonalOrder(synthesizer.targetBounds());
    QCOMPARE(int(expected.size()), 45);
    cv::RNG g(seed);
    for (std::size_t i = 0; i < expected.size(); i += 20)
        std::swap(expected[i], expected[g.next() % 45u]);

    const std::vector<cv::Point> order = synthesizer.visitingOrder();
    QCOMPARE(points(order), points(expected));
    QVERIFY(points(order) != points(synthesizer.diagonalOrder(synthesizer.targetBounds())));
}

void tst_ScaleSynthesizer::shufflingGeneratorDraws()
{
    FillRandom outputs;
    QVector<std::uint32_t> first;
    for (int i = 0; i < 5; ++i)
        first << outputs.shuffleOutput();
    QCOMPARE(first, (QVector<std::uint32_t>{41, 18467, 6334, 26500, 19169}));

    // A draw from a single value consumes nothing.
    FillRandom single;
    QCOMPARE(single.shuffleDraw(1), std::uint64_t(0));
    QCOMPARE(single.shuffleOutput(), 41u);

    // Above 15 bits two outputs are joined: (41 << 15 | 18467) mod 100000.
    FillRandom wide;
    QCOMPARE(wide.shuffleDraw(100000), std::uint64_t(61955));
    QCOMPARE(wide.shuffleOutput(), 6334u);

    // In [0, 20000) the output 26500 lies in the uneven tail and is drawn again.
    FillRandom tail;
    QVector<std::uint64_t> draws;
    for (int i = 0; i < 4; ++i)
        draws << tail.shuffleDraw(20000);
    QCOMPARE(draws, (QVector<std::uint64_t>{41, 18467, 6334, 19169}));
}

void tst_ScaleSynthesizer::finerOrdersShuffleAndCarryOn()
{
    std::atomic<bool> cancelled{false};
    FillRandom random;   // one generator for the whole fill

    Level first(5, 1);
    for (int x = 0; x < 5; ++x)
        first.label(x, 0, x % 2 ? Filled : Target);
    ScaleSynthesizer finer(200, 30, cancelled, 0.5, random);
    finer.useLevel(first.rasters(), first.sourceMap);
    QCOMPARE(points(finer.visitingOrder()),
             (QVector<QPoint>{{4, 0}, {1, 0}, {3, 0}, {2, 0}, {0, 0}}));

    // The next level goes on with the same generator instead of starting over.
    Level second(3, 1);
    for (int x = 0; x < 3; ++x)
        second.label(x, 0, Target);
    ScaleSynthesizer finest(1, 16, cancelled, 0.5, random);
    finest.useLevel(second.rasters(), second.sourceMap);
    QCOMPARE(points(finest.visitingOrder()), (QVector<QPoint>{{0, 0}, {2, 0}, {1, 0}}));
}

void tst_ScaleSynthesizer::candidateGenerator()
{
    // The generator's first draws, seed 0 standing for 0xFFFFFFFF.
    cv::RNG one(1);
    QCOMPARE(one.next(), 4164903690u);
    QCOMPARE(one.next(), 1161608292u);
    QCOMPARE(cv::RNG(0).next(), 130063606u);

    // A fixed seed S seeds the perturbation with S and the k-th target with S + k.
    FillRandom random(40);
    QCOMPARE(random.perturbationSeed(), std::uint64_t(40));
    QCOMPARE(random.candidateSeed(), std::uint64_t(41));
    QCOMPARE(random.candidateSeed(), std::uint64_t(42));
    QCOMPARE(random.perturbationSeed(), std::uint64_t(40));
    QCOMPARE(random.candidateSeed(), std::uint64_t(43));
}

void tst_ScaleSynthesizer::tryCandidate_data()
{
    QTest::addColumn<double>("weight");
    QTest::addColumn<QPoint>("offset");       // of the single sample
    QTest::addColumn<int>("colourDelta");     // sample colour minus the picture's, every channel
    QTest::addColumn<int>("guideDelta");
    QTest::addColumn<QPoint>("unknownAt");    // a Target pixel, or (-1, -1)
    QTest::addColumn<QPoint>("candidate");
    QTest::addColumn<int>("best");
    QTest::addColumn<int>("expectedBest");
    QTest::addColumn<bool>("accepted");

    const QPoint none(-1, -1);
    QTest::newRow("differences priced per channel")
        << 0.5 << QPoint(1, 0) << 16 << 2 << none << QPoint(2, 2) << INT_MAX << 3 * 8186 + 3 * 2 << true;
    QTest::newRow("negative differences")
        << 5.0 << QPoint(0, -1) << -64 << -1 << none << QPoint(2, 2) << INT_MAX << 3 * 33460 + 3 * 5 << true;
    QTest::newRow("outside the level, weight 0.5")
        << 0.5 << QPoint(-1, 0) << 0 << 0 << none << QPoint(0, 2) << INT_MAX << 294912 << true;
    QTest::newRow("outside the level, weight 5.0")
        << 5.0 << QPoint(0, 1) << 0 << 0 << none << QPoint(3, 4) << INT_MAX << 1179648 << true;
    QTest::newRow("on an unknown pixel")
        << 0.5 << QPoint(1, 0) << 0 << 0 << QPoint(1, 2) << QPoint(0, 2) << INT_MAX << 294912 << true;
    QTest::newRow("equal to the best: rejected")
        << 0.5 << QPoint(1, 0) << 16 << 2 << none << QPoint(2, 2) << 3 * 8186 + 3 * 2 << 3 * 8186 + 3 * 2 << false;
    QTest::newRow("one below the best: taken")
        << 0.5 << QPoint(1, 0) << 16 << 2 << none << QPoint(2, 2) << 3 * 8186 + 3 * 2 + 1 << 3 * 8186 + 3 * 2 << true;
}

void tst_ScaleSynthesizer::tryCandidate()
{
    QFETCH(double, weight);
    QFETCH(QPoint, offset);
    QFETCH(int, colourDelta);
    QFETCH(int, guideDelta);
    QFETCH(QPoint, unknownAt);
    QFETCH(QPoint, candidate);
    QFETCH(int, best);
    QFETCH(int, expectedBest);
    QFETCH(bool, accepted);

    Level level(5, 5, {100, 100, 100}, {50, 50, 50});
    if (unknownAt.x() >= 0)
        level.label(unknownAt.x(), unknownAt.y(), Target);
    std::atomic<bool> cancelled{false};
    FillRandom random(1);
    ScaleSynthesizer synthesizer(1, 16, cancelled, weight, random);
    synthesizer.useLevel(level.rasters(), level.sourceMap);
    synthesizer.buildCostTables(0.0625, weight);

    const auto c = std::uint8_t(100 + colourDelta);
    const auto g = std::uint8_t(50 + guideDelta);
    const std::vector<NeighbourSample> samples = {{offset.x(), offset.y(), {c, c, c}, {g, g, g}}};
    const cv::Point before(-7, -7);
    cv::Point bestPos = before;
    synthesizer.tryCandidate(samples, cv::Point(candidate.x(), candidate.y()), best, bestPos);
    QCOMPARE(best, expectedBest);
    QCOMPARE(bestPos, accepted ? cv::Point(candidate.x(), candidate.y()) : before);
}

void tst_ScaleSynthesizer::levelWithoutWorkChangesNothing_data()
{
    QTest::addColumn<int>("randomCandidates");
    QTest::addColumn<bool>("withTarget");
    QTest::addColumn<bool>("withSource");

    QTest::newRow("coarsest, sources but no target") << 0 << false << true;
    QTest::newRow("coarsest, targets but no source") << 0 << true << false;
    QTest::newRow("finer, sources but no target") << 200 << false << true;
    QTest::newRow("finer, targets but no source") << 1 << true << false;
}

void tst_ScaleSynthesizer::levelWithoutWorkChangesNothing()
{
    QFETCH(int, randomCandidates);
    QFETCH(bool, withTarget);
    QFETCH(bool, withSource);

    cv::RNG rng(3);
    Level level(12, 10);
    level.picture = texturedPicture(12, 10, rng);
    if (withTarget) {
        level.label(5, 5, Target);
        level.label(6, 5, Filled);
        level.sourceMap.at<cv::Vec2i>(5, 6) = cv::Vec2i(1, 1);
    }
    if (withSource)
        level.labels(cv::Rect(0, 0, 4, 4)).setTo(Source);
    const cv::Mat picture = level.picture.clone();
    const cv::Mat labels = level.labels.clone();
    const cv::Mat sourceMap = level.sourceMap.clone();

    std::atomic<bool> cancelled{false};
    FillRandom random(9);
    FillProgress progress;
    ScaleSynthesizer synthesizer(randomCandidates, 16, cancelled, 0.5, random);
    QVERIFY(!synthesizer.synthesizeLevel(level.rasters(), level.sourceMap, progress));
    QVERIFY(sameMat(level.picture, picture));
    QVERIFY(sameMat(level.labels, labels));
    QVERIFY(sameMat(level.sourceMap, sourceMap));
}

void tst_ScaleSynthesizer::firstOfEqualCandidatesWins()
{
    // Uniform picture: every source whose 3 x 3 ring lies inside the level and off the target
    // scores 0. The first of them in row-major order, (1, 1), must win.
    Level level(9, 9);
    level.labels.setTo(Source);
    level.label(4, 4, Target);
    std::atomic<bool> cancelled{false};
    FillRandom random(5);
    FillProgress progress;
    ScaleSynthesizer exhaustive(0, 8, cancelled, 0.5, random);
    QVERIFY(exhaustive.synthesizeLevel(level.rasters(), level.sourceMap, progress));
    QCOMPARE(level.sourceMap.at<cv::Vec2i>(4, 4), cv::Vec2i(1, 1));
    QCOMPARE(int(level.labels.at<std::uint8_t>(4, 4)), int(Filled));

    // At a finer level the seed is tried first and keeps its place against later equals.
    Level finer(9, 9);
    finer.labels.setTo(Source);
    finer.label(4, 4, Filled);
    finer.sourceMap.at<cv::Vec2i>(4, 4) = cv::Vec2i(6, 6);
    ScaleSynthesizer refine(200, 8, cancelled, 0.5, random);
    QVERIFY(refine.synthesizeLevel(finer.rasters(), finer.sourceMap, progress));
    QCOMPARE(finer.sourceMap.at<cv::Vec2i>(4, 4), cv::Vec2i(6, 6));
}

void tst_ScaleSynthesizer::sharedSearchKeepsTheFirstOfEqualScores()
{
    // Two threads search the sources of a noisy 256 x 128 level, the first the upper half, the
    // second the lower one. Two flat blocks match the flat rings around the targets perfectly:
    // one late in the first half, one early in the second, which the second thread reaches long
    // before the first reaches its own. The first in row-major order must still win, for every
    // target.
    cv::RNG rng(21);
    Level level(256, 128);
    rng.fill(level.picture, cv::RNG::UNIFORM, 0, 256);
    level.labels.setTo(Source);
    const cv::Scalar flat(90, 140, 30);
    level.picture(cv::Rect(10, 59, 5, 5)).setTo(flat);   // ring centres (11 ... 13, 60 ... 62)
    level.picture(cv::Rect(10, 65, 5, 5)).setTo(flat);
    std::vector<cv::Point> targets;
    for (int i = 0; i < 5; ++i) {
        const cv::Point p(150 + 20 * i, 10 + 22 * i);
        const cv::Rect block(p.x - 2, p.y - 2, 5, 5);
        level.picture(block).setTo(flat);
        level.labels(block).setTo(Context);
        level.label(p.x, p.y, Target);
        targets.push_back(p);
    }
    Level reference = level;
    reference.picture = level.picture.clone();
    reference.labels = level.labels.clone();
    reference.sourceMap = level.sourceMap.clone();

    std::atomic<bool> cancelled{false};
    FillRandom random(3), referenceRandom(3);
    FillProgress progress;
    ScaleSynthesizer shared(0, 8, cancelled, 0.5, random, 2);
    ReferenceSynthesizer plain(0, 8, cancelled, 0.5, referenceRandom);
    QVERIFY(shared.synthesizeLevel(level.rasters(), level.sourceMap, progress));
    QVERIFY(plain.synthesizeLevel(reference.rasters(), reference.sourceMap, progress));
    for (const cv::Point& p : targets)
        QCOMPARE(level.sourceMap.at<cv::Vec2i>(p.y, p.x), cv::Vec2i(11, 60));
    QVERIFY(sameMat(level.sourceMap, reference.sourceMap));
}

void tst_ScaleSynthesizer::contextPixelsAreNeverCopied_data()
{
    QTest::addColumn<int>("randomCandidates");
    QTest::newRow("every source tried") << 0;
    QTest::newRow("random sources") << 200;
}

void tst_ScaleSynthesizer::contextPixelsAreNeverCopied()
{
    QFETCH(int, randomCandidates);

    // Colour depends on the column only; column 4 is Context, so the only perfect match for the
    // target (4, 3), the ring around (4, 1), is centred on a pixel that may not be copied. The
    // filled neighbour (5, 3) copied from (5, 1), which points coherence at (4, 1) as well.
    Level level(9, 7);
    for (int x = 0; x < 9; ++x)
        level.picture.col(x).setTo(cv::Scalar(20 * x, 10 * x, 5 * x));
    level.labels.setTo(Source);
    level.labels.col(4).setTo(Context);
    level.label(4, 3, Target);
    level.label(5, 3, Filled);
    level.sourceMap.at<cv::Vec2i>(3, 5) = cv::Vec2i(5, 1);

    std::atomic<bool> cancelled{false};
    FillRandom random(77);
    FillProgress progress;
    ScaleSynthesizer synthesizer(randomCandidates, 8, cancelled, 0.5, random);
    QVERIFY(synthesizer.synthesizeLevel(level.rasters(), level.sourceMap, progress));

    for (const cv::Point p : {cv::Point(4, 3), cv::Point(5, 3)}) {
        const cv::Vec2i source = level.sourceMap.at<cv::Vec2i>(p.y, p.x);
        QCOMPARE(int(level.labels.at<std::uint8_t>(p.y, p.x)), int(Filled));
        QCOMPARE(int(level.labels.at<std::uint8_t>(source[1], source[0])), int(Source));
        QCOMPARE(level.picture.at<cv::Vec3b>(p.y, p.x), level.picture.at<cv::Vec3b>(source[1], source[0]));
    }
    // The known neighbours in column 4 still took part in the matching: the best source lies
    // next to it, in column 3 or 5.
    const int column = level.sourceMap.at<cv::Vec2i>(3, 4)[0];
    QVERIFY2(column == 3 || column == 5, qPrintable(QString::number(column)));
}

void tst_ScaleSynthesizer::progressAndCancellation()
{
    cv::RNG rng(11);
    Level level(10, 10);
    level.picture = texturedPicture(10, 10, rng);
    level.labels.setTo(Source);
    for (int x = 3; x < 6; ++x)
        level.label(x, 4, Target);
    const cv::Mat picture = level.picture.clone();
    const cv::Mat labels = level.labels.clone();

    std::atomic<bool> cancelled{true};
    FillRandom random(2);
    FillProgress progress;
    progress.levelPercent = 55;
    ScaleSynthesizer stopped(0, 100, cancelled, 0.5, random);
    QVERIFY(stopped.synthesizeLevel(level.rasters(), level.sourceMap, progress));
    QVERIFY(sameMat(level.picture, picture));
    QVERIFY(sameMat(level.labels, labels));
    QCOMPARE(progress.levelPercent.load(), 55);

    // Three targets: the counter shows 0, 33 and 66 before each.
    cancelled = false;
    ScaleSynthesizer running(0, 100, cancelled, 0.5, random);
    QVERIFY(running.synthesizeLevel(level.rasters(), level.sourceMap, progress));
    QCOMPARE(progress.levelPercent.load(), 66);
    QCOMPARE(cv::countNonZero(level.labels == Target), 0);
    QCOMPARE(cv::countNonZero(level.labels == Filled), 3);
}

void tst_ScaleSynthesizer::matchesReference_data()
{
    QTest::addColumn<int>("randomCandidates");
    QTest::addColumn<int>("neighbourCount");
    QTest::addColumn<double>("weight");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("hole");
    QTest::addColumn<bool>("seeded");   // half the hole Filled with seeds, as the driver leaves it
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("ringDonor");
    QTest::addColumn<bool>("rowGuide");   // one guidance colour per row, as without guide lines
    QTest::addColumn<bool>("flat");   // one colour everywhere: only the guidance tells candidates apart
    QTest::addColumn<QByteArray>("kernels");   // by name, as the engine knows them
    // Every case runs on every kind of kernels; those this processor cannot run are skipped.
    const auto addRow = [](const char* name, int randomCandidates, int neighbourCount,
                           double weight, QSize size, QRect hole, bool seeded, int threads,
                           bool ringDonor, bool rowGuide, bool flat) {
        for (const char* kernels : kernelNames)
            QTest::addRow("%s, %s", name, kernels)
                    << randomCandidates << neighbourCount << weight << size << hole << seeded
                    << threads << ringDonor << rowGuide << flat << QByteArray(kernels);
    };

    addRow("coarsest", 0, 100, 0.5, QSize(40, 30), QRect(14, 9, 9, 8), false, 1, false, false, false);
    addRow("coarsest, hole on the border, lines", 0, 100, 5.0, QSize(36, 28), QRect(0, 18, 10, 10), false, 1, false, false, false);
    addRow("middle level", 200, 30, 0.5, QSize(64, 48), QRect(20, 14, 20, 16), true, 1, false, false, false);
    addRow("middle level, hole in the corner", 200, 30, 5.0, QSize(50, 40), QRect(38, 0, 12, 12), true, 1, false, false, false);
    addRow("finest level", 1, 16, 0.5, QSize(120, 90), QRect(40, 30, 36, 30), true, 1, false, false, false);
    addRow("finest level, no seeds", 1, 16, 0.5, QSize(60, 50), QRect(25, 20, 10, 12), false, 1, false, false, false);
    // Enough sources or targets for the work to be shared out. Small holes crowd the targets
    // of a batch together, so that many of them need a pixel of an earlier one.
    addRow("coarsest, 2 threads", 0, 100, 0.5, QSize(96, 72), QRect(40, 30, 14, 12), false, 2, false, false, false);
    addRow("coarsest, 3 threads, hole on the border", 0, 100, 5.0, QSize(90, 70), QRect(70, 50, 20, 20), false, 3, false, false, false);
    addRow("middle level, 2 threads", 200, 30, 0.5, QSize(100, 80), QRect(30, 25, 40, 30), true, 2, false, false, false);
    addRow("middle level, 2 threads, crowded", 200, 30, 5.0, QSize(64, 48), QRect(20, 14, 20, 16), true, 2, false, false, false);
    addRow("finest level, 2 threads, corner", 1, 16, 0.5, QSize(120, 90), QRect(84, 60, 36, 30), true, 2, false, false, false);
    addRow("middle level, 2 threads, ring donor", 200, 30, 0.5, QSize(70, 60), QRect(20, 15, 30, 30), true, 2, true, false, false);
    addRow("finest level, 2 threads, ring donor", 1, 16, 0.5, QSize(70, 60), QRect(20, 15, 30, 30), true, 2, true, false, false);
    addRow("finest level, 3 threads, no seeds", 1, 16, 0.5, QSize(90, 70), QRect(20, 20, 40, 30), false, 3, false, false, false);
    // Wide levels, where most candidates are scored sixteen at a time and the rest (near the
    // border) one at a time; a guidance weight whose costs only the table gives.
    addRow("coarsest, wide level", 0, 100, 0.5, QSize(96, 48), QRect(44, 20, 10, 8), false, 1, false, false, false);
    addRow("coarsest, wide level, hole on the left border, odd weight", 0, 100, 1.3, QSize(96, 48), QRect(0, 16, 10, 12), false, 2, false, false, false);
    addRow("coarsest, wide level, ring donor, lines", 0, 100, 5.0, QSize(100, 64), QRect(40, 20, 22, 18), false, 2, true, false, false);
    addRow("coarsest, other layout", 0, 100, 0.5, QSize(64, 48), QRect(28, 20, 8, 8), false, 2, false, false, false);
    addRow("middle level, other layout, 2 threads, ring donor", 200, 30, 0.5, QSize(70, 60), QRect(20, 15, 30, 30), true, 2, true, false, false);
    addRow("coarsest, other layout, ring donor", 0, 100, 5.0, QSize(100, 64), QRect(40, 20, 22, 18), false, 1, true, false, false);
    // With one guidance colour per row (as without guide lines) candidates are scored on a
    // copy of the colours alone, with the guidance taken from the row: every kind of level,
    // crowded batches, a ring donor (most candidates scored partly on hole pixels), the border,
    // several threads, one at a time.
    addRow("middle level, row guidance", 200, 30, 0.5, QSize(120, 90), QRect(45, 35, 30, 24), true, 1, false, true, false);
    addRow("middle level, row guidance, lines' weight", 200, 30, 5.0, QSize(120, 90), QRect(45, 35, 30, 24), false, 1, false, true, false);
    addRow("middle level, row guidance, one colour", 200, 30, 5.0, QSize(120, 90), QRect(45, 35, 30, 24), false, 1, false, true, true);
    addRow("middle level, row guidance, one colour, 2 threads, ring donor", 200, 30, 5.0, QSize(70, 60), QRect(20, 15, 30, 30), true, 2, true, true, true);
    addRow("middle level, row guidance, 2 threads, crowded", 200, 30, 0.5, QSize(64, 48), QRect(20, 14, 20, 16), true, 2, false, true, false);
    addRow("middle level, row guidance, 2 threads, ring donor", 200, 30, 0.5, QSize(70, 60), QRect(20, 15, 30, 30), true, 2, true, true, false);
    addRow("middle level, row guidance, 3 threads, corner, no seeds", 200, 30, 5.0, QSize(50, 40), QRect(38, 0, 12, 12), false, 3, false, true, false);
    addRow("middle level, row guidance, other layout, 2 threads, ring donor", 200, 30, 0.5, QSize(70, 60), QRect(20, 15, 30, 30), true, 2, true, true, false);
    addRow("coarsest, row guidance", 0, 100, 0.5, QSize(96, 48), QRect(44, 20, 10, 8), false, 1, false, true, false);
    addRow("coarsest, row guidance, one colour, lines' weight", 0, 100, 5.0, QSize(96, 48), QRect(44, 20, 10, 8), false, 1, false, true, true);
    addRow("coarsest, row guidance, 2 threads, ring donor, left border", 0, 100, 0.5, QSize(80, 48), QRect(0, 16, 14, 12), false, 2, true, true, false);
    addRow("coarsest, row guidance, other layout", 0, 100, 0.5, QSize(64, 48), QRect(28, 20, 8, 8), false, 2, false, true, false);
    addRow("finest level, row guidance", 1, 16, 0.5, QSize(120, 90), QRect(40, 30, 36, 30), true, 1, false, true, false);
    addRow("finest level, row guidance, one colour, no seeds", 1, 16, 5.0, QSize(60, 50), QRect(25, 20, 10, 12), false, 1, false, true, true);
    addRow("finest level, row guidance, 2 threads, ring donor", 1, 16, 0.5, QSize(70, 60), QRect(20, 15, 30, 30), true, 2, true, true, false);
    addRow("finest level, row guidance, 3 threads, corner", 1, 16, 0.5, QSize(120, 90), QRect(84, 60, 36, 30), true, 3, false, true, false);
}

// The tuned synthesizer must give exactly the result of the plain one, on any number of
// threads: same pixels, labels and source map, and the random generators left in the same state.
void tst_ScaleSynthesizer::matchesReference()
{
    QFETCH(int, randomCandidates);
    QFETCH(int, neighbourCount);
    QFETCH(double, weight);
    QFETCH(QSize, size);
    QFETCH(QRect, hole);
    QFETCH(bool, seeded);
    QFETCH(int, threads);
    QFETCH(bool, ringDonor);
    QFETCH(bool, rowGuide);
    QFETCH(bool, flat);
    QFETCH(QByteArray, kernels);
    if (!runnableKernels(kernels.constData()))
        QSKIP("The processor or the build lacks these kernels");
    // The threads share out the same work whichever kernels score it, and the thread sanitizer
    // makes every case many times slower.
    if (UnderThreadSanitizer && kernels != "scalar" && kernels != fastestKernels())
        QSKIP("Under the thread sanitizer the scalar and the fastest kernels are enough");

    cv::RNG rng(size.width() * 31 + size.height());
    Level level(size.width(), size.height());
    level.picture = texturedPicture(size.width(), size.height(), rng);
    if (flat)
        level.picture.setTo(cv::Scalar(90, 120, 150));
    if (rowGuide) {
        // Unlike the grey ramp's, neighbouring rows differ (a little where only the guidance
        // counts, so that many candidates come close), and a cost taken from the wrong row shows.
        const int spread = flat ? 8 : 256;
        for (int y = 0; y < size.height(); ++y)
            level.guide.row(y).setTo(cv::Scalar(rng.uniform(0, spread), rng.uniform(0, spread),
                                                rng.uniform(0, spread)));
    } else {
        rng.fill(level.guide, cv::RNG::UNIFORM, 0, 256);
        cv::GaussianBlur(level.guide, level.guide, cv::Size(0, 0), 3.0);
    }
    // Donor around the hole, a Context strip through it, and the hole itself. With a ring
    // donor only a thin band around the hole may be copied, so that nearly every candidate is
    // scored partly on pixels of the hole.
    const cv::Rect box(hole.x(), hole.y(), hole.width(), hole.height());
    if (ringDonor) {
        const cv::Rect ring(box.x - 3, box.y - 3, box.width + 6, box.height + 6);
        level.labels(ring & cv::Rect(0, 0, size.width(), size.height())).setTo(Source);
    } else {
        level.labels(cv::Rect(0, 0, size.width(), size.height() * 3 / 4)).setTo(Source);
    }
    level.labels.col(size.width() / 3).setTo(Context);
    level.labels(box).setTo(Target);
    if (seeded) {
        std::vector<cv::Point> donors;
        cv::findNonZero(level.labels == Source, donors);
        for (int y = box.y; y < box.br().y; y += 2) {
            for (int x = box.x; x < box.br().x; x += 2) {
                const cv::Point s = donors[rng.uniform(0, int(donors.size()))];
                level.label(x, y, Filled);
                level.sourceMap.at<cv::Vec2i>(y, x) = cv::Vec2i(s.x, s.y);
                level.picture.at<cv::Vec3b>(y, x) = level.picture.at<cv::Vec3b>(s);
            }
        }
    }
    Level reference = level;
    reference.picture = level.picture.clone();
    reference.labels = level.labels.clone();
    reference.sourceMap = level.sourceMap.clone();

    std::atomic<bool> cancelled{false};
    FillProgress progress;
    FillRandom random(1000), referenceRandom(1000);
    random.shuffleOutput();
    referenceRandom.shuffleOutput();
    SynthesisTuning tuning;
    tuning.kernels = kernels.constData();
    ScaleSynthesizer tuned(randomCandidates, neighbourCount, cancelled, weight, random, threads,
                           tuning);
    ReferenceSynthesizer plain(randomCandidates, neighbourCount, cancelled, weight, referenceRandom);
    QVERIFY(tuned.synthesizeLevel(level.rasters(), level.sourceMap, progress));
    QVERIFY(plain.synthesizeLevel(reference.rasters(), reference.sourceMap, progress));
    QCOMPARE(QByteArray(tuned.kernels->name), kernels);

    QCOMPARE(cv::countNonZero(level.labels == Target), 0);
    QVERIFY(sameMat(level.picture, reference.picture));
    QVERIFY(sameMat(level.labels, reference.labels));
    QVERIFY(sameMat(level.sourceMap, reference.sourceMap));
    QCOMPARE(random.shuffleOutput(), referenceRandom.shuffleOutput());
    QCOMPARE(random.candidateSeed(), referenceRandom.candidateSeed());
}

QTEST_GUILESS_MAIN(tst_ScaleSynthesizer)
#include "tst_scalesynthesizer.moc"
