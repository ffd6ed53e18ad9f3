#include "mainview.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QStyleOption>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "document.h"
#include "donor.h"
#include "guidelayer.h"
#include "imagelayer.h"
#include "layer.h"
#include "layertool.h"
#include "movetool.h"
#include "scribble.h"

namespace {

constexpr float MinZoom = 0.0625f;
constexpr float MaxZoom = 16.0f;
constexpr double ZoomStep = 0.12;
constexpr double PanStep = 10.0;
constexpr int CheckerSquare = 8;

// The tile of the checkerboard: mid greys, which stand apart from both the light and the dark
// theme.
QPixmap checkerTile()
{
    QPixmap tile(2 * CheckerSquare, 2 * CheckerSquare);
    tile.fill(QColor(0x99, 0x99, 0x99));
    QPainter painter(&tile);
    const QColor dark(0x66, 0x66, 0x66);
    painter.fillRect(0, 0, CheckerSquare, CheckerSquare, dark);
    painter.fillRect(CheckerSquare, CheckerSquare, CheckerSquare, CheckerSquare, dark);
    return tile;
}

} // namespace

MainView::MainView(QWidget* parent)
    : QWidget(parent), checkerboard(checkerTile())
{
    setMouseTracking(true);
    moveTool = new MoveTool(this);
}

MainView::~MainView()
{
    clearLayers();
    delete moveTool;
}

void MainView::setDocument(Document* doc)
{
    if (document)
        disconnect(document, &QObject::destroyed, this, nullptr);
    // Whatever the tool was doing belongs to the picture shown so far.
    if (doc != document)
        interruptGesture(Interruption::DocumentChange);
    if (!doc) {
        clearLayers();
        unsetCursor();
        update();
        return;
    }
    document = doc;
    // A document deleted while shown takes its layers with it: zoom and the wheel must not read
    // it afterwards.
    connect(doc, &QObject::destroyed, this, [this] {
        document = nullptr;
        clearLayers();
    });
    const QList<Layer*> docLayers { doc->imageLayer, doc->mask, doc->donor, doc->guideLayer };
    for (Layer* layer : docLayers) {
        if (layer)
            addLayer(layer);
    }
    currentLayer = doc->mask;
    if (currentLayer) {
        if (currentTool)
            setCursor(currentTool->cursor());
        update();
    }
    update();
}

void MainView::addLayer(Layer* layer)
{
    layers.append(layer);
    layer->canvas = this;
    connect(layer, &QObject::destroyed, this, &MainView::forgetLayer, Qt::UniqueConnection);
}

void MainView::removeLayer(Layer* layer)
{
    if (!layer)
        return;
    if (layer == currentLayer)
        currentLayer = nullptr;
    layers.removeOne(layer);
    layer->canvas = nullptr;
    if (!layers.contains(layer))
        disconnect(layer, &QObject::destroyed, this, &MainView::forgetLayer);
}

void MainView::clearLayers()
{
    // The layers belong to the document: without them it is not shown any more.
    if (document)
        disconnect(document, &QObject::destroyed, this, nullptr);
    document = nullptr;
    currentLayer = nullptr;
    for (Layer* layer : qAsConst(layers)) {
        layer->canvas = nullptr;
        disconnect(layer, &QObject::destroyed, this, &MainView::forgetLayer);
    }
    layers.clear();
}

void MainView::forgetLayer(QObject* layer)
{
    // Only the address is compared, and never cast down to Layer: the layer is already half
    // destroyed.
    layers.erase(std::remove_if(layers.begin(), layers.end(),
                                [layer](Layer* known) { return known == layer; }),
                 layers.end());
    if (static_cast<QObject*>(currentLayer) == layer)
        currentLayer = nullptr;
}

void MainView::forgetTool(QObject* tool)
{
    // Compared by address only: the tool is already half destroyed.
    if (static_cast<QObject*>(currentTool) == tool)
        currentTool = nullptr;
    if (static_cast<QObject*>(savedTool) == tool)
        savedTool = nullptr;
}

void MainView::setCurrentLayer(Layer* layer)
{
    if (layer != currentLayer)
        interruptGesture(Interruption::ModeChange);
    currentLayer = layer;
    if (!layer)
        return;
    if (currentTool)
        setCursor(currentTool->cursor());
    update();
}

