#include "maskfile.h"

#include <QImageReader>
#include <QString>

#include <algorithm>

#include "hugepageimage.h"
#include "picturefile.h"
#include "pngbudget.h"

namespace {

// Whether a pixel of a black and white or grey mask file, as a 32-bit value, is marked: the
// grey value is above the middle. A transparent pixel marks nothing.
bool greyMarked(QRgb pixel)
{
    return qAlpha(pixel) > 127 && qGray(pixel) > 127;
}

// The program's own form of (a part of) a grey mask file of 32 bits a pixel: `colour` where
// marked, transparent elsewhere.
QImage marksFromGrey(const QImage& file, QRgb colour)
{
    QImage marks(file.size(), QImage::Format_ARGB32);
    for (int y = 0; y < file.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(file.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(marks.scanLine(y));
        for (int x = 0; x < file.width(); ++x)
            out[x] = greyMarked(in[x]) ? colour : 0;
    }
    return marks;
}

// The program's own form of the part `rect` of an 8-bit grey mask file, read in place: `colour`
// where the grey value is above the middle (as greyMarked() reads it), transparent elsewhere.
// Null when the memory cannot be had.
QImage marksFromGrey8(const QImage& file, const QRect& rect, QRgb colour)
{
    QImage marks = hugePageImage(rect.size(), QImage::Format_ARGB32);
    for (int y = 0; y < rect.height() && !marks.isNull(); ++y) {
        const uchar* in = file.constScanLine(rect.y() + y) + rect.x();
        auto* out = reinterpret_cast<QRgb*>(marks.scanLine(y));
        for (int x = 0; x < rect.width(); ++x)
            out[x] = in[x] > 127 ? colour : 0;
    }
    return marks;
}

// The mark colours are looked for as 32-bit values; files of other formats are read as
// Format_ARGB32, keeping their transparency.
QImage as32BitMarks(const QImage& image)
{
    return as32Bit(image, QImage::Format_ARGB32);
}

// Whether a pixel of `file` can be exactly `colour` once it is brought to 32 bits. Grey files
// hold only opaque greys and palette files (black and white ones among them) only the colours
// of their palette, so most grey mask files need not be searched for the colour of the marks.
bool canHold(const QImage& file, QRgb colour)
{
    switch (file.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return qAlpha(colour) == 255 && qRed(colour) == qGreen(colour)
               && qGreen(colour) == qBlue(colour);
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return file.colorTable().isEmpty() || file.colorTable().contains(colour);
    default:
        return true;
    }
}

// Calls `visit(rows, top)` with the pixels of `file` as 32-bit values, `rows` starting at row
// `top` of the file: the file itself when its pixels already are, otherwise bands of rows
// converted one after the other, so that a grey or palette file is never converted whole.
template <typename Visit>
void forEachBand(const QImage& file, Visit visit)
{
    if (is32Bit(file)) {
        visit(file, 0);
        return;
    }
    const int bandRows = 64;
    for (int top = 0; top < file.height(); top += bandRows)
        visit(as32BitMarks(file.copy(0, top, file.width(), qMin(bandRows, file.height() - top))),
              top);
}

// The smallest rectangle holding every pixel of exactly `colour`; null when there is none.
QRect colourBounds(const QImage& file, QRgb colour)
{
    QRect bounds;
    if (canHold(file, colour)) {
        forEachBand(file, [&](const QImage& rows, int top) {
            bounds |= colorBounds(rows, rows.rect(), colour).translated(0, top);
        });
    }
    return bounds;
}

// The smallest rectangle holding every pixel of `rows` (pixels of type `Pixel`) for which
// `marked` holds, moved down by `top`; null when there is none.
template <typename Pixel, typename Marked>
QRect markedBounds(const QImage& rows, int top, Marked marked)
{
    QRect bounds;
    for (int y = 0; y < rows.height(); ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(rows.constScanLine(y));
        const Pixel* end = row + rows.width();
        const Pixel* first = std::find_if(row, end, marked);
        if (first == end)
            continue;
        const Pixel* last = end - 1;
        while (!marked(*last))
            --last;
        bounds |= QRect(QPoint(int(first - row), top + y), QPoint(int(last - row), top + y));
    }
    return bounds;
}

// The smallest rectangle holding every marked pixel of a grey mask file; null when there is
// none.
QRect greyBounds(const QImage& file)
{
    // The common file of other tools is looked at as it is: grey value v is the 32-bit
    // qRgb(v, v, v), whose qGray() is v.
    if (file.format() == QImage::Format_Grayscale8)
        return markedBounds<uchar>(file, 0, [](uchar v) { return v > 127; });
    QRect bounds;
    forEachBand(file, [&](const QImage& rows, int top) {
        bounds |= markedBounds<QRgb>(rows, top, greyMarked);
    });
    return bounds;
}

MaskFile problem(MaskFile::Problem problem, const QSize& fileSize = QSize())
{
    MaskFile file;
    file.problem = problem;
    file.fileSize = fileSize;
    return file;
}

MaskFile stroke(const QImage& image, const QRect& bounds)
{
    MaskFile file;
    file.image = image;
    file.bounds = bounds;
    return file;
}

// The stroke of a file of the picture's size, from its pixels of exactly `marks.colour` or, when
// there are none and the marks may be white, from its white pixels.
MaskFile markedStroke(const QImage& file, const MaskMarks& marks)
{
    QRect marked = colourBounds(file, marks.colour);
    if (marked.isValid())
        return stroke(as32BitMarks(file.copy(marked)), marked);
    if (!marks.orWhite)
        return problem(MaskFile::NoMarks);
    marked = greyBounds(file);
    if (!marked.isValid())
        return problem(MaskFile::NoMarks);
    if (file.format() == QImage::Format_Grayscale8) {
        const QImage grey = marksFromGrey8(file, marked, marks.colour);
        return grey.isNull() ? problem(MaskFile::Unreadable) : stroke(grey, marked);
    }
    return stroke(marksFromGrey(as32BitMarks(file.copy(marked)), marks.colour), marked);
}

} // namespace

MaskPixels readMaskPixels(const QString& fileName, const QSize& pictureSize)
{
    MaskPixels file;
    // Such a file is unreadable: not even its size is read.
    if (!pngWithinBudget(fileName)) {
        file.decoded = true;
        return file;
    }
    // Unreadable too: a file in a format that is not opened as a picture.
    QImageReader reader;
    if (!setPictureFile(reader, fileName)) {
        file.decoded = true;
        return file;
    }
    QSize refused;
    if (!mayAskPictureSize(reader, &refused)) {
        file.declared = refused;
        file.decoded = !refused.isValid();
        return file;
    }
    // Unreadable too, whatever its size: tiles far larger than the picture.
    if (!tilesFitPicture(reader)) {
        file.decoded = true;
        return file;
    }
    file.declared = reader.size();
    const QSize screen = gifScreenSize(reader);
    if (screen.isValid() && screen != file.declared)
        file.declared = screen;
    if (file.declared.isValid() && file.declared != pictureSize)
        return file;
    file.decoded = true;
    // Unreadable: a header whose size no picture has is not decoded.
    if (!reader.canRead() || declaresBrokenSize(reader))
        return file;
    // Decoded into huge pages when the reader takes the image it is given (see loadPicture).
    file.pixels = hugePageImage(file.declared, reader.imageFormat());
    if (!reader.read(&file.pixels))
        file.pixels = QImage();
    // A reader that told no size, or another than it decoded: pixels of another size are freed
    // at once, and the file counts as declaring the size they had.
    if (!file.pixels.isNull() && file.pixels.size() != pictureSize) {
        file.declared = file.pixels.size();
        file.pixels = QImage();
        file.decoded = false;
    }
    return file;
}

MaskFile maskStroke(const MaskPixels& file, const QSize& pictureSize, const MaskMarks& marks)
{
    const QSize& declared = file.declared;
    const bool declaredOtherSize = declared.isValid() && declared != pictureSize;
    // Too large to be any picture's mask: that says more than the sizes that differ.
    if (declaredOtherSize && qint64(declared.width()) * declared.height() > MaxPicturePixels)
        return problem(MaskFile::TooLarge, declared);
    if (!declaredOtherSize && file.pixels.isNull())
        return problem(MaskFile::Unreadable);
    const QSize fileSize = declaredOtherSize ? declared : file.pixels.size();
    if (fileSize != pictureSize)
        return problem(MaskFile::OtherSize, fileSize);
    return markedStroke(file.pixels, marks);
}

MaskFile readMaskFile(const QString& fileName, const QSize& pictureSize, const MaskMarks& marks)
{
    return maskStroke(readMaskPixels(fileName, pictureSize), pictureSize, marks);
}
