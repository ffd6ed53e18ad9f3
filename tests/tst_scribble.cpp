/*
 * Qt Test suite checking how a scribble layer turns its list of strokes into an ARGB raster and a
 * bounds rectangle, and how a donor layer derives its own area from a mask layer. Each test builds
 * a Scribble of a fixed size and creates marker, lasso or image strokes that the test itself owns,
 * so they outlive the layer's list. It then adds, removes or clears them and compares the layer's
 * image pixels and bounds with rasters built by the helpers below. The donor tests attach a Donor
 * to a mask layer and watch its generated area react to mask changes and to the user's own
 * strokes.
 */
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "donor.h"
#include "fixtures.h"
#include "lassoaction.h"
#include "markeraction.h"
#include "scribble.h"
#include "scribbleimageaction.h"
#include "testsettings.h"

namespace {

// Filling with 0 gives transparent black in ARGB32, the state of an untouched layer raster; every
// whole-raster comparison is made against this or a copy of it.
QImage blank(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(0);
    return image;
}

// A transparent image with `rect` set to `color`.
QImage withRect(const QSize& size, const QRect& rect, QRgb color)
{
    // Both loops run to bottom() and right() inclusive, so a QRect(QPoint(2, 3), QPoint(8, 7))
    // sets 7 x 5 pixels, the same inclusive convention the layer's bounds use.
    QImage image = blank(size);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            image.setPixel(x, y, color);
    return image;
}

// Every pixel of `image` is either transparent black or exactly `color`.
bool onlyTransparentOr(const QImage& image, QRgb color)
{
    // Stops at the first pixel that is neither 0 nor `color`, so any blended edge value from
    // antialiasing or alpha compositing makes it return false.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0 && image.pixel(x, y) != color)
                return false;
    return true;
}

} // namespace

// Each private slot is a test function run by QTest in declaration order; a slot with a _data
// partner runs once per row that partner adds, reading the row through QFETCH.
class tst_Scribble : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }

    void markerDotIsDiscInsideItsSquare_data();
    void markerDotIsDiscInsideItsSquare();
    void thinMarkerDotMarksItsPixel_data();
    void thinMarkerDotMarksItsPixel();
    void strokeBounds_data();
    void strokeBounds();
    void lassoMarksItsEdgesWithoutAntialiasing();
    void markerPolylineIsSolidColour_data();
    void markerPolylineIsSolidColour();
    void eraserClearsButWidensBounds_data();
    void eraserClearsButWidensBounds();
    void boundsAreClippedToTheRaster();
    void imageActionKeepsWhatItsTransparentPixelsCover();
    void addAndRemoveKeepTheListAndRasterInStep();
    void strokesStayInsideTheirRectangles_data();
    void strokesStayInsideTheirRectangles();
    void removeIgnoresUnknownStrokes();
    void clearKeepsTheStrokesAlive();
    void addPointSkipsRepeats();
    void paintLastSegment_data();
    void paintLastSegment();
    void redrawTakesLiveSegmentsAway_data();
    void redrawTakesLiveSegmentsAway();
    void jsonForm();
    void colorBounds_data();
    void colorBounds();

    // The tests from here on attach a Donor to a mask Scribble and check the area it derives
    // whenever the mask changes.
    void autoDonorArea_data();
    void autoDonorArea();
    void donorRasterExcludesExactMaskPixels();
    void donorFollowsMaskUntilUserStrokes();
    void userDonorStrokeBeforeAnyMask();
};

void tst_Scribble::markerDotIsDiscInsideItsSquare_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("even width") << 20;
    QTest::newRow("odd width") << 7;
}

void tst_Scribble::markerDotIsDiscInsideItsSquare()
{
    QFETCH(int, width);
    const QPoint c(30, 25);
    // For width 20, r is 10 and the square runs from (20, 15) to (39, 34), 20 x 20; for width 7, r
    // is 3 and the square is only 6 x 6, so the odd width is checked against a box one pixel
    // narrower than the pen.
    const int r = width / 2;
    const QRect square(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r - 1, c.y() + r - 1));

    Scribble mask(QSize(60, 50));
    MarkerAction dot(width, MaskColor);
    dot.addPoint(c);
    mask.addAction(&dot);

    // The painted extent is measured from the raster rather than from the layer's bounds, because
    // bounds carry padding beyond the pixels actually set.
    const QRect marked = ::colorBounds(*mask.image, mask.image->rect(), MaskColor);
    QVERIFY(onlyTransparentOr(*mask.image, MaskColor));
    QVERIFY2(square.contains(marked), "the dot leaves its square");
    // A disc: as wide as its square give or take the rasteriser's rounding, corners empty,
    // centre filled.
    QVERIFY(marked.width() >= 2 * r - 1);
    QVERIFY(marked.height() >= 2 * r - 1);
    // Opposite corners of the square stay empty, which tells a round dot from a filled square; the
    // centre and the pixel up and left of it are set, whichever way the rasteriser rounds.
    QCOMPARE(mask.image->pixel(square.topLeft()), 0u);
    QCOMPARE(mask.image->pixel(square.bottomRight()), 0u);
    QCOMPARE(mask.image->pixel(c), MaskColor);
    QCOMPARE(mask.image->pixel(c - QPoint(1, 1)), MaskColor);
}

void tst_Scribble::thinMarkerDotMarksItsPixel_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("width 0") << 0;
    QTest::newRow("width 1") << 1;
}

