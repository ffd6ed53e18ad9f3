/*
 * Builds a lasso polygon one press at a time. The first left press starts the action with its
 * first corner, each later press appends a corner, and a press inside the start handle commits.
 * Moves only repaint the rubber band from the last corner to cursorPos, and paint draws the
 * handle, the corners and the band.
 */
#include "polygonallassotool.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "lassoaction.h"
#include "mainview.h"

PolygonalLassoTool::PolygonalLassoTool(MainView* view)
    : LassoTool(view)
{
}

QRect PolygonalLassoTool::startHandle() const
{
    const int s = view->handleSize() / 2;
    const QPoint first = action->points.first();
    // With a handleSize of 9, s is 4 and the square spans first ± 4: nine pixels a side, since
    // QRect's two-point form includes both corners.
    return QRect(first - QPoint(s, s), first + QPoint(s, s));
}

void PolygonalLassoTool::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = pixelAt(event->localPos());
    cursorPos = p;
    if (!action) {
        if (!start(p))
            return;
        const int m = repaintMargin();
        // Only the handle needs repainting, because there is no segment yet.
        view->updateImageRect(startHandle().adjusted(-m, -m, m, m));
        return;
    }
    action->points << p;
    if (startHandle().contains(p)) {
        commit();
        view->update();
    }
}

void PolygonalLassoTool::mouseMoveEvent(QMouseEvent* event)
{
    if (!action)
        return;
    const QPoint p = pixelAt(event->localPos());
    const QPoint q = action->points.last();
    const int m = repaintMargin();
    // Both the old band and the new one are repainted, so the old band's pixels are cleared.
    const QRect before = spanned(q, cursorPos, m);
    cursorPos = p;
    view->updateImageRect(before | spanned(q, p, m));
}

void PolygonalLassoTool::mouseReleaseEvent(QMouseEvent*)
{
}

void PolygonalLassoTool::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return;
    drop();
    view->update();
}

bool PolygonalLassoTool::spansClicks() const
{
    return action != nullptr;
}

void PolygonalLassoTool::paint(QPainter* painter)
{
    if (!action || action->points.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Corners are pixels: handle and outline are drawn through their middles.
    shiftToPixelMiddles(painter);
    painter->setPen(QPen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::white);
    painter->drawEllipse(startHandle());

    painter->setPen(QPen(QBrush(Qt::black), previewWidth(), Qt::DashLine, Qt::SquareCap,
                         Qt::BevelJoin));
    QPolygon outline = action->points;
    outline << cursorPos;
    painter->drawPolyline(outline);
    painter->restore();
}
