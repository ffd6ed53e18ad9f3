#ifndef PICTUREFILE_H
#define PICTUREFILE_H

#include <QImage>

#include <string>

class QString;

namespace Exiv2 {
class ExifData;
}

// Reading and writing of picture files (JPEG, PNG, BMP, TIFF) and the carrying of a file's
// Exif block from the opened file to the saved one. Nothing here shows a message: the callers
// (the main window, command-line tools) decide what to tell the user.

// Reads a picture with its orientation applied (Exif Orientation of JPEG, TIFF orientation), in
// whatever format the reader produces. Returns a new image owned by the caller, or null when the
// file is missing, of a format no reader handles or damaged, or declares more than 200
// megapixels (refused before decoding, so that a small file cannot claim gigabytes).
QImage* loadPicture(const QString& fileName);

// Replaces `exifData` by the Exif block of the file, without the thumbnail directory (IFD1) and
// with an Orientation other than 1 set to 1, because loadPicture() has already turned the pixels
// upright. An absent Orientation stays absent. Returns false, leaving `exifData` as it was at
// that point, when the metadata library cannot read the file.
bool readPictureMetadata(const QString& fileName, Exiv2::ExifData& exifData);

// Saves `picture` (the document's 32-bit raster) as `fileName` in the format chosen by the
// name's suffix, converted back to `imageFormat` (the format the picture was read in), at 300
// dots per inch, with `quality` handed to the image writer, then puts `exifData` with the
// Software tag set to "Patchfill" into the file (the tag stays in `exifData`). The picture's
// colour profile is kept.
// Picture and metadata are put together in memory, written under a fresh name in the target's
// folder, flushed to the disk and moved over the target only when every step succeeded, so a
// failed save (a full disk included) leaves an existing file as it was and leaves no stray file
// behind; an existing file's permissions are kept, and a
// write-protected file is not replaced. A name that is a symbolic link saves into the file the
// link points to. Returns false on any failure.
bool savePicture(const QImage& picture, QImage::Format imageFormat, const QString& fileName,
                 int quality, Exiv2::ExifData& exifData);

// Sets Exif.Image.Software in `exifData` to "Patchfill" and writes `exifData` into the picture
// file `fileName`, replacing its Exif block and keeping the colour profile and everything else
// the image writer stored. Returns true when the metadata was written, and also when the file's
// format cannot hold Exif data (BMP, or a format the metadata library does not know): such a file
// is left exactly as it was. Returns false when writing into a format that can hold Exif failed;
// the file may then have been changed.
bool writePictureMetadata(const QString& fileName, Exiv2::ExifData& exifData);

// The file name as the metadata library's file functions expect it. The library as built here
// has no wide-character file access, so this is the platform's 8-bit file-name encoding
// (QFile::encodeName) of the same name.
std::string toWidePath(const QString& fileName);

#endif
