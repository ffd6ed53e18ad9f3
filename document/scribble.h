#ifndef SCRIBBLE_H
#define SCRIBBLE_H

#include <QVector>

#include "layer.h"

class ScribbleAction;

// A layer made of strokes (the mask, and the base of the donor layer).
class Scribble : public Layer
{
    Q_OBJECT

public:
    // A transparent Format_ARGB32 raster of `size`, painted at half opacity.
    explicit Scribble(const QSize& size);

    // The strokes, oldest first. The list does not own them: each belongs to the undo command
    // that added it.
    QVector<ScribbleAction*> actions;
};

#endif
