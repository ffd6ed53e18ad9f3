#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest>

#include "document.h"
#include "donor.h"
#include "guidelayer.h"
#include "imagelayer.h"
#include "lassoaction.h"
#include "lassotool.h"
#include "linetool.h"
#include "magicwandtool.h"
#include "mainview.h"
#include "markeraction.h"
#include "markertool.h"
#include "movetool.h"
#include "polygonallassotool.h"
#include "scribble.h"
#include "scribbleaction.h"
#include "scribbleimageaction.h"
#include "testsettings.h"

namespace {

QImage* filledPicture(const QSize& size, QRgb colour)
{
    auto* picture = new QImage(size, QImage::Format_RGB32);
    picture->fill(colour);
    return picture;
}

// A canvas whose device pixel ratio a test chooses, as a desktop scaled to 1.5 or 2 sets it:
// Qt's widgets read it through metric(). 0 leaves the screen's own.
class ScaledView : public MainView
{
public:
    qreal ratio = 0;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        if (ratio > 0 && m == PdmDevicePixelRatio)
            return int(ratio);
        if (ratio > 0 && m == PdmDevicePixelRatioScaled)
            return int(ratio * devicePixelRatioFScale());
        return MainView::metric(m);
    }
};

// A canvas of 200 x 150 showing a document at zoom 1 without offset unless a test says
// otherwise, so that widget positions are picture positions.
struct TestCanvas {
    explicit TestCanvas(QImage* picture = filledPicture(QSize(100, 80), qRgb(90, 90, 90)))
        : document(picture)
    {
        view.resize(200, 150);
        view.setDocument(&document);
        view.offset = QPointF(0, 0);
    }
    ~TestCanvas() { view.setDocument(nullptr); }

    void use(LayerTool* tool, Layer* layer = nullptr)
    {
        view.setCurrentTool(tool);
        if (layer)
            view.setCurrentLayer(layer);
    }
    // Positions are widget positions; at a scale other than 1 they may fall between widget
    // pixels, as the windowing system's device positions divided by the ratio do. The event is
    // the one Qt's window hands a widget: the local position rounded to whole widget pixels,
    // the window and screen positions as they came.
    void mouse(QEvent::Type type, const QPointF& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF windowPos = pos + QPointF(view.mapTo(view.window(), QPoint(0, 0)));
        QMouseEvent event(type, QPointF(pos.toPoint()), windowPos,
                          view.mapToGlobal(QPoint(0, 0)) + pos, button, buttons, modifiers);
        QCoreApplication::sendEvent(&view, &event);
    }
    void press(const QPointF& pos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, pos, button, button, modifiers);
    }
    void move(const QPointF& pos, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        mouse(QEvent::MouseMove, pos, Qt::NoButton, buttons);
    }
    void release(const QPointF& pos, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }
    void drag(const QVector<QPointF>& path)
    {
        press(path.first());
        for (int i = 1; i < path.size(); ++i)
            move(path[i]);
        release(path.last());
    }
    void key(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    QImage rendered()
    {
        QImage out(view.size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        view.render(&out);
        return out;
    }

    ScaledView view;
    Document document;
};

// The raster a layer of `size` gets from redrawing `stroke` alone.
QImage redrawnAlone(const QSize& size, ScribbleAction* stroke)
{
    Scribble layer(size);
    layer.addAction(stroke);
    return *layer.image;
}

QPolygon polygonOf(std::initializer_list<QPoint> points)
{
    return QPolygon(QVector<QPoint>(points));
}

int countPixels(const QImage& image, QRgb value)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == value;
    return n;
}

bool isEmptyRaster(const QImage& image)
{
    return countPixels(image, 0) == image.width() * image.height();
}

template <class Action>
Action* lastStroke(Scribble* layer)
{
    return layer->actions.isEmpty() ? nullptr : dynamic_cast<Action*>(layer->actions.last());
}

} // namespace

class tst_Tools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }

    void markerDragIsOneUndoStep();
    void markerWidthFollowsZoom_data();
    void markerWidthFollowsZoom();
    void markerShiftJoinsStrokes();
    void markerOtherButtons();
    void markerErases();
    void markerCursor_data();
    void markerCursor();

    void lassoCommitsWhatWasDrawn();
    void lassoClickCommitsOnePoint();
    void lassoShowsOutlineOnlyAsOverlay();
    void polygonalLassoClosesInStartHandle_data();
    void polygonalLassoClosesInStartHandle();
    void polygonalLassoEscapeAndOtherButtons();
    void lassoPreviewSizes_data();
    void lassoPreviewSizes();

    void magicWandTolerance_data();
    void magicWandTolerance();
    void magicWandCommitsNothing_data();
    void magicWandCommitsNothing();
    void magicWandLonePixelGrowsToSquare();
    void magicWandJoinsNearParts_data();
    void magicWandJoinsNearParts();
    void magicWandInDonorMode();
    void clicksMarkThePixelUnderThePointer_data();
    void clicksMarkThePixelUnderThePointer();
    void clickOnACanvasInsideAWindow_data();
    void clickOnACanvasInsideAWindow();
    void scaledCanvasShowsPicturePixelsOnDevicePixels_data();
    void scaledCanvasShowsPicturePixelsOnDevicePixels();
    void partOfTheCanvasRepaintsAsTheWhole_data();
    void partOfTheCanvasRepaintsAsTheWhole();

    void lineCreateAndUndo();
    void lineEndDragAndUndo();
    void lineMiddleHandleDeletes();
    void lineOtherButtons();
    void lineHoverCursors();
    void lineWidthOnScreen_data();
    void lineWidthOnScreen();

    void movePansByScreenDistance();
};

// ---- marker ----

void tst_Tools::markerDragIsOneUndoStep()
{
    TestCanvas c;
    MarkerTool marker(&c.view, 6);
    c.use(&marker);
    c.view.zoomFactor = 2.0f;

    // Widget (21, 31) is picture (10.5, 15.5). The stroke is 3 pixels wide, an odd width, so
    // its points are the pixels under the pointer: (10, 15) again, which is not repeated.
    const QVector<QPoint> path { { 20, 30 }, { 21, 31 }, { 60, 30 }, { 60, 30 }, { 100, 80 } };
    c.press(path[0]);
    for (int i = 1; i < path.size(); ++i)
        c.move(path[i]);
    // Painted live, but nothing is committed before the release.
    QCOMPARE(c.document.undoStack.count(), 0);
    QCOMPARE(c.document.mask->image->pixel(20, 15), MaskColor);
    c.release(QPoint(120, 80));

    QCOMPARE(c.document.undoStack.count(), 1);
    auto* stroke = lastStroke<MarkerAction>(c.document.mask);
    QVERIFY(stroke);
    QCOMPARE(stroke->points, polygonOf({ { 10, 15 }, { 30, 15 }, { 50, 40 }, { 60, 40 } }));
    QCOMPARE(stroke->width, 3);
    QCOMPARE(stroke->color, MaskColor);
    QVERIFY(!marker.stroke);
    QCOMPARE(marker.lastPoint, QPoint(60, 40));

    MarkerAction reference(3, MaskColor);
    reference.points = stroke->points;
    const QImage expected = redrawnAlone(c.document.mask->image->size(), &reference);
    QCOMPARE(*c.document.mask->image, expected);

    c.document.undoStack.undo();
    QVERIFY(isEmptyRaster(*c.document.mask->image));
    QVERIFY(c.document.mask->bounds.isNull());
    c.document.undoStack.redo();
    QCOMPARE(*c.document.mask->image, expected);
}