void tst_Scribble::thinMarkerDotMarksItsPixel()
{
    QFETCH(int, width);
    Scribble mask(QSize(20, 20));
    MarkerAction dot(width, MaskColor);
    dot.addPoint(QPoint(7, 9));
    mask.addAction(&dot);
    // Widths 0 and 1 both yield exactly the one pixel under the point, so a zero width still
    // leaves a visible mark.
    QCOMPARE(::colorBounds(*mask.image, mask.image->rect(), MaskColor), QRect(7, 9, 1, 1));
}

void tst_Scribble::strokeBounds_data()
{
    QTest::addColumn<bool>("lasso");
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("expected");

    // A default QRect is null; strokes without points must report it and leave the layer's bounds
    // null too.
    const QRect null;
    // The expected marker rectangles pad the points' box by width / 2 + 2 on each side: 20 / 2 + 2
    // = 12 around (50, 40) gives (38, 28) to (62, 52), and width 5 pads by 4, width 0 by 2.
    QTest::newRow("marker dot, width 20") << false << QPolygon(QVector<QPoint>{QPoint(50, 40)}) << 20
                                          << QRect(QPoint(38, 28), QPoint(62, 52));
    QTest::newRow("marker path, odd width") << false
                                            << QPolygon(QVector<QPoint>{QPoint(10, 30), QPoint(40, 5), QPoint(25, 60)})
                                            << 5 << QRect(QPoint(6, 1), QPoint(44, 64));
    QTest::newRow("marker of width 0") << false << QPolygon(QVector<QPoint>{QPoint(3, 3), QPoint(7, 4)}) << 0
                                       << QRect(QPoint(1, 1), QPoint(9, 6));
    QTest::newRow("marker without points") << false << QPolygon() << 20 << null;
    // A lasso is not padded: its rectangle is just the box of its points, (10, 5) to (40, 60)
    // here, and a single point gives a 1 x 1 rectangle.
    QTest::newRow("lasso") << true << QPolygon(QVector<QPoint>{QPoint(10, 30), QPoint(40, 5), QPoint(25, 60)}) << 0
                           << QRect(QPoint(10, 5), QPoint(40, 60));
    QTest::newRow("lasso of one point") << true << QPolygon(QVector<QPoint>{QPoint(7, 9)}) << 0
                                        << QRect(QPoint(7, 9), QPoint(7, 9));
    QTest::newRow("empty lasso") << true << QPolygon() << 0 << null;
}

void tst_Scribble::strokeBounds()
{
    QFETCH(bool, lasso);
    QFETCH(QPolygon, points);
    QFETCH(int, width);
    QFETCH(QRect, expected);

    std::unique_ptr<ScribbleAction> stroke;
    if (lasso) {
        stroke = std::make_unique<LassoAction>(MaskColor, points);
    } else {
        auto marker = std::make_unique<MarkerAction>(width, MaskColor);
        // The points are assigned directly rather than through addPoint, so the polygon is exactly
        // the row's data.
        marker->points = points;
        stroke = std::move(marker);
    }
    QCOMPARE(stroke->boundingRect(), expected);

    // The layer's bounds are the same rectangle when it lies inside the raster.
    Scribble mask(QSize(100, 100));
    // On a 100 x 100 raster no row reaches the edge, so the layer's bounds must equal the stroke's
    // own rectangle with no clipping.
    mask.addAction(stroke.get());
    QCOMPARE(mask.bounds, expected);
}

void tst_Scribble::lassoMarksItsEdgesWithoutAntialiasing()
{
    const QSize size(12, 10);
    const QRect box(QPoint(2, 3), QPoint(8, 7));
    Scribble mask(size);
    LassoAction lasso(MaskColor, rectPolygon(box));
    mask.addAction(&lasso);
    // An exact image match means the filled polygon covers its boundary pixels: all of (2, 3) to
    // (8, 7) inclusive, and nothing more.
    QCOMPARE(*mask.image, withRect(size, box, MaskColor));
    QCOMPARE(mask.bounds, box);

    // A slanted polygon: no antialiasing means no in-between values anywhere.
    Scribble slanted(QSize(40, 40));
    LassoAction triangle(DonorColor, QPolygon(QVector<QPoint>{QPoint(3, 2), QPoint(35, 11), QPoint(14, 37)}));
    slanted.addAction(&triangle);
    // Every pixel is either untouched or exactly DonorColor, and each vertex itself is filled, so
    // the slanted edges were drawn without partial coverage.
    QVERIFY(onlyTransparentOr(*slanted.image, DonorColor));
    for (const QPoint& corner : triangle.points)
        QCOMPARE(slanted.image->pixel(corner), DonorColor);
}

void tst_Scribble::markerPolylineIsSolidColour_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 9;
    QTest::newRow("width 0, the thinnest line") << 0;
}

void tst_Scribble::markerPolylineIsSolidColour()
{
    QFETCH(int, width);
    Scribble mask(QSize(60, 60));
    MarkerAction stroke(width, MaskColor);
    // The last two points are one pixel apart, a very short final segment that must still be
    // painted.
    for (const QPoint& p : {QPoint(5, 5), QPoint(50, 12), QPoint(20, 50), QPoint(21, 50)})
        stroke.addPoint(p);
    mask.addAction(&stroke);
    QVERIFY(onlyTransparentOr(*mask.image, MaskColor));
    for (const QPoint& p : stroke.points)
        QCOMPARE(mask.image->pixel(p), MaskColor);
    // Round caps reach width / 2 beyond the end points and no further than the bounds.
    QCOMPARE(mask.image->pixel(1, 5), width > 0 ? MaskColor : 0u);
    // The painted pixels must lie within the layer's bounds, which is what lets a redraw clear
    // only that rectangle.
    QVERIFY(mask.bounds.contains(::colorBounds(*mask.image, mask.image->rect(), MaskColor)));
}

