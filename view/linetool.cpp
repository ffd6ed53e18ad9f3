/*
 * Edits the guide layer's line list in place during a drag, and pushes each finished change as one
 * LineChangeCommand from the list saved at the press to the list now. A press deletes a line at
 * its middle handle at once, grabs an end at an end handle, or else appends a zero-length line.
 */
#include "linetool.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "document.h"
#include "guidelayer.h"
#include "linechangecommand.h"
#include "mainview.h"

LineTool::LineTool(MainView* view)
    : LayerTool(view)
{
}

GuideLayer* LineTool::guideLayer() const
{
    // Null while no document is shown; every handler returns early on it.
    return view->document ? view->document->guideLayer : nullptr;
}

bool LineTool::hitsHandle(const QPoint& p, const QPoint& c) const
{
    const int s = view->handleSize() / 2;
    // Square hit test: handleSize 9 gives s = 4, so a point at most 4 away on both axes hits.
    return std::abs(p.x() - c.x()) <= s && std::abs(p.y() - c.y()) <= s;
}

QPoint LineTool::middle(const QLine& line)
{
    const int left = std::min(line.x1(), line.x2());
    const int right = std::max(line.x1(), line.x2());
    const int top = std::min(line.y1(), line.y2());
    const int bottom = std::max(line.y1(), line.y2());
    // Centre of the bounding box by integer division: (0,0)-(3,5) gives (1,2).
    return QPoint((left + right) / 2, (top + bottom) / 2);
}

QRect LineTool::repaintRect(const QLine& line) const
{
    // Half a handle plus 2 on each side, so the handles at both ends are repainted.
    const int m = view->handleSize() / 2 + 2;
    return QRect(QPoint(std::min(line.x1(), line.x2()), std::min(line.y1(), line.y2())),
                 QPoint(std::max(line.x1(), line.x2()), std::max(line.y1(), line.y2())))
        .adjusted(-m, -m, m, m);
}

void LineTool::pushChange(const QVector<QLine>& before)
{
    GuideLayer* layer = guideLayer();
    // The list as it stands now is the after state, so callers change lines before calling this.
    view->document->undoStack.push(new LineChangeCommand(layer, before, layer->lines));
}

bool LineTool::editInProgress() const
{
    return creating || editIndex >= 0;
}

void LineTool::endGesture(GestureEnd end)
{
    if (!editInProgress())
        return;
    // Commits only if the gesture's layer still exists and is the shown document's guide layer;
    // otherwise the saved list goes back, if that layer is still alive.
    const bool commit = end == GestureEnd::Commit && gestureLayer && gestureLayer == guideLayer();
    if (editIndex >= 0)
        view->unsetCursor();
    creating = false;
    editIndex = -1;
    editEnd = -1;
    if (commit) {
        pushChange(savedLines);
    } else if (gestureLayer) {
        // The raster was drawn for these lines: only the list changed during the gesture.
        gestureLayer->lines = savedLines;
        view->update();
    }
    gestureLayer = nullptr;
}

void LineTool::mousePressEvent(QMouseEvent* event)
{
    GuideLayer* layer = guideLayer();
    if (event->button() != Qt::LeftButton || !layer)
        return;
    // A gesture whose release never came ends as that release would have ended it.
    endGesture(GestureEnd::Commit);
    const QPoint p = event->localPos().toPoint();
    QVector<QLine>& lines = layer->lines;

    // Middle handles win over end handles, so that even a line of zero length can be deleted.
    for (int i = 0; i < lines.size(); ++i) {
        if (hitsHandle(p, middle(lines[i]))) {
            // Deletion is finished at the press as one undo step; no gesture state is set, so the
            // release does nothing.
            const QVector<QLine> before = lines;
            lines.remove(i);
            pushChange(before);
            return;
        }
    }
    for (int j = 0; j < lines.size(); ++j) {
        // Reset on each pass, so a miss on every line leaves both at -1.
        editIndex = -1;
        editEnd = -1;
        // The first end wins when both are in reach, as on a very short line.
        if (hitsHandle(p, lines[j].p1()))
            editEnd = 0;
        else if (hitsHandle(p, lines[j].p2()))
            editEnd = 1;
        if (editEnd >= 0) {
            editIndex = j;
            view->setCursor(Qt::SizeAllCursor);
            savedLines = lines;
            gestureLayer = layer;
            return;
        }
    }
    // The new line starts at zero length, last in the list; moves set its second end.
    creating = true;
    savedLines = lines;
    gestureLayer = layer;
    lines.append(QLine(p, p));
}

void LineTool::mouseMoveEvent(QMouseEvent* event)
{
    GuideLayer* layer = guideLayer();
    if (!layer)
        return;
    const QPoint p = event->localPos().toPoint();
    QVector<QLine>& lines = layer->lines;

    // A move with no button at all means that the release went elsewhere: the line ends as the
    // release would have ended it.
    if (editInProgress() && event->buttons() == Qt::NoButton) {
        endGesture(GestureEnd::Commit);
        return;
    }
    if (creating && !lines.isEmpty()) {
        QLine& line = lines.last();
        const QRect before = repaintRect(line);
        line.setP2(p);
        // Old and new bounds together, so the part the line left is repainted too.
        view->updateImageRect(before | repaintRect(line));
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && editIndex >= 0 && editIndex < lines.size()) {
        QLine& line = lines[editIndex];
        view->updateImageRect(repaintRect(line));
        if (editEnd == 0)
            line.setP1(p);
        else if (editEnd == 1)
            line.setP2(p);
        view->updateImageRect(repaintRect(line));
        return;
    }
    // Hover only: for each line the ends are tested before its middle, and the first hit sets the
    // cursor.
    for (const QLine& line : qAsConst(lines)) {
        if (hitsHandle(p, line.p1()) || hitsHandle(p, line.p2())) {
            view->setCursor(Qt::SizeAllCursor);
            return;
        }
        if (hitsHandle(p, middle(line))) {
            view->setCursor(Qt::CrossCursor);
            return;
        }
    }
    view->unsetCursor();
}

void LineTool::mouseReleaseEvent(QMouseEvent* event)
{
    if (!guideLayer())
        return;
    // A line being drawn ends on any button's release, an end drag only on the left one.
    if (creating || (event->button() == Qt::LeftButton && editIndex >= 0))
        endGesture(GestureEnd::Commit);
}

void LineTool::paint(QPainter* painter)
{
    GuideLayer* layer = guideLayer();
    if (!layer)
        return;
    // Pen width in picture units, about 2 widget pixels and at least 2: scale 0.5 gives 4, scale 4
    // gives 2.
    const int w = std::max(2, int(std::ceil(2.0 / view->widgetScale())));
    const int s = view->handleSize() / 2;
    auto handle = [s](const QPoint& c) { return QRect(c - QPoint(s, s), c + QPoint(s, s)); };
    const QPen rim(QBrush(Qt::white), 2 * w, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QPen pen(QBrush(Qt::darkBlue), w, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);

    painter->setBrush(Qt::black);
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (const QLine& line : qAsConst(layer->lines)) {
        painter->setPen(rim);
        painter->drawLine(line);
        painter->setPen(pen);
        painter->drawLine(line);
        painter->drawEllipse(handle(line.p1()));
        painter->drawEllipse(handle(line.p2()));
        painter->setPen(pen);
        painter->drawEllipse(handle(middle(line)));
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
}
