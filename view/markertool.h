#ifndef MARKERTOOL_H
#define MARKERTOOL_H

#include <QPixmap>
#include <QPoint>

#include "layertool.h"

class MarkerAction;

// The round brush, and with EraserColor the eraser. While the button is held each new segment
// is painted straight into the current layer's raster; the release turns the stroke into one
// undo step, whose redo repaints the layer from all its strokes.
class MarkerTool : public LayerTool
{
public:
    // `markerSize` is the brush diameter in screen pixels.
    MarkerTool(MainView* view, int markerSize);
    ~MarkerTool() override;

    QCursor cursor() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Paints the newest segment of `stroke` into the current layer and repaints its rectangle.
    void paintStroke();

    // The stroke being drawn, owned until it is committed; null while idle.
    MarkerAction* stroke = nullptr;
    int markerSize;
    mutable QPixmap cursorPixmap;
    // End of the last committed stroke, joined by a Shift-press; the null point for none.
    QPoint lastPoint;
};

#endif