void tst_Tools::markerWidthFollowsZoom_data()
{
    QTest::addColumn<int>("markerSize");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("width");

    QTest::newRow("40 at zoom 1") << 40 << 1.0f << 40;
    QTest::newRow("10 at zoom 0.5") << 10 << 0.5f << 20;
    QTest::newRow("7 at zoom 2 is truncated") << 7 << 2.0f << 3;
    QTest::newRow("10 at zoom 16 is a hairline") << 10 << 16.0f << 0;
}

void tst_Tools::markerWidthFollowsZoom()
{
    QFETCH(int, markerSize);
    QFETCH(float, zoom);
    QFETCH(int, width);

    TestCanvas c;
    MarkerTool marker(&c.view, markerSize);
    c.use(&marker);
    c.view.zoomFactor = zoom;
    // A horizontal stroke through picture row 10, from column 2 to 6.
    const int y = int(10 * zoom);
    c.drag({ QPoint(int(2 * zoom), y), QPoint(int(6 * zoom), y) });

    auto* stroke = lastStroke<MarkerAction>(c.document.mask);
    QVERIFY(stroke);
    QCOMPARE(stroke->width, width);
    if (width == 0) {
        // The thinnest line the painter draws: one row marked.
        int rows = 0;
        for (int row = 0; row < 80; ++row)
            rows += c.document.mask->image->pixel(4, row) == MaskColor;
        QCOMPARE(rows, 1);
    }
}

void tst_Tools::markerShiftJoinsStrokes()
{
    TestCanvas c;
    MarkerTool marker(&c.view, 4);
    c.use(&marker);

    // No earlier stroke: Shift changes nothing.
    c.press(QPoint(10, 10), Qt::LeftButton, Qt::ShiftModifier);
    c.release(QPoint(20, 10));
    QCOMPARE(lastStroke<MarkerAction>(c.document.mask)->points, polygonOf({ { 10, 10 }, { 20, 10 } }));

    // The joining segment shows at the press already.
    c.press(QPoint(20, 50), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(c.document.mask->image->pixel(20, 30), MaskColor);
    c.release(QPoint(20, 50));
    QCOMPARE(lastStroke<MarkerAction>(c.document.mask)->points, polygonOf({ { 20, 10 }, { 20, 50 } }));

    // A second Shift-press joins the stroke just made.
    c.press(QPoint(60, 50), Qt::LeftButton, Qt::ShiftModifier);
    c.release(QPoint(60, 50));
    QCOMPARE(lastStroke<MarkerAction>(c.document.mask)->points, polygonOf({ { 20, 50 }, { 60, 50 } }));
    QCOMPARE(c.document.undoStack.count(), 3);

    // Without Shift the next stroke stands alone; after an undo the window forgets the end.
    c.press(QPoint(70, 70));
    c.release(QPoint(70, 70));
    QCOMPARE(lastStroke<MarkerAction>(c.document.mask)->points, polygonOf({ { 70, 70 } }));
    c.document.undoStack.undo();
    marker.lastPoint = QPoint();
    c.press(QPoint(80, 70), Qt::LeftButton, Qt::ShiftModifier);
    c.release(QPoint(80, 70));
    QCOMPARE(lastStroke<MarkerAction>(c.document.mask)->points, polygonOf({ { 80, 70 } }));
}

void tst_Tools::markerOtherButtons()
{
    TestCanvas c;
    MarkerTool marker(&c.view, 4);
    c.use(&marker);

    c.press(QPoint(10, 10), Qt::RightButton);
    c.move(QPoint(30, 10), Qt::RightButton);
    c.release(QPoint(30, 10), Qt::RightButton);
    QCOMPARE(c.document.undoStack.count(), 0);
    QVERIFY(isEmptyRaster(*c.document.mask->image));

    // A right press during a drag does nothing; its release ends the stroke.
    c.press(QPoint(10, 20));
    c.move(QPoint(30, 20));
    c.mouse(QEvent::MouseButtonPress, QPoint(40, 20), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    c.mouse(QEvent::MouseButtonRelease, QPoint(50, 20), Qt::RightButton, Qt::LeftButton);
    c.move(QPoint(70, 20));
    c.release(QPoint(70, 20));
    QCOMPARE(c.document.undoStack.count(), 1);
    QCOMPARE(lastStroke<MarkerAction>(c.document.mask)->points, polygonOf({ { 10, 20 }, { 30, 20 }, { 50, 20 } }));
}

void tst_Tools::markerErases()
{
    TestCanvas c;
    MarkerTool marker(&c.view, 10);
    c.use(&marker);

    marker.color = EraserColor;
    c.drag({ QPoint(10, 10), QPoint(40, 10) });
    QCOMPARE(c.document.undoStack.count(), 1);
    QVERIFY(isEmptyRaster(*c.document.mask->image));

    marker.color = MaskColor;
    c.drag({ QPoint(10, 40), QPoint(60, 40) });
    marker.color = EraserColor;
    c.press(QPoint(35, 30));
    c.move(QPoint(35, 50));
    // Erased live, before the commit.
    QCOMPARE(c.document.mask->image->pixel(35, 40), 0u);
    c.release(QPoint(35, 50));
    QCOMPARE(c.document.mask->image->pixel(35, 40), 0u);
    QCOMPARE(c.document.mask->image->pixel(15, 40), MaskColor);
    c.document.undoStack.undo();
    QCOMPARE(c.document.mask->image->pixel(35, 40), MaskColor);
}

void tst_Tools::markerCursor_data()
{
    QTest::addColumn<int>("markerSize");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<bool>("pixmap");
    QTest::addColumn<qreal>("ratio");

    QTest::newRow("19 is the arrow") << 19 << MaskColor << false << 1.0;
    QTest::newRow("20 is the brush") << 20 << MaskColor << true << 1.0;
    QTest::newRow("eraser brush") << 64 << EraserColor << true << 1.0;
    QTest::newRow("donor brush") << 33 << DonorColor << true << 1.0;
    // Drawn for the screen's pixels, and as large on the screen as at 1x.
    QTest::newRow("brush at 2x") << 20 << MaskColor << true << 2.0;
    QTest::newRow("brush at 1.5x") << 34 << DonorColor << true << 1.5;
}

void tst_Tools::markerCursor()
{
    QFETCH(int, markerSize);
    QFETCH(QRgb, colour);
    QFETCH(bool, pixmap);
    QFETCH(qreal, ratio);

    TestCanvas c;
    c.view.ratio = ratio;
    MarkerTool marker(&c.view, markerSize);
    marker.color = colour;
    const QCursor cursor = marker.cursor();
    if (!pixmap) {
        QCOMPARE(cursor.shape(), Qt::ArrowCursor);
        return;
    }
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.pixmap().devicePixelRatio(), ratio);
    const QImage image = cursor.pixmap().toImage();
    QCOMPARE(image.size(), QSize(markerSize, markerSize) * ratio);
    // The middle of the circle, in the picture's own pixels, as the windowing system reads it.
    QCOMPARE(cursor.hotSpot(), QPoint(image.width() / 2, image.height() / 2));
    // Translucent: clear corners, the brush colour inside the circle, a dark cross in the middle.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    const QColor inside = image.pixelColor(
            (QPointF(markerSize / 2 - 2, markerSize / 4 + 2) * ratio).toPoint());
    QVERIFY2(inside.alpha() > 50 && inside.alpha() < 200, qPrintable(inside.name(QColor::HexArgb)));
    QCOMPARE(inside.rgb() & 0xFFFFFF, colour & 0xFFFFFF);
    const QColor centre = image.pixelColor((QPointF(markerSize / 2, markerSize / 2) * ratio)
                                           .toPoint());
    QVERIFY2(centre.lightness() < QColor(colour).lightness() || centre.lightness() < 100,
             qPrintable(centre.name(QColor::HexArgb)));
}

