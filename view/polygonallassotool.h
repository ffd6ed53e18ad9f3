#ifndef POLYGONALLASSOTOOL_H
#define POLYGONALLASSOTOOL_H

#include <QPoint>

#include "lassotool.h"

// Builds a polygon click by click, with a rubber band from the last corner to the pointer. A
// left press inside the round handle at the first corner closes and commits it; Escape drops it.
class PolygonalLassoTool : public LassoTool
{
    Q_OBJECT

public:
    explicit PolygonalLassoTool(MainView* view);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Corners are set by presses only.
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paint(QPainter* painter) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A polygon lasts from one click to the next; panning may come in between.
    bool spansClicks() const override;

    // End of the rubber band: the latest pointer position, in picture pixels.
    QPoint cursorPos;

private:
    // The square around the first corner whose borders and inside close the polygon.
    QRect startHandle() const;
};

#endif
