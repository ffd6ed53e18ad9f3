#include <QRect>
#include <QSize>
#include <QStringList>
#include <QtTest>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <functional>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "crew.h"
#include "fillengine.h"
#include "fillprogress.h"
#include "matfixtures.h"
#include "patchfillworker.h"
#include "rasterconversion.h"
#include "referencesynthesizer.h"
#include "testsettings.h"

namespace {

// Picture, labels and gray-ramp guidance of a small fill: a hole, the donor rectangle around it
// (the hole's box grown by its own size on each side, cut to the picture), Context elsewhere.
struct Fill {
    Fill(cv::Size size, const cv::Rect& hole, std::uint64_t pictureSeed = 1)
        : labels(size, CV_8UC1, cv::Scalar(Context))
        , guide(size, CV_8UC3)
    {
        cv::RNG rng(pictureSeed);
        cv::Mat noise(size, CV_8UC3);
        rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
        cv::GaussianBlur(noise, picture, cv::Size(0, 0), 1.5);
        cv::addWeighted(picture, 2.0, noise, 0.2, -150.0, picture);
        for (int y = 0; y < size.height; ++y)
            guide.row(y).setTo(cv::Scalar::all(255.0 * y / size.height));
        const cv::Rect donor(hole.x - hole.width, hole.y - hole.height, 3 * hole.width, 3 * hole.height);
        labels(donor & cv::Rect(cv::Point(), size)).setTo(Source);
        labels(hole).setTo(Target);
    }

    bool run(std::optional<std::uint64_t> seed = 7, bool cancel = false, int threads = 0)
    {
        FillEngine engine(picture, labels, guide, 0.5);
        engine.seed = seed;
        engine.threads = threads;
        engine.tuning = tuning;
        cancelled = cancel;
        return engine.run(progress, cancelled);
    }

    cv::Mat picture;
    cv::Mat labels;
    cv::Mat guide;
    SynthesisTuning tuning;
    FillProgress progress;
    std::atomic<bool> cancelled{false};
};

// While it lives, helper threads start as before `succeeding` times and then fail as
// std::thread fails when the system has no thread left. `running` counts the helpers started
// that have not returned yet.
class FailingStarts
{
public:
    explicit FailingStarts(int succeeding) : saved(startHelper)
    {
        left.store(succeeding);
        startHelper = start;
    }
    ~FailingStarts() { startHelper = saved; }

    static std::atomic<int> running;

private:
    static std::thread start(std::function<void()> body)
    {
        if (left.fetch_sub(1) <= 0)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "helper thread");
        running.fetch_add(1);
        return std::thread([body = std::move(body)] {
            body();
            running.fetch_sub(1);
        });
    }

    static std::atomic<int> left;
    const HelperStart saved;
};

std::atomic<int> FailingStarts::running{0};
std::atomic<int> FailingStarts::left{0};

QString describe(const std::vector<LevelParameters>& plan)
{
    QStringList levels;
    for (const LevelParameters& level : plan) {
        levels << QString("%1x%2 %3/%4").arg(level.size.width).arg(level.size.height)
                      .arg(level.randomCandidates).arg(level.neighbourCount);
    }
    return levels.join(", ");
}

} // namespace

class tst_FillEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }
    void levelPlan_data();
    void levelPlan();
    void fixedSeedRepeats();
    void largeLevelsOnSeveralThreads();
    void matchesReferenceFill_data();
    void matchesReferenceFill();
    void speedFeaturesChangeNoPixel_data();
    void speedFeaturesChangeNoPixel();
    void guidanceColumnFillsAlike_data();
    void guidanceColumnFillsAlike();
    void onlyTheHoleChanges_data();
    void onlyTheHoleChanges();
    void withoutSourcesNothingChanges();
    void finerLevelsRunWhenACoarseLevelLostItsSources();
    void cancelledBeforeTheStartDoesNothing();
    void cancelledDuringTheCoarsestLevel();
    void progressCounters_data();
    void progressCounters();
    void mismatchedInputsAreRefused_data();
    void mismatchedInputsAreRefused();
    void helperThatCannotStart_data();
    void helperThatCannotStart();
    void fillWithAHelperThatCannotStart();
};

