/*
 * An image layer adopts the caller's picture pointer as its raster.
 */
#include "imagelayer.h"

ImageLayer::ImageLayer(QImage* picture)
{
    image = picture;
}
