// Writes the seed corpora of the fuzz targets: small pictures of every readable type with and
// without an Exif block, files the picture reader must refuse cheaply (PNGs of many texts,
// formats whose readers tell no size, PostScript), mask files, and guide-line files.
// Usage: fuzz_seeds FOLDER; the corpora go to FOLDER/picture, FOLDER/mask and FOLDER/guides.

#include <QColor>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <exiv2/exiv2.hpp>

#include <cstdio>

#include "../tests/heicfixture.h"

namespace {

// Has to match the picture of the mask target.
const QSize MaskSize(48, 32);

QImage gradient(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 16 % 256, y * 20 % 256, (x + y) * 8 % 256,
                                       format == QImage::Format_ARGB32 ? 128 + x * 8 % 128 : 255));
    return image.convertToFormat(format);
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Adds an Exif block to a written picture: orientation, a few text and rational tags and,
// for JPEG, a thumbnail directory.
bool addExif(const QString& path, int orientation, bool thumbnail)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        Exiv2::ExifData exif;
        exif["Exif.Image.Orientation"] = static_cast<uint16_t>(orientation);
        exif["Exif.Image.Make"] = "Seed";
        exif["Exif.Image.XResolution"] = Exiv2::Rational(72, 1);
        exif["Exif.Photo.DateTimeOriginal"] = "2024:05:01 12:00:00";
        exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(1, 250);
        exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        if (thumbnail) {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            gradient(4, 3, QImage::Format_RGB32).save(&buffer, "JPEG", 50);
            Exiv2::ExifThumb(exif).setJpegThumbnail(
                    reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), jpeg.size());
        }
        image->setExifData(exif);
        image->writeMetadata();
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), error.what());
        return false;
    }
}

// A PNG chunk: its length, type, data and check sum.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray length(4, '\0');
    qToBigEndian(quint32(data.size()), length.data());
    const QByteArray body = type + data;
    quint32 crc = 0xFFFFFFFF;
    for (const char c : body) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    QByteArray sum(4, '\0');
    qToBigEndian(~crc, sum.data());
    return length + body + sum;
}

// A small PNG with `chunks` compressed text chunks of 512 KB each once inflated: past the
// budget of all texts together from the 33rd chunk on.
QByteArray pngWithTexts(int chunks)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    gradient(16, 12, QImage::Format_RGB32).save(&buffer, "PNG");
    QByteArray png = buffer.data();
    // qCompress puts the length in front of the zlib stream that zTXt holds.
    const QByteArray text = qCompress(QByteArray(512 * 1024, 't'), 9).mid(4);
    for (int i = 0; i < chunks; ++i)
        png.insert(8 + 25, pngChunk("zTXt", QByteArray("Comment") + '\0' + '\0' + text));
    return png;
}

// A run-length encoded grey TGA that declares `width` x `height` pixels but holds only a few
// runs: its readers tell no size before decoding.
QByteArray runLengthTga(quint16 width, quint16 height)
{
    QByteArray tga(18, '\0');
    tga[2] = 11;
    qToLittleEndian(width, tga.data() + 12);
    qToLittleEndian(height, tga.data() + 14);
    tga[16] = 8;
    for (int i = 0; i < 64; ++i)
        tga += QByteArray("\xff\x80", 2);
    return tga;
}

// Files of formats that are not opened as pictures, and PNGs at the edge of the budget of their
// texts: the readers must refuse them before they cost more than their pixels.
bool refusedPictures(const QDir& dir)
{
    bool ok = write(dir.filePath("texts-under.png"), pngWithTexts(4));
    ok &= write(dir.filePath("texts-over.png"), pngWithTexts(40));
    ok &= write(dir.filePath("huge.tga"), runLengthTga(20000, 20000));
    // A HEIC grid whose canvas is far larger than the picture it declares, and an honest one.
    ok &= write(dir.filePath("canvas.heic"), heicGrid(QSize(12291, 8192), QSize(16, 12)));
    ok &= write(dir.filePath("grid.heic"), heicGrid(QSize(64, 64), QSize(64, 64)));
    ok &= write(dir.filePath("in-band.heic"),
                heicGrid(QSize(64, 64), QSize(64, 64), QSize(64, 64)));
    ok &= write(dir.filePath("drawing.eps"),
                "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 15000 15000\nshowpage\n");
    const QImage rgb = gradient(16, 12, QImage::Format_RGB32);
    for (const char* format : {"tga", "pcx", "sgi", "icns"}) {
        if (QImageWriter::supportedImageFormats().contains(format))
            ok &= rgb.save(dir.filePath(QString("plain.") + format), format);
    }
    return ok;
}