// ---- lasso ----

void tst_Tools::lassoCommitsWhatWasDrawn()
{
    TestCanvas c;
    LassoTool lasso(&c.view);
    c.use(&lasso);

    c.press(QPoint(10, 10));
    // Every sample counts, repeated and revisited ones included; the release adds nothing.
    for (const QPoint& p : { QPoint(50, 10), QPoint(50, 10), QPoint(50, 60), QPoint(50, 10), QPoint(10, 60) })
        c.move(p);
    c.release(QPoint(90, 70));

    QCOMPARE(c.document.undoStack.count(), 1);
    auto* polygon = lastStroke<LassoAction>(c.document.mask);
    QVERIFY(polygon);
    QCOMPARE(polygon->points,
             polygonOf({ { 10, 10 }, { 50, 10 }, { 50, 10 }, { 50, 60 }, { 50, 10 }, { 10, 60 } }));
    QVERIFY(!lasso.action);

    LassoAction reference(MaskColor, polygon->points);
    const QImage expected = redrawnAlone(c.document.mask->image->size(), &reference);
    QCOMPARE(*c.document.mask->image, expected);
    c.document.undoStack.undo();
    QVERIFY(isEmptyRaster(*c.document.mask->image));
    c.document.undoStack.redo();
    QCOMPARE(*c.document.mask->image, expected);

    // Right presses do not start an outline.
    c.press(QPoint(70, 70), Qt::RightButton);
    c.move(QPoint(80, 70), Qt::RightButton);
    c.release(QPoint(80, 70), Qt::RightButton);
    QCOMPARE(c.document.undoStack.count(), 1);
}

void tst_Tools::lassoClickCommitsOnePoint()
{
    TestCanvas c;
    LassoTool lasso(&c.view);
    c.use(&lasso, c.document.donor);
    lasso.color = DonorColor;
    c.press(QPoint(30, 40));
    c.release(QPoint(30, 40));

    QCOMPARE(c.document.undoStack.count(), 1);
    auto* polygon = lastStroke<LassoAction>(c.document.donor);
    QVERIFY(polygon);
    QCOMPARE(polygon->boundingRect(), QRect(30, 40, 1, 1));
    QCOMPARE(polygon->color, DonorColor);
}

void tst_Tools::lassoShowsOutlineOnlyAsOverlay()
{
    TestCanvas c(filledPicture(QSize(200, 150), qRgb(255, 255, 255)));
    LassoTool lasso(&c.view);
    c.use(&lasso);

    c.press(QPoint(20, 20));
    const QImage idle = c.rendered();
    c.move(QPoint(120, 20));
    const QImage outlining = c.rendered();
    QVERIFY(isEmptyRaster(*c.document.mask->image));
    // The dashed outline shows along the horizontal edge, and only there.
    int dark = 0;
    for (int x = 20; x <= 120; ++x)
        dark += qGray(outlining.pixel(x, 20)) < 100;
    QVERIFY2(dark > 20 && dark < 90, qPrintable(QString::number(dark)));
    QCOMPARE(outlining.copy(0, 40, 200, 110), idle.copy(0, 40, 200, 110));

    c.release(QPoint(120, 20));
    QCOMPARE(c.document.mask->image->pixel(70, 20), MaskColor);
}

void tst_Tools::polygonalLassoClosesInStartHandle_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<bool>("onBorder");

    QTest::newRow("zoom 1, handle border") << 1.0f << true;
    QTest::newRow("zoom 1, just outside") << 1.0f << false;
    QTest::newRow("zoom 0.25, handle border") << 0.25f << true;
    QTest::newRow("zoom 0.25, just outside") << 0.25f << false;
    QTest::newRow("zoom 4, handle border") << 4.0f << true;
}

