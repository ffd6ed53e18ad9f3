#ifndef SCRIBBLEIMAGEACTION_H
#define SCRIBBLEIMAGEACTION_H

#include <QImage>

#include "scribbleaction.h"

// A ready-made raster (a magic wand selection, a loaded mask) placed on the picture.
// Transparent pixels of `image` leave the layer as it is.
class ScribbleImageAction : public ScribbleAction
{
public:
    ScribbleImageAction(const QImage& image, const QRect& rect);

    void paint(QPainter* painter) override;
    QRect boundingRect() override;
    // The JSON form holds points only; a raster stroke has none.
    void read(const QJsonObject& json) override;
    void write(QJsonObject& json) override;

    QImage image;
    QRect rect;
};

#endif