void tst_FillEngine::levelPlan_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("levels");   // finest first

    QTest::newRow("199 x 199: one exhaustive level") << QSize(199, 199) << "199x199 0/100";
    QTest::newRow("200 x 200: two levels") << QSize(200, 200) << "200x200 1/16, 100x100 0/100";
    QTest::newRow("odd sizes round up") << QSize(401, 203)
        << "401x203 1/16, 201x102 0/100";
    QTest::newRow("4000 x 3000: six levels") << QSize(4000, 3000)
        << "4000x3000 1/16, 2000x1500 200/30, 1000x750 200/30, 500x375 200/30, "
           "250x188 200/30, 125x94 0/100";
    QTest::newRow("a line of pixels") << QSize(100000, 1) << "100000x1 0/100";
    QTest::newRow("empty") << QSize(0, 0) << "0x0 0/100";
}

void tst_FillEngine::levelPlan()
{
    QFETCH(QSize, size);
    QFETCH(QString, levels);
    QCOMPARE(describe(FillEngine::levelPlan(cv::Size(size.width(), size.height()))), levels);
}

void tst_FillEngine::fixedSeedRepeats()
{
    Fill first(cv::Size(200, 200), cv::Rect(90, 80, 14, 12));
    Fill second(cv::Size(200, 200), cv::Rect(90, 80, 14, 12));
    QVERIFY(first.run(1234));
    QVERIFY(second.run(1234));
    QVERIFY(sameMat(first.picture, second.picture));
    QVERIFY(sameMat(first.labels, second.labels));
}

// A level of a million pixels and more is got ready on several threads, and its source map is
// set only around the hole: the same result as on one thread. (Too large for the plain fill.)
void tst_FillEngine::largeLevelsOnSeveralThreads()
{
    const cv::Size size(1400, 900);
    const cv::Rect hole(1240, 560, 90, 80);   // far from the corner, across the bands of rows
    Fill single(size, hole);
    Fill shared(size, hole);
    QVERIFY(single.run(55, false, 1));
    QVERIFY(shared.run(55, false, 3));
    QCOMPARE(cv::countNonZero(shared.labels == Target), 0);
    QVERIFY(sameMat(single.picture, shared.picture));
    QVERIFY(sameMat(single.labels, shared.labels));
}

void tst_FillEngine::matchesReferenceFill_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("hole");       // its bounding box
    QTest::addColumn<bool>("round");       // an ellipse in that box instead of the whole box
    QTest::addColumn<QString>("donor");    // "around", "apart" (a block away from the hole) or "column"
    QTest::addColumn<double>("weight");    // 5.0 stands for a document with guide lines
    QTest::addColumn<int>("threads");

    QTest::newRow("one thread") << QSize(300, 220) << QRect(120, 90, 40, 30) << true << "around" << 0.5 << 1;
    QTest::newRow("two levels") << QSize(300, 220) << QRect(120, 90, 40, 30) << true << "around" << 0.5 << 2;
    QTest::newRow("three levels, odd size, lines") << QSize(421, 409) << QRect(200, 150, 50, 44) << true << "around" << 5.0 << 2;
    QTest::newRow("hole at the border") << QSize(331, 247) << QRect(290, 0, 41, 60) << false << "around" << 0.5 << 2;
    QTest::newRow("donor apart from the hole") << QSize(300, 240) << QRect(40, 150, 36, 40) << true << "apart" << 0.5 << 2;
    QTest::newRow("coarse level without sources") << QSize(200, 200) << QRect(60, 60, 24, 24) << false << "column" << 0.5 << 2;
    QTest::newRow("three threads") << QSize(421, 409) << QRect(150, 200, 60, 50) << true << "around" << 0.5 << 3;
}

