/*
 * Tests MainView, the picture canvas, with synthetic input and direct state changes. Each test
 * builds a TestCanvas: a 400 x 300 view wired to a Document and a RecordingTool. It then sends
 * mouse, wheel and key events, or sets zoomFactor and offset directly, and checks the results.
 * Throughout, a picture point p is shown at widget point p * zoomFactor + offset, and tool input
 * is mapped back by the inverse. RecordingTool logs every event, overlay paint and gesture ending
 * the canvas hands on, so a test can tell what reached the tool and in which coordinates. The
 * paint tests render the widget into images and compare pixels with the source picture, with a
 * checkerboard, and with renders of single exposed regions.
 */
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

#include "document.h"
#include "donor.h"
#include "guidelayer.h"
#include "imagelayer.h"
#include "layertool.h"
#include "mainview.h"
#include "movetool.h"
#include "scribble.h"
#include "testsettings.h"

namespace {

// Keeps what the canvas hands to a tool.
class RecordingTool : public LayerTool
{
public:
    // One forwarded mouse event, copied field by field because the QMouseEvent itself lives only
    // for the duration of the handler call.
    struct Seen {
        QEvent::Type type;
        QPointF local;
        QPointF screen;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
    };

    // The cursor shape defaults to Qt::CrossCursor, which the tests use to tell this tool's cursor
    // from the arrow shown without a document and the open hand of the move tool.
    explicit RecordingTool(MainView* view, Qt::CursorShape shape = Qt::CrossCursor)
        : LayerTool(view), shape(shape) {}
    QCursor cursor() const override { return QCursor(shape); }
    void mousePressEvent(QMouseEvent* e) override { record(e); }
    void mouseMoveEvent(QMouseEvent* e) override { record(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { record(e); }
    // Only the key code is kept; tests compare the sequence of codes that got through.
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
    // Counts overlay paints so a test can see whether the canvas called the tool while rendering.
    void paint(QPainter*) override { ++paints; }
    // A gesture is whatever the test says: an edit (`editing`) that may span clicks.
    void endGesture(GestureEnd end) override
    {
        // Ending in any way clears both flags, so editInProgress() reports false afterwards, as
        // interruptionEndsGestureByCause expects whenever an end was requested.
        endings << end;
        editing = spanning = false;
    }
    bool editInProgress() const override { return editing; }
    bool spansClicks() const override { return spanning; }

    Qt::CursorShape shape;
    // Every press, move and release in arrival order; an empty vector means the canvas dropped the
    // input.
    QVector<Seen> mouse;
    QVector<int> keys;
    int paints = 0;
    // Each requested end, in order; the interruption test clears it after construction.
    QVector<GestureEnd> endings;
    // Set by tests to pose an edit under way; editInProgress() returns it until endGesture clears
    // it.
    bool editing = false;
    bool spanning = false;

private:
    void record(QMouseEvent* e)
    {
        // localPos is what the canvas mapped into picture coordinates; screenPos shows whether the
        // global position passed through untouched.
        mouse.append({e->type(), e->localPos(), e->screenPos(), e->button(), e->buttons(),
                      e->modifiers()});
    }
};

// A picture whose every pixel has its own colour, so that any misplaced sample shows.
QImage* patternPicture(int width, int height)
{
    // Allocated on the heap and returned without an owner; every caller passes it straight to a
    // Document or ImageLayer constructor.
    auto* picture = new QImage(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * 7 + y * 13) % 256));
    return picture;
}

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The global position comes from the widget's own mapping, so tests can compare the tool's
    // screen position with mapToGlobal of the same point.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, modifiers);
    // sendEvent delivers synchronously, so the canvas has handled the event, and the tool recorded
    // it, before this returns.
    QCoreApplication::sendEvent(widget, &event);
}

void sendWheel(QWidget* widget, const QPoint& pos, int delta)
{
    // No pixel delta and an angle delta on the vertical axis only; 120 is one wheel notch in Qt's
    // eighths of a degree, and negative values roll back.
    QWheelEvent event(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

void sendKey(QWidget* widget, QEvent::Type type, int key, bool autoRepeat = false)
{
    // No text is attached; autoRepeat marks the event as a held-key repeat, which the space-bar
    // handling treats differently from a first press.
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(widget, &event);
}

// A shown canvas of 400 x 300 with a document and a recording tool.
struct TestCanvas {
    // The default picture is 100 x 80, unless a test needs another shape.
    explicit TestCanvas(const QSize& picture = QSize(100, 80))
        : document(patternPicture(picture.width(), picture.height()))
    {
        // Sized first, so every later zoom and offset figure in the tests is worked out against
        // 400 x 300.
        view.resize(400, 300);
        // The tool is set before the document, so the document's arrival already reaches
        // RecordingTool; the interruption test clears the endings this leaves.
        view.setCurrentTool(&tool);
        view.setDocument(&document);
    }
    // Detaches the layers while the document is still alive: members are destroyed in reverse
    // order, document first, and the view would otherwise still list its layers.
    ~TestCanvas() { view.setDocument(nullptr); }

    // Declared first because tool's initialiser takes the view's address, and members are built in
    // declaration order.
    MainView view;
    RecordingTool tool { &view };
    Document document;
};

} // namespace

// Each private slot is one test; each _data slot fills a QtTest table whose rows run the test of
// the same name once each.
class tst_MainView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }

    void documentBringsItsLayersInPaintingOrder();
    void layersLetGoOfTheView();
    void destroyedLayerIsForgotten();

    void zoomSteps_data();
    void zoomSteps();
    void zoomWithoutDocumentDoesNothing();
    void zoomToFitCentresThePicture();
    void wheelKeepsThePointedPixel_data();
    void wheelKeepsThePointedPixel();
    void resizeKeepsThePicturePlaced_data();
    void resizeKeepsThePicturePlaced();

    void updateImageRectRepaintsTheMappedArea();
    void mapToImageInvertsTheMapping();

    void mouseReachesToolInPictureCoordinates();
    void mouseIsDroppedWithoutCurrentLayer();
    void arrowsPanWithOrWithoutDocument();
    void spaceSwitchesToMoveToolAndBack();
    void otherKeysReachToolOnlyWithLayer();
    void interruptionEndsGestureByCause_data();
    void interruptionEndsGestureByCause();

    void paintShowsOnlyExposedPartUnsmoothed_data();
    void paintShowsOnlyExposedPartUnsmoothed();
    void paintHonoursVisibilityAndOpacity();
    void checkerboardShowsThroughTransparentPixels_data();
    void checkerboardShowsThroughTransparentPixels();
};

