#include "rasterconversion.h"

#include <QImage>

#include <opencv2/core.hpp>

namespace {

void ensureMat(cv::Mat& out, int rows, int cols, int type)
{
    if (out.dims <= 2 && out.rows == rows && out.cols == cols && out.type() == type && out.data)
        return;
    out.create(rows, cols, type);
}

} // namespace

void imageToMat(const QImage& image, cv::Mat& out)
{
    ensureMat(out, image.height(), image.width(), CV_8UC3);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(image.constScanLine(y));
        auto* px = out.ptr<cv::Vec3b>(y);
        for (int x = 0; x < image.width(); ++x) {
            const quint32 w = in[x];
            px[x] = cv::Vec3b(w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF);
        }
    }
}

void maskToMat(const QImage& maskImage, const QImage& donorImage, cv::Mat& out)
{
    ensureMat(out, maskImage.height(), maskImage.width(), CV_8UC1);
    for (int y = 0; y < maskImage.height(); ++y) {
        const auto* m = reinterpret_cast<const quint32*>(maskImage.constScanLine(y));
        const auto* d = reinterpret_cast<const quint32*>(donorImage.constScanLine(y));
        auto* label = out.ptr<std::uint8_t>(y);
        for (int x = 0; x < maskImage.width(); ++x) {
            if (m[x] == 0xFFFF0000u)
                label[x] = Target;
            else if (d[x] == 0xFF00FF00u)
                label[x] = Source;
            else
                label[x] = Context;
        }
    }
}

void matToImage(const cv::Mat& colour, QImage& image)
{
    for (int y = 0; y < colour.rows; ++y) {
        const auto* px = colour.ptr<cv::Vec3b>(y);
        auto* outLine = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < colour.cols; ++x)
            outLine[x] = 0xFF000000u | (quint32(px[x][2]) << 16) | (quint32(px[x][1]) << 8) | px[x][0];
    }
}
