#include "batchfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <numeric>

#include "picturefile.h"

namespace {

// Whether the result can be written in the picture's own format, under the picture's name.
bool keepsItsName(const QFileInfo& picture)
{
    return savedSuffixes().contains(picture.suffix().toLower());
}

QString resultSuffix(const QFileInfo& picture)
{
    return keepsItsName(picture) ? picture.suffix() : QStringLiteral("jpg");
}

// The result's name when no other result of the batch wants it.
QString plainName(const QFileInfo& picture)
{
    return picture.completeBaseName() + "." + resultSuffix(picture);
}

// The name of a result whose plain name was taken: the picture's type, and from `number` 2 on
// the number, between its name and suffix (beach-heic.jpg, beach-heic-2.jpg).
QString taggedName(const QFileInfo& picture, int number)
{
    QString name = picture.completeBaseName() + "-" + picture.suffix().toLower();
    if (number > 1)
        name += "-" + QString::number(number);
    return name + "." + resultSuffix(picture);
}

// Adds `name` to `taken` when it is free there; returns whether it was. Names that differ in case
// only are one name on some disks.
bool take(QSet<QString>& taken, const QString& name)
{
    const QString key = name.toCaseFolded();
    if (taken.contains(key))
        return false;
    taken.insert(key);
    return true;
}

} // namespace

QString maskFileName(const QString& picture)
{
    const QFileInfo info(picture);
    return info.path() + "/" + info.completeBaseName() + "-mask.png";
}

// Whether a file of this name is one of the batch's pictures, by its name alone.
bool isPictureName(const QFileInfo& file, const QStringList& suffixes)
{
    return suffixes.contains(file.suffix().toLower())
           && !file.completeBaseName().endsWith("-mask");
}

QStringList unnamedPictures(const QString& folder)
{
    // The folder is listed by the system: the listing of Qt leaves such files out.
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(
            ::opendir(QFile::encodeName(folder).constData()), ::closedir);
    if (!entries)
        return {};
    const QStringList suffixes = readableSuffixes();
    QStringList names;
    while (const dirent* entry = ::readdir(entries.get())) {
        const QByteArray name(entry->d_name);
        const QString decoded = QFile::decodeName(name);
        if (QFile::encodeName(decoded) == name)
            continue;
        const QFileInfo file(QDir(folder), decoded);
        if (isPictureName(file, suffixes) && !file.isDir())
            names.append(file.filePath());
    }
    names.sort();
    return names;
}

QVector<PictureWithMask> picturesWithMasks(const QString& folder, QStringList* unpaired)
{
    const QStringList suffixes = readableSuffixes();
    QVector<PictureWithMask> pairs;
    const QFileInfoList files =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!isPictureName(file, suffixes))
            continue;
        const QString mask = maskFileName(file.filePath());
        if (QFileInfo(mask).isFile())
            pairs.append({file.filePath(), mask});
        else if (unpaired)
            unpaired->append(file.filePath());
    }
    return pairs;
}

QStringList batchOutputNames(const QString& folder, const QStringList& pictures)
{
    QVector<QFileInfo> infos;
    for (const QString& picture : pictures)
        infos.append(QFileInfo(picture));
    // The order in which the pictures claim their plain names.
    QVector<int> order(infos.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&infos](int a, int b) {
        const bool keepsA = keepsItsName(infos[a]);
        const bool keepsB = keepsItsName(infos[b]);
        return keepsA != keepsB ? keepsA : infos[a].filePath() < infos[b].filePath();
    });

    // Every plain name is claimed before any tagged one, so that a tagged name never takes the
    // plain name of a picture that comes later.
    QSet<QString> taken;
    QVector<QString> names(infos.size());
    QVector<int> clashing;
    for (int i : order) {
        if (take(taken, plainName(infos[i])))
            names[i] = plainName(infos[i]);
        else
            clashing.append(i);
    }
    for (int i : clashing) {
        int number = 1;
        while (!take(taken, taggedName(infos[i], number)))
            ++number;
        names[i] = taggedName(infos[i], number);
    }

    QStringList paths;
    for (const QString& name : names)
        paths.append(QDir(folder).filePath(name));
    return paths;
}