void MainView::setCurrentTool(LayerTool* tool)
{
    if (tool != currentTool)
        interruptGesture(Interruption::ToolChange);
    // Chosen while the space bar is held: the release must not take it back.
    if (tool != moveTool)
        savedTool = nullptr;
    showTool(tool);
}

void MainView::showTool(LayerTool* tool)
{
    const bool changed = tool != currentTool;
    currentTool = tool;
    if (tool) {
        connect(tool, &QObject::destroyed, this, &MainView::forgetTool, Qt::UniqueConnection);
        if (document)
            setCursor(tool->cursor());
        update();
    }
    if (changed)
        emit currentToolChanged(tool);
}

void MainView::switchToMoveTool()
{
    if (currentTool == moveTool)
        return;
    savedTool = currentTool;
    if (savedTool)
        connect(savedTool, &QObject::destroyed, this, &MainView::forgetTool,
                Qt::UniqueConnection);
    showTool(moveTool);
}

void MainView::restoreSavedTool()
{
    if (!savedTool)
        return;
    LayerTool* tool = savedTool;
    savedTool = nullptr;
    showTool(tool);
}

bool MainView::interruptGesture(Interruption why)
{
    if (!currentTool)
        return false;
    // The rules, by tool and cause:
    // - A marker or eraser stroke, and a guide line being drawn or dragged, are committed as they
    //   stand, one undo step as a release would make, when the user turns to something else:
    //   the space bar, another tool or mode, a dialog, another window.
    // - Before Undo and Redo they are cancelled instead (live pixels and moved ends go back):
    //   committing would push a step that clears the redo history, only to be undone itself.
    //   The cancelled edit is what that Undo or Redo takes back; the stack does not move too.
    // - A picture that is closed or replaced cancels them too.
    // - A free-hand lasso or a polygon is always cancelled (LassoTool::endGesture), except that
    //   a polygon in progress outlives the space bar and the loss of the keyboard: its corners
    //   are set by clicks with no button held in between, so the user may pan to a corner
    //   beyond what is in sight, or look into a menu, and go on where the polygon stands.
    // - The move tool's drag simply ends.
    const bool keepsOpen = why == Interruption::SpaceBar || why == Interruption::FocusLoss;
    if (keepsOpen && currentTool->spansClicks())
        return false;
    const bool editing = currentTool->editInProgress();
    const bool cancel = why == Interruption::UndoRedo || why == Interruption::DocumentChange;
    currentTool->endGesture(cancel ? LayerTool::GestureEnd::Cancel
                                   : LayerTool::GestureEnd::Commit);
    return editing;
}

void MainView::zoomIn()
{
    setZoomFactor(float(double(zoomFactor) + ZoomStep));
}

void MainView::zoomOut()
{
    setZoomFactor(float(double(zoomFactor) - ZoomStep));
}

void MainView::normalSize()
{
    setZoomFactor(1.0f);
    centerImage();
}

void MainView::zoomToFit()
{
    const QSize picture = pictureSize();
    if (picture.isEmpty())
        return;
    const double fit = std::min(double(height()) / picture.height(),
                                double(width()) / picture.width());
    setZoomFactor(float(fit * devicePixelRatioF()));
    centerImage();
}

QSize MainView::pictureSize() const
{
    if (!document || !document->imageLayer || !document->imageLayer->image)
        return QSize();
    return document->imageLayer->image->size();
}

void MainView::setZoomFactor(float factor, QPoint anchor)
{
    if (!document || std::fabs(factor - zoomFactor) < 0.0001f)
        return;
    const QSize picture = pictureSize();
    const QPointF p = (QPointF(anchor) - offset) / widgetScale();
    if (p.x() < 0 || p.x() >= picture.width() || p.y() < 0 || p.y() >= picture.height())
        anchor = QPoint(0, 0);
    if (anchor.isNull())
        anchor = QPoint(width() / 2, height() / 2);

    const QPointF q = (QPointF(anchor) - offset) / widgetScale();
    zoomFactor = factor < MinZoom ? MinZoom : std::min(factor, MaxZoom);
    // Shifts by whole device pixels, so that the picture does not shimmer while zooming.
    const double ratio = devicePixelRatioF();
    const QPointF drift = (q - (QPointF(anchor) - offset) / widgetScale()) * zoomFactor;
    offset -= QPointF(std::floor(drift.x() + 0.5), std::floor(drift.y() + 0.5)) / ratio;

    emit zoomFactorChanged(zoomFactor);
    update();
}