// Whatever the number of threads, the engine gives the picture and labels of the plain,
// single-threaded fill.
void tst_FillEngine::matchesReferenceFill()
{
    QFETCH(QSize, size);
    QFETCH(QRect, hole);
    QFETCH(bool, round);
    QFETCH(QString, donor);
    QFETCH(double, weight);
    QFETCH(int, threads);

    const cv::Rect box(hole.x(), hole.y(), hole.width(), hole.height());
    Fill fill(cv::Size(size.width(), size.height()), box, size.width());
    if (round) {
        fill.labels(box).setTo(Source);
        cv::ellipse(fill.labels, cv::RotatedRect(cv::Point2f(box.x + box.width / 2.0f, box.y + box.height / 2.0f),
                                                 cv::Size2f(box.width, box.height), 20.0f),
                    cv::Scalar(Target), cv::FILLED);
    }
    if (donor != "around") {
        fill.labels.setTo(Context, fill.labels == Source);
        if (donor == "apart")
            fill.labels(cv::Rect(size.width() / 2, 10, size.width() / 3, size.height() / 2)).setTo(Source);
        else
            fill.labels.col(size.width() - 49).setTo(Source);   // odd: lost at the coarse level
    }
    if (weight > 1) {
        // Guidance with structure, as guide lines give it.
        cv::RNG rng(5);
        rng.fill(fill.guide, cv::RNG::UNIFORM, 0, 256);
        cv::GaussianBlur(fill.guide, fill.guide, cv::Size(0, 0), 6.0);
        cv::normalize(fill.guide, fill.guide, 0, 255, cv::NORM_MINMAX);
    }
    cv::Mat picture = fill.picture.clone();
    cv::Mat labels = fill.labels.clone();
    referenceFill(picture, labels, fill.guide, weight, 99);

    FillEngine engine(fill.picture, fill.labels, fill.guide, weight);
    engine.seed = 99;
    engine.threads = threads;
    QVERIFY(engine.run(fill.progress, fill.cancelled));
    QCOMPARE(cv::countNonZero(fill.labels == Target), 0);
    QVERIFY(sameMat(fill.picture, picture));
    QVERIFY(sameMat(fill.labels, labels));
}

void tst_FillEngine::speedFeaturesChangeNoPixel_data()
{
    QTest::addColumn<QString>("feature");   // the one turned off
    QTest::addColumn<bool>("lines");        // guidance with structure: the full cells

    for (const char* feature : {"wideScoring", "compactCells", "hugePages", "prefetch",
                                "spinWait", "probeOrder", "skipRepeats"}) {
        QTest::addRow("%s off", feature) << QString(feature) << false;
        QTest::addRow("%s off, lines", feature) << QString(feature) << true;
    }
}

// Every speed feature can be turned off on its own, and the fill gives the same picture without
// it, on levels with and without one guidance colour per row and on two threads.
void tst_FillEngine::speedFeaturesChangeNoPixel()
{
    QFETCH(QString, feature);
    QFETCH(bool, lines);

    const cv::Size size(520, 400);
    const cv::Rect hole(230, 170, 70, 56);
    Fill tuned(size, hole, 3);
    if (lines) {
        cv::RNG rng(8);
        rng.fill(tuned.guide, cv::RNG::UNIFORM, 0, 256);
        cv::GaussianBlur(tuned.guide, tuned.guide, cv::Size(0, 0), 6.0);
    }
    Fill plain(size, hole, 3);
    plain.guide = tuned.guide.clone();
    bool SynthesisTuning::*const switches[] = {
            &SynthesisTuning::wideScoring, &SynthesisTuning::compactCells,
            &SynthesisTuning::hugePages,   &SynthesisTuning::prefetch,
            &SynthesisTuning::spinWait,    &SynthesisTuning::probeOrder,
            &SynthesisTuning::skipRepeats};
    const char* const names[] = {"wideScoring", "compactCells", "hugePages", "prefetch",
                                 "spinWait",    "probeOrder",   "skipRepeats"};
    bool found = false;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        if (feature == names[i]) {
            plain.tuning.*switches[i] = false;
            found = true;
        }
    }
    QVERIFY(found);
    QVERIFY(tuned.run(21, false, 2));
    QVERIFY(plain.run(21, false, 2));
    QCOMPARE(cv::countNonZero(plain.labels == Target), 0);
    QVERIFY(sameMat(tuned.picture, plain.picture));
    QVERIFY(sameMat(tuned.labels, plain.labels));
}

