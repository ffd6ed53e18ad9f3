/*
 * Tests the worker thread that runs a patch fill. Each test builds a document whose mask covers
 * the striped picture's object, then runs a PatchfillWorker with seed 7, a cancel flag, progress
 * counters and, optionally, a replacement engine run. WorkerRun records what the worker emits, in
 * order, and whether the document's rasters were unshared when the result arrived. The tests check
 * four things: a completed fill yields one result of donor colours sized to the mask's bounds; a
 * cancel or a false engine result yields a null result; exceptions become one error message
 * followed by a null result; and the engine gets the guide weight, guide raster and seed the
 * document implies.
 */
#include <QImage>
#include <QSet>
#include <QtTest>

#include <opencv2/core.hpp>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "document.h"
#include "donor.h"
#include "fillengine.h"
#include "fillprogress.h"
#include "fixtures.h"
#include "guidelayer.h"
#include "imagelayer.h"
#include "lassoaction.h"
#include "linechangecommand.h"
#include "patchfillworker.h"
#include "scribble.h"
#include "scribblechangecommand.h"
#include "testsettings.h"

// Registers EngineRun so that failuresBecomeOneMessage_data can use it as a data column.
Q_DECLARE_METATYPE(EngineRun)

namespace {

// A document of stripedPicture() whose mask covers the object exactly; the donor is the
// automatic area around it.
std::unique_ptr<Document> maskedDocument()
{
    auto document = std::make_unique<Document>(new QImage(stripedPicture()));
    const QRect& r = ObjectRect;
    // The polygon runs through the rectangle's four corners, so the mask's bounds come out equal
    // to ObjectRect, as fillsOnlyTheHole checks.
    auto* lasso = new LassoAction(MaskColor, QPolygon(QVector<QPoint>{r.topLeft(), r.topRight(),
                                                                      r.bottomRight(),
                                                                      r.bottomLeft()}));
    document->undoStack.push(new ScribbleChangeCommand(document->mask, lasso));
    return document;
}

// Runs a worker to its end on its own thread and records what it emitted, in order.
struct WorkerRun {
    // Blocks the calling thread until the worker ends or a minute passes, so the members below are
    // complete once the constructor returns.
    WorkerRun(Document* document, EngineRun engineRun, bool cancelledAtStart = false)
    {
        cancelled = cancelledAtStart;
        // Left over from an earlier fill: the worker must start them over.
        progress.levelPercent = 77;
        progress.levelIndex = 3;
        progress.levelCount = 9;
        worker.request = fillRequest(*document);
        worker.cancelled = &cancelled;
        worker.progress = &progress;
        worker.seed = 7;
        // A null engineRun leaves the worker's own run in place, so the real fill engine does the
        // work.
        if (engineRun)
            worker.engineRun = std::move(engineRun);
        // Direct connections record in the worker's thread; wait() orders them before the
        // test reads them.
        QObject::connect(&worker, &PatchfillWorker::error, &worker,
                         [this](const QString& message) { events << "error: " + message; },
                         Qt::DirectConnection);
        QObject::connect(&worker, &PatchfillWorker::resultReady, &worker,
                         [this, document](QImage* image) {
                             events << (image ? "result" : "no result");
                             result.reset(image);
                             // The receiver paints on these next: were they still shared with
                             // the worker, the first stroke would copy a whole raster.
                             rastersLetGo = document->mask->image->isDetached()
                                            && document->donor->image->isDetached()
                                            && document->guideLayer->image->isDetached();
                         },
                         Qt::DirectConnection);
        worker.start();
        // finished is false if the thread is still running after 60000 ms.
        finished = worker.wait(60000);
    }

    // The worker gets this flag by address, so setting it before start or from inside the engine
    // reaches the same atomic the worker reads.
    std::atomic<bool> cancelled{false};
    FillProgress progress;
    PatchfillWorker worker;
    QStringList events;
    std::unique_ptr<QImage> result;
    bool finished = false;
    // True only if the mask, donor and guide rasters were all unshared at the moment resultReady
    // was emitted.
    bool rastersLetGo = false;
};

} // namespace

class tst_PatchfillWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }

    void fillsOnlyTheHole();
    void sameSeedSameResult();
    void cancelledBeforeStartRunsNothing();
    void noResultUnlessTheRunCompletes_data();
    void noResultUnlessTheRunCompletes();
    void failuresBecomeOneMessage_data();
    void failuresBecomeOneMessage();
    void guideWeightFollowsLines_data();
    void guideWeightFollowsLines();
};

