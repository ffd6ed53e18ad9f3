#include "magicwandtool.h"

#include <QMouseEvent>

#include <cmath>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "document.h"
#include "hugepageallocator.h"
#include "imagelayer.h"
#include "mainview.h"
#include "rasterconversion.h"
#include "scribble.h"
#include "scribblechangecommand.h"
#include "scribbleimageaction.h"

MagicWandTool::MagicWandTool(MainView* view, int t)
    : LayerTool(view)
    , tolerance(t)
{
}

QCursor MagicWandTool::cursor() const
{
    return QCursor(Qt::CrossCursor);
}

void MagicWandTool::setTolerance(int t)
{
    tolerance = t;
}

void MagicWandTool::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The seed is the pixel under the pointer, not the pixel corner nearest to it.
    const QPointF position = event->localPos();
    const QPoint seed(int(std::floor(position.x())), int(std::floor(position.y())));
    try {
        select(seed);
    } catch (...) {
        // A seed off the picture or a failed allocation: the click changes nothing.
    }
}

void MagicWandTool::mouseMoveEvent(QMouseEvent*)
{
}

void MagicWandTool::mouseReleaseEvent(QMouseEvent*)
{
}

void MagicWandTool::select(const QPoint& seed)
{
    Document* document = view->document;
    auto* scribble = qobject_cast<Scribble*>(view->currentLayer);
    if (!document || !scribble || !document->imageLayer || !document->imageLayer->image)
        return;
    // Both rasters are as large as the picture and written once from end to end: in huge pages
    // a click spends far less time on page faults.
    cv::Mat picture;
    picture.allocator = HugePageAllocator::instance();
    imageToMat(*document->imageLayer->image, picture);

    // One element of frame on every side: element (x + 1, y + 1) belongs to pixel (x, y).
    cv::Mat mask;
    mask.allocator = HugePageAllocator::instance();
    mask.create(picture.rows + 2, picture.cols + 2, CV_8UC1);
    mask.setTo(0);
    const cv::Scalar diff(tolerance, tolerance, tolerance, 0);
    cv::floodFill(picture, mask, cv::Point(seed.x(), seed.y()), cv::Scalar(0), nullptr, diff, diff,
                  4 | (255 << 8) | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY);
    // Only the mask is needed from here on: free the picture's copy before the selection image
    // is built, which for a large selection is as big as the picture.
    picture.release();

    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5));
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel, cv::Point(-1, -1), 1,
                     cv::BORDER_CONSTANT);
    // Drops the frame of ones the flood fill leaves around the picture.
    cv::threshold(mask, mask, 128, 255, cv::THRESH_BINARY);
    cv::morphologyEx(mask, mask, cv::MORPH_DILATE, kernel, cv::Point(-1, -1), 1,
                     cv::BORDER_CONSTANT);

    const QRect r = selectionBounds(mask);
    const QImage image = selectionImage(mask, r, color);
    if (image.isNull())
        return;
    // Mask coordinates are one pixel right of and below picture coordinates.
    auto* action = new ScribbleImageAction(image, r.translated(-1, -1));
    document->undoStack.push(new ScribbleChangeCommand(scribble, action));
}

QRect MagicWandTool::selectionBounds(const cv::Mat& mask)
{
    int left = mask.cols, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < mask.rows; ++y) {
        const uchar* row = mask.ptr<uchar>(y);
        int first = -1, last = -1;
        for (int x = 0; x < mask.cols; ++x) {
            if (row[x] == 255) {
                first = x;
                break;
            }
        }
        if (first < 0)
            continue;
        for (int x = mask.cols - 1; x >= first; --x) {
            if (row[x] == 255) {
                last = x;
                break;
            }
        }
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0)
        return QRect(0, 0, 0, 0);
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

QImage MagicWandTool::selectionImage(const cv::Mat& mask, const QRect& r, QRgb color)
{
    if (r.width() * r.height() < 1)
        return QImage();
    // Written once from end to end like the masks above, so it lives in huge pages as well.
    const int bytesPerLine = r.width() * 4;
    void* block = HugePageAllocator::allocateBlock(std::size_t(bytesPerLine) * r.height());
    QImage image(static_cast<uchar*>(block), r.width(), r.height(), bytesPerLine,
                 QImage::Format_ARGB32, HugePageAllocator::release, block);
    if (image.isNull()) {
        HugePageAllocator::release(block);
        return image;
    }
    for (int i = 0; i < r.height(); ++i) {
        const uchar* in = mask.ptr<uchar>(r.y() + i) + r.x();
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(i));
        for (int j = 0; j < r.width(); ++j)
            out[j] = in[j] == 255 ? color : 0;
    }
    return image;
}