void tst_Tools::polygonalLassoClosesInStartHandle()
{
    QFETCH(float, zoom);
    QFETCH(bool, onBorder);

    TestCanvas c(filledPicture(QSize(400, 300), qRgb(90, 90, 90)));
    PolygonalLassoTool polygon(&c.view);
    c.use(&polygon);
    c.view.zoomFactor = zoom;
    // Far from zoom 1 a widget pixel is not a picture pixel: give the tool picture positions.
    auto send = [&polygon](QEvent::Type type, const QPoint& p) {
        QMouseEvent event(type, p, p, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            polygon.mousePressEvent(&event);
        else if (type == QEvent::MouseMove)
            polygon.mouseMoveEvent(&event);
        else
            polygon.mouseReleaseEvent(&event);
    };

    // The handle keeps its size on screen: about two characters wide whatever the zoom.
    const int s = c.view.handleSize() / 2;
    QVERIFY(qAbs(c.view.handleSize() * zoom - 2 * c.view.fontMetrics().averageCharWidth()) <= zoom);

    const QPoint first(40, 40);
    const QVector<QPoint> corners { first, QPoint(90, 40), QPoint(90, 90) };
    for (const QPoint& p : corners) {
        send(QEvent::MouseButtonPress, p);
        send(QEvent::MouseButtonRelease, p);
    }
    QCOMPARE(polygon.action->points.size(), 3);
    const QPoint closing = first + (onBorder ? QPoint(s, -s) : QPoint(s + 1, 0));
    send(QEvent::MouseMove, closing);
    QCOMPARE(polygon.cursorPos, closing);
    send(QEvent::MouseButtonPress, closing);
    send(QEvent::MouseButtonRelease, closing);

    if (!onBorder) {
        QCOMPARE(c.document.undoStack.count(), 0);
        QCOMPARE(polygon.action->points.size(), 4);
        return;
    }
    QCOMPARE(c.document.undoStack.count(), 1);
    QVERIFY(!polygon.action);
    // The closing click is the last corner.
    QCOMPARE(lastStroke<LassoAction>(c.document.mask)->points, QPolygon(corners) << closing);
}

void tst_Tools::polygonalLassoEscapeAndOtherButtons()
{
    TestCanvas c;
    PolygonalLassoTool polygon(&c.view);
    c.use(&polygon);

    // Escape with nothing under way only repaints.
    c.key(Qt::Key_Escape);
    QVERIFY(!polygon.action);

    c.press(QPoint(10, 10));
    c.press(QPoint(50, 10), Qt::RightButton);
    c.press(QPoint(50, 50));
    c.release(QPoint(50, 50));
    QCOMPARE(polygon.action->points, polygonOf({ { 10, 10 }, { 50, 50 } }));
    c.key(Qt::Key_A);
    QVERIFY(polygon.action);
    c.key(Qt::Key_Escape);
    QVERIFY(!polygon.action);
    QCOMPARE(c.document.undoStack.count(), 0);

    // Two clicks on one spot (a double click) close the smallest polygon: two corners.
    c.press(QPoint(30, 30));
    c.press(QPoint(30, 30));
    QCOMPARE(c.document.undoStack.count(), 1);
    QCOMPARE(lastStroke<LassoAction>(c.document.mask)->points, polygonOf({ { 30, 30 }, { 30, 30 } }));
}

void tst_Tools::lassoPreviewSizes_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("screenWidth");

    // Picture pen widths 2, 8 and 1: about two screen pixels, at least one picture pixel.
    QTest::newRow("zoom 1") << 1.0f << 2;
    QTest::newRow("zoom 0.25") << 0.25f << 2;
    QTest::newRow("zoom 4") << 4.0f << 4;
}

void tst_Tools::lassoPreviewSizes()
{
    QFETCH(float, zoom);
    QFETCH(int, screenWidth);

    TestCanvas c(filledPicture(QSize(800, 600), qRgb(255, 255, 255)));
    LassoTool lasso(&c.view);
    c.use(&lasso);
    c.view.zoomFactor = zoom;

    // A vertical outline down widget column 50: count the dark columns across it.
    c.press(QPoint(50, 10));
    c.move(QPoint(50, 140));
    const QImage shown = c.rendered();
    int dark = 0;
    for (int x = 40; x < 60; ++x)
        dark += qGray(shown.pixel(x, 14)) < 128;
    QCOMPARE(dark, screenWidth);
}

// ---- magic wand ----

void tst_Tools::magicWandTolerance_data()
{
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QRect>("expected");

    // On a ramp whose blue rises by 6 per column: the columns within the tolerance of the clicked
    // one (not of their neighbours), widened by two, over the whole height and one frame row
    // beyond it on either side.
    QTest::newRow("tolerance 0 on the ramp") << 0 << QPoint(10, 4) << QRect(8, -1, 5, 12);
    QTest::newRow("tolerance 25 compares with the clicked pixel") << 25 << QPoint(10, 4) << QRect(4, -1, 13, 12);
    QTest::newRow("tolerance 255 takes everything") << 255 << QPoint(0, 0) << QRect(-1, -1, 42, 12);
}

