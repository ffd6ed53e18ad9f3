#ifndef HUGEPAGEIMAGE_H
#define HUGEPAGEIMAGE_H

#include <QImage>

// A new image of `size` and `format`, laid out as QImage's own constructor lays it out, whose
// pixels (and colour table) are not set. Its memory comes from HugePageAllocator::allocateBlock:
// a picture-sized raster is written from end to end as soon as it exists, and in huge pages that
// costs a small part of the page faults it takes in ordinary ones. The image frees the block when
// its last copy goes; a copy that is written to gets memory of its own, as with any QImage. Like
// QImage's own constructor it gives the null image when the size is empty, the format invalid (or
// a value that names no format, as a damaged file's reader may give) or the memory cannot be had.
// With `zeroed` every byte of the pixels is 0 (a transparent ARGB32 raster) and, as long as
// nothing is written, the raster costs no memory.
QImage hugePageImage(const QSize& size, QImage::Format format, bool zeroed = false);

// Sets every byte of the image's pixels to 0 (a transparent ARGB32 raster), as fill(0) does, but
// writes only the 4 KB pages that are not 0 already. Every page is still read, and reading memory
// that was never written can take it (a whole huge page, on some kernels): a new raster that must
// be transparent is better made with hugePageImage's `zeroed`. A shared image gets pixels of its
// own first, as with any write; an image already clear is left shared.
void clearImage(QImage& image);

// Sets every pixel of rectangle `r` of a 32-bit image to 0, writing only the rows of it that are
// not 0 already, so that the clean part of a large raster stays untouched. `r` is clipped to the
// image; an empty rectangle changes nothing.
void clearRect(QImage& image, const QRect& r);

#endif
