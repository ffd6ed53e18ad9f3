#ifndef SCRIBBLE_H
#define SCRIBBLE_H

#include <QVector>

#include "layer.h"

class MarkerAction;
class ScribbleAction;

// A layer made of strokes (the mask, and the base of the donor layer). Its raster is always
// the strokes painted in order onto a transparent image, and `bounds` the union of their
// rectangles, eraser strokes included, clipped to the raster.
class Scribble : public Layer
{
    Q_OBJECT

public:
    // A transparent Format_ARGB32 raster of `size`, painted at half opacity.
    explicit Scribble(const QSize& size);

    // Appends `a` (not taken over), redraws and repaints the stroke's rectangle.
    // Does nothing for null.
    void addAction(ScribbleAction* a);
    // Removes the first occurrence of `a` (not deleted), redraws and repaints the stroke's
    // rectangle. Does nothing for null or a stroke that is not in the list.
    void removeAction(ScribbleAction* a);

    // Empties the list without deleting the strokes, redraws and repaints everything.
    virtual void clear();
    // Rebuilds the raster and `bounds` from `actions` and emits changed(). Whatever was painted
    // on the raster before, live segments included, is gone afterwards.
    virtual void redraw();
    // Paints the newest segment of a stroke that is still being drawn (not in `actions`)
    // straight onto the raster, and repaints it on the canvas. Returns the rectangle it may have
    // touched. The next redraw takes the segment away again unless the stroke has been added.
    QRect paintLiveSegment(MarkerAction* stroke);
    // Takes away the live segments of a stroke that will not be added: redraws and repaints
    // where they were. Nothing when none were painted since the last redraw.
    void dropLiveSegments();

    // The strokes, oldest first. The list does not own them: each belongs to the undo command
    // that added it (the donor's automatic area belongs to the donor).
    QVector<ScribbleAction*> actions;

private:
    // Where live segments were painted since the last redraw: with `bounds`, the part of the
    // raster that may hold colour.
    QRect livePainted;
};

#endif
