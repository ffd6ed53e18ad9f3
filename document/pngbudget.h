#ifndef PNGBUDGET_H
#define PNGBUDGET_H

#include <QtGlobal>

class QByteArray;
class QIODevice;
class QString;

// The PNG decoder reads some chunks whole into memory before it decodes a single pixel: it
// allocates what a chunk declares as its length, and inflates compressed text and colour
// profiles in full. A few hundred bytes that declare a 2 GB text chunk, or a small text chunk
// that inflates to gigabytes, would cost that much memory and many seconds. These checks walk
// the chunks first, reading no more than they stream through.

// The most that all compressed text and colour-profile chunks (zTXt, iTXt, iCCP) of one file
// may inflate to together. Text and profiles are metadata: an Exif block written as hex text is
// well below this. The decoder keeps up to a thousand such chunks, so a limit on each alone
// would let a file of a few hundred kilobytes cost gigabytes.
constexpr qint64 MaxInflatedMetadata = 16 * 1024 * 1024;

// Whether the PNG data on `device`, from its current position, can be decoded within the
// pixels' own memory: every chunk but the image data lies inside the data as its length
// declares, and the compressed text and profile chunks inflate to at most MaxInflatedMetadata
// bytes together. Data that is not PNG passes (the other decoders are not looked at here), and so does
// PNG whose image data ends early: the decoder reads that in pieces. The device is put back
// where it was. A sequential device cannot be looked at and passes.
bool pngWithinBudget(QIODevice& device);
// The same for a file; a file that cannot be opened passes (its reader reports the error).
bool pngWithinBudget(const QString& fileName);
// The same for data in memory (a pasted or dropped picture).
bool pngWithinBudget(const QByteArray& data);

#endif
