#include "picturefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QString>

#include <exiv2/exiv2.hpp>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// 300 dots per inch.
const int SavedDotsPerMeter = 11811;

// Where a save really goes: the file a symbolic link points to, so that the link survives.
QString resolveTarget(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// Creates an empty file under a fresh name in the folder of `target`, with the target's suffix
// so that the image writer picks the same format. The name is short whatever the target's, and
// the file gets the permissions a new file gets here. Returns its path, or an empty string when
// the folder does not take new files.
QString createSiblingFile(const QFileInfo& target)
{
    const QString suffix = target.suffix();
    const QString folder = target.absolutePath() + QLatin1Char('/');
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = folder + QStringLiteral(".patchfill-")
                             + QString::number(QRandomGenerator::global()->generate(), 36)
                             + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        if (!QFileInfo::exists(name))
            break;  // not a name clash: the folder refuses the file
    }
    return QString();
}

// Moves `from` over `to` in one step: `to` is either the old or the new file, never a part.
bool replaceFile(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData())
           == 0;
#endif
}

} // namespace

QImage* loadPicture(const QString& fileName)
{
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return nullptr;
    return new QImage(picture);
}

bool readPictureMetadata(const QString& fileName, Exiv2::ExifData& exifData)
{
    try {
        auto image = Exiv2::ImageFactory::open(toWidePath(fileName));
        image->readMetadata();
        exifData = image->exifData();
        Exiv2::ExifThumb(exifData).erase();
        const auto orientation = exifData.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (orientation != exifData.end() && orientation->toLong() != 1)
            orientation->setValue("1");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool savePicture(const QImage& picture, QImage::Format imageFormat, const QString& fileName,
                 int quality, Exiv2::ExifData& exifData)
{
    if (picture.isNull() || fileName.isEmpty())
        return false;
    // Format conversion keeps the colour space, so the writer embeds the opened file's profile.
    QImage image = picture.format() == imageFormat ? picture : picture.convertToFormat(imageFormat);
    image.setDotsPerMeterX(SavedDotsPerMeter);
    image.setDotsPerMeterY(SavedDotsPerMeter);

    const QFileInfo target(resolveTarget(fileName));
    // Replacing goes through the folder, so it would get past a write-protected file.
    if (target.exists() && !target.isWritable())
        return false;
    const QString temporary = createSiblingFile(target);
    if (temporary.isEmpty())
        return false;
    bool ok = image.save(temporary, nullptr, quality) && writePictureMetadata(temporary, exifData);
    if (ok && target.exists())
        ok = QFile::setPermissions(temporary, target.permissions());
    if (ok)
        ok = replaceFile(temporary, target.absoluteFilePath());
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

bool writePictureMetadata(const QString& fileName, Exiv2::ExifData& exifData)
{
    try {
        auto image = Exiv2::ImageFactory::open(toWidePath(fileName));
        exifData["Exif.Image.Software"] = "Patchfill";
        if (!(image->checkMode(Exiv2::mdExif) & Exiv2::amWrite))
            return true;  // BMP and the like: the file stays as the image writer left it
        // Reading first keeps what the image writer put into the file besides Exif, above all
        // the colour profile, which writeMetadata() would otherwise drop.
        image->readMetadata();
        image->setExifData(exifData);
        image->writeMetadata();
        return true;
    } catch (const Exiv2::AnyError& error) {
        // A format the library does not know cannot carry the block either.
        return error.code() == Exiv2::kerFileContainsUnknownImageType;
    } catch (const std::exception&) {
        return false;
    }
}

std::string toWidePath(const QString& fileName)
{
    return QFile::encodeName(fileName).toStdString();
}
