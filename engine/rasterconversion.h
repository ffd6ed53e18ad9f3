#ifndef RASTERCONVERSION_H
#define RASTERCONVERSION_H

#include <cstdint>

namespace cv { class Mat; }
class QImage;
class QRect;

// What the engine knows about each pixel of the label raster (CV_8UC1).
enum FillLabel : std::uint8_t {
    Context = 0,   // known, compared, never copied
    Source = 128,  // donor pixel: may be copied, and is context as well
    Filled = 200,  // hole pixel that already has a value at this or a coarser level
    Target = 255   // hole pixel without a value: never compared, never copied
};

// Colour raster (CV_8UC3, blue first) of a 32-bit image; alpha is dropped. `out` is reused when
// it already has the right size and type.
void imageToMat(const QImage& image, cv::Mat& out);
// The guidance raster of a 32-bit image for the fill engine: as imageToMat, or one column of it
// (width 1) when every row of the image has one colour, which the engine takes alike at a
// fraction of the memory.
void guidanceToMat(const QImage& image, cv::Mat& out);

// Label raster (CV_8UC1) from the mask and donor rasters: Target where the mask word is exactly
// 0xFFFF0000, else Source where the donor word is exactly 0xFF00FF00, else Context.
void maskToMat(const QImage& maskImage, const QImage& donorImage, cv::Mat& out);
// The same for rasters known to be transparent outside maskBounds and donorBounds (a layer's
// `bounds`): only those rectangles of them are read.
void maskToMat(const QImage& maskImage, const QRect& maskBounds, const QImage& donorImage,
               const QRect& donorBounds, cv::Mat& out);

// Writes a colour raster into an existing 32-bit image at least as large, with alpha 255.
void matToImage(const cv::Mat& colour, QImage& image);
// The same for the pixels inside `rect` only (clipped to the raster and the image); the rest of
// the image keeps its pixels.
void matToImage(const cv::Mat& colour, QImage& image, const QRect& rect);

// Writes the colours of the pixels inside `rect` that `mask` marks (exactly MaskColor, as
// maskToMat reads it) into `image`, each keeping its alpha; every other pixel of `image` stays
// as it is. `mask` is 32-bit and of the image's size; `rect` is clipped to all three.
void matToImage(const cv::Mat& colour, QImage& image, const QRect& rect, const QImage& mask);

#endif
