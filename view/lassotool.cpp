/*
 * Draws a free-hand lasso onto the current `Scribble` layer. A press starts a `LassoAction`, each
 * move adds the pixel under the cursor and repaints the outline's rectangle, and a release commits
 * it as one `ScribbleChangeCommand` on the document's undo stack. `action` and `actionLayer` are
 * set and cleared together: `commit` and `drop` both leave them null. While an outline is in
 * progress, `paint` overlays it as a dashed polyline.
 */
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
    // The result is never below 1. For example, a widget scale of 0.5 gives ceil(4) = 4, and a
    // scale of 3 gives ceil(0.67) = 1.
    return std::max(1, int(std::ceil(2.0 / view->widgetScale())));
}

int LassoTool::repaintMargin() const
{
    // Half the pen plus one: a width of 4 gives 3, and a width of 1 gives 1.
    return previewWidth() / 2 + 1;
}

QRect LassoTool::spanned(const QPoint& a, const QPoint& b, int margin)
{
    // For example, a = (5,2), b = (1,7) and margin 2 give corners (1,2) and (5,7), widened to
    // (-1,0) and (7,9).
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
        .adjusted(-margin, -margin, margin, margin);
}

QPoint LassoTool::pixelAt(const QPointF& position)
{
    // `floor` rather than truncation, so -0.5 maps to pixel -1, not 0.
    return QPoint(int(std::floor(position.x())), int(std::floor(position.y())));
}

void LassoTool::shiftToPixelMiddles(QPainter* painter) const
{
    // Whole device pixels: zoomFactor counts them per picture pixel.
    const double zoom = view->zoomFactor;
    // At zoom 3, floor(1.5) = 1 device pixel, a third of a picture pixel. At zoom 4 the shift is
    // 2/4 = 0.5. At zoom 1.5 it is floor(0.75) = 0, no shift.
    const double shift = std::floor(0.5 * zoom) / zoom;
    painter->translate(shift, shift);
}

bool LassoTool::commit()
{
    // The `QPointer` is null if the layer was deleted meanwhile. Once pushed, the action belongs
    // to the command; otherwise it is deleted here.
    const bool pushed = action && !action->boundingRect().isNull() && actionLayer
                        && view->document;
    if (pushed)
        view->document->undoStack.push(new ScribbleChangeCommand(actionLayer, action));
    else
        delete action;
    action = nullptr;
    actionLayer = nullptr;
    return pushed;
}

bool LassoTool::start(const QPoint& p)
{
    // Any earlier outline is discarded first, so a new press never leaks it.
    drop();
    auto* layer = qobject_cast<Scribble*>(view->currentLayer);
    // On any other kind of layer, `action` stays null, and later moves and releases are ignored.
    if (!layer)
        return false;
    actionLayer = layer;
    action = new LassoAction(color);
    action->points << p;
    return true;
}

void LassoTool::drop()
{
    if (!action)
        return;
    delete action;
    action = nullptr;
    actionLayer = nullptr;
    // Repaints the whole view, since the outline's extent is not kept.
    view->update();
}

void LassoTool::endGesture(GestureEnd)
{
    drop();
}

bool LassoTool::editInProgress() const
{
    return action != nullptr;
}

void LassoTool::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    start(pixelAt(event->localPos()));
}

void LassoTool::mouseMoveEvent(QMouseEvent* event)
{
    if (!action)
        return;
    // A move without the button means that the release went elsewhere: the outline was cut
    // short.
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        drop();
        return;
    }
    action->points << pixelAt(event->localPos());
    // The whole bounding rectangle is repainted on every move, not just the newest segment.
    const QRect r = action->boundingRect().normalized();
    const int m = repaintMargin();
    view->updateImageRect(r.adjusted(-m, -m, m, m));
}

void LassoTool::mouseReleaseEvent(QMouseEvent*)
{
    if (!action)
        return;
    const int m = repaintMargin();
    // Taken before `commit`, which hands the action away and nulls it.
    const QRect r = action->boundingRect().normalized().adjusted(-m, -m, m, m);
    // The preview is removed by repainting the outline's rectangle after the commit.
    if (commit())
        view->updateImageRect(r);
}

void LassoTool::paint(QPainter* painter)
{
    // At least two points are needed for a line.
    if (!action || action->points.size() < 2)
        return;
    // Saved and restored so that the translation and pen do not reach later painting.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Through the corner pixels, where the committed outline will lie.
    shiftToPixelMiddles(painter);
    painter->setPen(QPen(QBrush(Qt::black), previewWidth(), Qt::DashLine, Qt::SquareCap,
                         Qt::BevelJoin));
    painter->drawPolyline(action->points);
    painter->restore();
}
