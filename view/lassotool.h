#ifndef LASSOTOOL_H
#define LASSOTOOL_H

#include <QPointer>

#include "layertool.h"

class LassoAction;
class Scribble;
class QPoint;
class QRect;

// Free-hand lasso: records the outline while the left button is held and adds the filled
// polygon to the current layer as one undo step on release. Until then the outline exists only
// as the dashed overlay.
class LassoTool : public LayerTool
{
    Q_OBJECT

public:
    explicit LassoTool(MainView* view);
    ~LassoTool() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paint(QPainter* painter) override;
    // An outline cut short is never committed half-made: it is dropped, whatever `end` asks.
    void endGesture(GestureEnd end) override;
    bool editInProgress() const override;

    // The outline being made, owned until it is committed; null while idle.
    LassoAction* action = nullptr;
    // The layer the outline goes to: the current one at its first press.
    QPointer<Scribble> actionLayer;

protected:
    // Width of the dashed outline in picture pixels: about two screen pixels at any zoom.
    int previewWidth() const;
    // Added on every side of a repainted rectangle so that the whole pen is covered.
    int repaintMargin() const;
    // The rectangle spanned by two points, normalised and widened by `margin`.
    static QRect spanned(const QPoint& a, const QPoint& b, int margin);
    // Hands `action` to an undo command on the current layer, or drops it when it has no points.
    // Returns whether a command was pushed; `action` is null afterwards either way.
    bool commit();
    // Starts a new outline at `p` on the current layer; nothing when that is no mask or donor.
    bool start(const QPoint& p);
    // Deletes the outline in progress and repaints the whole canvas to take its preview away.
    void drop();
    // The pixel under a picture position: an outline's corner marks the pixel it lies in.
    static QPoint pixelAt(const QPointF& position);
    // Moves the painter from the corners of the corner pixels towards their middles, by whole
    // screen pixels so that the outline stays sharp: by half a picture pixel where that is at
    // least one screen pixel, not at all below zoom 2.
    void shiftToPixelMiddles(QPainter* painter) const;
};

#endif
