#include <QVector>
#include <QtTest>

#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <vector>

#include "fillengine.h"
#include "fillprogress.h"
#include "rasterconversion.h"

class tst_FillProgress : public QObject
{
    Q_OBJECT

private slots:
    void percentFollowsTheWork_data();
    void percentFollowsTheWork();
    void fillPublishesEachLevelsWork();
};

void tst_FillProgress::percentFollowsTheWork_data()
{
    // Expected work of each level, coarsest first, and a point of the fill: levels finished and
    // the share of the next one done.
    QTest::addColumn<QVector<qlonglong>>("work");
    QTest::addColumn<int>("levelIndex");
    QTest::addColumn<int>("levelPercent");
    QTest::addColumn<int>("percent");

    const QVector<qlonglong> fineHeavy { 2, 3, 95 };
    QTest::newRow("coarse levels barely move the bar") << fineHeavy << 1 << 50 << 3;
    QTest::newRow("finest level just started") << fineHeavy << 2 << 0 << 5;
    QTest::newRow("finest level half done") << fineHeavy << 2 << 50 << 52;
    QTest::newRow("coarsest level of most work") << QVector<qlonglong> { 60, 30, 10 } << 0 << 50
                                                 << 30;
    QTest::newRow("level without work is passed over") << QVector<qlonglong> { 10, 0, 90 } << 1
                                                        << 50 << 10;
    // Probes of a 48 MP photograph: sums far beyond 32 bits.
    QTest::newRow("photograph's work")
            << QVector<qlonglong> { 420000000, 15000000, 60000000, 240000000, 950000000,
                                    3800000000, 2500000000 }
            << 5 << 25 << 32;
    QTest::newRow("trillions of probes") << QVector<qlonglong> { 3000000000000, 1000000000000 }
                                         << 1 << 50 << 87;
}

void tst_FillProgress::percentFollowsTheWork()
{
    QFETCH(QVector<qlonglong>, work);
    QFETCH(int, levelIndex);
    QFETCH(int, levelPercent);
    QFETCH(int, percent);

    const std::vector<std::int64_t> levels(work.begin(), work.end());
    const int count = int(levels.size());
    QCOMPARE(overallPercent(levelPercent, levelIndex, count, levels.data()), percent);

    // The counters of a running fill give the same.
    FillProgress progress;
    progress.levelCount = count;
    progress.levelIndex = levelIndex;
    progress.levelPercent = levelPercent;
    for (int k = 0; k < count; ++k)
        progress.levelWork[k] = levels[k];
    progress.workKnown = true;
    QCOMPARE(overallPercent(progress), percent);

    // Over the whole fill the bar starts at 0, never goes back and never reaches 100: the
    // dialog that shows it closes when the fill has ended, not before.
    int last = -1;
    for (int k = 0; k < count; ++k) {
        for (int p = 0; p <= 100; ++p) {
            const int value = overallPercent(p, k, count, levels.data());
            QVERIFY2(value >= last && value <= 99,
                     qPrintable(QString("%1 after %2 at level %3, %4 %").arg(value).arg(last)
                                        .arg(k).arg(p)));
            last = value;
        }
    }
    QCOMPARE(overallPercent(0, 0, count, levels.data()), 0);
    QCOMPARE(last, 99);
}

void tst_FillProgress::fillPublishesEachLevelsWork()
{
    // 400 x 400 with a 30 x 30 hole in a 90 x 90 donor: three levels.
    const cv::Size size(400, 400);
    cv::Mat picture(size, CV_8UC3);
    cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(256));
    cv::Mat labels(size, CV_8UC1, cv::Scalar(Context));
    labels(cv::Rect(120, 120, 90, 90)).setTo(Source);
    labels(cv::Rect(150, 150, 30, 30)).setTo(Target);
    const cv::Mat guide(size, CV_8UC3, cv::Scalar::all(128));

    FillProgress progress;
    std::atomic<bool> cancelled{false};
    FillEngine engine(picture, labels, guide);
    engine.seed = 1;
    QVERIFY(engine.run(progress, cancelled));

    const std::vector<LevelParameters> plan = FillEngine::levelPlan(size);
    QCOMPARE(progress.levelCount.load(), 3);
    QVERIFY(progress.workKnown.load());
    // The finest level is counted last, with the hole and the donor as given.
    QCOMPARE(progress.levelWork[2].load(), FillEngine::levelWork(plan[0], 30 * 30, 90 * 90 - 30 * 30));
    QVERIFY(progress.levelWork[0].load() > 0);
    QVERIFY(progress.levelWork[1].load() > 0);

    // Nothing to fill, or nothing to copy from, is no work.
    QCOMPARE(FillEngine::levelWork(plan[0], 0, 100), std::int64_t(0));
    QCOMPARE(FillEngine::levelWork(plan[2], 100, 0), std::int64_t(0));
}

QTEST_GUILESS_MAIN(tst_FillProgress)
#include "tst_fillprogress.moc"