void tst_PatchfillWorker::fillsOnlyTheHole()
{
    auto document = maskedDocument();
    const QImage before = *document->imageLayer->image;
    WorkerRun run(document.get(), nullptr);
    QVERIFY(run.finished);
    QCOMPARE(run.events, QStringList{"result"});
    QVERIFY(run.rastersLetGo);
    QVERIFY(run.result);
    QCOMPARE(run.result->format(), QImage::Format_ARGB32);

    // The document itself is only read.
    QCOMPARE(*document->imageLayer->image, before);
    // The result covers the mask's bounds: the object is gone, and every pixel is a colour of
    // the donor area.
    const QRect hole = document->mask->bounds;
    QCOMPARE(hole, ObjectRect);
    QCOMPARE(run.result->size(), hole.size());
    QVERIFY(!hasObjectColour(*run.result, run.result->rect()));
    // Collects the picture's colours at every pixel the donor layer marks with DonorColor; a fill
    // that draws only from the donor area can produce no other colour.
    QSet<QRgb> donorColours;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (document->donor->image->pixel(x, y) == DonorColor)
                donorColours.insert(before.pixel(x, y));
    for (int y = 0; y < hole.height(); ++y)
        for (int x = 0; x < hole.width(); ++x)
            QVERIFY(donorColours.contains(run.result->pixel(x, y)));
}

void tst_PatchfillWorker::sameSeedSameResult()
{
    auto document = maskedDocument();
    // Both runs use seed 7 on the same document, so equal pixels show the fill depends on nothing
    // but its inputs and the seed.
    WorkerRun first(document.get(), nullptr);
    WorkerRun second(document.get(), nullptr);
    QVERIFY(first.result && second.result);
    QCOMPARE(*first.result, *second.result);
}

void tst_PatchfillWorker::cancelledBeforeStartRunsNothing()
{
    auto document = maskedDocument();
    // Counts calls to the engine run; with the flag set before start, the worker must emit a null
    // result without making any call.
    int engineRuns = 0;
    WorkerRun run(document.get(),
                  [&](FillEngine&, FillProgress&, const std::atomic<bool>&) {
                      ++engineRuns;
                      return true;
                  },
                  true);
    QVERIFY(run.finished);
    QCOMPARE(run.events, QStringList{"no result"});
    QVERIFY(run.rastersLetGo);
    QCOMPARE(engineRuns, 0);
}

void tst_PatchfillWorker::noResultUnlessTheRunCompletes_data()
{
    QTest::addColumn<bool>("cancelDuringRun");
    QTest::addColumn<bool>("engineResult");
    QTest::newRow("cancelled while the engine runs") << true << true;
    QTest::newRow("engine reports nothing done") << false << false;
}

void tst_PatchfillWorker::noResultUnlessTheRunCompletes()
{
    QFETCH(bool, cancelDuringRun);
    QFETCH(bool, engineResult);
    auto document = maskedDocument();
    // Captures the address of the flag the engine was handed, so it can be compared with
    // run.cancelled after the run.
    std::atomic<bool>* flag = nullptr;
    WorkerRun run(document.get(),
                  [&](FillEngine&, FillProgress&, const std::atomic<bool>& cancelled) {
                      // Setting the flag while the engine runs, as a cancel from the window would,
                      // must discard the result even though the engine reports success.
                      if (cancelDuringRun)
                          const_cast<std::atomic<bool>&>(cancelled).store(true);
                      flag = const_cast<std::atomic<bool>*>(&cancelled);
                      return engineResult;
                  });
    QVERIFY(run.finished);
    // The engine watches the window's own flag, not a copy.
    QCOMPARE(flag, &run.cancelled);
    QCOMPARE(run.events, QStringList{"no result"});
}

