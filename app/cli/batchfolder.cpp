#include "batchfolder.h"

#include <QDir>
#include <QFileInfo>

QString maskFileName(const QString& picture)
{
    const QFileInfo info(picture);
    return info.path() + "/" + info.completeBaseName() + "-mask.png";
}

QVector<PictureWithMask> picturesWithMasks(const QString& folder)
{
    const QStringList suffixes = {"jpg", "jpeg", "png", "bmp", "tif", "tiff"};
    QVector<PictureWithMask> pairs;
    const QFileInfoList files =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!suffixes.contains(file.suffix().toLower()))
            continue;
        const QString mask = maskFileName(file.filePath());
        if (QFileInfo(mask).isFile())
            pairs.append({file.filePath(), mask});
    }
    return pairs;
}
