#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

#include <opencv2/core.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "document.h"
#include "donor.h"
#include "fillengine.h"
#include "fixtures.h"
#include "guidelayer.h"
#include "imagelayer.h"
#include "lassoaction.h"
#include "linechangecommand.h"
#include "mainview.h"
#include "mainwindow.h"
#include "markeraction.h"
#include "removebrushtool.h"
#include "scribble.h"
#include "scribblechangecommand.h"
#include "sliderspinbox.h"
#include "startup.h"
#include "testsettings.h"


namespace {

// The brush's diameter in the tests, at zoom 1: picture pixels.
constexpr int BrushSize = 12;
// A stroke across the object of stripedPicture(), and a mark made earlier far from it.
const QVector<QPoint> StrokeOverObject {{27, 24}, {33, 23}, {39, 24}};
const QRect EarlierMark(2, 2, 8, 6);

// What the engine saw of the fills a window ran; shared with the worker's thread.
struct EngineProbe {
    std::atomic<int> runs{0};
    std::atomic<int> targets{0};
    // When set, a fill waits for its cancel flag before it returns.
    std::atomic<bool> untilCancelled{false};
};

// The real engine, counting its runs and the pixels it was asked to fill.
EngineRun probedRun(std::shared_ptr<EngineProbe> probe)
{
    return [probe](FillEngine& engine, FillProgress& progress,
                   const std::atomic<bool>& cancelled) {
        ++probe->runs;
        probe->targets = cv::countNonZero(*engine.labels == 255);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (probe->untilCancelled && !cancelled && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return engine.run(progress, cancelled);
    };
}

// The raster of the mask with `stroke` as its only mark.
QImage strokeAlone(const QSize& size, const QVector<QPoint>& points)
{
    MarkerAction stroke(BrushSize, MaskColor);
    for (const QPoint& p : points)
        stroke.addPoint(p);
    Scribble layer(size);
    layer.addAction(&stroke);
    return *layer.image;
}

int countPixels(const QImage& image, QRgb value)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == value;
    return n;
}

// Whether `a` and `b` differ only where `marks` holds MaskColor.
bool sameOutsideMarks(const QImage& a, const QImage& b, const QImage& marks)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (marks.pixel(x, y) != MaskColor && a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

QProgressDialog* visibleProgressDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QProgressDialog*>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class tst_RemoveBrush : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void strokeIsFilledAloneInOneUndoStep();
    void fillRequestOfTheStroke_data();
    void fillRequestOfTheStroke();
    void interruptions_data();
    void interruptions();
    void dialogOnlyForLongFills();
    void sharesTheMarkerSize();
    void strokeBesideThePicture_data();
    void strokeBesideThePicture();
    void pressBeforeTheFillBegins();

private:
    // Opens stripedPicture() at zoom 1 with EarlierMark on the mask and the remove brush chosen.
    void openWithEarlierMark();
    void mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons);
    // Presses and moves along `points`, without the release.
    void pressAndMove(const QVector<QPoint>& points);
    void release(const QPoint& pos);
    // Waits until no fill runs or waits to start.
    bool settled();

    MainWindow* window = nullptr;
    std::shared_ptr<EngineProbe> probe;
};

void tst_RemoveBrush::initTestCase()
{
    isolateSettings();
    initResources();
}

void tst_RemoveBrush::init()
{
    QSettings settings;
    settings.clear();
    settings.setValue("Settings/ShowFirstStartScreen", false);
    window = new MainWindow;
    probe = std::make_shared<EngineProbe>();
    window->fillEngineRun = probedRun(probe);
}

void tst_RemoveBrush::cleanup()
{
    window->setWindowModified(false);
    delete window;
    window = nullptr;
}

void tst_RemoveBrush::openWithEarlierMark()
{
    window->setImage(new QImage(stripedPicture()));
    window->view->resize(200, 150);
    window->view->zoomFactor = 1.0f;
    window->view->offset = QPointF(0, 0);
    window->markerSizeBox->slider->setValue(BrushSize);
    Document* document = window->document;
    document->undoStack.push(new ScribbleChangeCommand(
            document->mask, new LassoAction(MaskColor, rectPolygon(EarlierMark))));
    window->removeBrushAct->trigger();
    QCOMPARE(window->view->currentTool, window->removeBrushTool);
}

