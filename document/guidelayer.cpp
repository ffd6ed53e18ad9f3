#include "guidelayer.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "hugepageimage.h"

#include <cmath>
#include <cstdlib>


GuideLayer::GuideLayer(const QSize& size)
{
    resetImage(size);
    drawRamp();
    opacity = 20;
}

QImage GuideLayer::guidance() const
{
    return lines.isEmpty() ? ramp : *image;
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

// Drawn one pixel wide: across the whole width of a wide picture (8000 pixels) Qt's raster
// engine left the last column partly covered, with a colour of its own.
void GuideLayer::drawRamp()
{
    const int h = image->height();
    ramp = QImage(1, h, QImage::Format_ARGB32);
    ramp.fill(0xFFFFFFFF);
    QPainter painter(&ramp);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, h + 1);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::white);
    // One row taller than the picture, as the ramp has always been filled: a rectangle of the
    // picture's height gives other values at some heights (6000 rows), and other fills.
    painter.fillRect(QRect(QPoint(0, 0), QPoint(image->width(), h)), gradient);
}

void GuideLayer::redraw()
{
    if (lines.isEmpty()) {
        if (drawn)
            clearImage(*image);
        drawn = false;
        return;
    }
    drawn = true;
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