void tst_Scribble::eraserClearsButWidensBounds_data()
{
    QTest::addColumn<bool>("lassoEraser");
    QTest::addColumn<QRect>("eraseBox");
    QTest::addColumn<QRect>("expectedBounds");

    // The mark is the rectangle (10, 10) to (29, 29).
    QTest::newRow("lasso inside the mark") << true << QRect(QPoint(12, 12), QPoint(15, 20))
                                           << QRect(QPoint(10, 10), QPoint(29, 29));
    // An eraser still enlarges the bounds to the union of both rectangles, here (10, 10) to (29,
    // 29) with (25, 5) to (35, 15) giving (10, 5) to (35, 29), even though it only cleared pixels.
    QTest::newRow("lasso across the edge") << true << QRect(QPoint(25, 5), QPoint(35, 15))
                                           << QRect(QPoint(10, 5), QPoint(35, 29));
    QTest::newRow("lasso over everything") << true << QRect(QPoint(0, 0), QPoint(39, 39))
                                           << QRect(QPoint(0, 0), QPoint(39, 39));
    // A marker dot of width 4 at (20, 20) covers at most (18, 18) to (21, 21); its bounds
    // contribution reaches 4 pixels further.
    QTest::newRow("marker dot") << false << QRect(QPoint(18, 18), QPoint(21, 21))
                                << QRect(QPoint(10, 10), QPoint(29, 29));
}

void tst_Scribble::eraserClearsButWidensBounds()
{
    QFETCH(bool, lassoEraser);
    QFETCH(QRect, eraseBox);
    QFETCH(QRect, expectedBounds);

    const QSize size(40, 40);
    const QRect markBox(QPoint(10, 10), QPoint(29, 29));
    Scribble mask(size);
    LassoAction mark(MaskColor, rectPolygon(markBox));
    mask.addAction(&mark);

    std::unique_ptr<ScribbleAction> eraser;
    if (lassoEraser) {
        eraser = std::make_unique<LassoAction>(EraserColor, rectPolygon(eraseBox));
    } else {
        // Width 4 gives a bounds rectangle of (16, 16) to (24, 24), which lies inside the mark, so
        // the expected bounds do not change.
        auto dot = std::make_unique<MarkerAction>(4, EraserColor);
        dot->addPoint(QPoint(20, 20));
        eraser = std::move(dot);
    }
    mask.addAction(eraser.get());

    QCOMPARE(mask.bounds, expectedBounds);
    QVERIFY(onlyTransparentOr(*mask.image, MaskColor));
    // Pixels outside the mark or under a lasso eraser must be clear and the rest of the mark must
    // survive; pixels under the marker eraser's box are not checked here, since the disc's exact
    // edge depends on rounding.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QPoint p(x, y);
            if (!markBox.contains(p) || (lassoEraser && eraseBox.contains(p)))
                QCOMPARE(mask.image->pixel(p), 0u);
            else if (!eraseBox.contains(p))
                QCOMPARE(mask.image->pixel(p), MaskColor);
        }
    }
    if (!lassoEraser) {
        // The dot erased its centre, not just nothing.
        QCOMPARE(mask.image->pixel(19, 19), 0u);
        QCOMPARE(mask.image->pixel(20, 20), 0u);
    }
}

void tst_Scribble::boundsAreClippedToTheRaster()
{
    // Padded by 10 / 2 + 2 = 7, the stroke's rectangle would run from (-12, -4) to (47, 19); the
    // layer clips that to its 30 x 20 raster.
    Scribble mask(QSize(30, 20));
    MarkerAction stroke(10, MaskColor);
    stroke.addPoint(QPoint(-5, 3));
    stroke.addPoint(QPoint(40, 12));
    mask.addAction(&stroke);
    QCOMPARE(mask.bounds, QRect(QPoint(0, 0), QPoint(29, 19)));

    // A raster stroke reaching one pixel beyond every edge, as the magic wand may give.
    Scribble wand(QSize(4, 3));
    QImage pixels(6, 5, QImage::Format_ARGB32);
    pixels.fill(MaskColor);
    // The 6 x 5 image placed at (-1, -1) overhangs the 4 x 3 raster by one pixel on each side; the
    // layer keeps only the overlap, both in the bounds and in the pixels it copies.
    ScribbleImageAction action(pixels, QRect(-1, -1, 6, 5));
    wand.addAction(&action);
    QCOMPARE(wand.bounds, QRect(0, 0, 4, 3));
    QCOMPARE(*wand.image, withRect(QSize(4, 3), QRect(0, 0, 4, 3), MaskColor));
}

