#include "batchfolder.h"

#include <QDir>
#include <QFileInfo>

#include "picturefile.h"

QString maskFileName(const QString& picture)
{
    const QFileInfo info(picture);
    return info.path() + "/" + info.completeBaseName() + "-mask.png";
}

QVector<PictureWithMask> picturesWithMasks(const QString& folder)
{
    const QStringList suffixes = readableSuffixes();
    QVector<PictureWithMask> pairs;
    const QFileInfoList files =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!suffixes.contains(file.suffix().toLower())
            || file.completeBaseName().endsWith("-mask"))
            continue;
        const QString mask = maskFileName(file.filePath());
        if (QFileInfo(mask).isFile())
            pairs.append({file.filePath(), mask});
    }
    return pairs;
}

QString batchOutputName(const QString& folder, const QString& picture)
{
    const QFileInfo info(picture);
    const QString name = savedSuffixes().contains(info.suffix().toLower())
                                 ? info.fileName()
                                 : info.completeBaseName() + ".jpg";
    return QDir(folder).filePath(name);
}
