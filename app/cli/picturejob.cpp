#include "picturejob.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <exiv2/exif.hpp>

#include <memory>

#include "document.h"
#include "donor.h"
#include "guidelayer.h"
#include "imagechangecommand.h"
#include "imagelayer.h"
#include "linechangecommand.h"
#include "patchfillworker.h"
#include "picturefile.h"
#include "scribble.h"
#include "scribblechangecommand.h"
#include "scribbleimageaction.h"

namespace {

QString sizeText(const QSize& size)
{
    return QString("%1x%2").arg(size.width()).arg(size.height());
}

// A mask file as other tools write them: black and white or grey, marked where the grey value
// is above the middle. A transparent pixel marks nothing. Returns the program's own form of
// it: `colour` where marked, transparent elsewhere.
QImage marksFromGrey(const QImage& file, QRgb colour)
{
    QImage marks(file.size(), QImage::Format_ARGB32);
    for (int y = 0; y < file.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(file.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(marks.scanLine(y));
        for (int x = 0; x < file.width(); ++x)
            out[x] = qAlpha(in[x]) > 127 && qGray(in[x]) > 127 ? colour : 0;
    }
    return marks;
}

// Reads a mask (colour MaskColor) or donor (DonorColor) file of the picture's size into the
// stroke the window's Load Mask would make of it: the rectangle of the pixels of exactly that
// colour, with the file's pixels inside it. A file without such a pixel is taken as a black
// and white or grey mask. `what` names the file's role in messages. Returns null with `error`
// set when the file cannot be used.
std::unique_ptr<ScribbleImageAction> readMarks(const QString& fileName, const QString& what,
                                               QRgb colour, const QSize& pictureSize,
                                               QString& error)
{
    QImage file(fileName);
    if (file.isNull()) {
        error = QString("%1: cannot read the %2").arg(fileName, what);
        return nullptr;
    }
    if (file.size() != pictureSize) {
        error = QString("%1: the %2 is %3 pixels, the picture %4")
                        .arg(fileName, what, sizeText(file.size()), sizeText(pictureSize));
        return nullptr;
    }
    // The mark colours are looked for as 32-bit values.
    if (file.format() != QImage::Format_ARGB32 && file.format() != QImage::Format_RGB32)
        file = file.convertToFormat(QImage::Format_ARGB32);
    QRect marked = colorBounds(file, file.rect(), colour);
    if (!marked.isValid()) {
        file = marksFromGrey(file, colour);
        marked = colorBounds(file, file.rect(), colour);
    }
    if (!marked.isValid()) {
        error = QString("%1: the %2 is empty (no pixel is marked)").arg(fileName, what);
        return nullptr;
    }
    return std::make_unique<ScribbleImageAction>(file.copy(marked), marked);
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
    const QByteArray suffix = info.suffix().toLower().toLatin1();
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix))
        return "cannot write pictures of this type (use .jpg, .png, .bmp or .tif)";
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

    // Opened as the window opens a file: upright, at 32 bits per pixel, with the format it was
    // read in remembered for saving.
    QImage* loaded = loadPicture(picture);
    if (!loaded) {
        fail(picture + ": cannot read the picture");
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
        auto donor = readMarks(options.donorFile, "donor", DonorColor, size, error);
        if (!donor) {
            fail(error);
            return false;
        }
        document.undoStack.push(new ScribbleChangeCommand(document.donor, donor.release()));
    }
    auto marks = readMarks(mask, "mask", MaskColor, size, error);
    if (!marks) {
        fail(error);
        return false;
    }
    document.undoStack.push(new ScribbleChangeCommand(document.mask, marks.release()));
    if (!options.guides.isEmpty())
        document.undoStack.push(
                new LineChangeCommand(document.guideLayer, QVector<QLine>(), options.guides));

    state.store(Filling, std::memory_order_relaxed);
    std::unique_ptr<QImage> result;
    try {
        result.reset(fillDocument(document, progress, cancelled, options.seed,
                                  options.fillThreads));
    } catch (...) {
        fail(picture + ": " + oneLine(fillFailureMessage(std::current_exception())));
        return false;
    }
    if (!result) {
        fail(picture + ": cancelled");
        return false;
    }

    // Applied inside the mask's rectangle, as the window applies a fill.
    state.store(Saving, std::memory_order_relaxed);
    document.undoStack.push(
            new ImageChangeCommand(document.imageLayer, document.mask->bounds, *result));
    result.reset();
    if (!savePicture(*document.imageLayer->image, imageFormat, output, options.quality,
                     exifData)) {
        fail(output + ": cannot write the file");
        return false;
    }
    return true;
}