void tst_FillEngine::guidanceColumnFillsAlike_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("compactCells");

    QTest::newRow("compact cells") << QSize(520, 400) << true;
    QTest::newRow("full cells") << QSize(520, 400) << false;
    QTest::newRow("odd sizes, compact cells") << QSize(333, 251) << true;
}

// A guidance with one colour per row may come as one column: the same fill, on every level.
void tst_FillEngine::guidanceColumnFillsAlike()
{
    QFETCH(QSize, size);
    QFETCH(bool, compactCells);

    const cv::Rect hole(size.width() * 2 / 5, size.height() * 2 / 5, 60, 50);
    Fill whole(cv::Size(size.width(), size.height()), hole, 5);
    Fill column(cv::Size(size.width(), size.height()), hole, 5);
    column.guide = whole.guide.col(0).clone();
    whole.tuning.compactCells = column.tuning.compactCells = compactCells;
    QVERIFY(whole.run(17, false, 2));
    QVERIFY(column.run(17, false, 2));
    QCOMPARE(cv::countNonZero(column.labels == Target), 0);
    QVERIFY(sameMat(whole.picture, column.picture));
    QVERIFY(sameMat(whole.labels, column.labels));
}

void tst_FillEngine::onlyTheHoleChanges_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("hole");

    QTest::newRow("one level") << QSize(120, 90) << QRect(50, 40, 9, 7);
    QTest::newRow("two levels") << QSize(200, 200) << QRect(90, 80, 14, 12);
    // Odd sizes: the coarse labels were sampled one column and row before the pixel that the
    // coarse solution seeds, so the seed may land just right of or below the hole.
    QTest::newRow("two levels, odd size") << QSize(201, 203) << QRect(91, 81, 13, 11);
    QTest::newRow("three levels, odd size") << QSize(411, 405) << QRect(201, 101, 21, 19);
    QTest::newRow("hole at the corner") << QSize(203, 201) << QRect(185, 0, 18, 15);
}

void tst_FillEngine::onlyTheHoleChanges()
{
    QFETCH(QSize, size);
    QFETCH(QRect, hole);

    const cv::Rect box(hole.x(), hole.y(), hole.width(), hole.height());
    Fill fill(cv::Size(size.width(), size.height()), box);
    const cv::Mat picture = fill.picture.clone();
    const cv::Mat labels = fill.labels.clone();
    QVERIFY(fill.run());

    cv::Mat outside(fill.labels.size(), CV_8UC1, cv::Scalar(255));
    outside(box).setTo(0);
    const cv::Mat changedChannels = fill.picture != picture;
    cv::Mat changedPixels;
    cv::reduce(changedChannels.reshape(1, int(changedChannels.total())), changedPixels, 1, cv::REDUCE_MAX);
    changedPixels = changedPixels.reshape(1, fill.picture.rows);
    QCOMPARE(cv::countNonZero(changedPixels & outside), 0);
    QCOMPARE(cv::countNonZero((fill.labels != labels) & outside), 0);
    QCOMPARE(cv::countNonZero(fill.labels(box) == Filled), box.area());
}

void tst_FillEngine::withoutSourcesNothingChanges()
{
    Fill fill(cv::Size(200, 200), cv::Rect(60, 60, 20, 20));
    fill.labels.setTo(Context, fill.labels == Source);
    const cv::Mat picture = fill.picture.clone();
    const cv::Mat labels = fill.labels.clone();
    QVERIFY(fill.run());
    QVERIFY(sameMat(fill.picture, picture));
    QVERIFY(sameMat(fill.labels, labels));
}