bool pictures(const QDir& dir)
{
    bool ok = true;
    const QImage rgb = gradient(16, 12, QImage::Format_RGB32);
    ok &= rgb.save(dir.filePath("plain.jpg"), "JPEG", 60);
    ok &= rgb.save(dir.filePath("exif.jpg"), "JPEG", 60) && addExif(dir.filePath("exif.jpg"), 6, true);
    ok &= gradient(6, 5, QImage::Format_Grayscale8).save(dir.filePath("gray.jpg"), "JPEG", 60);
    ok &= rgb.save(dir.filePath("plain.png"));
    ok &= gradient(8, 6, QImage::Format_ARGB32).save(dir.filePath("alpha.png"));
    ok &= gradient(8, 6, QImage::Format_Indexed8).save(dir.filePath("indexed.png"));
    ok &= gradient(4, 3, QImage::Format_RGBA64).save(dir.filePath("deep.png"));
    ok &= rgb.save(dir.filePath("exif.png")) && addExif(dir.filePath("exif.png"), 3, false);
    ok &= rgb.save(dir.filePath("plain.tif"));
    ok &= rgb.save(dir.filePath("exif.tif")) && addExif(dir.filePath("exif.tif"), 8, false);
    ok &= gradient(8, 6, QImage::Format_Mono).save(dir.filePath("mono.tif"));
    ok &= rgb.save(dir.filePath("plain.bmp"));
    ok &= gradient(8, 6, QImage::Format_Indexed8).save(dir.filePath("indexed.bmp"));
    // The formats of phones, the web and newer cameras, where the installed image plug-ins
    // write them; WebP and AVIF also with Exif, as the metadata library writes and reads those.
    for (const char* format : {"webp", "avif", "heic", "jxl"}) {
        if (!QImageWriter::supportedImageFormats().contains(format))
            continue;
        const QString plain = dir.filePath(QString("plain.") + format);
        ok &= rgb.save(plain, format, 60);
        ok &= gradient(8, 6, QImage::Format_ARGB32).save(dir.filePath(QString("alpha.") + format),
                                                          format, 60);
    }
    if (QImageWriter::supportedImageFormats().contains("webp"))
        ok &= rgb.save(dir.filePath("exif.webp"), "webp", 60)
              && addExif(dir.filePath("exif.webp"), 6, false);
    return ok;
}

bool masks(const QDir& dir)
{
    bool ok = true;
    QImage mask(MaskSize, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    ok &= mask.save(dir.filePath("empty.png"));
    QPainter(&mask).fillRect(10, 6, 20, 12, QColor(255, 0, 0));
    ok &= mask.save(dir.filePath("marked.png"));
    // Other colours inside and outside the marked rectangle.
    QPainter(&mask).fillRect(0, 20, 48, 4, QColor(0, 255, 0, 200));
    ok &= mask.save(dir.filePath("mixed.png"));
    ok &= mask.convertToFormat(QImage::Format_Indexed8).save(dir.filePath("indexed.png"));
    ok &= mask.convertToFormat(QImage::Format_RGB32).save(dir.filePath("opaque.bmp"));
    ok &= mask.copy(0, 0, 40, 32).save(dir.filePath("narrow.png"));
    // Black and white masks of other tools: white marks the object.
    QImage grey(MaskSize, QImage::Format_Grayscale8);
    grey.fill(0);
    QPainter(&grey).fillRect(12, 8, 16, 10, Qt::white);
    ok &= grey.save(dir.filePath("white.png"));
    ok &= grey.convertToFormat(QImage::Format_Mono).save(dir.filePath("white.bmp"));
    return ok;
}

bool guides(const QDir& dir)
{
    const char* const files[][2] = {
            {"two.json", "[[0, 410, 1999, 380], [640, 0, 655, 1499]]"},
            {"empty.json", "[]"},
            {"fractions.json", "[[1.5, -2.25, 3e2, 4E1], [-1000000, 0, 1000000, 29]]"},
            {"inside.json", "[[0, 0, 39, 29], [39, 0, 0, 29], [5, 5, 5, 5]]"},
            {"object.json", "{\"lines\": [[0, 0, 1, 1]]}"},
            {"short.json", "[[1, 2, 3]]"},
            {"text.json", "[[\"1\", 2, 3, 4], null, true]"},
    };
    bool ok = true;
    for (const auto& file : files)
        ok &= write(dir.filePath(file[0]), file[1]);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const QDir top(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const char* name : {"picture", "mask", "guides"})
        ok &= top.mkpath(name);
    ok = ok && pictures(QDir(top.filePath("picture")))
         && refusedPictures(QDir(top.filePath("picture"))) && masks(QDir(top.filePath("mask")))
         && guides(QDir(top.filePath("guides")));
    if (!ok)
        std::fprintf(stderr, "fuzz_seeds: could not write every seed\n");
    return ok ? 0 : 1;
}