void tst_RemoveBrush::mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                            Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, window->view->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window->view, &event);
}

void tst_RemoveBrush::pressAndMove(const QVector<QPoint>& points)
{
    mouse(QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i < points.size(); ++i)
        mouse(QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton);
}

void tst_RemoveBrush::release(const QPoint& pos)
{
    mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

bool tst_RemoveBrush::settled()
{
    return QTest::qWaitFor(
            [this] {
                return !window->fillWorker && !window->fillResultPending
                       && !window->removeBrushTool->finished;
            },
            30000);
}

// A release fills the stroke alone, with the marks made earlier kept for a later fill; the fill
// is one undo step, and no mark of the stroke is left on the mask at any point of the history.
void tst_RemoveBrush::strokeIsFilledAloneInOneUndoStep()
{
    openWithEarlierMark();
    Document* document = window->document;
    const QImage before = *document->imageLayer->image;
    const QImage earlierMarks = *document->mask->image;
    const int steps = document->undoStack.count();
    const QImage stroke = strokeAlone(before.size(), StrokeOverObject);

    pressAndMove(StrokeOverObject);
    // Visible while it is drawn, as a marker stroke is.
    QVERIFY(countPixels(*document->mask->image, MaskColor)
            > countPixels(earlierMarks, MaskColor));
    release(StrokeOverObject.last());
    QVERIFY(settled());

    QCOMPARE(probe->runs.load(), 1);
    QCOMPARE(probe->targets.load(), countPixels(stroke, MaskColor));
    const QImage filled = *document->imageLayer->image;
    QVERIFY(!hasObjectColour(filled, ObjectRect));
    QVERIFY(sameOutsideMarks(filled, before, stroke));
    QCOMPARE(document->undoStack.count(), steps + 1);
    QCOMPARE(*document->mask->image, earlierMarks);
    QCOMPARE(document->mask->actions.size(), 1);
    QVERIFY(window->isWindowModified());
    QVERIFY(window->isEnabled());
    QVERIFY(!QApplication::overrideCursor());

    window->undo();
    QCOMPARE(*document->imageLayer->image, before);
    QCOMPARE(*document->mask->image, earlierMarks);
    QVERIFY(!window->isWindowModified());
    window->redo();
    QCOMPARE(*document->imageLayer->image, filled);
    QCOMPARE(*document->mask->image, earlierMarks);
    // The earlier marks are still Patchfill's to fill.
    QVERIFY(window->patchfillAct->isEnabled());
}

void tst_RemoveBrush::fillRequestOfTheStroke_data()
{
    QTest::addColumn<bool>("ownDonor");
    QTest::addColumn<bool>("guideLines");
    QTest::newRow("automatic donor area") << false << false;
    QTest::newRow("donor area drawn by the user") << true << false;
    QTest::newRow("guide lines") << false << true;
}

// The fill reads the stroke alone as its mask, the donor area the user drew (or else the
// automatic one around the stroke, not around the earlier marks) and the guide lines.
void tst_RemoveBrush::fillRequestOfTheStroke()
{
    QFETCH(bool, ownDonor);
    QFETCH(bool, guideLines);
    openWithEarlierMark();
    Document* document = window->document;
    if (ownDonor)
        document->undoStack.push(new ScribbleChangeCommand(
                document->donor, new LassoAction(DonorColor, rectPolygon(QRect(50, 2, 10, 10)))));
    if (guideLines)
        document->undoStack.push(
                new LineChangeCommand(document->guideLayer, {}, {QLine(0, 30, 63, 30)}));
    const QImage stroke = strokeAlone(document->imageLayer->image->size(), StrokeOverObject);

    pressAndMove(StrokeOverObject);
    release(StrokeOverObject.last());
    // The fill starts once the release has been handled: the stroke waits for it meanwhile.
    QVERIFY(window->removeBrushTool->finished);
    const FillRequest request = window->removeBrushTool->fillRequest();
    QCOMPARE(request.mask, stroke);
    const QRect strokeBounds(QPoint(27 - 8, 23 - 8), QPoint(39 + 8, 24 + 8));
    QCOMPARE(request.maskBounds, strokeBounds);
    QCOMPARE(request.guideLines, guideLines);
    QCOMPARE(request.picture, *document->imageLayer->image);
    if (ownDonor) {
        QCOMPARE(request.donor, *document->donor->image);
        QCOMPARE(request.donorBounds, document->donor->bounds);
    } else {
        // The stroke's box enlarged by its own size on every side, cut to the picture.
        const QRect area = strokeBounds.adjusted(-strokeBounds.width(), -strokeBounds.height(),
                                                 strokeBounds.width(), strokeBounds.height())
                                   .intersected(request.picture.rect());
        QCOMPARE(request.donorBounds, area);
        QCOMPARE(request.donor.pixel(area.topLeft()), DonorColor);
        QCOMPARE(request.donor.pixel(33, 23), 0u);
        QCOMPARE(countPixels(request.donor, DonorColor),
                 area.width() * area.height() - countPixels(stroke, MaskColor));
    }
    QVERIFY(settled());
    QCOMPARE(probe->runs.load(), 1);
}

void tst_RemoveBrush::interruptions_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("fills");
    QTest::newRow("space bar") << "space" << true;
    QTest::newRow("another tool") << "tool" << true;
    QTest::newRow("focus lost") << "focus" << true;
    QTest::newRow("release outside the canvas") << "move without button" << true;
    QTest::newRow("undo") << "undo" << false;
    QTest::newRow("redo") << "redo" << false;
    QTest::newRow("a command's dialog") << "dialog" << false;
    QTest::newRow("picture closed") << "document" << false;
}

