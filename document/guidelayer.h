#ifndef GUIDELAYER_H
#define GUIDELAYER_H

#include <QLine>
#include <QVector>

#include "layer.h"

// The guide lines and the guidance raster the fill compares next to the picture. The raster is
// never shown: the guide line tool draws the lines themselves.
class GuideLayer : public Layer
{
    Q_OBJECT

public:
    explicit GuideLayer(const QSize& size);

    void paint(QPainter* painter, const QRectF& area) override;

    QVector<QLine> lines;
};

#endif
