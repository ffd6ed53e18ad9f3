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
    view->offset += event->screenPos() - lastScreenPos;
    view->update();
    lastScreenPos = event->screenPos();
}

void MoveTool::mouseReleaseEvent(QMouseEvent*)
{
    lastScreenPos = QPointF();
}
