#ifndef LAYER_H
#define LAYER_H

#include <QObject>
#include <QRect>

class Canvas;
class QImage;
class QPainter;
class QRectF;
class QSize;

// One raster of the picture's size that the canvas paints on top of the picture.
// Subclasses keep `image` at the picture's size; only resetImage() may replace the object.
class Layer : public QObject
{
    Q_OBJECT

public:
    Layer();
    ~Layer() override;

    // Draws the part of the raster under `area` at `area` (picture coordinates; the canvas has
    // already scaled and translated the painter). Does nothing without a painter or raster.
    virtual void paint(QPainter* painter, const QRectF& area);
    // Only stores the flag: the caller repaints.
    virtual void setVisible(bool visible);

    // Makes the raster a transparent Format_ARGB32 image of `size`, reusing the object when its
    // size and format already fit, and nulls `bounds`. A new raster lives in huge pages where it
    // can (hugePageImage()) and takes memory only where it is drawn on.
    void resetImage(const QSize& size);

    // Asks the canvas showing this layer, if any, to repaint `rect` (picture coordinates; a null
    // rectangle repaints everything).
    void repaint(const QRect& rect) const;

    Canvas* canvas = nullptr;
    bool visible = true;
    QImage* image = nullptr;
    QRect bounds;
    int opacity = 100;

signals:
    void changed();
};

#endif
