#include "markertool.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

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
    cursorPixmap = QPixmap(markerSize, markerSize);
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
    return QCursor(cursorPixmap, -1, -1);
}

void MarkerTool::paintStroke()
{
    Layer* layer = view->currentLayer;
    if (!stroke || !layer || !layer->image)
        return;
    QPainter painter(layer->image);
    const QRect r = stroke->paintLastSegment(&painter);
    painter.end();
    if (layer->view)
        layer->view->updateImageRect(r);
}

void MarkerTool::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->localPos().toPoint();
    delete stroke;
    stroke = new MarkerAction(int(float(markerSize) / view->zoomFactor), color);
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
    const QPoint p = event->localPos().toPoint();
    if (!stroke->points.isEmpty() && stroke->points.last() == p)
        return;
    stroke->addPoint(p);
    paintStroke();
}

void MarkerTool::mouseReleaseEvent(QMouseEvent* event)
{
    if (!stroke)
        return;
    const QPoint p = event->localPos().toPoint();
    stroke->addPoint(p);
    auto* scribble = qobject_cast<Scribble*>(view->currentLayer);
    if (stroke->boundingRect().isNull() || !scribble || !view->document) {
        delete stroke;
    } else {
        // The command owns the stroke from here on; its redo redraws the whole layer.
        view->document->undoStack.push(new ScribbleChangeCommand(scribble, stroke));
        lastPoint = p;
    }
    stroke = nullptr;
}
