#ifndef MOVETOOL_H
#define MOVETOOL_H

#include <QPointF>

#include "layertool.h"

// Pans the canvas while a button is held. It works with screen positions, which stay put while
// the picture under the pointer moves.
class MoveTool : public LayerTool
{
    Q_OBJECT

public:
    explicit MoveTool(MainView* view);

    QCursor cursor() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Ends a drag: the next move pans only after a new press.
    void endGesture(GestureEnd end) override;

    // Screen position at the previous step of the drag; the null point when no drag is under way.
    QPointF lastScreenPos;
};

#endif
