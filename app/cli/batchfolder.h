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

// Every picture file (.jpg, .jpeg, .png, .bmp, .tif, .tiff in any case) directly in `folder`
// that has its mask file beside it, sorted by name. Pictures without a mask are left out.
QVector<PictureWithMask> picturesWithMasks(const QString& folder);

#endif
