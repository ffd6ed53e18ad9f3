#include "guidelayer.h"

GuideLayer::GuideLayer(const QSize& size)
{
    resetImage(size);
    opacity = 20;
}

void GuideLayer::paint(QPainter*, const QRectF&)
{
}
