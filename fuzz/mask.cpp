// Reads the input as a mask file for a picture of the size the seed masks have, as the window's
// Load Mask reads it (red marks only) and as the command line reads masks and donors (red or
// green marks, or white ones), and checks that what comes back fits the picture.

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

#include "fuzzfile.h"
#include "maskfile.h"

namespace {

// Seed masks (scripts/fuzz-corpus.sh) have this size.
const QSize PictureSize(48, 32);

// A stroke lies inside the picture with a 32-bit raster of its own size; a refusal carries no
// stroke.
void check(const MaskFile& file)
{
    if (file.problem != MaskFile::NoProblem) {
        if (!file.image.isNull() || !file.bounds.isNull())
            std::abort();
        return;
    }
    if (file.bounds.isEmpty() || !QRect(QPoint(), PictureSize).contains(file.bounds)
        || file.image.size() != file.bounds.size()
        || (file.image.format() != QImage::Format_ARGB32
            && file.image.format() != QImage::Format_RGB32))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = writeInput("mask", data, size);
    check(readMaskFile(input, PictureSize, MaskMarks{MaskColor, false}));
    // The command line decodes once and looks for each kind of marks in the same pixels.
    const MaskPixels pixels = readMaskPixels(input, PictureSize);
    check(maskStroke(pixels, PictureSize, MaskMarks{MaskColor, true}));
    check(maskStroke(pixels, PictureSize, MaskMarks{DonorColor, true}));
    return 0;
}
