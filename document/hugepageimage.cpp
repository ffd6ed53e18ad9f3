#include "hugepageimage.h"

#include <cstddef>
#include <new>

#include "hugepageallocator.h"

QImage hugePageImage(const QSize& size, QImage::Format format)
{
    // A reader of a damaged file may name no format at all, or a value that is none.
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return QImage();
    if (size.isEmpty())
        return QImage(size, format);
    // Rows start on 32-bit boundaries, as in every QImage.
    const int bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (qsizetype(size.width()) * bitsPerPixel + 31) / 32 * 4;
    void* block = nullptr;
    try {
        block = HugePageAllocator::allocateBlock(std::size_t(bytesPerLine) * size.height());
    } catch (const std::bad_alloc&) {
        return QImage();
    }
    QImage image(static_cast<uchar*>(block), size.width(), size.height(), bytesPerLine, format,
                 HugePageAllocator::release, block);
    if (image.isNull())
        HugePageAllocator::release(block);
    return image;
}