void tst_Scribble::imageActionKeepsWhatItsTransparentPixelsCover()
{
    const QSize size(10, 8);
    Scribble mask(size);
    LassoAction under(MaskColor, rectPolygon(QRect(QPoint(0, 0), QPoint(9, 1))));
    mask.addAction(&under);

    // A 3 x 3 raster at (4, 1): its top row is transparent, the rest an arbitrary colour such as
    // a loaded mask file may hold.
    QImage pixels = withRect(QSize(3, 3), QRect(0, 1, 3, 2), 0xFF123456);
    ScribbleImageAction action(pixels, QRect(4, 1, 3, 3));
    // An image stroke's rectangle is its placement rectangle, unpadded.
    QCOMPARE(action.boundingRect(), QRect(4, 1, 3, 3));
    mask.addAction(&action);

    QImage expected = withRect(size, QRect(QPoint(0, 0), QPoint(9, 1)), MaskColor);
    for (int y = 2; y <= 3; ++y)
        for (int x = 4; x <= 6; ++x)
            expected.setPixel(x, y, 0xFF123456);
    QCOMPARE(*mask.image, expected);
    // The bounds are the union of the lasso's (0, 0) to (9, 1) and the image's (4, 1) to (6, 3),
    // so they include the transparent row as well.
    QCOMPARE(mask.bounds, QRect(QPoint(0, 0), QPoint(9, 3)));
}

void tst_Scribble::addAndRemoveKeepTheListAndRasterInStep()
{
    const QSize size(20, 20);
    Scribble mask(size);
    // The spy counts emissions of the layer's changed signal, one expected per effective add,
    // remove or clear.
    QSignalSpy changed(&mask, &Layer::changed);
    LassoAction a(MaskColor, rectPolygon(QRect(QPoint(1, 1), QPoint(5, 5))));
    LassoAction b(EraserColor, rectPolygon(QRect(QPoint(3, 3), QPoint(12, 12))));
    LassoAction c(MaskColor, rectPolygon(QRect(QPoint(10, 10), QPoint(14, 14))));

    // A null stroke is ignored entirely: no entry in the list and no signal.
    mask.addAction(nullptr);
    QCOMPARE(changed.count(), 0);
    QVERIFY(mask.actions.isEmpty());

    mask.addAction(&a);
    mask.addAction(&b);
    mask.addAction(&c);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(mask.actions, (QVector<ScribbleAction*>{&a, &b, &c}));
    // Order matters: the eraser cut a, and c was painted over the erased part.
    QCOMPARE(mask.image->pixel(4, 4), 0u);
    QCOMPARE(mask.image->pixel(2, 2), MaskColor);
    QCOMPARE(mask.image->pixel(11, 11), MaskColor);
    // The bounds are the union of all three rectangles, including the eraser's (3, 3) to (12, 12).
    QCOMPARE(mask.bounds, QRect(QPoint(1, 1), QPoint(14, 14)));

    // Removing the eraser brings back what it erased.
    mask.removeAction(&b);
    QCOMPARE(changed.count(), 4);
    QCOMPARE(mask.actions, (QVector<ScribbleAction*>{&a, &c}));
    // The expected raster after removing b is a and c drawn alone, so removal redraws the
    // remaining strokes instead of leaving the erased hole.
    QImage expected = withRect(size, QRect(QPoint(1, 1), QPoint(5, 5)), MaskColor);
    for (int y = 10; y <= 14; ++y)
        for (int x = 10; x <= 14; ++x)
            expected.setPixel(x, y, MaskColor);
    QCOMPARE(*mask.image, expected);

    mask.removeAction(&a);
    mask.removeAction(&c);
    QCOMPARE(*mask.image, blank(size));
    // With no strokes left the bounds go back to null, not to an empty rectangle somewhere.
    QVERIFY(mask.bounds.isNull());
}

void tst_Scribble::strokesStayInsideTheirRectangles_data()
{
    QTest::addColumn<int>("kind");   // 0 marker, 1 lasso, 2 image
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<int>("width");

    // The zigzag reaches within a few pixels of the 80 x 60 raster's edges, so wide pens test
    // padding near the border.
    const QPolygon zigzag(QVector<QPoint>{QPoint(5, 50), QPoint(30, 3), QPoint(44, 57), QPoint(70, 9)});
    for (int width : {1, 2, 5, 8, 21})
        QTest::addRow("marker of width %d", width) << 0 << zigzag << width;
    QTest::newRow("marker across the edges") << 0 << QPolygon(QVector<QPoint>{QPoint(-5, -5), QPoint(85, 65)}) << 9;
    QTest::newRow("lasso, thin triangle") << 1 << QPolygon(QVector<QPoint>{QPoint(3, 4), QPoint(70, 5), QPoint(4, 56)}) << 0;
    QTest::newRow("lasso, crossed") << 1 << zigzag << 0;
    // Three points along the right and bottom edges make a degenerate lasso lying on the raster's
    // last column and row.
    QTest::newRow("lasso, a line along the edges")
            << 1 << QPolygon(QVector<QPoint>{QPoint(79, 0), QPoint(79, 59), QPoint(0, 59)}) << 0;
    // The image case uses the two points only for their box, giving a 20 x 20 fully marked image
    // in the bottom right corner at (60, 40).
    QTest::newRow("image") << 2 << QPolygon(QVector<QPoint>{QPoint(60, 40), QPoint(79, 59)}) << 0;
}

