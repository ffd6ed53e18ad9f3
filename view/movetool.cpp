/*
 * Pans the canvas by adding each move's change in screen position to the view's offset. A press
 * records where the drag starts, and a release, a move with no button held, or endGesture clears
 * that position, so later moves pan nothing until the next press.
 */
#include "movetool.h"

#include <QMouseEvent>

#include "mainview.h"

MoveTool::MoveTool(MainView* view)
    : LayerTool(view)
{
}

QCursor MoveTool::cursor() const
{
    return QCursor(Qt::OpenHandCursor);
}

void MoveTool::mousePressEvent(QMouseEvent* event)
{
    lastScreenPos = event->screenPos();
}

void MoveTool::mouseMoveEvent(QMouseEvent* event)
{
    if (lastScreenPos.isNull())
        return;
    // The release went elsewhere: the drag is over.
    if (event->buttons() == Qt::NoButton) {
        lastScreenPos = QPointF();
        return;
    }
    view->offset += event->screenPos() - lastScreenPos;
    view->update();
    lastScreenPos = event->screenPos();
}

void MoveTool::mouseReleaseEvent(QMouseEvent*)
{
    lastScreenPos = QPointF();
}

void MoveTool::endGesture(GestureEnd)
{
    lastScreenPos = QPointF();
}
