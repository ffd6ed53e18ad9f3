#include "lassotool.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "document.h"
#include "lassoaction.h"
#include "mainview.h"
#include "scribble.h"
#include "scribblechangecommand.h"

LassoTool::LassoTool(MainView* view)
    : LayerTool(view)
{
}

LassoTool::~LassoTool()
{
    delete action;
}

int LassoTool::previewWidth() const
{
    return std::max(1, int(std::ceil(2.0f / view->zoomFactor)));
}

int LassoTool::repaintMargin() const
{
    return previewWidth() / 2 + 1;
}

QRect LassoTool::spanned(const QPoint& a, const QPoint& b, int margin)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
        .adjusted(-margin, -margin, margin, margin);
}

bool LassoTool::commit()
{
    auto* scribble = qobject_cast<Scribble*>(view->currentLayer);
    const bool pushed = !action->boundingRect().isNull() && scribble && view->document;
    if (pushed)
        view->document->undoStack.push(new ScribbleChangeCommand(scribble, action));
    else
        delete action;
    action = nullptr;
    return pushed;
}

void LassoTool::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    delete action;
    action = new LassoAction(color);
    action->points << event->localPos().toPoint();
}

void LassoTool::mouseMoveEvent(QMouseEvent* event)
{
    if (!action)
        return;
    action->points << event->localPos().toPoint();
    const QRect r = action->boundingRect().normalized();
    const int m = repaintMargin();
    view->updateImageRect(r.adjusted(-m, -m, m, m));
}

void LassoTool::mouseReleaseEvent(QMouseEvent*)
{
    if (!action)
        return;
    const int m = repaintMargin();
    const QRect r = action->boundingRect().normalized().adjusted(-m, -m, m, m);
    // The preview is removed by repainting the outline's rectangle after the commit.
    if (commit())
        view->updateImageRect(r);
}

void LassoTool::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (action && action->points.size() >= 2) {
        painter->setPen(QPen(QBrush(Qt::black), previewWidth(), Qt::DashLine, Qt::SquareCap,
                             Qt::BevelJoin));
        painter->drawPolyline(action->points);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
}
