#ifndef BATCHFOLDER_H
#define BATCHFOLDER_H

#include <QString>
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
// that has its mask file beside it, sorted by name. Pictures without a mask are left out, and so
// are the mask files themselves.
QVector<PictureWithMask> picturesWithMasks(const QString& folder);

// The name of a batch picture's result in `folder`: its own name, or with ".jpg" in place of a
// suffix whose format cannot take its Exif data back (HEIC, AVIF, JPEG XL, raw).
QString batchOutputName(const QString& folder, const QString& picture);

#endif