void tst_PatchfillWorker::failuresBecomeOneMessage_data()
{
    QTest::addColumn<EngineRun>("failingRun");
    QTest::addColumn<QString>("message");
    // Messages are compared word for word; both allocation-failure rows expect the memory text,
    // and the other two rows expect the general text.
    const QString memory = "Couldn't allocate enough memory.\nTry to process in lower resolution.";
    const QString other = "Something gone wrong:(\nIt is recommended to save project and restart "
                          "the app.\nIf problem will occur again, please contact to support.";
    QTest::newRow("std::bad_alloc")
            << EngineRun([](FillEngine&, FillProgress&, const std::atomic<bool>&) -> bool {
                   throw std::bad_alloc();
               })
            << memory;
    QTest::newRow("matrix library out of memory")
            << EngineRun([](FillEngine&, FillProgress&, const std::atomic<bool>&) -> bool {
                   // What a failed matrix allocation throws.
                   cv::Mat huge(1 << 30, 1 << 30, CV_8UC3);
                   return huge.empty();
               })
            << memory;
    QTest::newRow("matrix library error")
            << EngineRun([](FillEngine&, FillProgress&, const std::atomic<bool>&) -> bool {
                   // Adding matrices of different sizes fails for a reason other than memory, so
                   // the general message is expected.
                   cv::Mat a(2, 2, CV_8UC1), b(3, 3, CV_8UC1);
                   cv::Mat sum = a + b;
                   return sum.empty();
               })
            << other;
    QTest::newRow("other exception")
            << EngineRun([](FillEngine&, FillProgress&, const std::atomic<bool>&) -> bool {
                   throw std::runtime_error("unexpected");
               })
            << other;
}

void tst_PatchfillWorker::failuresBecomeOneMessage()
{
    QFETCH(EngineRun, failingRun);
    QFETCH(QString, message);
    auto document = maskedDocument();
    WorkerRun run(document.get(), failingRun);
    QVERIFY(run.finished);
    // The error message must come before the null result, and exactly once.
    QCOMPARE(run.events, QStringList({"error: " + message, "no result"}));
    QVERIFY(run.rastersLetGo);
}

void tst_PatchfillWorker::guideWeightFollowsLines_data()
{
    QTest::addColumn<QVector<QLine>>("lines");
    QTest::addColumn<double>("weight");
    // With no lines the weight is 0.5 and the guidance is a one-pixel-wide ramp; with one or two
    // lines it is 5.0 and a raster as wide as the picture.
    QTest::newRow("no lines") << QVector<QLine>() << 0.5;
    QTest::newRow("one line") << QVector<QLine>{QLine(0, 10, 63, 12)} << 5.0;
    QTest::newRow("two lines") << QVector<QLine>{QLine(0, 10, 63, 12), QLine(5, 0, 5, 47)} << 5.0;
}

void tst_PatchfillWorker::guideWeightFollowsLines()
{
    QFETCH(QVector<QLine>, lines);
    QFETCH(double, weight);
    auto document = maskedDocument();
    if (!lines.isEmpty())
        document->undoStack.push(new LineChangeCommand(document->guideLayer, {}, lines));

    double seenWeight = 0;
    cv::Mat seenGuide;
    std::optional<std::uint64_t> seenSeed;
    WorkerRun run(document.get(),
                  [&](FillEngine& engine, FillProgress& progress, const std::atomic<bool>&) {
                      seenWeight = engine.guideWeight;
                      // clone() takes a deep copy, so seenGuide does not share the engine's buffer
                      // after the run.
                      seenGuide = engine.guide->clone();
                      seenSeed = engine.seed;
                      // The counters start over for every fill.
                      return progress.levelCount == 1 && progress.levelIndex == 0
                             && progress.levelPercent == 0;
                  });
    QCOMPARE(run.events, QStringList{"result"});
    QCOMPARE(seenWeight, weight);
    QVERIFY(seenSeed == std::optional<std::uint64_t>(7));
    // The engine gets the lines' raster, or the ramp, one colour per row, as one column.
    const QImage guidance = document->guideLayer->guidance();
    QCOMPARE(guidance.width(), lines.isEmpty() ? 1 : document->imageLayer->image->width());
    QCOMPARE(seenGuide.rows, guidance.height());
    QCOMPARE(seenGuide.cols, guidance.width());
    // x is clamped to the guidance width, so with the one-column ramp the three points sample
    // column 0 at rows 0, 30 and 47.
    for (const QPoint p : {QPoint(0, 0), QPoint(40, 30), QPoint(63, 47)}) {
        const QPoint q(std::min(p.x(), guidance.width() - 1), p.y());
        const cv::Vec3b& m = seenGuide.at<cv::Vec3b>(q.y(), q.x());
        // The matrix holds blue, green, red in that order, hence m[2] as red; the OR sets alpha to
        // 0xFF to match qRgb, which is always opaque.
        QCOMPARE(qRgb(m[2], m[1], m[0]), guidance.pixel(q) | 0xFF000000);
    }
}

QTEST_GUILESS_MAIN(tst_PatchfillWorker)
#include "tst_patchfillworker.moc"
