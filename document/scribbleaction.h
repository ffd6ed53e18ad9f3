#ifndef SCRIBBLEACTION_H
#define SCRIBBLEACTION_H

#include <QRect>
#include <QRgb>

class QImage;
class QJsonObject;
class QPolygon;
class QPainter;

// Colours of the marks. A stroke in EraserColor clears (composition mode Clear) whichever layer
// it is added to instead of marking it.
constexpr QRgb MaskColor = 0xFFFF0000;
constexpr QRgb DonorColor = 0xFF00FF00;
constexpr QRgb EraserColor = 0xFFFFFFFF;

// One stroke of a mask or donor layer. Strokes are painted in order onto a transparent raster
// by Scribble::redraw, each between a save() and a restore() of the painter, without
// antialiasing, so that marked pixels hold exactly the stroke's colour.
class ScribbleAction
{
public:
    virtual ~ScribbleAction() = default;

    // Draws the stroke in picture coordinates. Does nothing for a null painter.
    virtual void paint(QPainter* painter) = 0;
    // The picture rectangle the stroke may touch; the null rectangle when it touches nothing.
    virtual QRect boundingRect() = 0;
    // Loads the stroke's points from `json`.
    virtual void read(const QJsonObject& json) = 0;
    // Stores the stroke into `json`.
    virtual void write(QJsonObject& json) = 0;

protected:
    // The "Points" array of the JSON form: objects with keys "x" and "y", in point order.
    static void readPoints(const QJsonObject& json, QPolygon& points);
    static void writePoints(QJsonObject& json, const QPolygon& points);
};

// The smallest rectangle holding every pixel inside `area` whose 32-bit value is exactly
// `value`; the null rectangle when there is none. `image` must have 32 bits per pixel; the part
// of `area` outside the image is not looked at.
QRect colorBounds(const QImage& image, const QRect& area, QRgb value);

#endif
