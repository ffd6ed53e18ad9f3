#include "donor.h"

#include <QImage>

#include "lassoaction.h"

Donor::Donor(Scribble* maskLayer)
    : Scribble(maskLayer->image->size())
    , mask(maskLayer)
    , autoArea(new LassoAction(DonorColor))
{
    connect(mask, &Layer::changed, this, &Donor::maskChanged);
}

Donor::~Donor()
{
    delete autoArea;
}

void Donor::redraw()
{
    Scribble::redraw();
    clearMasked();
}

// Only where the strokes were painted: the raster is transparent outside `bounds` already, and
// leaving it untouched there spares a large picture's memory (the mask's rows can span hundreds
// of megabytes of a raster that nothing was painted on).
void Donor::clearMasked()
{
    const QRect r = mask->bounds.intersected(bounds)
                            .intersected(image->rect())
                            .intersected(mask->image->rect());
    if (r.isEmpty())
        return;
    const int width = r.width();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* m = reinterpret_cast<const QRgb*>(mask->image->constScanLine(y)) + r.left();
        auto* d = reinterpret_cast<QRgb*>(image->scanLine(y)) + r.left();
        // Without a branch the compiler turns this into vector code.
        for (int x = 0; x < width; ++x)
            d[x] &= m[x] == MaskColor ? 0u : ~0u;
    }
}

void Donor::maskChanged()
{
    if (!mask->actions.isEmpty() && actions.isEmpty())
        addAction(autoArea);
    if (actions.size() != 1) {
        // With strokes of the user's own the automatic area stays as it is, but the raster
        // must still leave out exactly the pixels masked now. After the donor was cleared
        // there is nothing to redraw until the next mask stroke.
        if (!actions.isEmpty()) {
            redraw();
            repaint(QRect());
        }
        return;
    }

    autoArea->points.clear();
    const QRect r = mask->bounds;
    if (r.left() <= r.right() && r.top() <= r.bottom()) {
        const int w = r.width();
        const int h = r.height();
        const int left = qMax(0, r.left() - w);
        const int top = qMax(0, r.top() - h);
        const int right = qMin(image->width() - 1, r.right() + w);
        const int bottom = qMin(image->height() - 1, r.bottom() + h);
        autoArea->points << QPoint(left, top) << QPoint(right, top) << QPoint(right, bottom)
                         << QPoint(left, bottom);
    }
    redraw();
    repaint(QRect());
}
