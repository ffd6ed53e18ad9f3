#ifndef BATCHFOLDER_H
#define BATCHFOLDER_H

#include <QString>
#include <QStringList>
#include <QVector>

// A picture of a batch folder and the mask file beside it.
struct PictureWithMask {
    QString picture;
    QString mask;
};

// The name Save Mask suggests for a picture's mask: beside the picture, its name without the
// last suffix, "-mask" and ".png" (beach.jpg -> beach-mask.png, a.b.tif -> a.b-mask.png).
QString maskFileName(const QString& picture);

// Every picture file (of any suffix the image plug-ins read, in any case) directly in `folder`
// that has its mask file beside it, sorted by name. Pictures without a mask are left out (and
// listed in `unpaired`, when given, sorted by name), and so are the mask files themselves. Paths
// are `folder` as given joined with the file's name.
QVector<PictureWithMask> picturesWithMasks(const QString& folder,
                                           QStringList* unpaired = nullptr);

// The pictures (by their names' suffixes) directly in `folder` whose names are not valid in the
// system's file-name encoding (bytes that are not UTF-8 in a UTF-8 locale): they can be neither
// read nor named exactly, and picturesWithMasks() does not see them. Paths are as there, with
// each byte that cannot be decoded shown as a replacement character, sorted.
QStringList unnamedPictures(const QString& folder);

// The names in `folder` of the results of `pictures`, in their order, no two alike even where
// only case tells them apart (the folder may be on a disk that ignores it). A result is named
// after its picture, with ".jpg" in place of a suffix whose format cannot take its Exif data back
// (HEIC, AVIF, JPEG XL, raw, ...). When that name is taken by another result of the same batch
// (beach.jpg and beach.heic), pictures that keep their own name come first and otherwise the
// first by name; the others get their type in the name (beach-heic.jpg), then a number
// (beach-heic-2.jpg) while that is taken too. The names depend on the set of pictures only,
// not on their order.
QStringList batchOutputNames(const QString& folder, const QStringList& pictures);

#endif
