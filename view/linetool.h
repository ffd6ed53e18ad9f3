#ifndef LINETOOL_H
#define LINETOOL_H

#include <QLine>
#include <QPointer>
#include <QVector>

#include "layertool.h"

class GuideLayer;

// Places, reshapes and deletes the guide lines: a drag on empty canvas draws a line, a drag on
// an end handle moves that end, a click on the middle handle deletes the line. Each finished
// gesture is one undo step. The tool's overlay is the only place where the lines are drawn.
class LineTool : public LayerTool
{
    Q_OBJECT

public:
    explicit LineTool(MainView* view);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paint(QPainter* painter) override;
    // Commits the line being drawn or dragged as its own undo step, or puts the lines back as
    // they were at the press.
    void endGesture(GestureEnd end) override;
    // Whether a line is being drawn or one of its ends dragged.
    bool editInProgress() const override;

    // The lines as they were when the gesture started.
    QVector<QLine> savedLines;
    bool creating = false;
    // The line whose end is dragged (-1 for none) and which end: 0 first, 1 second, -1 none.
    int editIndex = -1;
    int editEnd = -1;

private:
    GuideLayer* guideLayer() const;
    // Whether `p` lies on or inside the handle square centred on `c`.
    bool hitsHandle(const QPoint& p, const QPoint& c) const;
    static QPoint middle(const QLine& line);
    // The line's rectangle, normalised and widened so that its handles are covered.
    QRect repaintRect(const QLine& line) const;
    void pushChange(const QVector<QLine>& before);

    // The guide layer whose lines the gesture changes in place.
    QPointer<GuideLayer> gestureLayer;
};

#endif
