/*
 * A base raster that owns its image pointer (deleted on destruction), draws it clipped to an area
 * and passes repaint requests to its canvas when one is set.
 */
#include "layer.h"

#include <QImage>
#include <QPainter>

#include "canvas.h"
#include "hugepageimage.h"

Layer::Layer() = default;

Layer::~Layer()
{
    delete image;
}

void Layer::paint(QPainter* painter, const QRectF& area)
{
    if (!painter || !image)
        return;
    painter->drawImage(area, *image, area);
}

void Layer::repaint(const QRect& rect) const
{
    if (canvas)
        canvas->updateImageRect(rect);
}

void Layer::setVisible(bool v)
{
    visible = v;
}

void Layer::resetImage(const QSize& size)
{
    // No raster yet, or any mismatch in size or format, replaces the raster instead of clearing
    // it.
    if (!image || image->size() != size || image->format() != QImage::Format_ARGB32) {
        delete image;
        // Transparent already: a raster that is never drawn on is never touched.
        image = new QImage(hugePageImage(size, QImage::Format_ARGB32, true));
    } else {
        clearImage(*image);
    }
    bounds = QRect();
}