void MainView::centerImage()
{
    if (!document)
        return;
    const QSize picture = pictureSize();
    offset = QPointF(width() * 0.5 - picture.width() * widgetScale() * 0.5,
                     height() * 0.5 - picture.height() * widgetScale() * 0.5);
    // Above 1x the corner goes to a whole device pixel: else at 100 % every picture pixel would
    // straddle two of them.
    const double ratio = devicePixelRatioF();
    if (ratio != 1.0)
        offset = QPointF(std::round(offset.x() * ratio), std::round(offset.y() * ratio)) / ratio;
    update();
}

void MainView::updateImageRect(const QRect& r)
{
    if (!r.isValid()) {
        update();
        return;
    }
    const double z = widgetScale();
    const double left = r.x() * z + offset.x();
    const double top = r.y() * z + offset.y();
    const double w = (r.x() + r.width()) * z + offset.x() - left;
    const double h = (r.y() + r.height()) * z + offset.y() - top;
    if (devicePixelRatioF() == 1.0) {
        update(qRound(left), qRound(top), qRound(w), qRound(h));
        return;
    }
    // Picture pixels end between widget pixels: take in every widget pixel they touch.
    update(QRectF(left, top, w, h).toAlignedRect());
}

QRectF MainView::mapToImage(const QRectF& r) const
{
    const double z = widgetScale();
    const double x = (r.x() - offset.x()) / z;
    const double y = (r.y() - offset.y()) / z;
    return QRectF(x, y, (r.x() + r.width() - offset.x()) / z - x,
                  (r.y() + r.height() - offset.y()) / z - y);
}

int MainView::handleSize() const
{
    return int(std::ceil(2 * fontMetrics().averageCharWidth() / widgetScale()));
}

double MainView::widgetScale() const
{
    return zoomFactor / devicePixelRatioF();
}

QMouseEvent MainView::mapToTool(const QMouseEvent* event) const
{
    // At a scale of 1 the position is that of the pixel under the pointer. At other scales the
    // windowing system's device position comes divided by the ratio, and rounding it would
    // merge neighbouring device pixels, and so picture pixels at 100 %. Qt hands a widget its
    // local position rounded to whole widget pixels and keeps the fraction only in the window
    // position; the canvas lies at a whole widget position in its window. An event whose window
    // position is not its local position before rounding was made by hand and is taken as is.
    QPointF pos = event->localPos();
    if (devicePixelRatioF() == 1.0) {
        pos = event->pos();
    } else {
        const QPointF fromWindow = event->windowPos() - QPointF(mapTo(window(), QPoint(0, 0)));
        if (std::fabs(fromWindow.x() - pos.x()) <= 0.5 && std::fabs(fromWindow.y() - pos.y()) <= 0.5)
            pos = fromWindow;
    }
    const QPointF p = (pos - offset) / widgetScale();
    return QMouseEvent(event->type(), p, p, event->screenPos(), event->button(), event->buttons(),
                       event->modifiers());
}

void MainView::mousePressEvent(QMouseEvent* event)
{
    if (!currentLayer)
        return;
    QMouseEvent toolEvent = mapToTool(event);
    if (currentTool)
        currentTool->mousePressEvent(&toolEvent);
    QWidget::mousePressEvent(event);
}

void MainView::mouseMoveEvent(QMouseEvent* event)
{
    if (!currentLayer)
        return;
    QMouseEvent toolEvent = mapToTool(event);
    if (currentTool)
        currentTool->mouseMoveEvent(&toolEvent);
    QWidget::mouseMoveEvent(event);
}

void MainView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!currentLayer)
        return;
    QMouseEvent toolEvent = mapToTool(event);
    if (currentTool)
        currentTool->mouseReleaseEvent(&toolEvent);
    QWidget::mouseReleaseEvent(event);
}

void MainView::wheelEvent(QWheelEvent* event)
{
    if (!document)
        return;
    // The single-axis delta: the larger of the two, as a plain wheel reports it.
    const QPoint angle = event->angleDelta();
    const int delta = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
    setZoomFactor(float(double(zoomFactor) * (1.0 + delta * 0.001)), event->position().toPoint());
}

