#include "markertool.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "document.h"
#include "mainview.h"
#include "markeraction.h"
#include "scribble.h"
#include "scribbleaction.h"
#include "scribblechangecommand.h"

MarkerTool::MarkerTool(MainView* view, int size)
    : LayerTool(view)
    , markerSize(size)
{
}

MarkerTool::~MarkerTool()
{
    delete stroke;
}

QCursor MarkerTool::cursor() const
{
    if (markerSize < 20)
        return QCursor(Qt::ArrowCursor);
    // Drawn for the screen's pixels and shown at `markerSize` widget pixels, the size of the
    // stroke it previews.
    const qreal ratio = view->devicePixelRatioF();
    cursorPixmap = QPixmap(QSize(markerSize, markerSize) * ratio);
    cursorPixmap.setDevicePixelRatio(ratio);
    cursorPixmap.fill(Qt::transparent);

    QPainter painter(&cursorPixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(color == EraserColor ? QRgb(0xFFFFFFFF) : color));
    painter.setOpacity(0.4);
    painter.setPen(QColor(Qt::black));
    painter.drawEllipse(QRect(QPoint(0, 0), QPoint(markerSize - 2, markerSize - 2)));
    const int q = markerSize / 4;
    const int h = markerSize / 2;
    painter.drawLine(q, h, 3 * q, h);
    painter.drawLine(h, q, h, 3 * q);
    painter.end();
    // The hot spot in the pixmap's own pixels: the windowing system reads it so, whatever the
    // pixmap's device pixel ratio, and Qt's default would put it off the middle above 1x.
    const int middle = cursorPixmap.width() / 2;
    return QCursor(cursorPixmap, middle, middle);
}

void MarkerTool::paintStroke()
{
    if (stroke && strokeLayer)
        strokeLayer->paintLiveSegment(stroke);
}

QPoint MarkerTool::pointAt(const QPointF& position) const
{
    // A pen of odd width (the thinnest line included) covers whole pixels around the middle of
    // the pixel its point names; an even one, pixels around that pixel's top-left corner. The
    // point is chosen so that the band's middle lies within half a pixel of the pointer: at
    // high zoom a thin stroke marks the pixels under the pointer, not their neighbours.
    if (stroke->width < 2 || stroke->width % 2 == 1)
        return QPoint(int(std::floor(position.x())), int(std::floor(position.y())));
    return position.toPoint();
}

Scribble* MarkerTool::targetLayer() const
{
    return qobject_cast<Scribble*>(view->currentLayer);
}

bool MarkerTool::commit()
{
    if (!stroke || stroke->boundingRect().isNull() || !strokeLayer || !view->document) {
        drop();
        return false;
    }
    // The command owns the stroke from here on; its redo redraws the whole layer.
    view->document->undoStack.push(new ScribbleChangeCommand(strokeLayer, stroke));
    lastPoint = stroke->points.last();
    stroke = nullptr;
    strokeLayer = nullptr;
    return true;
}

void MarkerTool::drop()
{
    delete stroke;
    stroke = nullptr;
    if (strokeLayer)
        strokeLayer->dropLiveSegments();
    strokeLayer = nullptr;
}

void MarkerTool::endGesture(GestureEnd end)
{
    if (!stroke)
        return;
    if (end == GestureEnd::Commit)
        commit();
    else
        drop();
}

bool MarkerTool::editInProgress() const
{
    return stroke != nullptr;
}

void MarkerTool::reset()
{
    endGesture(GestureEnd::Cancel);
    lastPoint = QPoint();
}

void MarkerTool::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A stroke whose release never came is dropped, live segments and all.
    drop();
    Scribble* layer = targetLayer();
    if (!layer)
        return;
    strokeLayer = layer;
    stroke = new MarkerAction(int(markerSize / view->widgetScale()), color);
    const QPoint p = pointAt(event->localPos());
    if (event->modifiers().testFlag(Qt::ShiftModifier) && !lastPoint.isNull()) {
        stroke->addPoint(lastPoint);
        lastPoint = QPoint();
    }
    stroke->addPoint(p);
    paintStroke();
}

void MarkerTool::mouseMoveEvent(QMouseEvent* event)
{
    if (!stroke)
        return;
    // A move without the button means that its release went elsewhere: end the stroke as the
    // release would have, and paint nothing more.
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        commit();
        return;
    }
    const QPoint p = pointAt(event->localPos());
    if (!stroke->points.isEmpty() && stroke->points.last() == p)
        return;
    stroke->addPoint(p);
    paintStroke();
}

void MarkerTool::mouseReleaseEvent(QMouseEvent* event)
{
    if (!stroke)
        return;
    stroke->addPoint(pointAt(event->localPos()));
    commit();
}
