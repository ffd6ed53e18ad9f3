#ifndef SCRIBBLE_H
#define SCRIBBLE_H

#include <QVector>

#include "layer.h"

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
    // Rebuilds the raster and `bounds` from `actions` and emits changed().
    virtual void redraw();

    // The strokes, oldest first. The list does not own them: each belongs to the undo command
    // that added it (the donor's automatic area belongs to the donor).
    QVector<ScribbleAction*> actions;

protected:
    // Asks the canvas, if any, to repaint picture rectangle `r` (everything for the null one).
    void repaint(const QRect& r);
};

#endif
