#include "scribble.h"

#include <QImage>
#include <QPainter>

#include <cstring>

#include "mainview.h"
#include "scribbleaction.h"

Scribble::Scribble(const QSize& size)
{
    resetImage(size);
    opacity = 50;
}

void Scribble::addAction(ScribbleAction* a)
{
    if (!a)
        return;
    actions.append(a);
    redraw();
    repaint(a->boundingRect());
}

void Scribble::removeAction(ScribbleAction* a)
{
    const int i = actions.indexOf(a);
    if (!a || i < 0)
        return;
    actions.removeAt(i);
    redraw();
    repaint(a->boundingRect());
}

void Scribble::clear()
{
    actions.clear();
    redraw();
    repaint(QRect());
}

void Scribble::redraw()
{
    // The strokes lie inside their rectangles, so the raster is transparent outside `bounds`
    // already: clearing that rectangle leaves the rest of a large raster untouched.
    const QRect old = bounds.intersected(image->rect());
    if (!old.isEmpty()) {
        const std::size_t bytes = std::size_t(old.width()) * sizeof(QRgb);
        for (int y = old.top(); y <= old.bottom(); ++y)
            std::memset(image->scanLine(y) + std::size_t(old.left()) * sizeof(QRgb), 0, bytes);
    }
    QRect united;
    {
        // No render hints: marks must hold exactly their colour, without antialiased edges.
        QPainter painter(image);
        for (ScribbleAction* a : qAsConst(actions)) {
            united |= a->boundingRect();
            painter.save();
            a->paint(&painter);
            painter.restore();
        }
    }
    if (!united.isNull()) {
        united = QRect(QPoint(qMax(0, united.left()), qMax(0, united.top())),
                       QPoint(qMin(image->width() - 1, united.right()),
                              qMin(image->height() - 1, united.bottom())));
    }
    bounds = united;
    emit changed();
}

void Scribble::repaint(const QRect& r)
{
    if (view)
        view->updateImageRect(r);
}