void tst_MainView::documentBringsItsLayersInPaintingOrder()
{
    TestCanvas c;
    const QList<Layer*> expected { c.document.imageLayer, c.document.mask, c.document.donor,
                                   c.document.guideLayer };
    QCOMPARE(c.view.layers, expected);
    // The mask is the layer the canvas starts editing on.
    QCOMPARE(c.view.currentLayer, static_cast<Layer*>(c.document.mask));
    for (Layer* layer : expected)
        QCOMPARE(layer->canvas, static_cast<Canvas*>(&c.view));
    // While a document is shown the cursor comes from the current tool; after setDocument(nullptr)
    // the view falls back to the arrow.
    QCOMPARE(c.view.cursor().shape(), Qt::CrossCursor);

    c.view.setDocument(nullptr);
    QVERIFY(c.view.layers.isEmpty());
    QVERIFY(!c.view.currentLayer);
    QCOMPARE(c.view.cursor().shape(), Qt::ArrowCursor);
    for (Layer* layer : expected)
        QVERIFY(!layer->canvas);
}

void tst_MainView::layersLetGoOfTheView()
{
    TestCanvas c;
    // A layer from outside the document with its own 10 x 10 picture, appended on top of the four
    // document layers.
    ImageLayer extra(patternPicture(10, 10));
    c.view.addLayer(&extra);
    QCOMPARE(c.view.layers.last(), static_cast<Layer*>(&extra));
    QCOMPARE(extra.canvas, static_cast<Canvas*>(&c.view));

    // Removing a null layer changes nothing: the four document layers and the extra one stay.
    c.view.removeLayer(nullptr);
    QCOMPARE(c.view.layers.size(), 5);

    // Removing a layer that is not current clears its canvas pointer and leaves the current layer
    // as it was.
    c.view.removeLayer(&extra);
    QCOMPARE(c.view.layers.size(), 4);
    QVERIFY(!extra.canvas);
    QCOMPARE(c.view.currentLayer, static_cast<Layer*>(c.document.mask));

    // Removing the current layer stops input from reaching the tool.
    c.view.removeLayer(c.document.mask);
    QVERIFY(!c.view.currentLayer);
    QVERIFY(!c.document.mask->canvas);
    sendMouse(&c.view, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(c.tool.mouse.isEmpty());
}

void tst_MainView::destroyedLayerIsForgotten()
{
    // A window may delete its document before the canvas goes away; the canvas must not touch
    // the freed layers afterwards (its destructor clears their view pointers).
    auto view = std::make_unique<MainView>();
    RecordingTool tool(view.get());
    view->setCurrentTool(&tool);
    auto* document = new Document(patternPicture(20, 20));
    view->setDocument(document);
    // Deleting the document destroys its layers while the view still lists them; the checks below
    // show the view dropped them and its document pointer.
    delete document;
    QVERIFY(view->layers.isEmpty());
    QVERIFY(!view->currentLayer);
    // The document goes with its layers: zoom and the wheel find nothing to read.
    QVERIFY(!view->document);
    // With no document, zoomIn and zoomToFit have no picture to work on, so not even one zoom
    // signal may fire.
    QSignalSpy zoomed(view.get(), &MainView::zoomFactorChanged);
    view->zoomIn();
    view->zoomToFit();
    QCOMPARE(zoomed.count(), 0);
    // Destroys the view inside the test and after the document, so any touch of freed layers shows
    // up in this test.
    view.reset();
}

void tst_MainView::zoomSteps_data()
{
    // start is written straight into zoomFactor, bypassing any clamping; step names the call, and
    // "set N" passes N to setZoomFactor.
    QTest::addColumn<float>("start");
    QTest::addColumn<QString>("step");
    QTest::addColumn<float>("expected");
    QTest::addColumn<bool>("emits");

    // 0.1 + 0.12 = 0.22; the range runs from 0.0625 to 16, and stepping out from 0.1 by the same
    // amount would fall below zero, so it lands on 0.0625.
    QTest::newRow("zoom in adds 0.12") << 0.1f << "in" << 0.22f << true;
    QTest::newRow("zoom out clamps at the minimum") << 0.1f << "out" << 0.0625f << true;
    // Even when the factor cannot move, a zoom step announces the unchanged factor once.
    QTest::newRow("zoom out at the minimum still emits") << 0.0625f << "out" << 0.0625f << true;
    QTest::newRow("zoom in at the maximum still emits") << 16.0f << "in" << 16.0f << true;
    QTest::newRow("zoom in near the maximum clamps") << 15.95f << "in" << 16.0f << true;
    QTest::newRow("request above the maximum clamps") << 1.0f << "set 100" << 16.0f << true;
    // 1.00005 differs from 1 by 0.00005, below the 0.0001 threshold, so nothing changes and
    // nothing is emitted.
    QTest::newRow("change below 0.0001 is ignored") << 1.0f << "set 1.00005" << 1.0f << false;
    QTest::newRow("normal size") << 3.0f << "normal" << 1.0f << true;
    // Unlike zoomIn at the maximum, normalSize emits nothing when the factor is already 1.
    QTest::newRow("normal size at 1 emits nothing") << 1.0f << "normal" << 1.0f << false;
}

void tst_MainView::zoomSteps()
{
    QFETCH(float, start);
    QFETCH(QString, step);
    QFETCH(float, expected);
    QFETCH(bool, emits);

    TestCanvas c;
    c.view.zoomFactor = start;
    QSignalSpy spy(&c.view, &MainView::zoomFactorChanged);
    // For the setter rows, step.mid(4) drops the "set " prefix and leaves the number text.
    if (step == "in")
        c.view.zoomIn();
    else if (step == "out")
        c.view.zoomOut();
    else if (step == "normal")
        c.view.normalSize();
    else
        c.view.setZoomFactor(step.mid(4).toFloat());

    QCOMPARE(c.view.zoomFactor, expected);
    // Exactly one signal when the row expects one, carrying the new factor as its argument.
    QCOMPARE(spy.count(), emits ? 1 : 0);
    if (emits)
        QCOMPARE(spy.at(0).at(0).toFloat(), expected);
}

void tst_MainView::zoomWithoutDocumentDoesNothing()
{
    MainView view;
    view.resize(400, 300);
    // A nonzero offset, so any centring or wheel-anchored panning would show.
    view.offset = QPointF(3, 4);
    QSignalSpy spy(&view, &MainView::zoomFactorChanged);
    view.zoomIn();
    view.zoomOut();
    view.normalSize();
    view.zoomToFit();
    view.centerImage();
    sendWheel(&view, QPoint(100, 100), 120);
    // None of the calls moves the factor from its initial 1 or touches the offset.
    QCOMPARE(view.zoomFactor, 1.0f);
    QCOMPARE(view.offset, QPointF(3, 4));
    QCOMPARE(spy.count(), 0);
}

void tst_MainView::zoomToFitCentresThePicture()
{
    TestCanvas c(QSize(100, 80));
    c.view.zoomToFit();
    // min(300 / 80, 400 / 100) = 3.75: the height decides.
    QCOMPARE(c.view.zoomFactor, 3.75f);
    // The fitted picture is 375 x 300, so it is centred horizontally at (400 - 375) / 2 = 12.5,
    // with no vertical margin.
    QCOMPARE(c.view.offset, QPointF(200 - 187.5, 0));

    c.view.normalSize();
    QCOMPARE(c.view.zoomFactor, 1.0f);
    // At 1 the 100 x 80 picture is centred too: ((400 - 100) / 2, (300 - 80) / 2) = (150, 110).
    QCOMPARE(c.view.offset, QPointF(150, 110));
}

void tst_MainView::wheelKeepsThePointedPixel_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("overPicture");
    QTest::addColumn<float>("expectedFactor");

    // Starting from 2, each 120 notch moves the factor by 0.24 in these rows: one forward gives
    // 2.24, one back 1.76 and three forward 2.72.
    QTest::newRow("notch forward over the picture") << QPoint(37, 51) << 120 << true << 2.24f;
    QTest::newRow("notch back over the picture") << QPoint(181, 93) << -120 << true << 1.76f;
    // (209, 169) is the widget pixel showing the picture's last pixel at zoom 2 from (10, 10).
    QTest::newRow("three notches at the last pixel") << QPoint(209, 169) << 360 << true << 2.72f;
    // Off the picture the factor changes in the same way; only the anchor the test checks is
    // different.
    QTest::newRow("left of the picture") << QPoint(5, 50) << 120 << false << 2.24f;
    QTest::newRow("below the picture") << QPoint(50, 290) << 120 << false << 2.24f;
    QTest::newRow("widget origin") << QPoint(0, 0) << 120 << false << 2.24f;
}

