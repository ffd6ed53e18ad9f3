/*
 * Default behaviour shared by the tools: an arrow cursor, no overlay, ignored keys, and never an
 * edit in progress.
 */
#include "layertool.h"

#include "scribbleaction.h"

LayerTool::LayerTool(MainView* v)
    : view(v)
    , color(MaskColor)
{
}

QCursor LayerTool::cursor() const
{
    return QCursor(Qt::ArrowCursor);
}

void LayerTool::paint(QPainter*)
{
}

void LayerTool::keyPressEvent(QKeyEvent*)
{
}

void LayerTool::keyReleaseEvent(QKeyEvent*)
{
}

void LayerTool::endGesture(GestureEnd)
{
}

bool LayerTool::editInProgress() const
{
    return false;
}

bool LayerTool::spansClicks() const
{
    return false;
}

void LayerTool::reset()
{
    // Virtual call, so a subclass's own endGesture drops its gesture.
    endGesture(GestureEnd::Cancel);
}
