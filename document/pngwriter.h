#ifndef PNGWRITER_H
#define PNGWRITER_H

#include <QByteArray>

class QImage;

// The PNG encoder of saved pictures. Qt's own writer lets every row pick the best of the five
// filters and compresses for size, which costs seconds for a picture of a camera's size; this one
// encodes straight from the image's rows with one cheap filter and zlib's fastest strategies at
// the fast levels, which the default JPEG quality of a save (85, level 1) asks for.
// The files are ordinary PNGs: 8 bits a channel, RGB for RGB32, RGB with alpha for ARGB32, grey
// for Grayscale8 and a palette (with its transparency) for Indexed8, and the pixels read back
// exactly. Like Qt's writer it stores the colour space as an ICC profile, the density, the offset
// and the texts of the image.

// Whether encodePng() writes pictures of `format`; the others are left to Qt's writer.
bool encodesPngFormat(int format);

// `image` as a PNG file in memory, compressed at zlib `level` (0 stored, 1 fastest to 9
// smallest; other values mean zlib's default, 6). Levels 1 to 3 trade size for speed, the
// others size first. Empty when the format is not one encodesPngFormat() takes, the image is
// null, or the encoder fails.
QByteArray encodePng(const QImage& image, int level);

// The compression level that Qt's PNG writer takes from the writer `quality` 0 to 100 (a
// negative quality: zlib's default), so that a quality handed to a PNG save keeps its meaning.
int pngLevelForQuality(int quality);

#endif