// A redraw clears only the rectangle of the strokes before it, so every stroke must keep to
// its rectangle; taking the strokes away again must leave a blank raster.
void tst_Scribble::strokesStayInsideTheirRectangles()
{
    // Kind 0 builds the marker through addPoint, kind 1 passes the points to a lasso, and kind 2
    // fills an image the size of the points' box.
    QFETCH(int, kind);
    QFETCH(QPolygon, points);
    QFETCH(int, width);

    const QSize size(80, 60);
    Scribble mask(size);
    std::unique_ptr<ScribbleAction> stroke;
    if (kind == 0) {
        auto marker = std::make_unique<MarkerAction>(width, MaskColor);
        for (const QPoint& p : points)
            marker->addPoint(p);
        stroke = std::move(marker);
    } else if (kind == 1) {
        stroke = std::make_unique<LassoAction>(MaskColor, points);
    } else {
        const QRect r = points.boundingRect();
        QImage marks(r.size(), QImage::Format_ARGB32);
        marks.fill(MaskColor);
        stroke = std::make_unique<ScribbleImageAction>(marks, r);
    }
    mask.addAction(stroke.get());
    const QRect marked = ::colorBounds(*mask.image, mask.image->rect(), MaskColor);
    QVERIFY(!marked.isEmpty());
    // The pixels actually set must lie inside the rectangle the stroke reports; if they spill
    // over, a later redraw leaves traces behind.
    QVERIFY2(stroke->boundingRect().contains(marked), "the stroke leaves its rectangle");
    QVERIFY(onlyTransparentOr(*mask.image, MaskColor));

    // Erased over and taken away again, in both orders.
    LassoAction eraser(EraserColor, rectPolygon(QRect(10, 10, 30, 30)));
    mask.addAction(&eraser);
    mask.removeAction(stroke.get());
    QCOMPARE(*mask.image, blank(size));
    // Re-adding the stroke after the eraser puts it on top, so removing the eraser next must
    // restore nothing visible and removing the stroke must then clear it all.
    mask.addAction(stroke.get());
    mask.removeAction(&eraser);
    mask.removeAction(stroke.get());
    QCOMPARE(*mask.image, blank(size));
    QVERIFY(mask.bounds.isNull());
}

void tst_Scribble::removeIgnoresUnknownStrokes()
{
    Scribble mask(QSize(20, 20));
    LassoAction a(MaskColor, rectPolygon(QRect(2, 2, 4, 4)));
    LassoAction stranger(MaskColor, rectPolygon(QRect(10, 10, 4, 4)));

    QSignalSpy changed(&mask, &Layer::changed);
    // Removing from an empty list, or removing null, emits no signal.
    mask.removeAction(&stranger); // empty list
    mask.removeAction(nullptr);
    QCOMPARE(changed.count(), 0);

    // The same stroke twice: removing it takes out only the first occurrence.
    mask.addAction(&a);
    mask.addAction(&a);
    // The raster is copied here to check that removing one of two identical entries leaves the
    // pixels unchanged.
    const QImage marked = *mask.image;
    changed.clear();
    // A stroke not in the list changes neither the list nor the signal count, even when the list
    // is not empty.
    mask.removeAction(&stranger);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(mask.actions.size(), 2);

    mask.removeAction(&a);
    // One removal emits exactly once and leaves the second copy of a in place.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(mask.actions, QVector<ScribbleAction*>{&a});
    QCOMPARE(*mask.image, marked);
}

void tst_Scribble::clearKeepsTheStrokesAlive()
{
    Scribble mask(QSize(20, 20));
    auto stroke = std::make_unique<MarkerAction>(4, MaskColor);
    stroke->addPoint(QPoint(5, 5));
    stroke->addPoint(QPoint(15, 5));
    mask.addAction(stroke.get());
    QSignalSpy changed(&mask, &Layer::changed);

    mask.clear();
    // clear emits a single change however many strokes it drops.
    QCOMPARE(changed.count(), 1);
    QVERIFY(mask.actions.isEmpty());
    QVERIFY(mask.bounds.isNull());
    QCOMPARE(*mask.image, blank(QSize(20, 20)));
    // Still usable: the layer did not delete it.
    QCOMPARE(stroke->points.size(), 2);
    mask.addAction(stroke.get());
    // (10, 5) lies halfway along the stroke from (5, 5) to (15, 5), so the re-added stroke is
    // painted in full.
    QCOMPARE(mask.image->pixel(10, 5), MaskColor);
}

void tst_Scribble::addPointSkipsRepeats()
{
    MarkerAction stroke(3, MaskColor);
    for (const QPoint& p : {QPoint(1, 1), QPoint(1, 1), QPoint(2, 1), QPoint(1, 1), QPoint(1, 1)})
        stroke.addPoint(p);
    // Only a point equal to the one just before it is dropped; (1, 1) returning after (2, 1) is
    // kept, so a stroke may cross itself.
    QCOMPARE(stroke.points, QPolygon(QVector<QPoint>{QPoint(1, 1), QPoint(2, 1), QPoint(1, 1)}));
}

void tst_Scribble::paintLastSegment_data()
{
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("expected");

    // With fewer than two points there is no segment, so the rectangle is null and nothing is
    // painted.
    QTest::newRow("no points") << QPolygon() << 10 << QRect();
    QTest::newRow("one point") << QPolygon(QVector<QPoint>{QPoint(5, 5)}) << 10 << QRect();
    // Only the last segment, (10, 20) to (30, 25), counts: padding by 6 / 2 + 2 = 5 gives (5, 15)
    // to (35, 30), the same for either drawing direction.
    QTest::newRow("rightwards") << QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(10, 20), QPoint(30, 25)}) << 6
                                << QRect(QPoint(5, 15), QPoint(35, 30));
    QTest::newRow("up and left") << QPolygon(QVector<QPoint>{QPoint(30, 25), QPoint(10, 20)}) << 6
                                 << QRect(QPoint(5, 15), QPoint(35, 30));
    // A one-pixel segment from (21, 20) to (20, 20) with width 2 is padded by 3 on each side,
    // giving (17, 17) to (24, 23).
    QTest::newRow("one pixel left") << QPolygon(QVector<QPoint>{QPoint(21, 20), QPoint(20, 20)}) << 2
                                    << QRect(QPoint(17, 17), QPoint(24, 23));
}

