/*
 * A stroke that draws its stored raster scaled into its rectangle, which is also its bounding
 * rectangle; its JSON form stays empty.
 */
#include "scribbleimageaction.h"

#include <QPainter>

ScribbleImageAction::ScribbleImageAction(const QImage& image, const QRect& rect)
    : image(image)
    , rect(rect)
{
}

void ScribbleImageAction::paint(QPainter* painter)
{
    if (!painter)
        return;
    painter->drawImage(QRectF(rect), image, QRectF(image.rect()));
}

QRect ScribbleImageAction::boundingRect()
{
    return rect;
}

void ScribbleImageAction::read(const QJsonObject&)
{
}

void ScribbleImageAction::write(QJsonObject&)
{
}