void tst_MainView::wheelKeepsThePointedPixel()
{
    QFETCH(QPoint, pointer);
    QFETCH(int, delta);
    QFETCH(bool, overPicture);
    QFETCH(float, expectedFactor);

    // Picture 100 x 80 at zoom 2 from (10, 10): it covers widget x 10..209, y 10..169.
    TestCanvas c(QSize(100, 80));
    c.view.zoomFactor = 2.0f;
    c.view.offset = QPointF(10, 10);

    // Over the picture the pointed pixel must stay put; elsewhere the test expects the picture
    // point under the widget centre (200, 150), which lies inside the picture, to stay.
    const QPoint anchor = overPicture ? pointer : QPoint(200, 150);
    // Picture coordinates of the anchor before the wheel: (widget - offset) / 2.
    const QPointF before = (QPointF(anchor) - c.view.offset) / 2.0;
    sendWheel(&c.view, pointer, delta);

    // Float steps collect rounding error, so the factor is compared within 1e-5.
    QVERIFY(qAbs(c.view.zoomFactor - expectedFactor) < 1e-5);
    // Maps the same picture point forward with the new factor and offset; half a pixel of slack
    // allows for the offset being rounded to whole pixels.
    const QPointF shownAt = before * double(c.view.zoomFactor) + c.view.offset;
    QVERIFY2(qAbs(shownAt.x() - anchor.x()) <= 0.5 && qAbs(shownAt.y() - anchor.y()) <= 0.5,
             qPrintable(QString("picture point (%1, %2) shown at (%3, %4)")
                            .arg(before.x()).arg(before.y()).arg(shownAt.x()).arg(shownAt.y())));
    // The offset moves by whole pixels only.
    QCOMPARE(c.view.offset.x(), std::round(c.view.offset.x()));
    QCOMPARE(c.view.offset.y(), std::round(c.view.offset.y()));
}