void tst_Tools::magicWandTolerance()
{
    QFETCH(int, tolerance);
    QFETCH(QPoint, click);
    QFETCH(QRect, expected);

    auto* picture = new QImage(40, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            picture->setPixel(x, y, qRgb(7, 200, x * 6));
    TestCanvas c(picture);
    MagicWandTool wand(&c.view, 0);
    wand.setTolerance(tolerance);
    c.use(&wand);
    c.press(click);
    c.release(click);

    QCOMPARE(c.document.undoStack.count(), 1);
    auto* action = lastStroke<ScribbleImageAction>(c.document.mask);
    QVERIFY(action);
    QCOMPARE(action->rect, expected);
    QCOMPARE(action->image.size(), expected.size());
    QCOMPARE(countPixels(action->image, MaskColor), expected.width() * expected.height());
}

void tst_Tools::magicWandCommitsNothing_data()
{
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<int>("button");

    QTest::newRow("left of the picture") << QPoint(-3, 5) << int(Qt::LeftButton);
    QTest::newRow("below the picture") << QPoint(5, 80) << int(Qt::LeftButton);
    QTest::newRow("right button") << QPoint(5, 5) << int(Qt::RightButton);
}

void tst_Tools::magicWandCommitsNothing()
{
    QFETCH(QPoint, click);
    QFETCH(int, button);

    TestCanvas c;
    c.view.offset = QPointF(10, 10);
    MagicWandTool wand(&c.view, 30);
    c.use(&wand);
    QCOMPARE(c.view.cursor().shape(), Qt::CrossCursor);
    const QPoint at = click + QPoint(10, 10);
    c.press(at, Qt::MouseButton(button));
    c.release(at, Qt::MouseButton(button));
    QCOMPARE(c.document.undoStack.count(), 0);
    QVERIFY(c.document.mask->actions.isEmpty());
}

void tst_Tools::magicWandLonePixelGrowsToSquare()
{
    // Its diagonal neighbour has the same colour, but only the four direct neighbours connect.
    auto* picture = filledPicture(QSize(20, 20), qRgb(255, 255, 255));
    picture->setPixel(7, 9, qRgb(20, 20, 20));
    picture->setPixel(8, 10, qRgb(20, 20, 20));
    TestCanvas c(picture);
    MagicWandTool wand(&c.view, 0);
    c.use(&wand);
    c.press(QPoint(7, 9));

    auto* action = lastStroke<ScribbleImageAction>(c.document.mask);
    QVERIFY(action);
    QCOMPARE(action->rect, QRect(5, 7, 5, 5));
    QCOMPARE(countPixels(*c.document.mask->image, MaskColor), 25);
    QCOMPARE(c.document.mask->image->pixel(9, 11), MaskColor);
    QCOMPARE(c.document.mask->image->pixel(10, 12), 0u);
}

void tst_Tools::magicWandJoinsNearParts_data()
{
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("joined");

    QTest::newRow("gap of 4") << 4 << true;
    QTest::newRow("gap of 6") << 6 << false;
}

void tst_Tools::magicWandJoinsNearParts()
{
    QFETCH(int, gap);
    QFETCH(bool, joined);

    // A dark U on white: arms at column 10 and `gap` white columns further, rows 5 to 15.
    auto* picture = filledPicture(QSize(40, 30), qRgb(255, 255, 255));
    const int right = 11 + gap;
    for (int y = 5; y <= 15; ++y) {
        picture->setPixel(10, y, qRgb(20, 20, 20));
        picture->setPixel(right, y, qRgb(20, 20, 20));
    }
    for (int x = 10; x <= right; ++x)
        picture->setPixel(x, 15, qRgb(20, 20, 20));
    TestCanvas c(picture);
    MagicWandTool wand(&c.view, 0);
    c.use(&wand);
    c.press(QPoint(10, 5));

    QCOMPARE(c.document.undoStack.count(), 1);
    const QImage& mask = *c.document.mask->image;
    int markedInGap = 0;
    for (int x = 11; x < right; ++x)
        markedInGap += mask.pixel(x, 8) == MaskColor;
    QCOMPARE(markedInGap == gap, joined);
    QCOMPARE(mask.pixel(right, 5), MaskColor);
    QCOMPARE(mask.pixel(right + 3, 5), 0u);
}

void tst_Tools::magicWandInDonorMode()
{
    TestCanvas c(filledPicture(QSize(30, 30), qRgb(10, 20, 30)));
    MagicWandTool wand(&c.view, 10);
    wand.color = DonorColor;
    c.use(&wand, c.document.donor);
    c.press(QPoint(3, 3));

    QVERIFY(c.document.mask->actions.isEmpty());
    QCOMPARE(c.document.donor->actions.size(), 1);
    QCOMPARE(c.document.donor->image->pixel(15, 15), DonorColor);
    c.document.undoStack.undo();
    QVERIFY(isEmptyRaster(*c.document.donor->image));
}

void tst_Tools::clicksMarkThePixelUnderThePointer_data()
{
    QTest::addColumn<QString>("tool");
    // The desktop's scale: device pixels per widget pixel.
    QTest::addColumn<qreal>("ratio");
    // Device pixels per picture pixel, as the zoom label shows it.
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("markerSize");
    QTest::addColumn<QPoint>("pixel");
    // Where in the pixel the click lands, as fractions of its side.
    QTest::addColumn<QPointF>("inside");
    QTest::addColumn<QRect>("marked");

    // The wand's region of one pixel grows by two on every side, cut at the picture's edge.
    QTest::newRow("wand, zoom 1") << "wand" << 1.0 << 1.0f << 0 << QPoint(5, 5) << QPointF(0.5, 0.5)
                                  << QRect(3, 3, 5, 5);
    QTest::newRow("wand, zoom 4, right half") << "wand" << 1.0 << 4.0f << 0 << QPoint(5, 5)
                                              << QPointF(0.75, 0.25) << QRect(3, 3, 5, 5);
    QTest::newRow("wand, zoom 4, bottom half") << "wand" << 1.0 << 4.0f << 0 << QPoint(5, 5)
                                               << QPointF(0.25, 0.75) << QRect(3, 3, 5, 5);
    QTest::newRow("wand, zoom 16, bottom right") << "wand" << 1.0 << 16.0f << 0 << QPoint(5, 5)
                                                 << QPointF(0.9, 0.6) << QRect(3, 3, 5, 5);
    QTest::newRow("wand, zoom 16, last column") << "wand" << 1.0 << 16.0f << 0 << QPoint(19, 7)
                                                << QPointF(0.8, 0.5) << QRect(17, 5, 3, 5);
    QTest::newRow("wand, zoom 16, last row") << "wand" << 1.0 << 16.0f << 0 << QPoint(7, 15)
                                             << QPointF(0.5, 0.8) << QRect(5, 13, 5, 3);
    QTest::newRow("wand, zoom 4, last pixel") << "wand" << 1.0 << 4.0f << 0 << QPoint(19, 15)
                                              << QPointF(0.75, 0.75) << QRect(17, 13, 3, 3);

    // A one-pixel brush marks the pixel clicked; a brush of even width is centred on the pixel
    // corner nearest to the pointer.
    QTest::newRow("marker of width 0, zoom 16") << "marker" << 1.0 << 16.0f << 10 << QPoint(5, 5)
                                                << QPointF(0.75, 0.75) << QRect(5, 5, 1, 1);
    QTest::newRow("marker of width 1, zoom 4, last pixel")
            << "marker" << 1.0 << 4.0f << 4 << QPoint(19, 15) << QPointF(0.75, 0.75) << QRect(19, 15, 1, 1);
    QTest::newRow("marker of width 1, zoom 1") << "marker" << 1.0 << 1.0f << 1 << QPoint(0, 0)
                                               << QPointF(0, 0) << QRect(0, 0, 1, 1);

    // Outlines through the pixel and two more, two pixels left of it and above them. (The
    // polygon's start handle is a single pixel only at high zoom.)
    QTest::newRow("lasso, zoom 16") << "lasso" << 1.0 << 16.0f << 0 << QPoint(5, 5)
                                    << QPointF(0.75, 0.75) << QRect(3, 3, 3, 3);
    QTest::newRow("lasso, zoom 4, last pixel") << "lasso" << 1.0 << 4.0f << 0 << QPoint(19, 15)
                                               << QPointF(0.75, 0.75) << QRect(17, 13, 3, 3);
    QTest::newRow("lasso, zoom 1") << "lasso" << 1.0 << 1.0f << 0 << QPoint(19, 15) << QPointF(0, 0)
                                   << QRect(17, 13, 3, 3);
    QTest::newRow("polygon, zoom 16") << "polygon" << 1.0 << 16.0f << 0 << QPoint(5, 5)
                                      << QPointF(0.6, 0.9) << QRect(3, 3, 3, 3);
    QTest::newRow("polygon, zoom 16, last pixel") << "polygon" << 1.0 << 16.0f << 0 << QPoint(19, 15)
                                                 << QPointF(0.9, 0.9) << QRect(17, 13, 3, 3);

    // On a scaled desktop the pointer stands on a device pixel, which Qt reports divided by the
    // ratio: at 1.5 between widget pixels, at 2 on every other half. Near a pixel's left and
    // bottom edge, where rounding the position would slip to a neighbour. (The rows above are
    // the same clicks at 1x.)
    for (const qreal ratio : { 1.5, 2.0 }) {
        for (const float zoom : { 1.0f, 4.0f, 16.0f }) {
            const QByteArray at = QByteArray::number(ratio) + "x, zoom " + QByteArray::number(zoom);
            QTest::newRow("wand, " + at) << "wand" << ratio << zoom << 0 << QPoint(5, 5)
                                         << QPointF(0.1, 0.9) << QRect(3, 3, 5, 5);
            QTest::newRow("lasso, " + at) << "lasso" << ratio << zoom << 0 << QPoint(5, 5)
                                          << QPointF(0.1, 0.9) << QRect(3, 3, 3, 3);
        }
        QTest::newRow(QByteArray::number(ratio) + "x, polygon, zoom 16, last pixel")
                << "polygon" << ratio << 16.0f << 0 << QPoint(19, 15) << QPointF(0.9, 0.1)
                << QRect(17, 13, 3, 3);
    }
    // The marker's size is in widget pixels: the thinnest is two picture pixels at 2x and 100 %,
    // and so not a single one.
    QTest::newRow("marker of width 1, 1.5x, zoom 1") << "marker" << 1.5 << 1.0f << 1
                                                     << QPoint(5, 5) << QPointF(0, 0)
                                                     << QRect(5, 5, 1, 1);
    QTest::newRow("marker of width 1, 1.5x, zoom 4") << "marker" << 1.5 << 4.0f << 3
                                                     << QPoint(19, 15) << QPointF(0.1, 0.9)
                                                     << QRect(19, 15, 1, 1);
    QTest::newRow("marker of width 1, 2x, zoom 4") << "marker" << 2.0 << 4.0f << 2
                                                   << QPoint(19, 15) << QPointF(0.1, 0.9)
                                                   << QRect(19, 15, 1, 1);
    QTest::newRow("marker of width 0, 1.5x, zoom 16") << "marker" << 1.5 << 16.0f << 10
                                                      << QPoint(5, 5) << QPointF(0.1, 0.9)
                                                      << QRect(5, 5, 1, 1);
    QTest::newRow("marker of width 1, 2x, zoom 16") << "marker" << 2.0 << 16.0f << 8
                                                    << QPoint(5, 5) << QPointF(0.9, 0.1)
                                                    << QRect(5, 5, 1, 1);
}

void tst_Tools::clicksMarkThePixelUnderThePointer()
{
    QFETCH(QString, tool);
    QFETCH(qreal, ratio);
    QFETCH(float, zoom);
    QFETCH(int, markerSize);
    QFETCH(QPoint, pixel);
    QFETCH(QPointF, inside);
    QFETCH(QRect, marked);

    QImage* picture = filledPicture(QSize(20, 16), qRgb(90, 90, 90));
    picture->setPixel(pixel, qRgb(200, 30, 30));
    TestCanvas c(picture);
    c.view.ratio = ratio;
    c.view.resize(340, 280);
    c.view.zoomFactor = zoom;
    MagicWandTool wand(&c.view, 0);
    MarkerTool marker(&c.view, markerSize);
    LassoTool lasso(&c.view);
    PolygonalLassoTool polygon(&c.view);
    const QMap<QString, LayerTool*> tools {
            {"wand", &wand}, {"marker", &marker}, {"lasso", &lasso}, {"polygon", &polygon}};
    c.use(tools.value(tool));

    // The device pixel under the pointer, in widget coordinates.
    auto widgetPoint = [&](const QPoint& p) {
        return QPointF(std::floor((p.x() + inside.x()) * zoom),
                       std::floor((p.y() + inside.y()) * zoom)) / ratio;
    };
    const QPointF at = widgetPoint(pixel);
    const QPointF left = widgetPoint(pixel - QPoint(2, 0));
    const QPointF above = widgetPoint(pixel - QPoint(2, 2));
    if (tool == "lasso") {
        c.drag({at, left, above});
    } else if (tool == "polygon") {
        for (const QPointF& corner : {at, left, above, at}) {
            c.press(corner);
            c.release(corner);
        }
    } else {
        c.press(at);
        c.release(at);
    }

    QCOMPARE(c.document.undoStack.count(), 1);
    const QImage& mask = *c.document.mask->image;
    QCOMPARE(colorBounds(mask, mask.rect(), MaskColor), marked);
}

void tst_Tools::clickOnACanvasInsideAWindow_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPointF>("inside");
    QTest::newRow("1.5x, first third") << 1.5 << QPointF(0.1, 0.1);
    QTest::newRow("1.5x, last third") << 1.5 << QPointF(0.9, 0.9);
    QTest::newRow("2x, right half") << 2.0 << QPointF(0.9, 0.9);
}

