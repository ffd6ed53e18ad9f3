#include "picturejob.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <exiv2/exif.hpp>
#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <system_error>

#include "document.h"
#include "fillrequest.h"
#include "donor.h"
#include "guidelayer.h"
#include "hugepageimage.h"
#include "imagelayer.h"
#include "linechangecommand.h"
#include "patchfillworker.h"
#include "picturefile.h"
#include "pngbudget.h"
#include "rasterconversion.h"
#include "scribble.h"
#include "scribblechangecommand.h"
#include "scribbleimageaction.h"

namespace {

QString sizeText(const QSize& size)
{
    return QString("%1x%2").arg(size.width()).arg(size.height());
}

// Whether loadPicture() refuses a picture of `size` pixels before decoding it.
bool overSizeLimit(const QSize& size)
{
    return size.isValid() && qint64(size.width()) * size.height() > MaxPicturePixels;
}

// The line for a file of `what` ("picture", "mask", "donor") that declares `size` pixels, more
// than MaxPicturePixels. Megapixels are rounded up, so that a file just over the limit does not
// read as being at it.
QString tooLargeMessage(const QString& fileName, const QString& what, const QSize& size)
{
    const double megapixels = std::ceil(double(size.width()) * size.height() / 1e5) / 10;
    return QString("%1: the %2 is too large (%3 pixels, %4 megapixels; the limit is %5 "
                   "megapixels)")
            .arg(fileName, what, sizeText(size), QString::number(megapixels, 'f', 1))
            .arg(MaxPicturePixels / 1000000);
}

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

// The mark colours are looked for as 32-bit values; files of other formats are read as
// Format_ARGB32.
bool is32Bit(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
}

QImage as32Bit(const QImage& image)
{
    return is32Bit(image) ? image : image.convertToFormat(QImage::Format_ARGB32);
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
        visit(as32Bit(file.copy(0, top, file.width(), qMin(bandRows, file.height() - top))), top);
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

// A mask or donor file as its reader gives it: the size it declares and, unless that size is
// not the picture's, its pixels (null when they cannot be read).
struct MarksFile {
    QSize declared;
    QImage pixels;
    bool decoded = false;
};

// A file that declares another size than pictureSize is refused before it is decoded, so that a
// small file claiming a huge picture costs nothing.
MarksFile decodeMarks(const QString& fileName, const QSize& pictureSize)
{
    MarksFile marks;
    // Such a file is unreadable: not even its size is read.
    if (!pngWithinBudget(fileName)) {
        marks.decoded = true;
        return marks;
    }
    QImageReader reader(fileName);
    marks.declared = reader.size();
    if (marks.declared.isValid() && marks.declared != pictureSize)
        return marks;
    // Unreadable: a header whose size no picture has is not decoded.
    if (declaresBrokenSize(reader)) {
        marks.decoded = true;
        return marks;
    }
    // Decoded into huge pages when the reader takes the image it is given (see loadPicture).
    marks.pixels = hugePageImage(marks.declared, reader.imageFormat());
    if (!reader.read(&marks.pixels))
        marks.pixels = QImage();
    marks.decoded = true;
    return marks;
}

// Turns a mask (colour MaskColor) or donor (DonorColor) file of the picture's size, decoded by
// decodeMarks, into the stroke the window's Load Mask would make of it: the rectangle of the
// pixels of exactly that colour, with the file's pixels inside it. A file without such a pixel is
// taken as a black and white or grey mask. `what` names the file's role in messages. Returns
// null with `error` set when the file cannot be used. A file of fewer bits a pixel is brought to
// 32 bits only a band of rows at a time and in the marked rectangle, never as a whole.
std::unique_ptr<ScribbleImageAction> readMarks(const MarksFile& marks, const QString& fileName,
                                               const QString& what, QRgb colour,
                                               const QSize& pictureSize, QString& error)
{
    const QSize& declared = marks.declared;
    const QImage& file = marks.pixels;
    const bool declaredOtherSize = declared.isValid() && declared != pictureSize;
    // Too large to be any picture's mask: that says more than the sizes that differ.
    if (declaredOtherSize && overSizeLimit(declared)) {
        error = tooLargeMessage(fileName, what, declared);
        return nullptr;
    }
    if (!declaredOtherSize && file.isNull()) {
        error = QString("%1: cannot read the %2").arg(fileName, what);
        return nullptr;
    }
    const QSize fileSize = declaredOtherSize ? declared : file.size();
    if (fileSize != pictureSize) {
        error = QString("%1: the %2 is %3 pixels, the picture %4")
                        .arg(fileName, what, sizeText(fileSize), sizeText(pictureSize));
        return nullptr;
    }
    QRect marked = colourBounds(file, colour);
    if (marked.isValid())
        return std::make_unique<ScribbleImageAction>(as32Bit(file.copy(marked)), marked);
    marked = greyBounds(file);
    if (!marked.isValid()) {
        error = QString("%1: the %2 is empty (no pixel is marked)").arg(fileName, what);
        return nullptr;
    }
    return std::make_unique<ScribbleImageAction>(marksFromGrey(as32Bit(file.copy(marked)), colour),
                                                 marked);
}

// The line a failure message of the fill makes on a terminal.
QString oneLine(const QString& message)
{
    return message.simplified();
}

} // namespace

PictureJob::PictureJob(const QString& picture, const QString& mask, const QString& output)
    : picture(picture)
    , mask(mask)
    , output(output)
{
}

QString PictureJob::outputProblem(const QString& output)
{
    const QFileInfo info(output);
    // Only types whose Exif data can be written: a fill never loses it unseen.
    if (!savedSuffixes().contains(info.suffix().toLower()))
        return "cannot write pictures of this type (use .jpg, .png, .bmp, .tif or .webp)";
    if (info.isDir())
        return "is a folder";
    if (!info.absoluteDir().exists())
        return "the folder does not exist";
    return QString();
}

void PictureJob::run(const FillOptions& options, const std::atomic<bool>& cancelled)
{
    if (fill(options, cancelled))
        state.store(Done, std::memory_order_release);
}

void PictureJob::fail(const QString& message)
{
    error = message;
    state.store(Failed, std::memory_order_release);
}

bool PictureJob::fill(const FillOptions& options, const std::atomic<bool>& cancelled)
{
    if (cancelled.load(std::memory_order_relaxed)) {
        fail(picture + ": cancelled");
        return false;
    }
    state.store(Reading, std::memory_order_relaxed);
    const QString problem = outputProblem(output);
    if (!problem.isEmpty()) {
        fail(output + ": " + problem);
        return false;
    }

    // With threads to spare, the mask file is decoded while the picture is: for the size the
    // picture declares, which is almost always the size it has once read. Not for a picture
    // that will be refused for its size: a mask of that size would be decoded for nothing.
    std::future<MarksFile> maskAhead;
    const QSize declaredSize = pngWithinBudget(picture) ? QImageReader(picture).size() : QSize();
    if (options.fillThreads > 1 && declaredSize.isValid() && !overSizeLimit(declaredSize)) {
        try {
            maskAhead = std::async(std::launch::async, decodeMarks, mask, declaredSize);
        } catch (const std::system_error&) {
            // No thread to be had: the mask is decoded after the picture.
        }
    }
    // Opened as the window opens a file: upright, at 32 bits per pixel, with the format it was
    // read in remembered for saving.
    QSize refusedSize;
    QImage* loaded = loadPicture(picture, &refusedSize);
    if (!loaded) {
        fail(refusedSize.isValid() ? tooLargeMessage(picture, "picture", refusedSize)
                                   : picture + ": cannot read the picture");
        return false;
    }
    Exiv2::ExifData exifData;
    readPictureMetadata(picture, exifData);
    const QImage::Format imageFormat = loaded->format();
    if (imageFormat != QImage::Format_RGB32 && imageFormat != QImage::Format_ARGB32) {
        auto* converted = new QImage(loaded->convertToFormat(QImage::Format_RGB32));
        delete loaded;
        loaded = converted;
    }
    Document document(loaded);
    const QSize size = loaded->size();

    QString error;
    // A donor given before the mask replaces the automatic area, as when the user paints the
    // donor first.
    if (!options.donorFile.isEmpty()) {
        auto donor = readMarks(decodeMarks(options.donorFile, size), options.donorFile, "donor",
                               DonorColor, size, error);
        if (!donor) {
            fail(error);
            return false;
        }
        document.undoStack.push(new ScribbleChangeCommand(document.donor, donor.release()));
    }
    const bool decodedAhead = maskAhead.valid();
    MarksFile maskFile = decodedAhead ? maskAhead.get() : MarksFile();
    if (!decodedAhead || (!maskFile.decoded && size != declaredSize))
        maskFile = decodeMarks(mask, size);
    auto marks = readMarks(maskFile, mask, "mask", MaskColor, size, error);
    if (!marks) {
        fail(error);
        return false;
    }
    document.undoStack.push(new ScribbleChangeCommand(document.mask, marks.release()));
    if (!options.guides.isEmpty())
        document.undoStack.push(
                new LineChangeCommand(document.guideLayer, QVector<QLine>(), options.guides));

    state.store(Filling, std::memory_order_relaxed);
    cv::Mat colours;
    bool filled = false;
    try {
        filled = fillColours(fillRequest(document), progress, cancelled, options.seed,
                         options.fillThreads, colours);
    } catch (...) {
        fail(picture + ": " + oneLine(fillFailureMessage(std::current_exception())));
        return false;
    }
    if (!filled) {
        fail(picture + ": cancelled");
        return false;
    }

    // Applied inside the mask's rectangle, as the window applies a fill (its whole picture of the
    // result is never made here), but without the undo step's snapshots: nothing is ever undone.
    state.store(Saving, std::memory_order_relaxed);
    // Only the marked pixels change, and each keeps its alpha.
    matToImage(colours, *document.imageLayer->image, document.mask->bounds,
               *document.mask->image);
    colours.release();
    if (!savePicture(*document.imageLayer->image, imageFormat, output, options.quality,
                     exifData)) {
        fail(output + ": cannot write the file");
        return false;
    }
    return true;
}