void tst_MainView::resizeKeepsThePicturePlaced_data()
{
    // The canvas starts at 950 x 600, is enlarged to 1500 x 950 and shrunk back. On each axis a
    // picture no wider than the canvas is centred; a larger one keeps the picture point under
    // the canvas centre. A zoom factor of 0 stands for Zoom to Fit.
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<float>("zoom");
    // Offset before any resize; for the fitted photo, min(600 / 200, 950 / 300) = 3 gives 900 x
    // 600, centred at ((950 - 900) / 2, 0) = (25, 0).
    QTest::addColumn<QPointF>("start");
    // Offset at 1500 x 950; the factor is kept, so the fitted photo's 900 x 600 is recentred at
    // ((1500 - 900) / 2, (950 - 600) / 2) = (300, 175).
    QTest::addColumn<QPointF>("enlarged");
    // Offset back at 950 x 600; for the 1200 x 800 row, picture point (150, 100) under the centre
    // (475, 300) at zoom 4 gives (475 - 600, 300 - 400) = (-125, -100).
    QTest::addColumn<QPointF>("shrunk");

    // Fitted: 900 x 600 on screen.
    QTest::newRow("fitted photo") << QSize(300, 200) << 0.0f << QPointF(25, 0)
                                  << QPointF(300, 175) << QPointF(25, 0);
    // Its start (10, 10) is not kept: a picture smaller than the canvas is recentred, at (600,
    // 375) and then at ((950 - 300) / 2, (600 - 200) / 2) = (325, 200).
    QTest::newRow("small picture left at the top left") << QSize(300, 200) << 1.0f
                                                        << QPointF(10, 10) << QPointF(600, 375)
                                                        << QPointF(325, 200);
    // 2400 x 1600: picture point (146.875, 100) stays under the centre.
    QTest::newRow("zoomed in beyond both sizes") << QSize(300, 200) << 8.0f << QPointF(-700, -500)
                                                 << QPointF(-425, -325) << QPointF(-700, -500);
    // 2000 x 200: wider than either canvas, lower than both.
    QTest::newRow("panorama") << QSize(1000, 100) << 2.0f << QPointF(-400, 200)
                              << QPointF(-125, 375) << QPointF(-400, 200);
    // 1200 x 800: fits the large canvas only; back in the small one, picture point (150, 100)
    // that was at the centre of the large one stays there.
    QTest::newRow("larger than the small canvas only") << QSize(300, 200) << 4.0f
                                                       << QPointF(-100, -150) << QPointF(150, 75)
                                                       << QPointF(-125, -100);
}

void tst_MainView::resizeKeepsThePicturePlaced()
{
    QFETCH(QSize, picture);
    QFETCH(float, zoom);
    QFETCH(QPointF, start);
    QFETCH(QPointF, enlarged);
    QFETCH(QPointF, shrunk);

    TestCanvas c(picture);
    // Sized to 950 x 600 before showing, so the starting offsets in the table are worked out for
    // that size.
    c.view.resize(950, 600);
    c.view.show();
    // Shown and exposed, so later resizes reach the view as real resize events.
    QVERIFY(QTest::qWaitForWindowExposed(&c.view));
    if (zoom == 0.0f) {
        c.view.zoomToFit();
    } else {
        c.view.zoomFactor = zoom;
        c.view.offset = start;
    }
    // Checks the starting placement, including zoomToFit's result for the fitted row.
    QCOMPARE(c.view.offset, start);

    c.view.resize(1500, 950);
    // QTRY_COMPARE keeps processing events until the offset matches or a timeout passes, which
    // gives the resize time to be handled.
    QTRY_COMPARE(c.view.offset, enlarged);
    c.view.resize(950, 600);
    QTRY_COMPARE(c.view.offset, shrunk);

    // One notch of the wheel at the centre of the enlarged canvas. On each axis the picture
    // then either lies inside the canvas or covers it: never cut off on one side while the
    // other side shows empty canvas.
    c.view.resize(1500, 950);
    // Waits for the size itself, so the wheel below is sent to the centre of the enlarged canvas.
    QTRY_COMPARE(c.view.size(), QSize(1500, 950));
    const float before = c.view.zoomFactor;
    sendWheel(&c.view, QPoint(750, 475), 120);
    QVERIFY(c.view.zoomFactor > before);
    const QRectF shown(c.view.offset, QSizeF(picture) * c.view.widgetScale());
    const QRectF canvas(c.view.rect());
    // A span no longer than the canvas must lie within it, with one pixel of slack on either side;
    // a longer one must cover it from 0 to the canvas size.
    const auto placed = [](double low, double high, double size) {
        return high - low <= size ? low >= -1 && high <= size + 1 : low <= 0 && high >= size;
    };
    QVERIFY2(placed(shown.left(), shown.right(), canvas.width())
                 && placed(shown.top(), shown.bottom(), canvas.height()),
             qPrintable(QString("picture shown at %1, %2 to %3, %4")
                            .arg(shown.left()).arg(shown.top())
                            .arg(shown.right()).arg(shown.bottom())));
}

