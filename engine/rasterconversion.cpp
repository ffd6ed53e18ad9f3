/*
 * Converts between Qt 32-bit images and the engine's OpenCV rasters. Pictures become
 * three-channel, blue-first matrices, and mask and donor images become the label raster. Filled
 * colours go back into images: whole, within a rectangle, or only where the mask marks. On
 * little-endian hosts the 32-bit rows are viewed in place as four-channel matrices for cvtColor;
 * elsewhere each word is unpacked by hand. Output matrices are reused when their size and type
 * already match.
 */
#include "rasterconversion.h"

#include <QImage>
#include <QRect>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

void ensureMat(cv::Mat& out, int rows, int cols, int type)
{
    // Reuse requires a two-dimensional matrix that has data and exactly this size and type;
    // anything else is allocated again by create.
    if (out.dims <= 2 && out.rows == rows && out.cols == cols && out.type() == type && out.data)
        return;
    out.create(rows, cols, type);
}

} // namespace

// Qt keeps a 32-bit pixel as the word 0xAARRGGBB; in little-endian memory that is the bytes
// blue, green, red, alpha, which OpenCV's colour conversions take as BGRA.
void imageToMat(const QImage& image, cv::Mat& out)
{
    ensureMat(out, image.height(), image.width(), CV_8UC3);
    if (image.width() == 0 || image.height() == 0)
        return;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // A header over the image's own rows, stepped by bytesPerLine so that padded lines are read
    // right; no pixels are copied before the conversion.
    const cv::Mat words(image.height(), image.width(), CV_8UC4,
                        const_cast<uchar*>(image.constBits()), std::size_t(image.bytesPerLine()));
    cv::cvtColor(words, out, cv::COLOR_BGRA2BGR);
#else
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(image.constScanLine(y));
        auto* px = out.ptr<cv::Vec3b>(y);
        for (int x = 0; x < image.width(); ++x) {
            const quint32 w = in[x];
            // The low byte is blue, so the result matches the little-endian path; the top byte,
            // alpha, is dropped.
            px[x] = cv::Vec3b(w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF);
        }
    }
#endif
}

void guidanceToMat(const QImage& image, cv::Mat& out)
{
    const int width = image.width();
    const auto oneColour = [&](int y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        // Shifting the XOR left by 8 discards the alpha byte, so a row of one colour with varying
        // alpha still counts as one colour.
        return std::all_of(row + 1, row + width, [&](quint32 w) { return (w ^ row[0]) << 8 == 0; });
    };
    int y = 0;
    while (y < image.height() && oneColour(y))
        ++y;
    // An empty image, or one with a row of two colours, gets the full raster; the one-column form
    // is built only when every row passed.
    if (width == 0 || image.height() == 0 || y < image.height()) {
        imageToMat(image, out);
        return;
    }
    ensureMat(out, image.height(), 1, CV_8UC3);
    for (y = 0; y < image.height(); ++y) {
        const quint32 w = reinterpret_cast<const quint32*>(image.constScanLine(y))[0];
        out.at<cv::Vec3b>(y, 0) = cv::Vec3b(w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF);
    }
}

void maskToMat(const QImage& maskImage, const QImage& donorImage, cv::Mat& out)
{
    maskToMat(maskImage, maskImage.rect(), donorImage, donorImage.rect(), out);
}

void maskToMat(const QImage& maskImage, const QRect& maskBounds, const QImage& donorImage,
               const QRect& donorBounds, cv::Mat& out)
{
    ensureMat(out, maskImage.height(), maskImage.width(), CV_8UC1);
    // Only the bounds' overlap with both images is read. A pixel is labelled only when its word
    // matches exactly, so a partly transparent mark labels nothing.
    out.setTo(Context);
    const QRect all = maskImage.rect().intersected(donorImage.rect());
    const auto mark = [&](const QImage& image, const QRect& bounds, quint32 word, FillLabel label) {
        const QRect r = bounds.intersected(all);
        for (int y = r.top(); y <= r.bottom() && !r.isEmpty(); ++y) {
            const auto* in = reinterpret_cast<const quint32*>(image.constScanLine(y));
            auto* labels = out.ptr<std::uint8_t>(y);
            for (int x = r.left(); x <= r.right(); ++x) {
                if (in[x] == word)
                    labels[x] = label;
            }
        }
    };
    // The donor first: a masked pixel is a Target whatever the donor says.
    mark(donorImage, donorBounds, 0xFF00FF00u, Source);
    mark(maskImage, maskBounds, 0xFFFF0000u, Target);
}

void matToImage(const cv::Mat& colour, QImage& image)
{
    if (colour.empty())
        return;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Only the matrix's part of the image is covered; the conversion sets alpha to 255.
    cv::Mat words(colour.rows, colour.cols, CV_8UC4, image.bits(),
                  std::size_t(image.bytesPerLine()));
    // The image must be at least the matrix's size. The header already has the destination's size
    // and type, so cvtColor writes straight into the image's rows.
    cv::cvtColor(colour, words, cv::COLOR_BGR2BGRA);
#else
    for (int y = 0; y < colour.rows; ++y) {
        const auto* px = colour.ptr<cv::Vec3b>(y);
        auto* outLine = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < colour.cols; ++x)
            outLine[x] = 0xFF000000u | (quint32(px[x][2]) << 16) | (quint32(px[x][1]) << 8)
                       | px[x][0];
    }
#endif
}

void matToImage(const cv::Mat& colour, QImage& image, const QRect& rect)
{
    const QRect area =
            rect.intersected(image.rect()).intersected(QRect(0, 0, colour.cols, colour.rows));
    if (area.isEmpty())
        return;
    const cv::Mat part = colour(cv::Rect(area.x(), area.y(), area.width(), area.height()));
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    cv::Mat words(area.height(), area.width(), CV_8UC4,
                  image.scanLine(area.y()) + std::size_t(4) * area.x(),
                  std::size_t(image.bytesPerLine()));
    cv::cvtColor(part, words, cv::COLOR_BGR2BGRA);
#else
    for (int y = 0; y < part.rows; ++y) {
        const auto* px = part.ptr<cv::Vec3b>(y);
        auto* outLine = reinterpret_cast<quint32*>(image.scanLine(area.y() + y)) + area.x();
        for (int x = 0; x < part.cols; ++x)
            outLine[x] = 0xFF000000u | (quint32(px[x][2]) << 16) | (quint32(px[x][1]) << 8)
                       | px[x][0];
    }
#endif
}

void matToImage(const cv::Mat& colour, QImage& image, const QRect& rect, const QImage& mask)
{
    const QRect area = rect.intersected(image.rect())
                               .intersected(mask.rect())
                               .intersected(QRect(0, 0, colour.cols, colour.rows));
    // The colour, the mask and the image are indexed with the same coordinates, so all three share
    // one origin; the loop condition also skips an empty area.
    for (int y = area.top(); y <= area.bottom() && !area.isEmpty(); ++y) {
        const auto* px = colour.ptr<cv::Vec3b>(y);
        const auto* marks = reinterpret_cast<const quint32*>(mask.constScanLine(y));
        auto* out = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            // Only the exact word that maskToMat reads as Target counts. The pixel keeps its top
            // (alpha) byte and takes red, green and blue from the matrix.
            if (marks[x] == 0xFFFF0000u)
                out[x] = (out[x] & 0xFF000000u) | (quint32(px[x][2]) << 16)
                         | (quint32(px[x][1]) << 8) | px[x][0];
        }
    }
}
