#ifndef MAGICWANDTOOL_H
#define MAGICWANDTOOL_H

#include <QImage>
#include <QRect>

#include "layertool.h"

namespace cv { class Mat; }

// Adds, with one left click, the connected region of colours close to the clicked pixel's to the
// current layer, slightly smoothed and grown, as one undo step.
class MagicWandTool : public LayerTool
{
    Q_OBJECT

public:
    // `tolerance` is the largest per-channel difference from the clicked colour, 0 to 255.
    MagicWandTool(MainView* view, int tolerance);

    QCursor cursor() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // The smallest rectangle, in mask coordinates, holding every element of the 8-bit mask equal
    // to 255; empty (0 x 0) when there is none.
    static QRect selectionBounds(const cv::Mat& mask);
    // The part `r` of the 8-bit mask as a Format_ARGB32 image: `color` where the mask is 255,
    // transparent elsewhere. The null image for an empty rectangle.
    static QImage selectionImage(const cv::Mat& mask, const QRect& r, QRgb color);

    int tolerance;

public slots:
    void setTolerance(int tolerance);

private:
    void select(const QPoint& seed);
};

#endif