// A stroke cut short is filled when the marker would keep it and dropped, with nothing filled,
// when the marker's would be cancelled. Either way no pixel of it stays on the mask.
void tst_RemoveBrush::interruptions()
{
    QFETCH(QString, what);
    QFETCH(bool, fills);
    openWithEarlierMark();
    Document* document = window->document;
    const QImage before = *document->imageLayer->image;
    const QImage earlierMarks = *document->mask->image;
    const int steps = document->undoStack.count();
    QSignalSpy finished(window->removeBrushTool, &RemoveBrushTool::strokeFinished);

    pressAndMove(StrokeOverObject);
    MainView* view = window->view;
    if (what == "space")
        view->interruptGesture(MainView::Interruption::SpaceBar);
    else if (what == "tool")
        window->lassoAct->trigger();
    else if (what == "focus")
        view->interruptGesture(MainView::Interruption::FocusLoss);
    else if (what == "move without button")
        mouse(QEvent::MouseMove, QPoint(45, 24), Qt::NoButton, Qt::NoButton);
    else if (what == "undo")
        window->undo();
    else if (what == "redo")
        window->redo();
    else if (what == "dialog")
        window->interruptForDialog();
    else if (what == "document")
        view->interruptGesture(MainView::Interruption::DocumentChange);
    // The rest of the gesture goes nowhere.
    release(StrokeOverObject.last());
    QVERIFY(settled());

    QCOMPARE(finished.count(), fills ? 1 : 0);
    QCOMPARE(probe->runs.load(), fills ? 1 : 0);
    QCOMPARE(document->undoStack.count(), steps + (fills ? 1 : 0));
    QCOMPARE(*document->imageLayer->image == before, !fills);
    QCOMPARE(*document->mask->image, earlierMarks);
}