namespace {

// Collects the areas the widget is asked to paint.
class PaintSpy : public QObject
{
public:
    // Unites the regions of all paint events, so several events add up to one area; returning
    // false lets the widget still paint.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion region;
};

} // namespace

void tst_MainView::updateImageRectRepaintsTheMappedArea()
{
    TestCanvas c;
    c.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.view));
    c.view.zoomFactor = 2.5f;
    c.view.offset = QPointF(10.3, 20.6);
    // Flushes the paints caused by showing and by the new zoom and offset, so the spy installed
    // below sees only what updateImageRect asks for.
    QCoreApplication::processEvents();

    PaintSpy spy;
    c.view.installEventFilter(&spy);
    // (4, 6) 10 x 3: left 20.3, top 35.6, width 25, height 7.5, each rounded.
    c.view.updateImageRect(QRect(4, 6, 10, 3));
    QTRY_VERIFY(!spy.region.isEmpty());
    // Both 35.6 and 7.5 round up, so the area starts at 36 and is 8 high.
    QCOMPARE(spy.region.boundingRect(), QRect(20, 36, 25, 8));

    spy.region = QRegion();
    // A null rectangle asks for the whole widget to be repainted.
    c.view.updateImageRect(QRect());
    QTRY_VERIFY(!spy.region.isEmpty());
    QCOMPARE(spy.region.boundingRect(), c.view.rect());
}

void tst_MainView::mapToImageInvertsTheMapping()
{
    TestCanvas c;
    c.view.zoomFactor = 4.0f;
    c.view.offset = QPointF(-6, 10);
    // Each edge maps as (widget - offset) / 4: x (2 + 6) / 4 = 2, y (10 - 10) / 4 = 0, and the
    // size 8 x 40 becomes 2 x 10.
    QCOMPARE(c.view.mapToImage(QRectF(2, 10, 8, 40)), QRectF(2, 0, 2, 10));
    // Not clipped to the picture.
    QCOMPARE(c.view.mapToImage(QRectF(-10, -30, 4, 4)), QRectF(-1, -10, 1, 1));
}

void tst_MainView::mouseReachesToolInPictureCoordinates()
{
    TestCanvas c;
    c.view.zoomFactor = 2.0f;
    // A fractional offset shows that positions reach the tool unrounded.
    c.view.offset = QPointF(10.5, 20);

    sendMouse(&c.view, QEvent::MouseButtonPress, QPoint(31, 41), Qt::LeftButton, Qt::LeftButton,
              Qt::ShiftModifier);
    sendMouse(&c.view, QEvent::MouseMove, QPoint(2, 4), Qt::NoButton, Qt::LeftButton);
    sendMouse(&c.view, QEvent::MouseButtonRelease, QPoint(400, 300), Qt::LeftButton, Qt::NoButton);

    QCOMPARE(c.tool.mouse.size(), 3);
    const auto& press = c.tool.mouse[0];
    QCOMPARE(press.type, QEvent::MouseButtonPress);
    // (31 - 10.5) / 2 = 10.25 and (41 - 20) / 2 = 10.5.
    QCOMPARE(press.local, QPointF(10.25, 10.5));
    // The screen position reaches the tool unmapped.
    QCOMPARE(press.screen, QPointF(c.view.mapToGlobal(QPoint(31, 41))));
    QCOMPARE(press.button, Qt::LeftButton);
    QCOMPARE(press.buttons, Qt::MouseButtons(Qt::LeftButton));
    QCOMPARE(press.modifiers, Qt::KeyboardModifiers(Qt::ShiftModifier));
    // Outside the picture the tool gets positions outside it, not clipped ones.
    QCOMPARE(c.tool.mouse[1].local, QPointF(-4.25, -8));
    // The move maps to ((2 - 10.5) / 2, (4 - 20) / 2) = (-4.25, -8), and its buttons() still holds
    // the left button although button() is NoButton.
    QCOMPARE(c.tool.mouse[1].buttons, Qt::MouseButtons(Qt::LeftButton));
    // The release at (400, 300) gives ((400 - 10.5) / 2, (300 - 20) / 2) = (194.75, 140).
    QCOMPARE(c.tool.mouse[2].local, QPointF(194.75, 140));
    QCOMPARE(c.tool.mouse[2].type, QEvent::MouseButtonRelease);
}

void tst_MainView::mouseIsDroppedWithoutCurrentLayer()
{
    TestCanvas c;
    // With no current layer, the whole press, move and release sequence is swallowed.
    c.view.setCurrentLayer(nullptr);
    sendMouse(&c.view, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&c.view, QEvent::MouseMove, QPoint(60, 50), Qt::NoButton, Qt::LeftButton);
    sendMouse(&c.view, QEvent::MouseButtonRelease, QPoint(60, 50), Qt::LeftButton, Qt::NoButton);
    QVERIFY(c.tool.mouse.isEmpty());

    c.view.setCurrentLayer(c.document.donor);
    // Once a layer is current again, even a hover move with no button reaches the tool.
    sendMouse(&c.view, QEvent::MouseMove, QPoint(60, 50), Qt::NoButton, Qt::NoButton);
    QCOMPARE(c.tool.mouse.size(), 1);
}

