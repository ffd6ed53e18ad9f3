#include "picturejob.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <exiv2/exif.hpp>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <system_error>

#include "document.h"
#include "donor.h"
#include "guidelayer.h"
#include "hugepageimage.h"
#include "imagelayer.h"
#include "linechangecommand.h"
#include "maskfile.h"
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

// The line that tells why `file`, the file `fileName` of `what` ("mask", "donor") for a
// picture of `pictureSize`, cannot be used.
QString problemLine(const MaskFile& file, const QString& fileName, const QString& what,
                    const QSize& pictureSize)
{
    switch (file.problem) {
    case MaskFile::TooLarge:
        return tooLargeMessage(fileName, what, file.fileSize);
    case MaskFile::OtherSize:
        return QString("%1: the %2 is %3 pixels, the picture %4")
                .arg(fileName, what, sizeText(file.fileSize), sizeText(pictureSize));
    case MaskFile::NoMarks:
        return QString("%1: the %2 is empty (no pixel is marked)").arg(fileName, what);
    default:
        return QString("%1: cannot read the %2").arg(fileName, what);
    }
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
    std::future<MaskPixels> maskAhead;
    const QSize declaredSize = pngWithinBudget(picture) ? QImageReader(picture).size() : QSize();
    if (options.fillThreads > 1 && declaredSize.isValid() && !overSizeLimit(declaredSize)) {
        try {
            maskAhead = std::async(std::launch::async, readMaskPixels, mask, declaredSize);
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
    *loaded = as32Bit(*loaded);
    Document document(loaded);
    const QSize size = loaded->size();

    // A donor given before the mask replaces the automatic area, as when the user paints the
    // donor first. Both files may mark in white, as black and white masks of other tools do.
    if (!options.donorFile.isEmpty()) {
        const MaskFile donor = readMaskFile(options.donorFile, size, MaskMarks{DonorColor, true});
        if (donor.problem != MaskFile::NoProblem) {
            fail(problemLine(donor, options.donorFile, "donor", size));
            return false;
        }
        document.undoStack.push(new ScribbleChangeCommand(
                document.donor, new ScribbleImageAction(donor.image, donor.bounds)));
    }
    const bool decodedAhead = maskAhead.valid();
    MaskPixels maskFile = decodedAhead ? maskAhead.get() : MaskPixels();
    if (!decodedAhead || (!maskFile.decoded && size != declaredSize))
        maskFile = readMaskPixels(mask, size);
    const MaskFile marks = maskStroke(maskFile, size, MaskMarks{MaskColor, true});
    if (marks.problem != MaskFile::NoProblem) {
        fail(problemLine(marks, mask, "mask", size));
        return false;
    }
    document.undoStack.push(new ScribbleChangeCommand(
            document.mask, new ScribbleImageAction(marks.image, marks.bounds)));
    if (!options.guides.isEmpty())
        document.undoStack.push(
                new LineChangeCommand(document.guideLayer, QVector<QLine>(), options.guides));

    state.store(Filling, std::memory_order_relaxed);
    cv::Mat colours;
    bool filled = false;
    try {
        filled = fillDocumentColours(document, progress, cancelled, options.seed,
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
