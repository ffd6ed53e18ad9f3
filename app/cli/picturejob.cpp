#include "picturejob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <exiv2/exif.hpp>
#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <memory>
#include <system_error>

#include "document.h"
#include "donor.h"
#include "fillrequest.h"
#include "guidelayer.h"
#include "imagelayer.h"
#include "linechangecommand.h"
#include "maskfile.h"
#include "patchfillworker.h"
#include "picturefile.h"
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

// The system's reason, in parentheses after a line's text: " (Permission denied)". Empty for
// no reason (0).
QString reasonText(int error)
{
    return error == 0 ? QString()
                      : QString(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
}

// Why a file that could not be decoded cannot be read at all, when the system has a reason: a
// picture that is not there or not readable is not called broken.
QString openReason(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString()
                                          : QString(" (%1)").arg(file.errorString());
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
        return QString("%1: cannot read the %2").arg(fileName, what) + openReason(fileName);
    }
}

// The line a failure message of the fill makes on a terminal.
QString oneLine(const QString& message)
{
    return message.simplified();
}

// The mask file decoded on another thread while the picture is, for the size the picture
// declares.
struct MaskAhead {
    QSize declaredSize;
    std::future<MaskPixels> pixels;
};

// With threads to spare, the mask file is decoded while the picture is: for the size the
// picture declares, which is almost always the size it has once read. Not for a picture
// that will be refused for its size: a mask of that size would be decoded for nothing.
MaskAhead decodeMaskAhead(const QString& picture, const QString& mask, int fillThreads)
{
    MaskAhead ahead;
    ahead.declaredSize = declaredPictureSize(picture);
    if (fillThreads > 1 && ahead.declaredSize.isValid() && !overSizeLimit(ahead.declaredSize)) {
        try {
            ahead.pixels = std::async(std::launch::async, readMaskPixels, mask,
                                      ahead.declaredSize);
        } catch (const std::system_error&) {
            // No thread to be had: the mask is decoded after the picture.
        }
    }
    return ahead;
}

// The mask file's pixels for a picture of `size`: those decoded ahead, unless the file was left
// undecoded for a size the picture turned out not to have.
MaskPixels maskPixels(MaskAhead& ahead, const QString& mask, const QSize& size)
{
    const bool decodedAhead = ahead.pixels.valid();
    MaskPixels pixels = decodedAhead ? ahead.pixels.get() : MaskPixels();
    if (!decodedAhead || (!pixels.decoded && size != ahead.declaredSize))
        pixels = readMaskPixels(mask, size);
    return pixels;
}

// A picture opened as the window opens a file: upright, at 32 bits per pixel, with the format it
// was read in remembered for saving, and its Exif block.
struct OpenedPicture {
    std::unique_ptr<QImage> image;
    QImage::Format format = QImage::Format_Invalid;
    Exiv2::ExifData exifData;
};

// Returns the line that says why the picture cannot be opened, or an empty string.
QString openPicture(const QString& picture, OpenedPicture& opened)
{
    QSize refusedSize;
    opened.image.reset(loadPicture(picture, &refusedSize));
    if (!opened.image)
        return refusedSize.isValid() ? tooLargeMessage(picture, "picture", refusedSize)
                                     : picture + ": cannot read the picture"
                                               + openReason(picture);
    readPictureMetadata(picture, opened.exifData);
    opened.format = opened.image->format();
    *opened.image = as32Bit(*opened.image);
    return QString();
}

// Puts the marks of `file`, the file `fileName` of `what` ("mask", "donor"), on `layer` as the
// window's Load Mask does. Returns the line that says why the file cannot be used, or an empty
// string.
QString addStroke(Document& document, Scribble* layer, const MaskFile& file,
                  const QString& fileName, const QString& what)
{
    if (file.problem != MaskFile::NoProblem)
        return problemLine(file, fileName, what, document.imageLayer->image->size());
    document.undoStack.push(
            new ScribbleChangeCommand(layer, new ScribbleImageAction(file.image, file.bounds)));
    return QString();
}