void tst_Tools::clickOnACanvasInsideAWindow()
{
    QFETCH(qreal, ratio);
    QFETCH(QPointF, inside);

    // The canvas lies below the tool bars and right of the tools: only the window position of
    // an event keeps the fraction of a widget pixel, and it counts from the window's corner.
    QWidget window;
    QImage* picture = filledPicture(QSize(20, 16), qRgb(90, 90, 90));
    picture->setPixel(5, 5, qRgb(200, 30, 30));
    TestCanvas c(picture);
    c.view.setParent(&window);
    c.view.move(37, 91);
    c.view.ratio = ratio;
    MagicWandTool wand(&c.view, 0);
    c.use(&wand);

    // 100 %: device pixel 5 is picture pixel 5.
    const QPointF at = (QPointF(5, 5) + inside) / ratio;
    c.press(at);
    c.release(at);
    QCOMPARE(colorBounds(*c.document.mask->image, c.document.mask->image->rect(), MaskColor),
             QRect(3, 3, 5, 5));
}

void tst_Tools::scaledCanvasShowsPicturePixelsOnDevicePixels_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1.5x") << 1.5;
    QTest::newRow("2x") << 2.0;
}

void tst_Tools::scaledCanvasShowsPicturePixelsOnDevicePixels()
{
    QFETCH(qreal, ratio);

    // Every pixel differs from its neighbours, so that a doubled, shifted or blended pixel shows.
    auto* picture = new QImage(24, 17, QImage::Format_RGB32);
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            picture->setPixel(x, y, qRgb(x * 10, y * 15, (x + y) % 2 * 255));
    const QImage expected = *picture;
    TestCanvas c(picture);
    c.view.ratio = ratio;

    // Fit: the picture fills the canvas' width, and the zoom counts device pixels.
    c.view.resize(120, 101);
    c.view.zoomToFit();
    QCOMPARE(qRound(24 * c.view.zoomFactor / ratio), 120);

    // 100 %: one picture pixel on each device pixel, with nothing scaled, shifted or smoothed.
    c.view.resize(201, 151);
    c.view.normalSize();
    QCOMPARE(c.view.zoomFactor, 1.0f);
    QImage shot(QSize(201, 151) * ratio, QImage::Format_RGB32);
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::black);
    c.view.render(&shot);
    const QPointF corner = c.view.offset * ratio;
    QCOMPARE(corner, QPointF(corner.toPoint()));
    shot.setDevicePixelRatio(1);
    QCOMPARE(shot.copy(QRect(corner.toPoint(), expected.size())), expected);
}

