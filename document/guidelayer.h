#ifndef GUIDELAYER_H
#define GUIDELAYER_H

#include <QImage>
#include <QLine>
#include <QVector>

#include "layer.h"

// The guide lines and the guidance the fill compares next to the picture. Pixels at the same
// distance across a guide line share a colour, so patches match best along the line; the layer's
// raster holds those colours. Without lines the guidance is a top-to-bottom gray ramp, which
// changes from row to row only: it is kept as one column, and the raster stays transparent and
// untouched, so that it takes no memory (a large photo's raster is hundreds of megabytes). The
// raster is never shown: the guide line tool draws the lines themselves. The layer never emits
// changed() and leaves `bounds` null.
class GuideLayer : public Layer
{
    Q_OBJECT

public:
    explicit GuideLayer(const QSize& size);

    void paint(QPainter* painter, const QRectF& area) override;
    // Rebuilds the guidance from `lines`, with fresh random colours.
    virtual void redraw();

    // What the fill compares: the raster, or without lines the ramp as one column of the
    // picture's height (Format_ARGB32, opaque).
    QImage guidance() const;

    // Makes `newLines` the line list, redraws and repaints the whole canvas. Only the undo
    // commands call it.
    void setLines(const QVector<QLine>& newLines);

    // In the guide line tool's order, which only decides how the colours layer.
    QVector<QLine> lines;

private:
    void drawRamp();

    QImage ramp;           // one pixel wide
    bool drawn = false;    // whether lines were drawn on the raster since it was last cleared
};

#endif
