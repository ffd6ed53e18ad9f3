/*
 * Builds QImages whose raster lives in a HugePageAllocator block, and clears images or rectangles
 * while writing only what is not zero already. hugePageImage works out QImage's row stride, takes
 * a plain or zeroed block of stride times height bytes, and gives it to QImage with
 * HugePageAllocator::release as its cleanup. clearImage and clearRect both test each span with
 * allZero before writing it.
 */
#include "hugepageimage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "hugepageallocator.h"

QImage hugePageImage(const QSize& size, QImage::Format format, bool zeroed)
{
    // A reader of a damaged file may name no format at all, or a value that is none.
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return QImage();
    if (size.isEmpty())
        return QImage(size, format);
    // Rows start on 32-bit boundaries, as in every QImage.
    const int bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    // Width times bits, rounded up to 32 bits: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12
    // bytes.
    const qsizetype bytesPerLine = (qsizetype(size.width()) * bitsPerPixel + 31) / 32 * 4;
    void* block = nullptr;
    try {
        const std::size_t bytes = std::size_t(bytesPerLine) * size.height();
        block = zeroed ? HugePageAllocator::allocateZeroedBlock(bytes)
                       : HugePageAllocator::allocateBlock(bytes);
    } catch (const std::bad_alloc&) {
        return QImage();
    }
    QImage image(static_cast<uchar*>(block), size.width(), size.height(), bytesPerLine, format,
                 HugePageAllocator::release, block);
    // A null image does not keep the block, so it is given back here.
    if (image.isNull())
        HugePageAllocator::release(block);
    return image;
}

namespace {

bool allZero(const uchar* bytes, qsizetype count)
{
    std::uint64_t seen = 0;
    qsizetype i = 0;
    // Eight bytes are ORed at a time, then the rest one by one: 13 bytes take one word and five
    // single bytes.
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        seen |= word;
    }
    for (; i < count; ++i)
        seen |= bytes[i];
    return seen == 0;
}

} // namespace

void clearImage(QImage& image)
{
    // Pages are looked at one at a time: a page that reads as zeros is never written.
    constexpr qsizetype Page = 4096;
    const qsizetype size = image.sizeInBytes();
    const uchar* read = image.constBits();
    uchar* write = nullptr;
    for (qsizetype at = 0; at < size; at += Page) {
        const qsizetype count = std::min(Page, size - at);
        if (allZero(read + at, count))
            continue;
        if (!write) {
            write = image.bits();
            // bits() may detach to a copy of its own, so later pages are read from the pixels
            // being written.
            read = write;
        }
        std::memset(write + at, 0, std::size_t(count));
    }
}

void clearRect(QImage& image, const QRect& r)
{
    const QRect area = r.intersected(image.rect());
    if (area.isEmpty())
        return;
    // Four bytes a pixel: a rectangle 10 wide from x = 5 spans bytes 20 to 59 of each row.
    const qsizetype bytes = qsizetype(area.width()) * qsizetype(sizeof(QRgb));
    const qsizetype left = qsizetype(area.left()) * qsizetype(sizeof(QRgb));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (!allZero(image.constScanLine(y) + left, bytes))
            std::memset(image.scanLine(y) + left, 0, std::size_t(bytes));
    }
}
