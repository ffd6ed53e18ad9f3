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

// The most that all text and colour-profile chunks (tEXt, zTXt, iTXt, iCCP) of one file may
// come to together, inflated where they are compressed. Text and profiles are metadata: an Exif
// block written as hex text is well below this. The decoder keeps up to a thousand such chunks,
// and copies their text several times over, so a limit on each alone would let a file of a few
// hundred kilobytes cost gigabytes.
constexpr qint64 MaxInflatedMetadata = 16 * 1024 * 1024;
// The most chunks a file may have. Photos have a handful; each chunk costs the decoders and the
// metadata library a few system calls, so hundreds of thousands of empty ones cost seconds.
constexpr int MaxChunks = 65536;

// Whether the PNG data on `device`, from its current position, can be decoded within the
// pixels' own memory and time: every chunk but the image data lies inside the data as its length
// declares, there are at most MaxChunks chunks, the text and profile chunks come to at most
// MaxInflatedMetadata bytes together, and the image data are no larger than the picture's rows
// stored uncompressed (more would be data after the picture, which the decoder inflates too). Data that is not PNG passes (the other decoders are not
// looked at here), and so does PNG whose image data ends early: the decoder reads that in
// pieces. The device is put back where it was. A sequential device cannot be looked at and
// passes.
bool pngWithinBudget(QIODevice& device);
// The same for a file; a file that cannot be opened passes (its reader reports the error).
bool pngWithinBudget(const QString& fileName);
// The same for data in memory (a pasted or dropped picture).
bool pngWithinBudget(const QByteArray& data);

#endif
