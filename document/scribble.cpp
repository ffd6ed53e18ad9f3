#include "scribble.h"

#include <QImage>
#include <QPainter>

#include "hugepageimage.h"
#include "markeraction.h"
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
    // The strokes lie inside their rectangles and live segments inside theirs, so the raster
    // is transparent outside both already: clearing them leaves the rest of a large raster
    // untouched.
    clearRect(*image, bounds | livePainted);
    livePainted = QRect();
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

QRect Scribble::paintLiveSegment(MarkerAction* stroke)
{
    if (!stroke)
        return QRect();
    // No render hints, as in redraw().
    QPainter painter(image);
    const QRect r = stroke->paintLastSegment(&painter);
    painter.end();
    livePainted |= r;
    repaint(r);
    return r;
}

void Scribble::dropLiveSegments()
{
    if (livePainted.isNull())
        return;
    const QRect r = livePainted;
    redraw();
    repaint(r);
}
