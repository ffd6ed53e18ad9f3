#include "guidelayer.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>


GuideLayer::GuideLayer(const QSize& size)
{
    resetImage(size);
    redraw();
    opacity = 20;
}

void GuideLayer::paint(QPainter*, const QRectF&)
{
}

void GuideLayer::setLines(const QVector<QLine>& newLines)
{
    if (!lines.isSharedWith(newLines))
        lines = newLines;
    redraw();
    repaint(QRect());
}

namespace {

QColor randomColor(int alpha)
{
    // Drawn one after the other so that the channel order does not depend on the compiler.
    const int r = std::rand() % 255;
    const int g = std::rand() % 255;
    const int b = std::rand() % 255;
    return QColor(r, g, b, alpha);
}

} // namespace

// The ramp changes from row to row only, so it is drawn one pixel wide and copied along every
// row. Drawn across the whole width, Qt's raster engine leaves the last column of a wide picture
// (8000 pixels) partly covered, which gave that column a colour of its own, so that the fill
// could no longer keep one guidance colour per row.
void GuideLayer::drawRamp()
{
    const int w = image->width();
    const int h = image->height();
    QImage column(1, h, QImage::Format_ARGB32);
    column.fill(0xFFFFFFFF);
    QPainter painter(&column);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ramp(0, 0, 0, h + 1);
    ramp.setColorAt(0, Qt::black);
    ramp.setColorAt(1, Qt::white);
    painter.fillRect(QRect(QPoint(0, 0), QPoint(w, h)), ramp);
    painter.end();
    for (int y = 0; y < h; ++y) {
        const QRgb colour = reinterpret_cast<const QRgb*>(column.constScanLine(y))[0];
        auto* row = reinterpret_cast<QRgb*>(image->scanLine(y));
        std::fill(row, row + w, colour);
    }
}

void GuideLayer::redraw()
{
    if (lines.isEmpty()) {
        drawRamp();
        return;
    }
    const int w = image->width();
    const int h = image->height();
    const QRect all(QPoint(0, 0), QPoint(w, h));
    image->fill(0xFFFFFFFF);
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Each line gets a band pattern across its direction, repeating every max(w, h) pixels;
    // the translucent layers of several lines mix into one colour per position.
    const int alpha = 255 / lines.size();
    const double length = qMax(w, h);
    for (const QLine& line : qAsConst(lines)) {
        const QPointF p1 = line.p1();
        QPointF e(line.x1() + line.dy(), line.y1() - line.dx());
        if (e != p1) {
            const QPointF d = e - p1;
            e = p1 + d * (length / std::hypot(d.x(), d.y()));
        }
        QLinearGradient bands(p1, e);
        bands.setSpread(QGradient::RepeatSpread);
        const QColor start = randomColor(alpha);
        const QColor end = randomColor(alpha);
        bands.setColorAt(0, start);
        bands.setColorAt(1, end);
        painter.fillRect(all, bands);
    }
}
