#include "guidelayer.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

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

void GuideLayer::redraw()
{
    const int w = image->width();
    const int h = image->height();
    const QRect all(QPoint(0, 0), QPoint(w, h));
    image->fill(0xFFFFFFFF);
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing);

    if (lines.isEmpty()) {
        QLinearGradient ramp(0, 0, 0, h + 1);
        ramp.setColorAt(0, Qt::black);
        ramp.setColorAt(1, Qt::white);
        painter.fillRect(all, ramp);
        return;
    }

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