void tst_MainView::arrowsPanWithOrWithoutDocument()
{
    struct Case { int key; QPointF offset; };
    // Each arrow pans by 10 widget pixels, with the offset moving opposite to the key: Left raises
    // x, which shifts the picture right.
    const Case cases[] = { { Qt::Key_Left, QPointF(10, 0) }, { Qt::Key_Right, QPointF(-10, 0) },
                           { Qt::Key_Up, QPointF(0, 10) }, { Qt::Key_Down, QPointF(0, -10) } };
    // Panning needs no document: the offset changes even after setDocument(nullptr).
    for (bool withDocument : { false, true }) {
        TestCanvas c;
        if (!withDocument)
            c.view.setDocument(nullptr);
        for (const Case& k : cases) {
            c.view.offset = QPointF(0, 0);
            sendKey(&c.view, QEvent::KeyPress, k.key);
            QCOMPARE(c.view.offset, k.offset);
        }
        // Arrow keys are consumed by the canvas and never forwarded to the tool.
        QVERIFY(c.tool.keys.isEmpty());
    }
}

void tst_MainView::spaceSwitchesToMoveToolAndBack()
{
    TestCanvas c;
    QCOMPARE(c.view.cursor().shape(), Qt::CrossCursor);

    sendKey(&c.view, QEvent::KeyPress, Qt::Key_Space);
    // The first real press swaps in the view's move tool and keeps the previous one in savedTool
    // for the release.
    QCOMPARE(c.view.currentTool, static_cast<LayerTool*>(c.view.moveTool));
    QCOMPARE(c.view.savedTool, static_cast<LayerTool*>(&c.tool));
    QCOMPARE(c.view.cursor().shape(), Qt::OpenHandCursor);

    // Held down: the repeats go to the current tool and do not overwrite the saved one.
    sendKey(&c.view, QEvent::KeyPress, Qt::Key_Space, true);
    sendKey(&c.view, QEvent::KeyRelease, Qt::Key_Space, true);
    QCOMPARE(c.view.savedTool, static_cast<LayerTool*>(&c.tool));

    // A drag while the space bar is down pans the canvas.
    const QPointF before = c.view.offset;
    // Press at (100, 100) and move to (130, 90): the offset follows the drag by (30, -10).
    sendMouse(&c.view, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&c.view, QEvent::MouseMove, QPoint(130, 90), Qt::NoButton, Qt::LeftButton);
    sendMouse(&c.view, QEvent::MouseButtonRelease, QPoint(130, 90), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(c.view.offset, before + QPointF(30, -10));
    // The drag went to the move tool, so RecordingTool saw none of it.
    QVERIFY(c.tool.mouse.isEmpty());

    // A release that is not a repeat restores the saved tool and clears savedTool.
    sendKey(&c.view, QEvent::KeyRelease, Qt::Key_Space);
    QCOMPARE(c.view.currentTool, static_cast<LayerTool*>(&c.tool));
    QVERIFY(!c.view.savedTool);
    QCOMPARE(c.view.cursor().shape(), Qt::CrossCursor);

    // A second release finds nothing saved and leaves the tool alone.
    sendKey(&c.view, QEvent::KeyRelease, Qt::Key_Space);
    QCOMPARE(c.view.currentTool, static_cast<LayerTool*>(&c.tool));
}

void tst_MainView::otherKeysReachToolOnlyWithLayer()
{
    TestCanvas c;
    // Escape reaches the tool because a layer is current.
    sendKey(&c.view, QEvent::KeyPress, Qt::Key_Escape);
    // An auto-repeated space counts as any other key.
    c.view.setCurrentTool(&c.tool);
    sendKey(&c.view, QEvent::KeyPress, Qt::Key_Space, true);
    QCOMPARE(c.tool.keys, QVector<int>({ Qt::Key_Escape, Qt::Key_Space }));

    c.view.setCurrentLayer(nullptr);
    sendKey(&c.view, QEvent::KeyPress, Qt::Key_Escape);
    // With no current layer the second Escape is dropped, so only two keys were recorded.
    QCOMPARE(c.tool.keys.size(), 2);
}

void tst_MainView::interruptionEndsGestureByCause_data()
{
    QTest::addColumn<int>("why"); // MainView::Interruption
    QTest::addColumn<QString>("gesture"); // none, drag or polygon
    QTest::addColumn<QString>("end"); // how the tool is asked to end it: none, commit, cancel
    QTest::addColumn<bool>("endedEdit");

    using I = MainView::Interruption;
    // Undo and Redo learn whether they took back an edit, and then leave the stack alone.
    QTest::newRow("undo during a drag") << int(I::UndoRedo) << "drag" << "cancel" << true;
    QTest::newRow("undo during a polygon") << int(I::UndoRedo) << "polygon" << "cancel" << true;
    // With nothing under way, the tool is still asked to cancel, but interruptGesture reports
    // false.
    QTest::newRow("undo with nothing under way") << int(I::UndoRedo) << "none" << "cancel" << false;
    // A polygon outlives a menu or another widget; a drag whose button is held is kept as it
    // stands.
    QTest::newRow("focus loss beside a polygon") << int(I::FocusLoss) << "polygon" << "none" << false;
    // A drag that does not span clicks is committed, and that counts as ending an edit.
    QTest::newRow("focus loss during a drag") << int(I::FocusLoss) << "drag" << "commit" << true;
}

void tst_MainView::interruptionEndsGestureByCause()
{
    QFETCH(int, why);
    QFETCH(QString, gesture);
    QFETCH(QString, end);
    QFETCH(bool, endedEdit);

    TestCanvas c;
    c.tool.endings.clear(); // showing the document ended whatever came before
    // editing and spanning pose the gesture: none, a drag (an edit only) or a polygon (an edit
    // that spans clicks).
    c.tool.editing = gesture != "none";
    c.tool.spanning = gesture == "polygon";
    // The return value tells whether an edit under way was ended.
    QCOMPARE(c.view.interruptGesture(MainView::Interruption(why)), endedEdit);
    QVector<LayerTool::GestureEnd> endings;
    if (end == "commit")
        endings << LayerTool::GestureEnd::Commit;
    else if (end == "cancel")
        endings << LayerTool::GestureEnd::Cancel;
    // The tool must have been asked to end exactly as the row says, once, or not at all.
    QVERIFY(c.tool.endings == endings);
    // Any requested end clears RecordingTool's flags, so the edit stays in progress only when a
    // gesture was under way and no end was asked for.
    QCOMPARE(c.tool.editInProgress(), end == "none" && gesture != "none");
}

void tst_MainView::paintShowsOnlyExposedPartUnsmoothed_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPointF>("offset");

    QTest::newRow("zoom 1") << 1.0f << QPointF(20, 10);
    // Fractional offsets and a zoom below 1 check that the drawn pixels follow the mapping, not
    // only at whole-pixel steps.
    QTest::newRow("zoom 3, fractional offset") << 3.0f << QPointF(-17.5, 4.25);
    QTest::newRow("zoom 16") << 16.0f << QPointF(-300, -200);
    QTest::newRow("zoom 0.5") << 0.5f << QPointF(33.25, 12.25);
}

