/*
 * Brush strokes are painted whole by paint() or, while drawing, one segment at a time by
 * paintLastSegment(); both go through setUp() so they share eraser mode and pen. Returned
 * rectangles are padded by half the width plus two.
 */
#include "markeraction.h"

#include <QJsonObject>
#include <QPainter>

MarkerAction::MarkerAction(int width, QRgb color)
    : width(width)
    , color(color)
{
}

// Eraser mode and the round pen shared by paint() and paintLastSegment().
void MarkerAction::setUp(QPainter* painter) const
{
    // Clear mode makes the eraser colour remove pixels instead of painting them.
    if (color == EraserColor)
        painter->setCompositionMode(QPainter::CompositionMode_Clear);
    painter->setPen(QPen(QBrush(QColor(color)), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void MarkerAction::paint(QPainter* painter)
{
    if (!painter || points.isEmpty())
        return;
    // QColor(QRgb) drops the alpha: marks are always opaque.
    painter->setBrush(QColor(color));
    setUp(painter);
    if (points.size() < 2) {
        const QPoint c = points.first();
        // Integer halving: width 5 gives r 2 and a rectangle from c-2 to c+1, four pixels across.
        const int r = width / 2;
        if (r == 0) {
            // A disc of diameter 0 would mark nothing: the thinnest brush marks the one pixel.
            painter->drawPoint(c);
            return;
        }
        // Without a pen the disc is only the brush fill, so an outline does not enlarge it.
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(QRect(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r - 1, c.y() + r - 1)));
    } else {
        painter->drawPolyline(points);
    }
}

QRect MarkerAction::boundingRect()
{
    const QRect box = points.boundingRect();
    if (!box.isValid())
        return QRect();
    // Width 6, for example, pads 5 pixels on every side.
    const int m = width / 2 + 2;
    return box.adjusted(-m, -m, m, m);
}

QRect MarkerAction::paintLastSegment(QPainter* painter)
{
    if (!painter || points.size() < 2)
        return QRect();
    const QPoint from = points.at(points.size() - 2);
    const QPoint to = points.last();
    setUp(painter);
    painter->drawLine(from, to);
    const int m = width / 2 + 2;
    // Same padding as boundingRect(), so the repaint covers the round caps at both ends.
    return QRect(QPoint(qMin(from.x(), to.x()) - m, qMin(from.y(), to.y()) - m),
                 QPoint(qMax(from.x(), to.x()) + m, qMax(from.y(), to.y()) + m));
}

void MarkerAction::addPoint(const QPoint& p)
{
    if (points.isEmpty() || points.last() != p)
        points.append(p);
}

void MarkerAction::read(const QJsonObject& json)
{
    readPoints(json, points);
}

void MarkerAction::write(QJsonObject& json)
{
    json["LineWidth"] = width;
    json["Color"] = QColor(color).name();
    json["Type"] = "Marker";
    writePoints(json, points);
}
