#ifndef FIXTURES_H
#define FIXTURES_H

// Pictures, shapes and file helpers that several tests share.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPolygon>
#include <QRandomGenerator>
#include <QRect>
#include <QStringList>

// Stripes of a few colours with a magenta object in the middle (stripedPicture()): the object's
// colour occurs nowhere else, so a fill that really replaced it leaves no magenta behind.
constexpr QRgb ObjectColour = 0xFFFF00FF;
inline const QRect ObjectRect(28, 20, 10, 8);

inline QImage stripedPicture()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    const QRgb stripes[] = {0xFF204060, 0xFF8090A0, 0xFF30A050, 0xFFD0C020};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, stripes[(x / 3 + y / 5) % 4]);
    for (int y = ObjectRect.top(); y <= ObjectRect.bottom(); ++y)
        for (int x = ObjectRect.left(); x <= ObjectRect.right(); ++x)
            picture.setPixel(x, y, ObjectColour);
    return picture;
}

inline bool hasObjectColour(const QImage& image, const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) == ObjectColour)
                return true;
    return false;
}

// Random colours that stay the same from run to run for one seed; opaque for Format_RGB32.
inline QImage noise(const QSize& size, QImage::Format format = QImage::Format_RGB32,
                    quint32 seed = 7)
{
    QImage image(size, format);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QRgb value = random.generate();
            row[x] = format == QImage::Format_RGB32 ? (value | 0xFF000000) : value;
        }
    }
    return image;
}

// The outline of `r` through its four corner pixels, as a lasso would have it.
inline QPolygon rectPolygon(const QRect& r)
{
    return QPolygon(QVector<QPoint>{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
}

// The file's bytes; empty when it cannot be read.
inline QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Every name in `folder`, hidden ones included, sorted.
inline QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

#endif