void tst_Scribble::paintLastSegment()
{
    QFETCH(QPolygon, points);
    QFETCH(int, width);
    QFETCH(QRect, expected);

    const QSize size(50, 50);
    // The eraser run starts from a raster filled with MaskColor so that cleared pixels show up as
    // 0.
    for (QRgb color : {MaskColor, EraserColor}) {
        QImage raster = blank(size);
        if (color == EraserColor)
            raster.fill(MaskColor);
        const QImage untouched = raster;
        MarkerAction stroke(width, color);
        stroke.points = points;
        QPainter painter(&raster);
        // A null painter paints nothing and returns a null rectangle, whatever the points.
        QCOMPARE(stroke.paintLastSegment(nullptr), QRect());
        const QRect r = stroke.paintLastSegment(&painter);
        painter.end();
        QCOMPARE(r, expected);

        if (points.size() < 2) {
            QCOMPARE(raster, untouched);
            continue;
        }
        // Only the newest segment, inside the returned rectangle: its ends are painted (or
        // erased), the earlier segment is not.
        const QRgb painted = color == EraserColor ? 0u : MaskColor;
        QCOMPARE(raster.pixel(points.last()), painted);
        QCOMPARE(raster.pixel(points.at(points.size() - 2)), painted);
        // Every pixel outside the returned rectangle must be unchanged, so the rectangle is enough
        // to know what to repaint.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (!r.contains(x, y))
                    QCOMPARE(raster.pixel(x, y), untouched.pixel(x, y));
        // With three points the first point belongs only to the earlier segment, which must not be
        // drawn again.
        if (points.size() > 2)
            QCOMPARE(raster.pixel(points.first()), untouched.pixel(points.first()));
    }
}

void tst_Scribble::redrawTakesLiveSegmentsAway_data()
{
    QTest::addColumn<bool>("donor");
    QTest::addColumn<bool>("added");
    QTest::newRow("mask, stroke dropped") << false << false;
    QTest::newRow("mask, stroke added") << false << true;
    // There is no donor row with the stroke added.
    QTest::newRow("donor, stroke dropped") << true << false;
}

void tst_Scribble::redrawTakesLiveSegmentsAway()
{
    QFETCH(bool, donor);
    QFETCH(bool, added);

    // One stroke in the top-left corner sets the bounds; the live one runs far outside them.
    Scribble mask(QSize(120, 100));
    // The donor is built on the mask layer; the static_cast below shows it is a Scribble, so the
    // same live-segment calls are checked on either layer.
    Donor donorLayer(&mask);
    Scribble& layer = donor ? static_cast<Scribble&>(donorLayer) : mask;
    const QRgb colour = donor ? DonorColor : MaskColor;
    LassoAction corner(colour, QPolygon(QRect(2, 2, 5, 5)));
    layer.addAction(&corner);

    MarkerAction live(6, colour);
    // The live segment runs from (60, 80) to (110, 90), far outside the corner stroke's bounds of
    // (2, 2) to (6, 6).
    live.addPoint(QPoint(60, 80));
    live.addPoint(QPoint(110, 90));
    layer.paintLiveSegment(&live);
    // (100, 88) lies on the line: 80 + (100 - 60) * 10 / 50 = 88, so the live segment was painted
    // onto the layer's raster.
    QCOMPARE(layer.image->pixel(100, 88), colour);

    // The reference layer is built only with addAction, so it holds none of the live pixels;
    // matching it proves they were cleared even outside the earlier bounds.
    Scribble expected(layer.image->size());
    expected.addAction(&corner);
    if (added) {
        layer.addAction(&live);
        expected.addAction(&live);
    } else {
        // Dropping the live segments without adding the stroke must also erase what
        // paintLiveSegment painted.
        layer.dropLiveSegments();
    }
    QCOMPARE(*layer.image, *expected.image);
}

void tst_Scribble::jsonForm()
{
    MarkerAction marker(12, 0xFF0A0B0C);
    marker.points = QPolygon(QVector<QPoint>{QPoint(1, 2), QPoint(-3, 4)});
    QJsonObject json;
    marker.write(json);
    const QJsonArray points{QJsonObject{{"x", 1}, {"y", 2}}, QJsonObject{{"x", -3}, {"y", 4}}};
    // The colour is written as lowercase hex of the three colour bytes without alpha, "#0a0b0c"
    // for 0xFF0A0B0C, and each point as an object with x and y.
    QCOMPARE(json, (QJsonObject{{"LineWidth", 12}, {"Color", "#0a0b0c"}, {"Type", "Marker"},
                                {"Points", points}}));

    LassoAction lasso(DonorColor, QPolygon(QVector<QPoint>{QPoint(7, 8)}));
    QJsonObject lassoJson;
    lasso.write(lassoJson);
    // A lasso writes no LineWidth key; its other keys match the marker's.
    QCOMPARE(lassoJson, (QJsonObject{{"Color", "#00ff00"}, {"Type", "Marker"},
                                     {"Points", QJsonArray{QJsonObject{{"x", 7}, {"y", 8}}}}}));

    // Reading replaces the points only; a missing coordinate reads as 0.
    QJsonObject input{{"LineWidth", 99}, {"Color", "#123456"},
                      {"Points", QJsonArray{QJsonObject{{"x", 5}}, QJsonObject{{"x", 6}, {"y", 7}}}}};
    marker.read(input);
    lasso.read(input);
    const QPolygon read(QVector<QPoint>{QPoint(5, 0), QPoint(6, 7)});
    QCOMPARE(marker.points, read);
    // Width and colour stay as constructed even though the input holds other values.
    QCOMPARE(marker.width, 12);
    QCOMPARE(marker.color, 0xFF0A0B0Cu);
    QCOMPARE(lasso.points, read);
    QCOMPARE(lasso.color, DonorColor);
    // Reading an object without Points empties the point list.
    marker.read(QJsonObject());
    QVERIFY(marker.points.isEmpty());
}

