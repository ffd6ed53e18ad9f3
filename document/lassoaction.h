#ifndef LASSOACTION_H
#define LASSOACTION_H

#include <QPolygon>

#include "scribbleaction.h"

// A filled polygon, closed implicitly. Its edge pixels, the right and bottom edges included,
// are part of the mark.
class LassoAction : public ScribbleAction
{
public:
    explicit LassoAction(QRgb color, const QPolygon& points = QPolygon());

    void paint(QPainter* painter) override;
    // The polygon's box; null when it has no corners.
    QRect boundingRect() override;
    void read(const QJsonObject& json) override;
    void write(QJsonObject& json) override;

    QPolygon points;
    QRgb color = MaskColor;
};

#endif