void MainView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        interruptGesture(Interruption::SpaceBar);
        switchToMoveTool();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left: offset.rx() += PanStep; update(); return;
    case Qt::Key_Right: offset.rx() -= PanStep; update(); return;
    case Qt::Key_Up: offset.ry() += PanStep; update(); return;
    case Qt::Key_Down: offset.ry() -= PanStep; update(); return;
    default: break;
    }
    if (!currentLayer)
        return;
    // Undo and Redo take back an edit under way rather than a step (see interruptGesture). With
    // no step to take back their commands are disabled, and their keys come here instead: the
    // edit is taken back all the same.
    if ((event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        && currentTool && currentTool->editInProgress()) {
        interruptGesture(Interruption::UndoRedo);
        return;
    }
    if (currentTool)
        currentTool->keyPressEvent(event);
    QWidget::keyPressEvent(event);
}

void MainView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        interruptGesture(Interruption::SpaceBar);
        restoreSavedTool();
        return;
    }
    if (!currentLayer || event->isAutoRepeat())
        return;
    if (currentTool)
        currentTool->keyReleaseEvent(event);
    QWidget::keyReleaseEvent(event);
}

void MainView::enterEvent(QEvent*)
{
    setFocus(Qt::OtherFocusReason);
}

void MainView::focusOutEvent(QFocusEvent* event)
{
    interruptGesture(Interruption::FocusLoss);
    // The space bar's release goes elsewhere now: do not stay on the move tool for it.
    restoreSavedTool();
    QWidget::focusOutEvent(event);
}

void MainView::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (!document)
        return;

    painter.setRenderHint(QPainter::Antialiasing);
    paintCheckerboard(&painter, event->rect());
    painter.save();
    painter.translate(offset);
    painter.scale(widgetScale(), widgetScale());
    // Whole picture pixels, reaching a widget pixel beyond the exposed part: a paint of part of
    // the canvas must give the pixels that a paint of all of it gives. Drawn from a rectangle
    // that starts inside a picture pixel, the picture is sampled at other points (at 100 % it
    // shifts where its corner lies between device pixels), and an edge that ends inside an
    // exposed device pixel is blended with the background: seams that stay until a full paint.
    const QRectF area = mapToImage(QRectF(event->rect().adjusted(-1, -1, 1, 1))).toAlignedRect();
    for (Layer* layer : qAsConst(layers)) {
        if (!layer->visible)
            continue;
        painter.setOpacity(layer->opacity / 100.0);
        layer->paint(&painter, area);
    }
    if (currentLayer) {
        painter.setOpacity(1.0);
        if (currentTool)
            currentTool->paint(&painter);
    }
    painter.restore();
}

void MainView::paintCheckerboard(QPainter* painter, const QRect& exposed)
{
    const QImage* picture = document->imageLayer ? document->imageLayer->image : nullptr;
    if (!picture || !picture->hasAlphaChannel())
        return;
    const QRectF shown(offset, QSizeF(picture->size()) * widgetScale());
    // A widget pixel beyond the exposed part, which the paint's clip cuts at whole device
    // pixels: filled only to its edge, a part that ends between device pixels blends that edge
    // with the background, a seam until the next full paint.
    const QRectF area = shown.intersected(QRectF(exposed.adjusted(-1, -1, 1, 1)));
    if (area.isEmpty())
        return;
    // Anchored to the picture's corner, so that the squares move with it when it is panned.
    painter->setBrushOrigin(offset.toPoint());
    painter->fillRect(area, checkerboard);
}

void MainView::resizeEvent(QResizeEvent* event)
{
    // The picture follows the canvas as the window grows or shrinks. On each axis, a picture
    // that fits is centred; a larger one keeps the picture point under the canvas centre, so
    // that what the user was looking at stays in sight. The first resize, when the canvas is
    // shown, has no old size: the main window fits the picture after that.
    const QSize picture = pictureSize();
    const QSize old = event->oldSize();
    if (document && !picture.isEmpty() && old.isValid()) {
        const QSizeF shown = QSizeF(picture) * widgetScale();
        const auto follow = [](double offset, double shown, int oldSide, int newSide) {
            return shown <= newSide ? (newSide - shown) * 0.5 : offset + (newSide - oldSide) * 0.5;
        };
        offset = QPointF(follow(offset.x(), shown.width(), old.width(), width()),
                         follow(offset.y(), shown.height(), old.height(), height()));
    }
    update();
}