void tst_Tools::partOfTheCanvasRepaintsAsTheWhole_data()
{
    QTest::addColumn<qreal>("ratio");
    // Where the picture's corner lies: a resize of the window or a pan by the arrow keys leaves
    // it between device pixels.
    QTest::addColumn<QPointF>("offset");
    // Half transparent: the checkerboard behind it shows.
    QTest::addColumn<bool>("transparent");
    QTest::newRow("1x, half a pixel off") << 1.0 << QPointF(5.5, 4.5) << false;
    QTest::newRow("1.5x, a quarter device pixel off") << 1.5 << QPointF(5.5, 4.5) << false;
    QTest::newRow("1.75x, half a device pixel off") << 1.75 << QPointF(6, 4) << false;
    QTest::newRow("1.75x, a fifth of a device pixel off") << 1.75 << QPointF(5.2, 4.4) << false;
    QTest::newRow("1.75x, transparent") << 1.75 << QPointF(6, 4) << true;
    QTest::newRow("1.5x, transparent, a quarter device pixel off") << 1.5 << QPointF(5.5, 4.5)
                                                                   << true;
}

void tst_Tools::partOfTheCanvasRepaintsAsTheWhole()
{
    QFETCH(qreal, ratio);
    QFETCH(QPointF, offset);
    QFETCH(bool, transparent);

    // A tool repaints small parts of the canvas (a rubber band, a stroke's segment). Where such
    // a part ends between device pixels, it must show what a paint of the whole canvas shows
    // there: else seams stay in sight until the next full paint.
    auto* picture = new QImage(90, 70, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            picture->setPixel(x, y, qRgba(x * 2, y * 3, (x + y) % 2 * 255, transparent ? 128 : 255));
    TestCanvas c(picture);
    c.view.ratio = ratio;
    c.view.resize(201, 151);
    c.view.offset = offset;

    QImage whole(c.view.size() * ratio, QImage::Format_RGB32);
    whole.setDevicePixelRatio(ratio);
    whole.fill(Qt::black);
    c.view.render(&whole);
    QImage part = whole;
    const QRect changed(31, 23, 41, 37);
    c.view.render(&part, changed.topLeft(), QRegion(changed));
    QCOMPARE(part, whole);
}

// ---- guide lines ----

void tst_Tools::lineCreateAndUndo()
{
    TestCanvas c;
    LineTool lineTool(&c.view);
    c.use(&lineTool, c.document.guideLayer);
    QVector<QLine>& lines = c.document.guideLayer->lines;
    const QImage ramp = c.document.guideLayer->guidance();

    c.press(QPoint(10, 10));
    c.move(QPoint(20, 15));
    c.move(QPoint(30, 20));
    QCOMPARE(lines, QVector<QLine>({ QLine(10, 10, 30, 20) }));
    QCOMPARE(c.document.undoStack.count(), 0);
    c.release(QPoint(30, 20));
    QCOMPARE(c.document.undoStack.count(), 1);
    QCOMPARE(lines, QVector<QLine>({ QLine(10, 10, 30, 20) }));
    // The command redraws the guidance raster along the new line.
    QVERIFY(c.document.guideLayer->guidance() != ramp);

    c.document.undoStack.undo();
    QVERIFY(lines.isEmpty());
    QCOMPARE(c.document.guideLayer->guidance(), ramp);
    c.document.undoStack.redo();
    QCOMPARE(lines, QVector<QLine>({ QLine(10, 10, 30, 20) }));

    // A click far from the line commits a line of zero length; a press on it deletes it,
    // because its middle handle lies on its ends.
    c.press(QPoint(70, 60));
    c.release(QPoint(70, 60));
    QCOMPARE(lines.last(), QLine(70, 60, 70, 60));
    c.move(QPoint(71, 61), Qt::NoButton);
    QCOMPARE(c.view.cursor().shape(), Qt::SizeAllCursor);
    c.press(QPoint(71, 61));
    c.release(QPoint(71, 61));
    QCOMPARE(lines, QVector<QLine>({ QLine(10, 10, 30, 20) }));
    QCOMPARE(c.document.undoStack.count(), 3);
}

void tst_Tools::lineEndDragAndUndo()
{
    TestCanvas c;
    LineTool lineTool(&c.view);
    c.use(&lineTool, c.document.guideLayer);
    QVector<QLine>& lines = c.document.guideLayer->lines;
    c.drag({ QPoint(10, 10), QPoint(60, 10) });
    c.drag({ QPoint(10, 40), QPoint(60, 70) });

    // Grab the second line's first end a little off its centre: the end jumps to the pointer.
    c.press(QPoint(11, 41));
    QCOMPARE(lineTool.editIndex, 1);
    QCOMPARE(lineTool.editEnd, 0);
    QCOMPARE(c.view.cursor().shape(), Qt::SizeAllCursor);
    c.move(QPoint(5, 70));
    c.move(QPoint(0, 75));
    QCOMPARE(lines[1], QLine(0, 75, 60, 70));
    c.release(QPoint(0, 75));
    QCOMPARE(lineTool.editIndex, -1);
    QCOMPARE(c.view.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(c.document.undoStack.count(), 3);

    // The second end of the first line.
    c.drag({ QPoint(60, 11), QPoint(80, 30) });
    QCOMPARE(lines, QVector<QLine>({ QLine(10, 10, 80, 30), QLine(0, 75, 60, 70) }));

    c.document.undoStack.undo();
    QCOMPARE(lines, QVector<QLine>({ QLine(10, 10, 60, 10), QLine(0, 75, 60, 70) }));
    c.document.undoStack.undo();
    QCOMPARE(lines, QVector<QLine>({ QLine(10, 10, 60, 10), QLine(10, 40, 60, 70) }));
    c.document.undoStack.redo();
    QCOMPARE(lines, QVector<QLine>({ QLine(10, 10, 60, 10), QLine(0, 75, 60, 70) }));
}

void tst_Tools::lineMiddleHandleDeletes()
{
    TestCanvas c;
    LineTool lineTool(&c.view);
    c.use(&lineTool, c.document.guideLayer);
    QVector<QLine>& lines = c.document.guideLayer->lines;
    // The second line is short: its middle handle overlaps its end handles.
    const QVector<QLine> three { QLine(10, 10, 90, 10), QLine(10, 40, 13, 40), QLine(10, 70, 90, 30) };
    for (const QLine& line : three)
        c.drag({ line.p1(), line.p2() });
    QCOMPARE(lines, three);

    c.press(QPoint(12, 40));
    c.release(QPoint(12, 40));
    QCOMPARE(lines, QVector<QLine>({ three[0], three[2] }));
    c.document.undoStack.undo();
    QCOMPARE(lines, three);

    // Middle of the normalised box of a rising line, with integer halves.
    c.press(QPoint(50, 50));
    c.release(QPoint(50, 50));
    QCOMPARE(lines, QVector<QLine>({ three[0], three[1] }));
    c.document.undoStack.undo();
    QCOMPARE(lines, three);
}

void tst_Tools::lineOtherButtons()
{
    TestCanvas c;
    LineTool lineTool(&c.view);
    c.use(&lineTool, c.document.guideLayer);
    QVector<QLine>& lines = c.document.guideLayer->lines;

    // A right release ends a new line.
    c.press(QPoint(10, 10));
    c.move(QPoint(40, 10));
    c.mouse(QEvent::MouseButtonRelease, QPoint(40, 10), Qt::RightButton, Qt::LeftButton);
    QCOMPARE(c.document.undoStack.count(), 1);
    QVERIFY(!lineTool.creating);
    c.move(QPoint(50, 50));
    c.release(QPoint(50, 50));
    QCOMPARE(lines, QVector<QLine>({ QLine(10, 10, 40, 10) }));
    QCOMPARE(c.document.undoStack.count(), 1);

    // A right release during an end drag does nothing; the left one commits.
    c.press(QPoint(40, 10));
    c.move(QPoint(40, 30));
    c.mouse(QEvent::MouseButtonRelease, QPoint(40, 30), Qt::RightButton, Qt::LeftButton);
    QCOMPARE(c.document.undoStack.count(), 1);
    c.move(QPoint(40, 50));
    c.release(QPoint(40, 50));
    QCOMPARE(lines, QVector<QLine>({ QLine(10, 10, 40, 50) }));
    QCOMPARE(c.document.undoStack.count(), 2);

    // Right presses neither start nor delete lines.
    c.press(QPoint(25, 30), Qt::RightButton);
    c.release(QPoint(25, 30), Qt::RightButton);
    c.press(QPoint(70, 70), Qt::RightButton);
    c.release(QPoint(70, 70), Qt::RightButton);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(c.document.undoStack.count(), 2);
}

void tst_Tools::lineHoverCursors()
{
    TestCanvas c;
    LineTool lineTool(&c.view);
    c.use(&lineTool, c.document.guideLayer);
    c.drag({ QPoint(10, 10), QPoint(70, 10) });

    struct Case { QPoint at; Qt::CursorShape shape; };
    const Case cases[] = { { QPoint(11, 9), Qt::SizeAllCursor }, { QPoint(70, 10), Qt::SizeAllCursor },
                           { QPoint(40, 11), Qt::CrossCursor }, { QPoint(25, 10), Qt::ArrowCursor },
                           { QPoint(40, 60), Qt::ArrowCursor } };
    for (const Case& hover : cases) {
        c.move(hover.at, Qt::NoButton);
        QCOMPARE(c.view.cursor().shape(), hover.shape);
    }
}

void tst_Tools::lineWidthOnScreen_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("lineY");
    QTest::addColumn<int>("core");

    // 2 picture pixels at zoom 4; 8 picture pixels at zoom 0.25: 8 and 2 screen pixels.
    QTest::newRow("zoom 4") << 4.0f << 10 << 8;
    QTest::newRow("zoom 0.25") << 0.25f << 200 << 2;
}

void tst_Tools::lineWidthOnScreen()
{
    QFETCH(float, zoom);
    QFETCH(int, lineY);
    QFETCH(int, core);

    TestCanvas c(filledPicture(QSize(800, 600), qRgb(128, 128, 128)));
    LineTool lineTool(&c.view);
    c.use(&lineTool, c.document.guideLayer);
    c.view.zoomFactor = zoom;
    c.document.guideLayer->lines = { QLine(0, lineY, int(780 / zoom), lineY) };

    // Count, down one widget column far from the handles, the dark blue core and the white rim.
    const QImage shown = c.rendered();
    const int column = 100;
    int blue = 0, white = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const QColor pixel = shown.pixelColor(column, y);
        blue += pixel == QColor(Qt::darkBlue);
        white += pixel == QColor(Qt::white);
    }
    QCOMPARE(blue, core);
    QCOMPARE(white, core);
}