void tst_MainView::paintShowsOnlyExposedPartUnsmoothed()
{
    QFETCH(float, zoom);
    QFETCH(QPointF, offset);

    TestCanvas c(QSize(100, 80));
    c.view.zoomFactor = zoom;
    c.view.offset = offset;
    const QImage& picture = *c.document.imageLayer->image;

    // Pre-filled with transparency, so anything the canvas leaves unpainted cannot pass for
    // picture pixels.
    QImage full(c.view.size(), QImage::Format_ARGB32_Premultiplied);
    full.fill(Qt::transparent);
    c.view.render(&full);

    // Every widget pixel whose centre lies well inside a picture pixel shows that pixel exactly.
    int checked = 0;
    // Sampling every 5th column and 7th row keeps the loop short while still spreading over the
    // whole widget.
    for (int y = 0; y < full.height(); y += 7) {
        for (int x = 0; x < full.width(); x += 5) {
            const QPointF p = (QPointF(x + 0.5, y + 0.5) - offset) / double(zoom);
            const double fx = p.x() - std::floor(p.x()), fy = p.y() - std::floor(p.y());
            // Samples off the 100 x 80 picture are skipped.
            if (p.x() < 0 || p.y() < 0 || p.x() >= 100 || p.y() >= 80)
                continue;
            // Samples within 0.2 of a picture pixel's edge are skipped, so edge rounding cannot
            // fail the test; elsewhere an exact colour match shows there is no smoothing.
            if (fx < 0.2 || fx > 0.8 || fy < 0.2 || fy > 0.8)
                continue;
            const QRgb expected = picture.pixel(int(p.x()), int(p.y()));
            QCOMPARE(full.pixel(x, y), expected);
            ++checked;
        }
    }
    // Guards against a mapping so far off that nearly every sample is skipped.
    QVERIFY(checked > 50);

    // Painting one exposed piece gives the same pixels there as painting the whole canvas.
    const QRect tiles[] = { QRect(0, 0, 40, 30), QRect(37, 21, 53, 19), QRect(150, 101, 77, 64),
                            QRect(390, 290, 10, 10) };
    // The tiles include the top-left corner, odd sizes and the bottom-right 10 x 10 corner of the
    // widget.
    for (const QRect& tile : tiles) {
        QImage part(tile.size(), QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::transparent);
        // QWidget::render draws the given widget region at the target offset, so the tile's
        // top-left lands at the image origin and can be compared with a copy from the full render.
        c.view.render(&part, QPoint(), QRegion(tile));
        QCOMPARE(part, full.copy(tile));
    }
}

void tst_MainView::paintHonoursVisibilityAndOpacity()
{
    TestCanvas c(QSize(10, 10));
    // At zoom 10 from the origin, the 10 x 10 picture fills the top-left 100 x 100 pixels, and
    // (55, 55) lies inside picture pixel (5, 5).
    c.view.zoomFactor = 10.0f;
    c.view.offset = QPointF(0, 0);
    c.document.imageLayer->image->fill(qRgb(0, 0, 255));
    // The mask is filled with opaque red, yet the check below expects it blended at about half
    // strength.
    c.document.mask->image->fill(0xFFFF0000);
    c.document.donor->image->fill(0xFF00FF00);

    auto shownAt = [&c](const QPoint& p) {
        QImage out(c.view.size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        c.view.render(&out);
        return QColor(out.pixel(p));
    };

    // The donor is hidden after construction: blue with half red over it.
    QColor mixed = shownAt(QPoint(55, 55));
    // Red near 128 and blue near 127 with no green means red at roughly half opacity over the blue
    // image.
    QVERIFY2(qAbs(mixed.red() - 128) <= 2 && mixed.green() == 0 && qAbs(mixed.blue() - 127) <= 2,
             qPrintable(mixed.name()));

    c.document.donor->setVisible(true);
    mixed = shownAt(QPoint(55, 55));
    // With the donor visible, its green shows while some red remains.
    QVERIFY2(mixed.green() > 100 && mixed.red() > 30, qPrintable(mixed.name()));

    // The overlay is painted only while a layer is being edited.
    c.tool.paints = 0;
    shownAt(QPoint(0, 0));
    QCOMPARE(c.tool.paints, 1);
    // Without a current layer, the render does not call the tool's paint, so the count stays at 1.
    c.view.setCurrentLayer(nullptr);
    shownAt(QPoint(0, 0));
    QCOMPARE(c.tool.paints, 1);
}

void tst_MainView::checkerboardShowsThroughTransparentPixels_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPointF>("offset");

    QTest::newRow("zoom 1") << 1.0f << QPointF(20, 10);
    QTest::newRow("zoom 4, fractional offset") << 4.0f << QPointF(-13.5, 7.25);
    QTest::newRow("zoom 0.5") << 0.5f << QPointF(33.25, 12.75);
}

