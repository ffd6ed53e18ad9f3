#ifndef MARKERACTION_H
#define MARKERACTION_H

#include <QPolygon>

#include "scribbleaction.h"

// A brush stroke: a polyline with round caps and joins, or a filled disc for a single point.
class MarkerAction : public ScribbleAction
{
public:
    MarkerAction(int width, QRgb color);

    void paint(QPainter* painter) override;
    // The points' box enlarged by width / 2 + 2 on every side.
    QRect boundingRect() override;
    void read(const QJsonObject& json) override;
    void write(QJsonObject& json) override;

    // Appends `p` unless it repeats the last point.
    void addPoint(const QPoint& p);
    // Draws only the segment between the last two points, for live feedback while the stroke is
    // drawn, and returns the rectangle to repaint (null with fewer than two points).
    QRect paintLastSegment(QPainter* painter);

    QPolygon points;
    int width = 0;
    QRgb color = MaskColor;

private:
    void setUp(QPainter* painter) const;
};

#endif
