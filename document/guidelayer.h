#ifndef GUIDELAYER_H
#define GUIDELAYER_H

#include <QLine>
#include <QVector>

#include "layer.h"

// The guide lines and the guidance raster the fill compares next to the picture. Pixels at the
// same distance across a guide line share a colour, so patches match best along the line.
// Without lines the raster is a top-to-bottom gray ramp. The raster is never shown: the guide
// line tool draws the lines themselves. The layer never emits changed() and leaves `bounds` null.
class GuideLayer : public Layer
{
    Q_OBJECT

public:
    explicit GuideLayer(const QSize& size);

    void paint(QPainter* painter, const QRectF& area) override;
    // Rebuilds the guidance raster from `lines`, with fresh random colours.
    virtual void redraw();

    // Makes `newLines` the line list, redraws and repaints the whole canvas. Only the undo
    // commands call it.
    void setLines(const QVector<QLine>& newLines);

    // In the guide line tool's order, which only decides how the colours layer.
    QVector<QLine> lines;

private:
    void drawRamp();
};

#endif
