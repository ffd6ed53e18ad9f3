#ifndef REMOVEBRUSHTOOL_H
#define REMOVEBRUSHTOOL_H

#include <QPointer>

#include "fillrequest.h"
#include "markertool.h"

class Donor;

// The remove brush: a marker stroke that is filled as soon as it ends. It paints red on the
// document's mask whatever layer the mode shows, but never becomes one of the mask's strokes:
// its pixels stay there as live segments, visible while its fill runs, and the marks made
// earlier stay for a later fill of their own. The stroke is kept as `finished` when it ends (its
// release, or an interruption that commits it) and strokeFinished() is emitted; the receiver
// starts the fill of fillRequest() and calls finishFill() when the fill's result is in, or at
// once when it starts none. A cancelled stroke emits nothing.
class RemoveBrushTool : public MarkerTool
{
    Q_OBJECT

public:
    // `markerSize` is the brush diameter in screen pixels, as for the marker.
    RemoveBrushTool(MainView* view, int markerSize);
    ~RemoveBrushTool() override;

    // What a fill of the finished stroke reads: the document's picture and guidance, the stroke
    // alone as the mask, and as the donor area the document's when the user drew one, otherwise
    // the automatic area around the stroke (see Donor). Needs a finished stroke and a document.
    FillRequest fillRequest() const;
    // Forgets the finished stroke and takes its pixels off the mask.
    void finishFill();
    // Also forgets a finished stroke: whatever belongs to the picture shown so far goes.
    void reset() override;
    // A press while a finished stroke waits for its fill or is being filled begins nothing.
    void mousePressEvent(QMouseEvent* event) override;

    // Whether the user drew donor strokes of their own on `donor`, rather than leaving it to
    // follow the mask.
    static bool hasOwnStrokes(const Donor& donor);

    // The stroke handed over for a fill, owned; null when none waits or runs.
    MarkerAction* finished = nullptr;
    // The layer its live segments are on.
    QPointer<Scribble> finishedLayer;

signals:
    // A stroke has ended and waits in `finished` for its fill.
    void strokeFinished();

protected:
    // The document's mask, in whatever mode.
    Scribble* targetLayer() const override;
    // Hands the stroke over as `finished` instead of pushing it on the undo stack.
    bool commit() override;
};

#endif