void tst_FillEngine::finerLevelsRunWhenACoarseLevelLostItsSources()
{
    // The only donor pixels lie in column 151: the coarse level samples even columns only, so it
    // has no source and fills nothing; the full resolution must still fill the hole from that
    // column.
    Fill fill(cv::Size(200, 200), cv::Rect(60, 60, 20, 20));
    fill.labels.setTo(Context, fill.labels == Source);
    fill.labels.col(151).setTo(Source);
    QCOMPARE(FillEngine::levelPlan(fill.picture.size()).size(), std::size_t(2));
    QVERIFY(fill.run());

    std::set<std::tuple<int, int, int>> donorColours;
    for (int y = 0; y < 200; ++y) {
        const cv::Vec3b c = fill.picture.at<cv::Vec3b>(y, 151);
        donorColours.emplace(c[0], c[1], c[2]);
    }
    QCOMPARE(cv::countNonZero(fill.labels == Target), 0);
    for (int y = 60; y < 80; ++y) {
        for (int x = 60; x < 80; ++x) {
            const cv::Vec3b c = fill.picture.at<cv::Vec3b>(y, x);
            QVERIFY2(donorColours.count({c[0], c[1], c[2]}), qPrintable(QString("(%1, %2)").arg(x).arg(y)));
        }
    }
}

void tst_FillEngine::cancelledBeforeTheStartDoesNothing()
{
    Fill fill(cv::Size(400, 400), cv::Rect(150, 150, 30, 30));
    const cv::Mat picture = fill.picture.clone();
    const cv::Mat labels = fill.labels.clone();
    fill.progress.levelPercent = 40;
    fill.progress.levelIndex = 5;
    QVERIFY(fill.run(7, true));
    QVERIFY(sameMat(fill.picture, picture));
    QVERIFY(sameMat(fill.labels, labels));
    QCOMPARE(fill.progress.levelCount.load(), 3);
    QCOMPARE(fill.progress.levelIndex.load(), 0);
    QCOMPARE(fill.progress.levelPercent.load(), 0);
}

void tst_FillEngine::cancelledDuringTheCoarsestLevel()
{
    // Two levels; the coarse one has 3000 targets to search exhaustively, and the flag goes up
    // once it is a few targets in.
    const cv::Rect hole(140, 100, 120, 100);
    Fill fill(cv::Size(400, 300), hole);
    const cv::Mat picture = fill.picture.clone();
    const cv::Mat labels = fill.labels.clone();
    std::atomic<bool> done{false};
    bool result = false;
    std::thread worker([&] {
        result = fill.run();
        done = true;
    });
    while (!done && fill.progress.levelPercent.load(std::memory_order_relaxed) < 1)
        std::this_thread::yield();
    fill.cancelled = true;
    worker.join();

    QVERIFY(result);
    QCOMPARE(fill.progress.levelCount.load(), 2);
    QCOMPARE(fill.progress.levelIndex.load(), 0);
    // What the coarse level did before it stopped was still carried up, onto even rows and
    // columns only; the full resolution did not run.
    const cv::Mat holeLabels = fill.labels(hole);
    const int filled = cv::countNonZero(holeLabels == Filled);
    QVERIFY(filled > 0);
    QCOMPARE(filled + cv::countNonZero(holeLabels == Target), hole.area());
    for (int y = 0; y < fill.labels.rows; ++y) {
        for (int x = 0; x < fill.labels.cols; ++x) {
            if (fill.labels.at<std::uint8_t>(y, x) == Filled)
                QVERIFY2(x % 2 == 0 && y % 2 == 0, qPrintable(QString("(%1, %2)").arg(x).arg(y)));
        }
    }
    QVERIFY(filled < hole.area() / 4);
    cv::Mat outside(fill.labels.size(), CV_8UC1, cv::Scalar(255));
    outside(hole).setTo(0);
    QCOMPARE(cv::countNonZero((fill.labels != labels) & outside), 0);
    cv::Mat unchanged = picture.clone();
    fill.picture.copyTo(unchanged, outside);
    QVERIFY(sameMat(unchanged, picture));
}

void tst_FillEngine::progressCounters_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("levelCount");

    QTest::newRow("one level") << QSize(150, 120) << 1;
    QTest::newRow("three levels") << QSize(400, 400) << 3;
}

