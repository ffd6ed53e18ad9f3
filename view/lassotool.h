#ifndef LASSOTOOL_H
#define LASSOTOOL_H

#include "layertool.h"

class LassoAction;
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

    // The outline being made, owned until it is committed; null while idle.
    LassoAction* action = nullptr;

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
};

#endif
