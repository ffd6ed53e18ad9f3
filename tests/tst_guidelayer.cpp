#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

#include "guidelayer.h"
#include "testsettings.h"

namespace {

bool rowsUniform(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(row + 1, row + image.width(), [&](QRgb p) { return p == row[0]; }))
            return false;
    }
    return true;
}

bool columnsUniform(const QImage& image)
{
    for (int y = 1; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(x, 0))
                return false;
    return true;
}

bool opaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(row, row + image.width(), [](QRgb p) { return qAlpha(p) == 255; }))
            return false;
    }
    return true;
}

// `top` painted with opacity alpha / 255 over the opaque `under`, one channel.
int over(int top, int alpha, int under)
{
    return (top * alpha + under * (255 - alpha) + 127) / 255;
}

} // namespace

class tst_GuideLayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }

    void noLinesGiveGrayRamp_data();
    void noLinesGiveGrayRamp();
    void bandsRunAlongTheLine_data();
    void bandsRunAlongTheLine();
    void linesShareTheOpacity_data();
    void linesShareTheOpacity();
    void tooManyLinesLeaveWhite();
    void setLinesRedrawsWithNewColours();
    void neverShownNeverSignalled();
};

void tst_GuideLayer::noLinesGiveGrayRamp_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("small") << QSize(7, 50);
    // Drawn across the width, the last column of this one came out lighter than its row.
    QTest::newRow("48 megapixels") << QSize(8000, 6000);
}

// Without lines the guidance is the ramp as one column, and the raster, never drawn on, stays
// transparent.
void tst_GuideLayer::noLinesGiveGrayRamp()
{
    QFETCH(QSize, size);
    GuideLayer layer(size);
    const QImage ramp = layer.guidance();
    QCOMPARE(ramp.size(), QSize(1, size.height()));
    QCOMPARE(ramp.format(), QImage::Format_ARGB32);
    QVERIFY(opaque(ramp));
    int previous = -1;
    for (int y = 0; y < ramp.height(); ++y) {
        const QRgb p = ramp.pixel(0, y);
        QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
        QVERIFY(qRed(p) >= previous);
        previous = qRed(p);
    }
    const int last = ramp.height() - 1;
    QVERIFY(qRed(ramp.pixel(0, 0)) < 10);
    QVERIFY(qRed(ramp.pixel(0, last)) > 240);
    QVERIFY(qRed(ramp.pixel(0, last)) < 255);

    QCOMPARE(layer.image->size(), size);
    if (size.width() * size.height() < 1000) {
        QImage clear(size, QImage::Format_ARGB32);
        clear.fill(0);
        QCOMPARE(*layer.image, clear);
    }
}

void tst_GuideLayer::bandsRunAlongTheLine_data()
{
    QTest::addColumn<QLine>("line");
    QTest::addColumn<QPoint>("along"); // a step that keeps the colour

    QTest::newRow("horizontal") << QLine(2, 10, 30, 10) << QPoint(1, 0);
    QTest::newRow("horizontal, drawn leftwards") << QLine(30, 10, 2, 10) << QPoint(1, 0);
    QTest::newRow("vertical") << QLine(15, 0, 15, 39) << QPoint(0, 1);
    QTest::newRow("diagonal") << QLine(0, 0, 20, 20) << QPoint(1, 1);
    QTest::newRow("zero length") << QLine(12, 12, 12, 12) << QPoint(1, 1);
}

void tst_GuideLayer::bandsRunAlongTheLine()
{
    QFETCH(QLine, line);
    QFETCH(QPoint, along);

    GuideLayer layer(QSize(40, 40));
    layer.setLines({line});
    const QImage& raster = *layer.image;
    QCOMPARE(layer.guidance(), raster);
    QVERIFY(opaque(raster));
    for (int y = 0; y + along.y() < raster.height(); ++y)
        for (int x = 0; x + along.x() < raster.width(); ++x)
            QCOMPARE(raster.pixel(x + along.x(), y + along.y()), raster.pixel(x, y));

    // Across the line the colour does change, except for a line without direction, which
    // paints one colour everywhere.
    const bool uniform = rowsUniform(raster) && columnsUniform(raster);
    QCOMPARE(uniform, line.p1() == line.p2());
}

