/*
 * Finds the pixel rectangle of one exact colour in a 32-bit raster, and converts stroke points to
 * and from the JSON "Points" array that the stroke classes share through readPoints() and
 * writePoints().
 */
#include "scribbleaction.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPolygon>

#include <algorithm>

QRect colorBounds(const QImage& image, const QRect& area, QRgb value)
{
    const QRect scan = area.intersected(image.rect());
    if (image.depth() != 32 || scan.isEmpty())
        return QRect();

    // The edges start outside the scan, so the first matching row sets both of them; a scan of
    // columns 10 to 19 starts with left 20 and right 9.
    int left = scan.right() + 1;
    int right = scan.left() - 1;
    int top = -1;
    int bottom = -1;
    for (int y = scan.top(); y <= scan.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb* begin = row + scan.left();
        const QRgb* end = row + scan.right() + 1;
        const QRgb* first = std::find(begin, end, value);
        if (first == end)
            continue;
        // This row holds a match, so the backward search stops at or after `first` and never
        // leaves the row.
        const QRgb* last = end - 1;
        while (*last != value)
            --last;
        left = std::min(left, int(first - row));
        right = std::max(right, int(last - row));
        // Rows go downward, so the first matching row is the top and the latest one is the bottom.
        if (top < 0)
            top = y;
        bottom = y;
    }
    if (top < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void ScribbleAction::readPoints(const QJsonObject& json, QPolygon& points)
{
    points.clear();
    const QJsonArray array = json.value("Points").toArray();
    for (const QJsonValue& v : array) {
        const QJsonObject p = v.toObject();
        points.append(QPoint(p.value("x").toInt(), p.value("y").toInt()));
    }
}

void ScribbleAction::writePoints(QJsonObject& json, const QPolygon& points)
{
    QJsonArray array;
    for (const QPoint& p : points)
        array.append(QJsonObject{{"x", p.x()}, {"y", p.y()}});
    json["Points"] = array;
}
