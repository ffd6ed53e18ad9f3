#ifndef PICTUREFILE_H
#define PICTUREFILE_H

#include <QImage>
#include <QStringList>

#include <string>

class QImageReader;
class QString;

namespace Exiv2 {
class ExifData;
}

// Reading and writing of picture files (JPEG, PNG, BMP, TIFF) and the carrying of a file's
// Exif block from the opened file to the saved one. Nothing here shows a message: the callers
// (the main window, command-line tools) decide what to tell the user.

// Pictures that declare more pixels are refused before any pixel is decoded. Qt 5 itself only
// refuses images of 2 GB and more, so a PNG of one megabyte that declares 20000 x 20000 pixels
// would take 1.6 GB to decode and four times that once the document has its layers. 200
// megapixels is well above the largest camera sensors (150 megapixels) and keeps the document
// of the largest picture accepted near 3 GB (16 bytes a pixel).
constexpr qint64 MaxPicturePixels = 200'000'000;

// Reads a picture in one of the formats readableSuffixes() lists, with its orientation applied
// once: the Exif Orientation of JPEG and WebP, TIFF's orientation, and the container's own of
// HEIF, AVIF, JPEG XL and raw files (whose Exif Orientation is then not applied again), in
// whatever format the reader produces. Returns a new image owned by the caller, or null when the
// file is missing, of a format not on that list or damaged, or has more than MaxPicturePixels
// (refused before decoding when its reader tells the size, so that a small file cannot claim
// gigabytes, and freed right after decoding otherwise).
// When `refusedSize` is given, it receives the size the file declares (or decoded to) if the
// picture was refused for being too large, and an invalid size in every other case (success or
// another failure), so that callers can tell that refusal apart from an unreadable file.
QImage* loadPicture(const QString& fileName, QSize* refusedSize = nullptr);

// Reads pasted or dropped picture data in `format` (one of readableSuffixes(), as the data's
// MIME type names it) as loadPicture() reads a file, its orientation applied by the reader. The
// null image when the format is not on that list, the data are damaged or over the PNG decoding
// budget, or the picture has more than MaxPicturePixels.
QImage loadPictureData(const QByteArray& data, const QByteArray& format);

// Sets `reader` up for the picture file `fileName` in the format it is in, one of
// readableSuffixes(), with the reader's own guessing of formats turned off: no reader of another
// format ever looks at the file, and none that hands it to an outside program (PostScript) is
// asked to read it. The format is the one the suffix names when its reader takes the file,
// otherwise the one the first bytes show. Returns false, leaving `reader` as it was, when no
// format of the list reads the file.
bool setPictureFile(QImageReader& reader, const QString& fileName);

// Whether `reader` may be asked the size of its picture. The HEIF reader decodes the whole
// picture to tell it, so a HEIF file is first judged by what its boxes declare: false when its
// picture has more than MaxPicturePixels (that size is then given in `refusedSize`) or is made
// of coded frames far larger than itself (`refusedSize` is then invalid). True for every other
// format.
bool mayAskPictureSize(QImageReader& reader, QSize* refusedSize);

// Whether the tiles of the TIFF `reader` reads are within reason for its picture: a tile far
// larger than the picture (a 32768 x 32768 tile of a 16 x 16 picture) would cost its own size in
// memory, so such a file counts as damaged. True for other formats.
bool tilesFitPicture(QImageReader& reader);

// The size the picture file declares before it is decoded; an invalid size when it tells none,
// is over the PNG decoding budget or is in no format of readableSuffixes().
QSize declaredPictureSize(const QString& fileName);

// Whether the file a reader reads declares a size no picture has (negative or empty, as a damaged
// header gives) although its reader tells sizes before decoding. Such a file is refused before it
// is decoded: its decoder might allocate any amount for it.
bool declaresBrokenSize(QImageReader& reader);

// The size a GIF that `reader` reads is decoded at: its logical screen, which its header gives
// and which may be far larger than the first frame, whose size the reader tells. Invalid for
// other formats and before the reader has opened its data.
QSize gifScreenSize(QImageReader& reader);

// Whether the picture file ends before its picture does, as a file cut short by an interrupted
// copy or download does. Only JPEG needs asking: its reader decodes such a file, grey where the
// data are missing, and reports success, while the other readers refuse it. False for every
// file of another format and for one that cannot be read at all.
bool pictureCutShort(const QString& fileName);

