#include "lassoaction.h"

#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

LassoAction::LassoAction(QRgb color, const QPolygon& points)
    : points(points)
    , color(color)
{
}

void LassoAction::paint(QPainter* painter)
{
    if (!painter || points.isEmpty())
        return;
    QPainterPath path;
    path.addPolygon(points);
    const QBrush brush{QColor(color)};
    if (color == EraserColor)
        painter->setCompositionMode(QPainter::CompositionMode_Clear);
    // The one-pixel outline (with the painter's brush, none during a redraw) covers the edge
    // pixels that filling alone would leave out.
    painter->setPen(QPen(QColor(color), 1));
    painter->drawPolygon(points, Qt::OddEvenFill);
    painter->fillPath(path, brush);
}

QRect LassoAction::boundingRect()
{
    return points.boundingRect();
}

void LassoAction::read(const QJsonObject& json)
{
    readPoints(json, points);
}

void LassoAction::write(QJsonObject& json)
{
    json["Color"] = QColor(color).name();
    json["Type"] = "Marker";
    writePoints(json, points);
}