void tst_GuideLayer::linesShareTheOpacity_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("alpha");
    QTest::newRow("one line") << 1 << 255;
    QTest::newRow("two lines") << 2 << 127;
    QTest::newRow("three lines") << 3 << 85;
}

void tst_GuideLayer::linesShareTheOpacity()
{
    QFETCH(int, count);
    QFETCH(int, alpha);

    // All lines start at (0, 50) and run right, so their colour ramps start just above that
    // row; the first row above shows each line's start colour, drawn from the C generator.
    const int seed = 1234;
    std::srand(seed);
    QVector<QColor> starts;
    for (int i = 0; i < count; ++i) {
        const int r = std::rand() % 255;
        const int g = std::rand() % 255;
        const int b = std::rand() % 255;
        starts.append(QColor(r, g, b));
        for (int k = 0; k < 3; ++k)
            std::rand(); // the end colour
    }
    int red = 255;
    int green = 255;
    int blue = 255;
    for (const QColor& c : starts) {
        red = over(c.red(), alpha, red);
        green = over(c.green(), alpha, green);
        blue = over(c.blue(), alpha, blue);
    }

    GuideLayer layer(QSize(100, 100));
    std::srand(seed);
    layer.setLines(QVector<QLine>(count, QLine(0, 50, 60, 50)));
    const QRgb p = layer.image->pixel(10, 49);
    const int tolerance = 3; // gradient interpolation over half a pixel and rounding
    QVERIFY2(qAbs(qRed(p) - red) <= tolerance, qPrintable(QString::number(qRed(p))));
    QVERIFY2(qAbs(qGreen(p) - green) <= tolerance, qPrintable(QString::number(qGreen(p))));
    QVERIFY2(qAbs(qBlue(p) - blue) <= tolerance, qPrintable(QString::number(qBlue(p))));
    QCOMPARE(qAlpha(p), 255);
    QVERIFY(rowsUniform(*layer.image));
}

void tst_GuideLayer::tooManyLinesLeaveWhite()
{
    GuideLayer layer(QSize(20, 20));
    QVector<QLine> lines;
    for (int i = 0; i < 256; ++i)
        lines.append(QLine(i % 20, 0, 19 - i % 20, 19));
    layer.setLines(lines);
    QImage white(20, 20, QImage::Format_ARGB32);
    white.fill(0xFFFFFFFF);
    QCOMPARE(*layer.image, white);

    // Back to no lines: the ramp again, and the raster transparent.
    layer.setLines({});
    QCOMPARE(layer.guidance().size(), QSize(1, 20));
    QVERIFY(qRed(layer.guidance().pixel(0, 0)) < 20);
    QImage clear(20, 20, QImage::Format_ARGB32);
    clear.fill(0);
    QCOMPARE(*layer.image, clear);
}

void tst_GuideLayer::setLinesRedrawsWithNewColours()
{
    GuideLayer layer(QSize(30, 30));
    layer.setLines({QLine(0, 15, 29, 15)});
    const QImage first = *layer.image;
    // The layer's own list: still a full redraw, with fresh colours and the same bands.
    layer.setLines(layer.lines);
    QCOMPARE(layer.lines, QVector<QLine>{QLine(0, 15, 29, 15)});
    QVERIFY(*layer.image != first);
    QVERIFY(rowsUniform(*layer.image));
}

void tst_GuideLayer::neverShownNeverSignalled()
{
    GuideLayer layer(QSize(10, 10));
    QSignalSpy changed(&layer, &Layer::changed);
    layer.setLines({QLine(0, 0, 9, 9)});
    layer.setLines({});
    QCOMPARE(changed.count(), 0);
    QVERIFY(layer.bounds.isNull());
    QCOMPARE(layer.opacity, 20);

    QImage canvas(10, 10, QImage::Format_ARGB32);
    canvas.fill(0xFF336699);
    const QImage before = canvas;
    QPainter painter(&canvas);
    layer.paint(&painter, QRectF(0, 0, 10, 10));
    painter.end();
    QCOMPARE(canvas, before);
}

QTEST_MAIN(tst_GuideLayer)
#include "tst_guidelayer.moc"