// Whether the pixels of `image` are 32-bit values (RGB32 or ARGB32): the form the document's
// layers hold and mask colours are looked for in.
bool is32Bit(const QImage& image);
// `image` itself when its pixels are 32-bit values already, otherwise converted: to ARGB32 when
// it has transparent pixels (a 16-bit RGBA or a palette picture keeps them), else to
// `otherFormat`: RGB32 for a picture opened as a document, ARGB32 for a file whose transparency
// matters (a mask).
QImage as32Bit(const QImage& image, QImage::Format otherFormat = QImage::Format_RGB32);

// The suffixes of the formats savePicture() writes with their Exif block (BMP holds none): the
// Save As types and the outputs of the command line, lower case.
const QStringList& savedSuffixes();
// The suffixes of every format a picture can be read from, lower case and sorted: the formats
// the program opens (photos and the raster formats they are kept in, each of whose readers tells
// the picture's size before decoding it) as far as the installed image plug-ins read them. The
// one list for the Open dialogs, the command line and batch folders; a file in any other format
// (PostScript, vector graphics, TGA and the like) is not read at all.
QStringList readableSuffixes();
// A file dialog's patterns for every format of readableSuffixes(): "*.avif *.bmp ...".
QString readablePatterns();

// Replaces `exifData` by the Exif block of the file (HEIF, AVIF and JPEG XL files included),
// without the thumbnail directory (IFD1) and with an Orientation other than 1 set to 1, because
// loadPicture() has already turned the pixels upright. An absent Orientation stays absent.
// Returns false, leaving `exifData` as it was at that point, when the metadata library cannot
// read the file, and without reading it when the file is a PNG or JPEG XL container over the
// budgets of its chunks or boxes (pngWithinBudget(), jxlBoxesWithinBudget()).
bool readPictureMetadata(const QString& fileName, Exiv2::ExifData& exifData);

// The format a picture read in `imageFormat` is saved in: that format, except that pictures of
// more than 8 bits a channel (16-bit PNG and TIFF, raw) are saved at 8 bits, as they were
// edited (grey stays grey, transparency stays).
QImage::Format savedFormat(QImage::Format imageFormat);

// Saves `picture` (the document's 32-bit raster) as `fileName` in the format chosen by the
// name's suffix, converted back to savedFormat(`imageFormat`) (`imageFormat` being the format
// the picture was read in), at 300
// dots per inch, with `quality` handed to the image writer, then puts `exifData` with the
// Software tag set to "Patchfill" into the file (the tag stays in `exifData`). The picture's
// colour profile is kept.
// Metadata never fails a save. When the format cannot hold the whole Exif block (a JPEG holds
// at most 64 KB of it), parts are left out of the file until the rest fits, largest first: the
// thumbnail, then the maker note (Exif.Photo.MakerNote, Exif.MakerNote.* and the tags decoded
// from it), then the largest remaining tag, one after the other, down to no Exif block at all,
// which is also what the file gets when the metadata library fails on it for any other reason.
// `exifData` keeps every part, for a later save in a format that holds them.
// Picture and metadata are put together in memory, written under a fresh name in the target's
// folder, flushed to the disk and moved over the target only when every step succeeded, so a
// failed save (a full disk included) leaves an existing file as it was and leaves no stray file
// behind; an existing file's permissions are kept, and a
// write-protected file is not replaced. A name that is a symbolic link saves into the file the
// link points to. Returns false only when the picture itself could not be written: an unknown
// suffix, a picture the image writer refuses, a folder or file that cannot be written. `error`,
// when given, is then set to the system's reason (an errno value: EACCES for a write-protected
// file or folder, ENOSPC for a full disk, EROFS, ENOTDIR and the like), or to 0 when the image
// writer refused the picture.
bool savePicture(const QImage& picture, QImage::Format imageFormat, const QString& fileName,
                 int quality, Exiv2::ExifData& exifData, int* error = nullptr);

// Sets Exif.Image.Software in `exifData` to "Patchfill" and writes `exifData` into the picture
// file `fileName`, replacing its Exif block and keeping the colour profile and everything else
// the image writer stored. Parts that the format cannot hold are left out of the file as
// savePicture() leaves them out; `exifData` keeps them. Returns true when a block was written,
// whole or in part, and also when the file's format cannot hold Exif data (BMP, or a format the
// metadata library does not know): such a file is left exactly as it was. Returns false when the
// file cannot be opened, or not even an empty block can be written into it; the file may then
// have been changed.
bool writePictureMetadata(const QString& fileName, Exiv2::ExifData& exifData);

// The file name as the metadata library's file functions expect it. The library as built here
// has no wide-character file access, so this is the platform's 8-bit file-name encoding
// (QFile::encodeName) of the same name.
std::string toWidePath(const QString& fileName);

#endif
