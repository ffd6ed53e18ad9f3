// Opens the input as a picture file the way the main window does (pixels upright, converted to
// the document's 32-bit form, Exif block kept) and, for pictures small enough to keep the
// fuzzer fast, saves it again with the kept metadata. A save that reports success must leave a
// picture that opens again with the same size.

#include <QFile>
#include <QImage>

#include <exiv2/exiv2.hpp>

#include <cstdlib>
#include <memory>

#include "fuzzfile.h"
#include "picturefile.h"

namespace {

// Saving costs far more than reading; larger pictures are only read.
const int MaxSavedPixels = 128 * 128;

const char* const SavedSuffixes[] = {"jpg", "png", "tif", "bmp"};

void saveAgain(const QImage& picture, QImage::Format readFormat, Exiv2::ExifData& exifData,
               size_t inputSize)
{
    const QString suffix = SavedSuffixes[inputSize % 4];
    const QString target = QDir(fuzzFolder()).filePath("saved." + suffix);
    QFile::remove(target);
    if (!savePicture(picture, readFormat, target, 90, exifData))
        return;
    std::unique_ptr<QImage> reread(loadPicture(target));
    if (!reread || reread->size() != picture.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = writeInput("input", data, size);
    std::unique_ptr<QImage> picture(loadPicture(input));
    Exiv2::ExifData exifData;
    readPictureMetadata(input, exifData);
    if (!picture)
        return 0;

    const QImage::Format readFormat = picture->format();
    QImage document = *picture;
    if (readFormat != QImage::Format_RGB32 && readFormat != QImage::Format_ARGB32)
        document = picture->convertToFormat(QImage::Format_RGB32);
    if (document.isNull())
        return 0;
    if (qint64(document.width()) * document.height() <= MaxSavedPixels)
        saveAgain(document, readFormat, exifData, size);
    return 0;
}