void tst_FillEngine::progressCounters()
{
    QFETCH(QSize, size);
    QFETCH(int, levelCount);

    // 10 x 10 hole: the last target of the finest level is number 99 of 100.
    Fill fill(cv::Size(size.width(), size.height()), cv::Rect(60, 50, 10, 10));
    fill.progress.levelCount = 1;
    QVERIFY(fill.run());
    QCOMPARE(fill.progress.levelCount.load(), levelCount);
    QCOMPARE(fill.progress.levelIndex.load(), levelCount - 1);
    QCOMPARE(fill.progress.levelPercent.load(), 99);
}

void tst_FillEngine::mismatchedInputsAreRefused_data()
{
    QTest::addColumn<QSize>("guideSize");
    QTest::addColumn<int>("labelType");

    QTest::newRow("guidance of another size") << QSize(60, 50) << int(CV_8UC1);
    QTest::newRow("guidance column of another height") << QSize(1, 47) << int(CV_8UC1);
    QTest::newRow("labels of another type") << QSize(64, 48) << int(CV_16UC1);
}

void tst_FillEngine::mismatchedInputsAreRefused()
{
    QFETCH(QSize, guideSize);
    QFETCH(int, labelType);

    Fill fill(cv::Size(64, 48), cv::Rect(20, 20, 6, 6));
    fill.guide = cv::Mat(guideSize.height(), guideSize.width(), CV_8UC3, cv::Scalar::all(0));
    fill.labels.convertTo(fill.labels, labelType);
    const cv::Mat picture = fill.picture.clone();
    QVERIFY_EXCEPTION_THROWN(fill.run(), cv::Exception);
    QVERIFY(sameMat(fill.picture, picture));
}

void tst_FillEngine::helperThatCannotStart_data()
{
    QTest::addColumn<bool>("crew");        // a Crew of three helpers, or shareRows on four threads
    QTest::addColumn<int>("succeeding");   // helpers started before the start that fails
    QTest::newRow("crew, second start fails") << true << 1;
    QTest::newRow("crew, third start fails") << true << 2;
    QTest::newRow("bands, second start fails") << false << 1;
    QTest::newRow("bands, third start fails") << false << 2;
}

// The helpers started before are stopped and joined before the failure reaches the caller, and
// the fill reports it as a want of memory.
void tst_FillEngine::helperThatCannotStart()
{
    QFETCH(bool, crew);
    QFETCH(int, succeeding);

    FailingStarts starts(succeeding);
    std::vector<int> done(1024, 0);
    QString message;
    try {
        if (crew) {
            Crew helpers(std::chrono::microseconds(0));
            try {
                helpers.start(3, [&](int share) { done[std::size_t(share)] = 1; });
            } catch (...) {
                QCOMPARE(FailingStarts::running.load(), 0);
                throw;
            }
            QFAIL("the crew started all its helpers");
        } else {
            shareRows(1024, std::size_t(1) << 20, 4, [&](int top, int bottom) {
                for (int y = top; y < bottom; ++y)
                    done[std::size_t(y)] = 1;
            });
            QFAIL("every band got its thread");
        }
    } catch (const std::system_error&) {
        QCOMPARE(FailingStarts::running.load(), 0);
        message = fillFailureMessage(std::current_exception());
    }
    QCOMPARE(message, PatchfillWorker::OutOfMemoryMessage);
}

// A whole fill on three threads, whose second helper cannot start.
void tst_FillEngine::fillWithAHelperThatCannotStart()
{
    Fill fill(cv::Size(1400, 900), cv::Rect(1240, 560, 90, 80));
    FailingStarts starts(1);
    QString message;
    try {
        fill.run(55, false, 3);
    } catch (...) {
        message = fillFailureMessage(std::current_exception());
    }
    QCOMPARE(FailingStarts::running.load(), 0);
    QCOMPARE(message, PatchfillWorker::OutOfMemoryMessage);
}

QTEST_GUILESS_MAIN(tst_FillEngine)
#include "tst_fillengine.moc"
