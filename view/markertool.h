#ifndef MARKERTOOL_H
#define MARKERTOOL_H

#include <QPixmap>
#include <QPoint>
#include <QPointer>

#include "layertool.h"

class MarkerAction;
class Scribble;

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
    // Commits the stroke as it stands, or takes it and its live segments away.
    void endGesture(GestureEnd end) override;
    bool editInProgress() const override;
    // Also forgets the point a Shift-press would join.
    void reset() override;

    // Paints the newest segment of `stroke` into its layer and repaints its rectangle.
    void paintStroke();

    // The stroke being drawn, owned until it is committed; null while idle.
    MarkerAction* stroke = nullptr;
    // The layer the stroke goes to: the current one at its press, whatever the mode is later.
    QPointer<Scribble> strokeLayer;
    int markerSize;
    mutable QPixmap cursorPixmap;
    // End of the last committed stroke, joined by a Shift-press; the null point for none.
    QPoint lastPoint;

protected:
    // The layer a stroke pressed now goes to: the current one, when it is made of strokes.
    virtual Scribble* targetLayer() const;
    // Hands the stroke to an undo command on its layer, or drops it when it has no points.
    // Returns whether the stroke was kept; `stroke` is null afterwards either way.
    virtual bool commit();
    // Deletes the stroke and takes its live segments off its layer.
    void drop();

private:
    // The stroke point for a picture position of the pointer.
    QPoint pointAt(const QPointF& position) const;
};

#endif