// A short fill shows a busy pointer and no dialog; a longer one gets its dialog, whose Cancel
// leaves the picture as it was and takes the stroke away.
void tst_RemoveBrush::dialogOnlyForLongFills()
{
    openWithEarlierMark();
    Document* document = window->document;
    const QImage before = *document->imageLayer->image;
    const QImage earlierMarks = *document->mask->image;
    const int steps = document->undoStack.count();
    probe->untilCancelled = true;

    pressAndMove(StrokeOverObject);
    release(StrokeOverObject.last());
    QTRY_COMPARE(probe->runs.load(), 1);
    QTest::qWait(100);
    QVERIFY(!visibleProgressDialog());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QVERIFY(!window->isEnabled());
    QVERIFY(countPixels(*document->mask->image, MaskColor)
            > countPixels(earlierMarks, MaskColor));

    QTRY_VERIFY(visibleProgressDialog());
    QVERIFY(!QApplication::overrideCursor());
    visibleProgressDialog()->findChild<QPushButton*>()->click();
    QVERIFY(settled());
    QCOMPARE(*document->imageLayer->image, before);
    QCOMPARE(*document->mask->image, earlierMarks);
    QCOMPARE(document->undoStack.count(), steps);
    QVERIFY(window->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

// The brush has the marker's size control: its box, its keys, and its width on the picture.
void tst_RemoveBrush::sharesTheMarkerSize()
{
    openWithEarlierMark();
    QVERIFY(!window->markerToolBar->isHidden());
    QVERIFY(window->modeToolBar->isHidden());
    window->increaseMarkerSize();
    QCOMPARE(window->removeBrushTool->markerSize, BrushSize + 10);
    QCOMPARE(window->markerTool->markerSize, BrushSize + 10);
    pressAndMove({QPoint(10, 30), QPoint(20, 30)});
    QCOMPARE(window->removeBrushTool->stroke->width, BrushSize + 10);
    release(QPoint(20, 30));
    QVERIFY(settled());
    QCOMPARE(window->removeBrushAct->toolTip(), QString("Remove Brush (J)"));
}

void tst_RemoveBrush::strokeBesideThePicture_data()
{
    // The picture is 64 x 48, shown at the canvas's top left corner at zoom 1.
    QTest::addColumn<QVector<QPoint>>("points");
    QTest::newRow("far from it") << QVector<QPoint>{{120, 100}, {150, 110}};
    QTest::newRow("a click beside it") << QVector<QPoint>{{100, 24}};
    // The stroke's box reaches into the picture, its pixels do not.
    QTest::newRow("along the right edge") << QVector<QPoint>{{71, 10}, {71, 30}};
    QTest::newRow("along the bottom edge") << QVector<QPoint>{{10, 55}, {40, 55}};
}

// A stroke that marks no pixel of the picture has nothing to fill: no fill runs, no step is
// pushed, and the picture does not become modified.
void tst_RemoveBrush::strokeBesideThePicture()
{
    QFETCH(QVector<QPoint>, points);
    openWithEarlierMark();
    Document* document = window->document;
    const QImage earlierMarks = *document->mask->image;
    const int steps = document->undoStack.count();
    QCOMPARE(countPixels(strokeAlone(earlierMarks.size(), points), MaskColor), 0);
    QSignalSpy finished(window->removeBrushTool, &RemoveBrushTool::strokeFinished);

    pressAndMove(points);
    release(points.last());
    QVERIFY(settled());

    QCOMPARE(finished.count(), 0);
    QCOMPARE(probe->runs.load(), 0);
    QCOMPARE(document->undoStack.count(), steps);
    QVERIFY(!window->isWindowModified());
    QCOMPARE(*document->mask->image, earlierMarks);
}

// A press handled before the last stroke's fill has begun (delivered in one batch with that
// stroke's release) starts no stroke: one that lived through the fill would lose its pixels at
// the fill's end while still being drawn, and start a second fill on its release.
void tst_RemoveBrush::pressBeforeTheFillBegins()
{
    openWithEarlierMark();
    Document* document = window->document;
    const QImage before = *document->imageLayer->image;
    const QImage earlierMarks = *document->mask->image;
    const int steps = document->undoStack.count();
    QSignalSpy finished(window->removeBrushTool, &RemoveBrushTool::strokeFinished);
    const QVector<QPoint> second {{10, 40}, {20, 40}, {30, 40}};

    pressAndMove(StrokeOverObject);
    release(StrokeOverObject.last());
    pressAndMove(second);
    QTRY_COMPARE(probe->runs.load(), 1);
    QTRY_VERIFY(!window->fillWorker && !window->fillResultPending);
    // The button is still held: the rest of that drag goes nowhere.
    mouse(QEvent::MouseMove, QPoint(40, 40), Qt::NoButton, Qt::LeftButton);
    release(QPoint(40, 40));
    QVERIFY(settled());

    QCOMPARE(finished.count(), 1);
    QCOMPARE(probe->runs.load(), 1);
    QCOMPARE(document->undoStack.count(), steps + 1);
    QVERIFY(sameOutsideMarks(*document->imageLayer->image, before,
                             strokeAlone(before.size(), StrokeOverObject)));
    QCOMPARE(*document->mask->image, earlierMarks);
}

QTEST_MAIN(tst_RemoveBrush)
#include "tst_removebrush.moc"