void tst_MainView::checkerboardShowsThroughTransparentPixels()
{
    QFETCH(float, zoom);
    QFETCH(QPointF, offset);

    // Left half transparent, then a band at half opacity, the rest opaque.
    TestCanvas c(QSize(120, 90));
    QImage& picture = *c.document.imageLayer->image;
    // Replaces the RGB32 pattern from TestCanvas with a format that carries alpha.
    picture = QImage(120, 90, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const QRgb band = qRgba(0, 0, 255, 128);
    const QRgb opaque = qRgb(200, 30, 40);
    for (int y = 0; y < 90; ++y)
        for (int x = 60; x < 120; ++x)
            picture.setPixel(x, y, x < 80 ? band : opaque);
    // The mask is cleared, so only the image layer covers the checkerboard.
    c.document.mask->image->fill(Qt::transparent);
    c.view.zoomFactor = zoom;
    c.view.offset = offset;

    QImage full(c.view.size(), QImage::Format_ARGB32_Premultiplied);
    full.fill(Qt::transparent);
    c.view.render(&full);

    // Squares of 8 widget pixels in two greys, anchored at the picture's corner. Only widget
    // pixels wholly on the picture, well inside a picture pixel and a square are compared.
    const QRectF shownPicture(offset, QSizeF(120, 90) * double(zoom));
    const QColor dark(0x66, 0x66, 0x66), light(0x99, 0x99, 0x99);
    int transparent = 0, translucent = 0, covered = 0;
    for (int y = 0; y < full.height(); y += 3) {
        for (int x = 0; x < full.width(); x += 3) {
            const QPointF w(x + 0.5, y + 0.5);
            const QPointF p = (w - offset) / double(zoom);
            // Square coordinates: the widget distance from the picture's corner divided by the
            // square size of 8.
            const QPointF s = (w - offset) / 8.0;
            const double fx = p.x() - std::floor(p.x()), fy = p.y() - std::floor(p.y());
            const double sx = s.x() - std::floor(s.x()), sy = s.y() - std::floor(s.y());
            if (!shownPicture.contains(QRectF(x, y, 1, 1)) || fx < 0.2 || fx > 0.8
                || fy < 0.2 || fy > 0.8 || sx < 0.2 || sx > 0.8 || sy < 0.2 || sy > 0.8)
                continue;
            // Squares alternate by the parity of column plus row, so the square holding the
            // picture's corner is dark.
            const bool darkSquare = (int(std::floor(s.x())) + int(std::floor(s.y()))) % 2 == 0;
            const QColor square = darkSquare ? dark : light;
            const QColor shown(full.pixel(x, y));
            const int px = int(p.x());
            if (px < 60) {
                QCOMPARE(shown, square);
                ++transparent;
            } else if (px < 80) {
                // Half blue over the square's grey.
                const int grey = square.red();
                // Half-opaque blue over grey g gives about (g / 2, g / 2, (255 + g) / 2); for the
                // light grey 0x99 = 153 that is (76, 76, 204).
                QVERIFY2(qAbs(shown.red() - grey / 2) <= 2 && qAbs(shown.green() - grey / 2) <= 2
                                 && qAbs(shown.blue() - (255 + grey) / 2) <= 2,
                         qPrintable(shown.name()));
                ++translucent;
            } else {
                QCOMPARE(shown, QColor(opaque));
                ++covered;
            }
        }
    }
    // Each band must have been sampled often enough for the comparisons to mean something.
    QVERIFY(transparent > 20 && translucent > 5 && covered > 20);

    // Beside the picture the canvas shows its background, as without a picture.
    MainView empty;
    // A canvas with no document, at the same size, renders the plain background for comparison.
    empty.resize(c.view.size());
    QImage background(c.view.size(), QImage::Format_ARGB32_Premultiplied);
    background.fill(Qt::transparent);
    empty.render(&background);
    // Three pixels up and left of the picture's corner lies outside the picture; the check runs
    // only when that point is on the widget, which the negative x of the zoom 4 row rules out.
    const QPoint beside = (offset - QPointF(3, 3)).toPoint();
    if (beside.x() >= 0 && beside.y() >= 0)
        QCOMPARE(full.pixel(beside), background.pixel(beside));

    // Painting one exposed piece gives the same squares there as painting the whole canvas.
    for (const QRect& tile : {QRect(0, 0, 40, 30), QRect(37, 21, 53, 19), QRect(150, 101, 77, 64)}) {
        QImage part(tile.size(), QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::transparent);
        // The same region-render comparison as in the unsmoothed test, here with the checkerboard
        // under the translucent band.
        c.view.render(&part, QPoint(), QRegion(tile));
        QCOMPARE(part, full.copy(tile));
    }
}

// Expands to a main() that creates the application object and runs every slot of tst_MainView.
QTEST_MAIN(tst_MainView)
#include "tst_mainview.moc"