// Puts the donor (when given), the mask and the guide lines on the document as the user would.
// Both files may mark in white, as the black and white masks of other tools do. Returns the line
// that says why a file cannot be used, or an empty string.
QString addMarks(Document& document, const FillOptions& options, const QString& mask,
                 MaskAhead& maskAhead)
{
    const QSize size = document.imageLayer->image->size();
    // A donor given before the mask replaces the automatic area, as when the user paints the
    // donor first.
    if (!options.donorFile.isEmpty()) {
        const MaskFile donor = readMaskFile(options.donorFile, size, MaskMarks{DonorColor, true});
        const QString problem = addStroke(document, document.donor, donor, options.donorFile,
                                          "donor");
        if (!problem.isEmpty())
            return problem;
    }
    const MaskFile marks =
            maskStroke(maskPixels(maskAhead, mask, size), size, MaskMarks{MaskColor, true});
    const QString problem = addStroke(document, document.mask, marks, mask, "mask");
    if (!problem.isEmpty())
        return problem;
    if (!options.guides.isEmpty())
        document.undoStack.push(
                new LineChangeCommand(document.guideLayer, QVector<QLine>(), options.guides));
    return QString();
}

// Fills the document's mask into `colours`. Returns the line that says why the fill failed or
// that it was cancelled, or an empty string.
QString fillMask(const Document& document, FillProgress& progress, const FillOptions& options,
                 const std::atomic<bool>& cancelled, const QString& picture, cv::Mat& colours,
                 bool& stopped)
{
    bool filled = false;
    try {
        filled = fillColours(fillRequest(document), progress, cancelled, options.seed,
                             options.fillThreads, colours);
    } catch (...) {
        return picture + ": " + oneLine(fillFailureMessage(std::current_exception()));
    }
    stopped = !filled;
    return filled ? QString() : picture + ": cancelled";
}

// Applied inside the mask's rectangle, as the window applies a fill (its whole picture of the
// result is never made here), but without the undo step's snapshots: nothing is ever undone.
// Only the marked pixels change, and each keeps its alpha. Returns whether the file was written;
// when it was not, `error` is the system's reason, or 0 when the image writer refused the picture.
bool saveFilled(Document& document, cv::Mat& colours, OpenedPicture& opened,
                const QString& output, int quality, int& error)
{
    matToImage(colours, *document.imageLayer->image, document.mask->bounds,
               *document.mask->image);
    colours.release();
    return savePicture(*document.imageLayer->image, opened.format, output, quality,
                       opened.exifData, &error);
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

bool PictureJob::fail(const QString& message)
{
    error = message;
    state.store(Failed, std::memory_order_release);
    return false;
}

bool PictureJob::fill(const FillOptions& options, const std::atomic<bool>& cancelled)
{
    if (cancelled.load(std::memory_order_relaxed)) {
        interrupted = true;
        return fail(picture + ": cancelled");
    }
    state.store(Reading, std::memory_order_relaxed);
    QString problem = outputProblem(output);
    if (!problem.isEmpty())
        return fail(output + ": " + problem);

    MaskAhead maskAhead = decodeMaskAhead(picture, mask, options.fillThreads);
    OpenedPicture opened;
    problem = openPicture(picture, opened);
    if (!problem.isEmpty())
        return fail(problem);
    Document document(opened.image.release());
    problem = addMarks(document, options, mask, maskAhead);
    if (!problem.isEmpty())
        return fail(problem);

    state.store(Filling, std::memory_order_relaxed);
    cv::Mat colours;
    problem = fillMask(document, progress, options, cancelled, picture, colours, interrupted);
    if (!problem.isEmpty())
        return fail(problem);

    state.store(Saving, std::memory_order_relaxed);
    int error = 0;
    if (!saveFilled(document, colours, opened, output, options.quality, error))
        return fail(output + ": cannot write the file" + reasonText(error));
    return true;
}