void tst_Scribble::colorBounds_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");

    // The fixture holds MaskColor at (2, 1), (7, 3) and (4, 6); an almost-red pixel at (0, 0).
    QTest::newRow("whole image") << QRect(0, 0, 10, 8) << QRect(QPoint(2, 1), QPoint(7, 6));
    // The area stops before x = 7, so the match at (7, 3) drops out and the box shrinks to (2, 1)
    // to (4, 6).
    QTest::newRow("area leaves one out") << QRect(0, 0, 7, 8) << QRect(QPoint(2, 1), QPoint(4, 6));
    QTest::newRow("single match") << QRect(QPoint(5, 2), QPoint(9, 4)) << QRect(7, 3, 1, 1);
    // Columns 0 to 1 contain only the pixel at (0, 0), which is not exactly MaskColor, so the
    // result is null.
    QTest::newRow("no match") << QRect(QPoint(0, 0), QPoint(1, 7)) << QRect();
    // A zero-height area has no rows to scan and gives a null rectangle.
    QTest::newRow("no rows") << QRect(0, 0, 10, 0) << QRect();
}

void tst_Scribble::colorBounds()
{
    QFETCH(QRect, area);
    QFETCH(QRect, expected);

    QImage image = blank(QSize(10, 8));
    image.setPixel(0, 0, 0xFFFE0000);
    image.setPixel(2, 1, MaskColor);
    image.setPixel(7, 3, MaskColor);
    image.setPixel(4, 6, MaskColor);
    QCOMPARE(::colorBounds(image, area, MaskColor), expected);
}

void tst_Scribble::autoDonorArea_data()
{
    QTest::addColumn<QRect>("maskBox");
    QTest::addColumn<QRect>("expected");

    // The expected area is the mask box grown by its own width sideways and its own height up and
    // down, clipped to the raster: the 10 x 10 box at (10, 20) gives (0, 10) to (29, 39).
    QTest::newRow("inside") << QRect(QPoint(10, 20), QPoint(19, 29)) << QRect(QPoint(0, 10), QPoint(29, 39));
    // The 5 x 10 box at the corner would grow to (-5, -10) to (9, 19); clipping leaves (0, 0) to
    // (9, 19).
    QTest::newRow("at the top left corner") << QRect(QPoint(0, 0), QPoint(4, 9))
                                            << QRect(QPoint(0, 0), QPoint(9, 19));
    QTest::newRow("at the bottom right corner") << QRect(QPoint(90, 95), QPoint(99, 99))
                                                << QRect(QPoint(80, 90), QPoint(99, 99));
    // A single pixel grows by one on each side, to a 3 x 3 area.
    QTest::newRow("single pixel") << QRect(50, 50, 1, 1) << QRect(QPoint(49, 49), QPoint(51, 51));
}

void tst_Scribble::autoDonorArea()
{
    QFETCH(QRect, maskBox);
    QFETCH(QRect, expected);

    const QSize size(100, 100);
    Scribble mask(size);
    Donor donor(&mask);
    QImage marked(maskBox.size(), QImage::Format_ARGB32);
    marked.fill(MaskColor);
    ScribbleImageAction mark(marked, maskBox);
    // Adding a stroke to the mask alone is what makes the donor generate its area; the test never
    // touches the donor directly.
    mask.addAction(&mark);

    // The generated area is itself a stroke object, and it is the donor's only entry.
    QCOMPARE(donor.actions, QVector<ScribbleAction*>{donor.autoArea});
    QCOMPARE(donor.autoArea->points, rectPolygon(expected));
    QCOMPARE(donor.bounds, expected);
    // The donor area is the rectangle with the masked pixels taken out.
    QImage raster = withRect(size, expected, DonorColor);
    for (int y = maskBox.top(); y <= maskBox.bottom(); ++y)
        for (int x = maskBox.left(); x <= maskBox.right(); ++x)
            raster.setPixel(x, y, 0);
    QCOMPARE(*donor.image, raster);

    // Removing the only mask stroke empties the area but keeps it listed.
    mask.removeAction(&mark);
    QCOMPARE(donor.actions, QVector<ScribbleAction*>{donor.autoArea});
    // The area keeps its place in the list with no points, so the donor raster becomes blank.
    QVERIFY(donor.autoArea->points.isEmpty());
    QCOMPARE(*donor.image, blank(size));
}