// ---- move ----

void tst_Tools::movePansByScreenDistance()
{
    TestCanvas c;
    c.view.zoomFactor = 3.0f;
    MoveTool* move = c.view.moveTool;
    c.use(move);
    QCOMPARE(c.view.cursor().shape(), Qt::OpenHandCursor);

    auto send = [move](QEvent::Type type, const QPointF& screen, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(1, 1), QPointF(1, 1), screen, button, buttons, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            move->mousePressEvent(&event);
        else if (type == QEvent::MouseMove)
            move->mouseMoveEvent(&event);
        else
            move->mouseReleaseEvent(&event);
    };

    // Moves without a drag do nothing; a drag moves the offset by the screen distance, at any zoom.
    send(QEvent::MouseMove, QPointF(500, 500), Qt::NoButton, Qt::NoButton);
    QCOMPARE(c.view.offset, QPointF(0, 0));
    send(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(110, 95), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(130, 90), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(c.view.offset, QPointF(30, -10));

    // A second button restarts the step from where it is pressed; either release ends the drag.
    send(QEvent::MouseButtonPress, QPointF(200, 200), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    send(QEvent::MouseMove, QPointF(205, 200), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    QCOMPARE(c.view.offset, QPointF(35, -10));
    send(QEvent::MouseButtonRelease, QPointF(205, 200), Qt::RightButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(300, 300), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(c.view.offset, QPointF(35, -10));

    // A press exactly at the screen origin does not start a drag.
    send(QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(40, 40), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(c.view.offset, QPointF(35, -10));
}

QTEST_MAIN(tst_Tools)
#include "tst_tools.moc"
