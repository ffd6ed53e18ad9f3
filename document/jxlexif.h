#ifndef JXLEXIF_H
#define JXLEXIF_H

#include <QtGlobal>

class QByteArray;
class QString;

// JPEG XL files kept in the ISO BMFF container may hold their Exif block Brotli-compressed in a
// "brob" box, as cjxl writes it when it converts a JPEG; the metadata library reads only the
// uncompressed "Exif" box. These functions find and inflate the compressed one.

// The most the compressed Exif block may inflate to: the same budget as compressed PNG metadata.
// A JPEG holds at most 64 KB of Exif data, but a JPEG XL made from a TIFF or raw file may carry
// larger maker notes and previews; 16 MB is far above those and costs memory only while the
// block is read.
constexpr qint64 MaxJxlExifSize = 16 * 1024 * 1024;

// The TIFF data ("II*\0" or "MM\0*" onwards) of the Exif block that `fileName` holds in a
// Brotli-compressed box, or empty when there is none: a file that is not a JPEG XL container
// (a bare codestream included), one without such a box, or one whose box lies past the end of
// the file, does not inflate completely, inflates to more than MaxJxlExifSize or holds no TIFF
// header. Only the container's top-level boxes are looked at, and decoding stops as soon as the
// output passes the budget, so a small file cannot claim much memory or time.
QByteArray jxlCompressedExif(const QString& fileName);

// The most top-level boxes a JPEG XL container is looked through. A picture has a handful; each
// box costs a read here and in the metadata library, so millions of empty ones cost seconds.
constexpr int MaxJxlBoxes = 4096;

// Whether `fileName`, when it is a JPEG XL container, has at most MaxJxlBoxes top-level boxes;
// true for every other file. The metadata of a container with more is not read.
bool jxlBoxesWithinBudget(const QString& fileName);

#endif