void tst_Scribble::donorRasterExcludesExactMaskPixels()
{
    const QSize size(20, 20);
    Scribble mask(size);
    Donor donor(&mask);
    // A loaded mask whose pixels are not all exactly MaskColor: half-transparent red and
    // almost-red do not take pixels out of the donor area.
    QImage loaded(QSize(3, 1), QImage::Format_ARGB32);
    loaded.setPixel(0, 0, MaskColor);
    loaded.setPixel(1, 0, 0x80FF0000);
    loaded.setPixel(2, 0, 0xFFFE0000);
    ScribbleImageAction action(loaded, QRect(8, 10, 3, 1));
    mask.addAction(&action);

    // The area grows from the whole 3 x 1 image rectangle, 3 pixels sideways and 1 up and down,
    // giving (5, 9) to (13, 11), even though only one of its pixels is exactly MaskColor.
    QCOMPARE(donor.bounds, QRect(QPoint(5, 9), QPoint(13, 11)));
    QCOMPARE(donor.image->pixel(8, 10), 0u);
    QCOMPARE(donor.image->pixel(9, 10), DonorColor);
    QCOMPARE(donor.image->pixel(10, 10), DonorColor);
    QCOMPARE(donor.image->pixel(7, 10), DonorColor);
}

void tst_Scribble::donorFollowsMaskUntilUserStrokes()
{
    const QSize size(100, 100);
    Scribble mask(size);
    Donor donor(&mask);
    LassoAction first(MaskColor, rectPolygon(QRect(QPoint(40, 40), QPoint(49, 49))));
    LassoAction second(MaskColor, rectPolygon(QRect(QPoint(40, 40), QPoint(59, 49))));
    MarkerAction user(4, DonorColor);
    user.addPoint(QPoint(90, 5));

    mask.addAction(&first);
    // The 10 x 10 mask box at (40, 40) grows by 10 each way, to (30, 30) to (59, 59).
    QCOMPARE(donor.autoArea->points, rectPolygon(QRect(QPoint(30, 30), QPoint(59, 59))));
    mask.addAction(&second); // the area follows the grown mask
    // The mask's extent is now (40, 40) to (59, 49), 20 x 10, so it grows by 20 sideways and 10 up
    // and down, to (20, 30) to (79, 59).
    QCOMPARE(donor.autoArea->points, rectPolygon(QRect(QPoint(20, 30), QPoint(79, 59))));

    // A stroke of the user's own freezes the area, but the raster still follows the mask:
    // no longer masked pixels become donor pixels again.
    donor.addAction(&user);
    // (55, 45) is inside the second mask stroke, so it is taken out of the donor raster.
    QCOMPARE(donor.image->pixel(55, 45), 0u);
    // Removing the mask stroke after the user's stroke leaves the area's points frozen at their
    // last value.
    mask.removeAction(&second);
    QCOMPARE(donor.autoArea->points, rectPolygon(QRect(QPoint(20, 30), QPoint(79, 59))));
    QCOMPARE(donor.actions, (QVector<ScribbleAction*>{donor.autoArea, &user}));
    QCOMPARE(donor.image->pixel(55, 45), DonorColor);
    QCOMPARE(donor.image->pixel(90, 5), DonorColor);
    // (45, 45) is still masked by the first stroke, so it stays clear while (55, 45) is donor
    // again.
    QCOMPARE(donor.image->pixel(45, 45), 0u);

    // Cleared, the donor waits for the next mask change, then follows again.
    donor.clear();
    QVERIFY(donor.actions.isEmpty());
    QCOMPARE(*donor.image, blank(size));
    // Re-adding the stroke is the mask change that lets the donor rebuild its area; the mask
    // extent is again (40, 40) to (59, 49), so the same area comes back.
    mask.addAction(&second);
    QCOMPARE(donor.actions, QVector<ScribbleAction*>{donor.autoArea});
    QCOMPARE(donor.autoArea->points, rectPolygon(QRect(QPoint(20, 30), QPoint(79, 59))));
    // The user's stroke went with clear, so (90, 5) is no longer donor; only the regenerated area
    // is drawn.
    QCOMPARE(donor.image->pixel(90, 5), 0u);
    QCOMPARE(donor.image->pixel(55, 45), 0u);
    QCOMPARE(donor.image->pixel(25, 35), DonorColor);
}

void tst_Scribble::userDonorStrokeBeforeAnyMask()
{
    const QSize size(100, 100);
    Scribble mask(size);
    Donor donor(&mask);
    LassoAction user(DonorColor, rectPolygon(QRect(QPoint(0, 0), QPoint(9, 9))));
    donor.addAction(&user);
    LassoAction mark(MaskColor, rectPolygon(QRect(QPoint(40, 40), QPoint(49, 49))));
    mask.addAction(&mark);

    // The area is shaped around the mask but not listed: the raster is the user's stroke.
    QCOMPARE(donor.actions, QVector<ScribbleAction*>{&user});
    // The area's points are computed from the 10 x 10 mask box as usual, (30, 30) to (59, 59),
    // even though the area is not in the list.
    QCOMPARE(donor.autoArea->points, rectPolygon(QRect(QPoint(30, 30), QPoint(59, 59))));
    // The donor raster holds only the user's square; the area, not being listed, paints nothing.
    QCOMPARE(*donor.image, withRect(size, QRect(QPoint(0, 0), QPoint(9, 9)), DonorColor));
}

// QTEST_MAIN supplies main, creating the application object and running every test slot; the moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_Scribble)
#include "tst_scribble.moc"
