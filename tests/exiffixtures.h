#ifndef EXIFFIXTURES_H
#define EXIFFIXTURES_H

// Reading and writing a picture file's Exif block as it is stored, with Exiv2 itself, so that
// tests do not go through the program's own metadata code.

#include <QFile>
#include <QString>

#include <exiv2/exiv2.hpp>

inline std::string nativeName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

inline Exiv2::ExifData exifOf(const QString& path)
{
    auto image = Exiv2::ImageFactory::open(nativeName(path));
    image->readMetadata();
    return image->exifData();
}

// Replaces the Exif block of a picture file, keeping its colour profile.
inline void writeExif(const QString& path, const Exiv2::ExifData& data)
{
    auto image = Exiv2::ImageFactory::open(nativeName(path));
    image->readMetadata();
    image->setExifData(data);
    image->writeMetadata();
}

#endif
