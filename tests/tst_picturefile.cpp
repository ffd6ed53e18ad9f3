#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "exiffixtures.h"
#include "fixtures.h"
#include "jxlexif.h"
#include "picturefile.h"
#include "testsettings.h"

namespace {

const QRgb Red = 0xFFFF0000;
const QRgb Blue = 0xFF0000FF;

// The ICC profile as it is stored in the file; empty when there is none.
QByteArray iccOf(const QString& path)
{
    auto image = Exiv2::ImageFactory::open(nativeName(path));
    image->readMetadata();
    if (!image->iccProfileDefined())
        return QByteArray();
    const Exiv2::DataBuf* icc = image->iccProfile();
    return QByteArray(reinterpret_cast<const char*>(icc->pData_), int(icc->size_));
}

int countKey(const Exiv2::ExifData& data, const char* key)
{
    return int(std::count_if(data.begin(), data.end(),
                             [key](const Exiv2::Exifdatum& d) { return d.key() == key; }));
}

QString valueOf(const Exiv2::ExifData& data, const char* key)
{
    const auto pos = data.findKey(Exiv2::ExifKey(key));
    return pos == data.end() ? QString() : QString::fromStdString(pos->toString());
}

// IFD1, the thumbnail directory, is the group "Thumbnail" of the metadata library.
bool hasThumbnailEntries(const Exiv2::ExifData& data)
{
    return std::any_of(data.begin(), data.end(),
                       [](const Exiv2::Exifdatum& d) { return d.groupName() == "Thumbnail"; });
}

// What a camera puts into its files: a maker, an orientation (0 = no tag) and, optionally, a
// thumbnail in IFD1.
Exiv2::ExifData cameraExif(int orientation, bool thumbnail)
{
    Exiv2::ExifData data;
    data["Exif.Image.Make"] = "Testmaker";
    data["Exif.Image.XResolution"] = Exiv2::Rational(72, 1);
    if (orientation)
        data["Exif.Image.Orientation"] = uint16_t(orientation);
    if (thumbnail) {
        QImage small(8, 4, QImage::Format_RGB32);
        small.fill(Qt::gray);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "JPEG");
        Exiv2::ExifThumb(data).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(jpeg.data()),
                                                jpeg.size());
    }
    return data;
}

// Size in bytes of the thumbnail in IFD1; 0 when there is none.
int thumbnailSize(const Exiv2::ExifData& data)
{
    return int(Exiv2::ExifThumbC(data).copy().size_);
}

// A tag of `size` bytes whose value is a run of one letter.
void addLargeTag(Exiv2::ExifData& data, const char* key, int size)
{
    const std::vector<Exiv2::byte> block(size_t(size), 'x');
    Exiv2::DataValue value(block.data(), long(block.size()));
    data.add(Exiv2::ExifKey(key), &value);
}

// 40 x 20 stored pixels: left half red, right half blue.
QImage storedPicture()
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Blue);
    QPainter(&picture).fillRect(0, 0, 20, 20, QColor(Red));
    return picture;
}

bool isRoughly(QRgb pixel, QRgb expected)
{
    return qAbs(qRed(pixel) - qRed(expected)) < 40 && qAbs(qGreen(pixel) - qGreen(expected)) < 40
           && qAbs(qBlue(pixel) - qBlue(expected)) < 40;
}

// Units and densities of the JFIF header, or -1s when the file has none.
struct JfifDensity
{
    int unit = -1;
    int x = -1;
    int y = -1;
};

JfifDensity jfifDensityOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    auto byteAt = [&data](int i) { return int(uchar(data.at(i))); };
    int pos = 2;  // after the start-of-image marker
    while (pos + 4 <= data.size() && byteAt(pos) == 0xFF && byteAt(pos + 1) != 0xDA) {
        const int length = byteAt(pos + 2) << 8 | byteAt(pos + 3);
        if (byteAt(pos + 1) == 0xE0 && data.mid(pos + 4, 5) == QByteArray("JFIF\0", 5)
            && pos + 16 <= data.size())
            return {byteAt(pos + 11), byteAt(pos + 12) << 8 | byteAt(pos + 13),
                    byteAt(pos + 14) << 8 | byteAt(pos + 15)};
        pos += 2 + length;
    }
    return {};
}

// A photograph-like picture of `size`: smooth colour with pixel noise, and a little
// transparency when `alpha` is set.
QImage photoLike(const QSize& size, bool alpha)
{
    QImage picture(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 28);
            row[x] = qRgba((x * 255 / size.width() + n) & 255, (y * 255 / size.height()) ^ n,
                           (x + y) & 255, alpha ? 128 + (x + n) % 128 : 255);
        }
    }
    return picture;
}

// Opens a file the way the main window does: upright, with its metadata, and at 32 bits per
// pixel with the read format remembered.
struct OpenedPicture
{
    QImage image;
    QImage::Format readFormat = QImage::Format_Invalid;
    Exiv2::ExifData exifData;
};

OpenedPicture openPicture(const QString& path)
{
    OpenedPicture opened;
    std::unique_ptr<QImage> picture(loadPicture(path));
    if (!picture)
        return opened;
    readPictureMetadata(path, opened.exifData);
    opened.readFormat = picture->format();
    opened.image = opened.readFormat == QImage::Format_RGB32
                           || opened.readFormat == QImage::Format_ARGB32
                       ? *picture
                       : picture->convertToFormat(QImage::Format_RGB32);
    return opened;
}

// What a phone puts into a photo: the camera's Exif with a date and a place.
Exiv2::ExifData photoExif()
{
    Exiv2::ExifData data = cameraExif(6, true);
    data["Exif.Image.Model"] = "Testphone 7";
    data["Exif.Photo.DateTimeOriginal"] = "2023:07:14 10:21:05";
    data["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    data["Exif.GPSInfo.GPSLatitude"] = "52/1 31/1 1234/100";
    data["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    data["Exif.GPSInfo.GPSLongitude"] = "13/1 24/1 5/1";
    return data;
}

// Every tag as "key=value", in the order the metadata library keeps them.
QStringList tagsOf(const Exiv2::ExifData& data)
{
    QStringList tags;
    for (const Exiv2::Exifdatum& datum : data)
        tags.append(QString::fromStdString(datum.key() + "=" + datum.toString()));
    return tags;
}

// An ISO BMFF box with a 32-bit size.
QByteArray bmffBox(const char* type, const QByteArray& contents)
{
    QByteArray header(4, '\0');
    qToBigEndian<quint32>(quint32(8 + contents.size()), header.data());
    return header + QByteArray(type, 4) + contents;
}

// The same with the 64-bit size `size` (whatever the contents' real one).
QByteArray largeBmffBox(const char* type, const QByteArray& contents, quint64 size)
{
    QByteArray header(16, '\0');
    qToBigEndian<quint32>(1, header.data());
    std::copy(type, type + 4, header.begin() + 4);
    qToBigEndian<quint64>(size, header.data() + 8);
    return header + contents;
}

// The start of a codestream, padded: the metadata library does not take a container of a few
// dozen bytes for one.
const QByteArray JxlCodestream = QByteArray("\xff\x0a\xfa\x1f\x00\x90\x01\x08", 8)
                                 + QByteArray(56, '\0');

// A JPEG XL container: signature and file type boxes, then `boxes`.
QByteArray jxlContainer(const QByteArray& boxes)
{
    return QByteArray("\0\0\0\x0c" "JXL \x0d\x0a\x87\x0a", 12)
           + bmffBox("ftyp", QByteArray("jxl \0\0\0\0jxl ", 12)) + boxes;
}

// The contents of an Exif box: the offset of the TIFF header after `prefix`, then the TIFF data.
QByteArray exifBoxContents(const Exiv2::ExifData& data, const QByteArray& prefix = {})
{
    Exiv2::Blob tiff;
    Exiv2::ExifParser::encode(tiff, Exiv2::littleEndian, data);
    QByteArray contents(4, '\0');
    qToBigEndian<quint32>(quint32(prefix.size()), contents.data());
    return contents + prefix
           + QByteArray(reinterpret_cast<const char*>(tiff.data()), int(tiff.size()));
}

// `data` as a valid Brotli stream of uncompressed meta-blocks, which every decoder must take.
QByteArray brotliStored(const QByteArray& data)
{
    QByteArray stream;
    int bit = 0;
    auto put = [&stream, &bit](quint32 value, int count) {
        for (int i = 0; i < count; ++i, bit = (bit + 1) % 8) {
            if (bit == 0)
                stream.append('\0');
            if (value >> i & 1)
                stream[stream.size() - 1] = char(stream.back() | 1 << bit);
        }
    };
    put(0, 1);  // a window of 64 KB
    for (int pos = 0; pos < data.size(); pos += 65536) {
        const QByteArray block = data.mid(pos, 65536);
        put(0, 1);  // not the last meta-block
        put(0, 2);  // its length in four nibbles
        put(quint32(block.size() - 1), 16);
        put(1, 1);  // uncompressed, from the next byte on
        stream.append(block);
        bit = 0;
    }
    put(3, 2);  // last meta-block, empty
    return stream;
}

// A "brob" box: the type of the box whose contents it holds, then those compressed.
QByteArray brobBox(const char* type, const QByteArray& stream)
{
    return bmffBox("brob", QByteArray(type, 4) + stream);
}

} // namespace

class tst_PictureFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }
    void init();
    void orientationIsAppliedOnce_data();
    void orientationIsAppliedOnce();
    void picturesReadAsTheReaderReadsThem_data();
    void picturesReadAsTheReaderReadsThem();
    void cameraJpegSavesCleanExif();
    void pastedPictureGetsOnlyTheSoftwareTag();
    void everyFormatSaves_data();
    void everyFormatSaves();
    void savingKeepsThePicturesOwnData();
    void pictureGoesBackToItsReadFormat_data();
    void pictureGoesBackToItsReadFormat();
    void colourProfileSurvives_data();
    void colourProfileSurvives();
    void pngKeepsPixelsExactly_data();
    void pngKeepsPixelsExactly();
    void unreadableFiles_data();
    void unreadableFiles();
    void filesCutShort_data();
    void filesCutShort();
    void targetReplacedOnlyBySavedPicture_data();
    void targetReplacedOnlyBySavedPicture();
    void oversizedExifLeavesOutLargestFirst_data();
    void oversizedExifLeavesOutLargestFirst();
    void decodedMakerNoteGoesWhole();
    void largeTiffSavedAsJpegKeepsItsTags();
    void replacingKeepsPermissions();
    void savingThroughLinkKeepsLink();
    void nonAsciiFileNames();
    void cjxlKeepsCameraExif();
    void compressedExifBoxes_data();
    void compressedExifBoxes();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString path(const QString& name) const { return dir->filePath(name); }
};

void tst_PictureFile::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void tst_PictureFile::orientationIsAppliedOnce_data()
{
    QTest::addColumn<int>("orientation");  // 0: no tag
    QTest::addColumn<QSize>("uprightSize");
    QTest::addColumn<QRgb>("topLeft");
    QTest::addColumn<QString>("keptTag");  // empty: no tag

    QTest::newRow("no tag") << 0 << QSize(40, 20) << Red << QString();
    QTest::newRow("normal") << 1 << QSize(40, 20) << Red << "1";
    QTest::newRow("upside down") << 3 << QSize(40, 20) << Blue << "1";
    QTest::newRow("turned right") << 6 << QSize(20, 40) << Red << "1";
    QTest::newRow("turned left") << 8 << QSize(20, 40) << Blue << "1";
}

void tst_PictureFile::orientationIsAppliedOnce()
{
    QFETCH(int, orientation);
    QFETCH(QSize, uprightSize);
    QFETCH(QRgb, topLeft);
    QFETCH(QString, keptTag);

    const QString source = path("camera.jpg");
    QVERIFY(storedPicture().save(source, nullptr, 95));
    writeExif(source, cameraExif(orientation, false));

    OpenedPicture opened = openPicture(source);
    QCOMPARE(opened.image.size(), uprightSize);
    QVERIFY(isRoughly(opened.image.pixel(5, 5), topLeft));
    QCOMPARE(valueOf(opened.exifData, "Exif.Image.Orientation"), keptTag);

    const QString saved = path("saved.jpg");
    QVERIFY(savePicture(opened.image, opened.readFormat, saved, 95, opened.exifData));
    QCOMPARE(valueOf(exifOf(saved), "Exif.Image.Orientation"), keptTag);
    std::unique_ptr<QImage> reopened(loadPicture(saved));
    QVERIFY(reopened);
    QCOMPARE(reopened->size(), uprightSize);
    QVERIFY(isRoughly(reopened->pixel(5, 5), topLeft));
}

void tst_PictureFile::picturesReadAsTheReaderReadsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QImage>("stored");
    QTest::addColumn<int>("orientation");  // 0: no tag
    QTest::addColumn<int>("truncatedTo");   // 0: the whole file

    // Pictures of more than 4 MB at 32 bits, whose rasters come in huge pages.
    const QSize size(1201, 1001);
    const QImage photo = photoLike(size, false);
    QTest::newRow("JPEG") << "photo.jpg" << photo << 0 << 0;
    QTest::newRow("JPEG turned right") << "turned.jpg" << photo << 6 << 0;
    QTest::newRow("JPEG cut short") << "cut.jpg" << photo << 0 << 200000;
    QTest::newRow("grey JPEG") << "grey.jpg" << photo.convertToFormat(QImage::Format_Grayscale8)
                               << 0 << 0;
    QTest::newRow("PNG") << "photo.png" << photo << 0 << 0;
    QTest::newRow("PNG with alpha") << "alpha.png" << photoLike(size, true) << 0 << 0;
    QTest::newRow("16-bit PNG") << "deep.png" << photo.convertToFormat(QImage::Format_RGBX64)
                                << 0 << 0;
    QTest::newRow("palette PNG")
            << "palette.png"
            << photo.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither) << 0 << 0;
    QTest::newRow("BMP") << "photo.bmp" << photo << 0 << 0;
    QTest::newRow("TIFF") << "photo.tif" << photo << 0 << 0;
    QTest::newRow("small JPEG") << "small.jpg" << photoLike(QSize(37, 23), false) << 0 << 0;
}

// Decoding into a raster of the program's own gives exactly the picture, format and size the
// image reader gives on its own, whether or not the reader can use that raster.
void tst_PictureFile::picturesReadAsTheReaderReadsThem()
{
    QFETCH(QString, name);
    QFETCH(QImage, stored);
    QFETCH(int, orientation);
    QFETCH(int, truncatedTo);

    const QString file = path(name);
    QVERIFY(stored.save(file, nullptr, 90));
    if (orientation)
        writeExif(file, cameraExif(orientation, false));
    if (truncatedTo) {
        QFile cut(file);
        QVERIFY(cut.size() > truncatedTo);
        QVERIFY(cut.resize(truncatedTo));
    }

    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QImage expected = reader.read();
    QVERIFY(!expected.isNull());

    std::unique_ptr<QImage> loaded(loadPicture(file));
    QVERIFY(loaded);
    QCOMPARE(loaded->format(), expected.format());
    QCOMPARE(*loaded, expected);
}

void tst_PictureFile::cameraJpegSavesCleanExif()
{
    const QString source = path("camera.jpg");
    QVERIFY(storedPicture().save(source, nullptr, 95));
    writeExif(source, cameraExif(6, true));
    QVERIFY(hasThumbnailEntries(exifOf(source)));

    OpenedPicture opened = openPicture(source);
    QCOMPARE(opened.image.size(), QSize(20, 40));
    QVERIFY(!hasThumbnailEntries(opened.exifData));

    const QString saved = path("saved.jpg");
    QVERIFY(savePicture(opened.image, opened.readFormat, saved, 90, opened.exifData));
    QVERIFY(savePicture(opened.image, opened.readFormat, saved, 90, opened.exifData));
    QCOMPARE(valueOf(opened.exifData, "Exif.Image.Software"), QString("Patchfill"));

    const Exiv2::ExifData exif = exifOf(saved);
    QCOMPARE(valueOf(exif, "Exif.Image.Orientation"), QString("1"));
    QVERIFY(!hasThumbnailEntries(exif));
    QCOMPARE(valueOf(exif, "Exif.Image.Make"), QString("Testmaker"));
    QCOMPARE(countKey(exif, "Exif.Image.Software"), 1);
    QCOMPARE(valueOf(exif, "Exif.Image.Software"), QString("Patchfill"));
    // The camera's own resolution tag is carried as it was; the JPEG header says 300 dpi.
    QCOMPARE(valueOf(exif, "Exif.Image.XResolution"), QString("72/1"));
    const JfifDensity density = jfifDensityOf(saved);
    QCOMPARE(density.unit, 1);  // dots per inch
    QCOMPARE(density.x, 300);
    QCOMPARE(density.y, 300);
    QCOMPARE(entriesOf(dir->path()), QStringList({"camera.jpg", "saved.jpg"}));
}

void tst_PictureFile::pastedPictureGetsOnlyTheSoftwareTag()
{
    Exiv2::ExifData exifData = cameraExif(6, true);
    exifData.clear();  // what closing the previous picture does
    const QString saved = path("pasted.jpg");
    QVERIFY(savePicture(storedPicture(), QImage::Format_ARGB32, saved, 85, exifData));

    const Exiv2::ExifData exif = exifOf(saved);
    QCOMPARE(int(exif.count()), 1);
    QCOMPARE(valueOf(exif, "Exif.Image.Software"), QString("Patchfill"));
}

void tst_PictureFile::everyFormatSaves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("writtenFormat");
    QTest::addColumn<bool>("holdsExif");

    QTest::newRow("JPEG") << "out.jpg" << QByteArray("jpeg") << true;
    QTest::newRow("JPEG, upper-case suffix") << "OUT.JPEG" << QByteArray("jpeg") << true;
    QTest::newRow("PNG") << "out.png" << QByteArray("png") << true;
    QTest::newRow("TIFF") << "out.tif" << QByteArray("tiff") << true;
    QTest::newRow("BMP") << "out.bmp" << QByteArray("bmp") << false;
}

void tst_PictureFile::everyFormatSaves()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, writtenFormat);
    QFETCH(bool, holdsExif);

    Exiv2::ExifData exifData = cameraExif(0, false);
    const QString saved = path(name);
    QVERIFY(savePicture(storedPicture(), QImage::Format_RGB32, saved, 85, exifData));

    QImageReader reader(saved);
    QCOMPARE(reader.format(), writtenFormat);
    const QImage back = reader.read();
    QCOMPARE(back.size(), QSize(40, 20));
    QCOMPARE(back.dotsPerMeterX(), 11811);
    QCOMPARE(back.dotsPerMeterY(), 11811);

    const Exiv2::ExifData exif = exifOf(saved);
    if (holdsExif) {
        QCOMPARE(valueOf(exif, "Exif.Image.Make"), QString("Testmaker"));
        QCOMPARE(valueOf(exif, "Exif.Image.Software"), QString("Patchfill"));
    } else {
        QVERIFY(exif.empty());
    }
    QCOMPARE(entriesOf(dir->path()), QStringList({name}));
}

// What the image writer stores besides the pixels comes from the picture, the density excepted,
// and the picture given to savePicture is left as it was.
void tst_PictureFile::savingKeepsThePicturesOwnData()
{
    QImage picture = photoLike(QSize(1201, 1001), true);
    picture.setColorSpace(QColorSpace::DisplayP3);
    picture.setOffset(QPoint(12, 34));
    picture.setText("Description", "a test picture");
    picture.setDotsPerMeterX(2835);
    picture.setDotsPerMeterY(2835);
    const QImage before = picture.copy();
    const uchar* const pixels = picture.constBits();

    Exiv2::ExifData exifData;
    const QString saved = path("saved.png");
    QVERIFY(savePicture(picture, picture.format(), saved, 85, exifData));

    const QImage back(saved);
    QCOMPARE(back.format(), picture.format());
    QCOMPARE(back, picture);
    QCOMPARE(back.colorSpace(), picture.colorSpace());
    QCOMPARE(back.offset(), picture.offset());
    QCOMPARE(back.text("Description"), QString("a test picture"));
    QCOMPARE(back.dotsPerMeterX(), 11811);
    QCOMPARE(back.dotsPerMeterY(), 11811);

    QCOMPARE(picture.constBits(), pixels);
    QCOMPARE(picture, before);
    QCOMPARE(picture.dotsPerMeterX(), 2835);
    QCOMPARE(picture.dotsPerMeterY(), 2835);
    QCOMPARE(picture.offset(), QPoint(12, 34));
}

void tst_PictureFile::pictureGoesBackToItsReadFormat_data()
{
    QTest::addColumn<QImage>("original");
    QTest::addColumn<int>("savedFormat");

    QImage gray(8, 8, QImage::Format_Grayscale8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            gray.scanLine(y)[x] = uchar(x * 30 + y);
    QTest::newRow("8-bit grayscale") << gray << int(QImage::Format_Grayscale8);

    QImage palette(8, 8, QImage::Format_Indexed8);
    palette.setColorTable({0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            palette.setPixel(x, y, uint((x + y) % 3));
    QTest::newRow("8-bit palette") << palette << int(QImage::Format_Indexed8);

    QImage alpha(8, 8, QImage::Format_ARGB32);
    alpha.fill(0x80FF8000);
    QTest::newRow("with alpha") << alpha << int(QImage::Format_ARGB32);

    // Edited at 8 bits a channel, so saved so: 16 bits would double the file and add nothing.
    QTest::newRow("16-bit grayscale") << gray.convertToFormat(QImage::Format_Grayscale16)
                                      << int(QImage::Format_Grayscale8);
    QImage colour(8, 8, QImage::Format_ARGB32);
    colour.fill(0xFF2080C0);
    QTest::newRow("16-bit colour") << colour.convertToFormat(QImage::Format_RGBX64)
                                   << int(QImage::Format_RGB32);
    QTest::newRow("16-bit with alpha") << colour.convertToFormat(QImage::Format_RGBA64)
                                       << int(QImage::Format_ARGB32);
}

// The document edits every picture at 32 bits; saving writes it back in the format it was read
// in, so a grayscale file stays grayscale.
void tst_PictureFile::pictureGoesBackToItsReadFormat()
{
    QFETCH(QImage, original);
    QFETCH(int, savedFormat);

    const QString source = path("source.png");
    QVERIFY(original.save(source));
    OpenedPicture opened = openPicture(source);
    QCOMPARE(opened.readFormat, original.format());

    const QRgb edit = 0xFF404040;
    QPainter(&opened.image).fillRect(2, 2, 3, 3, QColor(edit));
    const QString saved = path("saved.png");
    QVERIFY(savePicture(opened.image, opened.readFormat, saved, 85, opened.exifData));

    const QImage back(saved);
    QCOMPARE(int(back.format()), savedFormat);
    QCOMPARE(back.pixel(3, 3), edit);
    QCOMPARE(back.pixel(6, 6), original.pixel(6, 6));
    QCOMPARE(back.pixel(0, 7), original.pixel(0, 7));
}

void tst_PictureFile::colourProfileSurvives_data()
{
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QString>("savedName");
    QTest::addColumn<int>("format");  // QImage::Format
    QTest::addColumn<bool>("withProfile");

    QTest::newRow("JPEG") << "in.jpg" << "out.jpg" << int(QImage::Format_RGB32) << true;
    QTest::newRow("palette PNG") << "in.png" << "out.png" << int(QImage::Format_Indexed8) << true;
    QTest::newRow("palette TIFF") << "in.tif" << "out.tif" << int(QImage::Format_Indexed8) << true;
    QTest::newRow("TIFF saved as JPEG") << "in.tif" << "out.jpg" << int(QImage::Format_RGB32) << true;
    QTest::newRow("JPEG without") << "in.jpg" << "out.jpg" << int(QImage::Format_RGB32) << false;
    QTest::newRow("PNG without") << "in.png" << "out.png" << int(QImage::Format_Indexed8) << false;
    QTest::newRow("TIFF without") << "in.tif" << "out.tif" << int(QImage::Format_RGB32) << false;
}

void tst_PictureFile::colourProfileSurvives()
{
    QFETCH(QString, sourceName);
    QFETCH(QString, savedName);
    QFETCH(int, format);
    QFETCH(bool, withProfile);

    QImage original = storedPicture().convertToFormat(QImage::Format(format));
    if (withProfile)
        original.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const QString source = path(sourceName);
    QVERIFY(original.save(source));
    writeExif(source, cameraExif(1, false));
    const QByteArray profile = iccOf(source);
    QCOMPARE(profile.isEmpty(), !withProfile);

    OpenedPicture opened = openPicture(source);
    QCOMPARE(opened.image.colorSpace().iccProfile(), profile);
    const QString saved = path(savedName);
    QVERIFY(savePicture(opened.image, opened.readFormat, saved, 90, opened.exifData));

    QCOMPARE(iccOf(saved), profile);
    QCOMPARE(valueOf(exifOf(saved), "Exif.Image.Make"), QString("Testmaker"));
    const QImage back(saved);
    QCOMPARE(back.colorSpace().isValid(), withProfile);
    if (withProfile)
        QCOMPARE(back.colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
}

void tst_PictureFile::pngKeepsPixelsExactly_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("quality");  // the JPEG quality a save hands the PNG writer
    QTest::addColumn<bool>("withProfile");

    // Odd widths, so that no row ends on a word of the encoder.
    const QSize size(97, 61);
    const QImage photo = photoLike(size, false);
    QTest::newRow("RGB32, default quality") << photo << 85 << true;
    QTest::newRow("RGB32, stored") << photo << 95 << false;
    QTest::newRow("RGB32, smallest") << photo << 0 << true;
    QTest::newRow("RGB32, level 3") << photo << 70 << false;
    QTest::newRow("ARGB32") << photoLike(size, true) << 85 << true;
    QTest::newRow("ARGB32, smallest") << photoLike(size, true) << 10 << false;

    QImage gray(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            gray.scanLine(y)[x] = uchar((x * 7 + y * 3) ^ (x * y));
    // No profile: an RGB profile in a grey PNG is invalid, and no grey one is at hand.
    QTest::newRow("Grayscale8") << gray << 85 << false;

    QImage palette(size, QImage::Format_Indexed8);
    palette.setColorTable({0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x00000000, 0xFFFFFF80});
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            palette.setPixel(x, y, uint((x / 3 + y) % 5));
    QTest::newRow("palette with transparency") << palette << 85 << true;
    QImage opaquePalette = palette;
    opaquePalette.setColorTable({0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFFFFFF80});
    QTest::newRow("opaque palette") << opaquePalette << 85 << false;
    // A palette of greys in an order of its own: index and grey differ.
    QImage greys = palette;
    greys.setColorTable({0xFF808080, 0xFF000000, 0xFFFFFFFF, 0xFF404040, 0xFFC0C0C0});
    QTest::newRow("palette of greys") << greys << 85 << false;
}

// A PNG is lossless whatever the compression: the saved file reads back as the very pixels and
// format that were saved, with the colour profile and the Exif block.
void tst_PictureFile::pngKeepsPixelsExactly()
{
    QFETCH(QImage, picture);
    QFETCH(int, quality);
    QFETCH(bool, withProfile);

    if (withProfile)
        picture.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    Exiv2::ExifData exifData = cameraExif(1, false);
    const QString saved = path("saved.png");
    QVERIFY(savePicture(picture, picture.format(), saved, quality, exifData));

    QImageReader reader(saved);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage back = reader.read();
    QCOMPARE(back.format(), picture.format());
    QCOMPARE(back.colorTable(), picture.colorTable());
    QCOMPARE(back, picture);
    QCOMPARE(back.dotsPerMeterX(), 11811);
    QCOMPARE(back.colorSpace().isValid(), withProfile);
    QCOMPARE(iccOf(saved), withProfile ? picture.colorSpace().iccProfile() : QByteArray());
    const Exiv2::ExifData exif = exifOf(saved);
    QCOMPARE(valueOf(exif, "Exif.Image.Make"), QString("Testmaker"));
    QCOMPARE(valueOf(exif, "Exif.Image.Software"), QString("Patchfill"));
}

void tst_PictureFile::filesCutShort_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("options"); // "progressive", "trailer"
    QTest::addColumn<double>("keptPart");    // of the file's bytes; 1: all
    QTest::addColumn<bool>("cutShort");

    QTest::newRow("whole JPEG") << "whole.jpg" << QByteArray() << 1.0 << false;
    QTest::newRow("JPEG cut in half") << "half.jpg" << QByteArray() << 0.5 << true;
    QTest::newRow("JPEG without its last two bytes") << "end.jpg" << QByteArray() << -2.0 << true;
    QTest::newRow("whole progressive JPEG") << "p.jpg" << QByteArray("progressive") << 1.0
                                            << false;
    QTest::newRow("progressive JPEG cut short") << "pcut.jpg" << QByteArray("progressive")
                                                << 0.7 << true;
    // Phones append their own data after the picture's end.
    QTest::newRow("JPEG with a trailer") << "trailer.jpg" << QByteArray("trailer") << 1.0
                                         << false;
    QTest::newRow("JPEG cut before its trailer") << "trailercut.jpg" << QByteArray("trailer")
                                                 << 0.4 << true;
    // The other readers refuse such files: nothing to tell.
    QTest::newRow("whole PNG") << "whole.png" << QByteArray() << 1.0 << false;
    QTest::newRow("missing file") << "missing.jpg" << QByteArray("missing") << 1.0 << false;
}

// A JPEG whose end is missing decodes, grey where data are missing, and its reader says
// nothing: only pictureCutShort() tells.
void tst_PictureFile::filesCutShort()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, options);
    QFETCH(double, keptPart);

    const QString file = path(name);
    if (options != "missing") {
        QImageWriter writer(file);
        writer.setQuality(90);
        writer.setProgressiveScanWrite(options == "progressive");
        QVERIFY(writer.write(photoLike(QSize(300, 200), false)));
        if (options == "trailer") {
            QFile out(file);
            QVERIFY(out.open(QIODevice::Append));
            out.write(QByteArray(5000, '\x5a') + "\xff\xd8 not a picture");
        }
        QFile cut(file);
        const qint64 size = cut.size();
        QVERIFY(cut.resize(keptPart < 0 ? size + qint64(keptPart) : qint64(size * keptPart)));
        if (name.endsWith(".jpg")) {
            std::unique_ptr<QImage> read(loadPicture(file));
            QVERIFY(read); // read as far as it goes
        }
    }
    QTEST(pictureCutShort(file), "cutShort");
}

void tst_PictureFile::unreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");  // null: the file does not exist

    QTest::newRow("missing") << "missing.jpg" << QByteArray();
    QTest::newRow("not a picture") << "notes.jpg" << QByteArray("just some words\n");
    QTest::newRow("empty") << "empty.png" << QByteArray("");
}

void tst_PictureFile::unreadableFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);

    const QString file = path(name);
    if (!contents.isNull()) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }
    QVERIFY(!loadPicture(file));

    Exiv2::ExifData exifData = cameraExif(0, false);
    QVERIFY(!readPictureMetadata(file, exifData));
    QCOMPARE(valueOf(exifData, "Exif.Image.Make"), QString("Testmaker"));
}

void tst_PictureFile::targetReplacedOnlyBySavedPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("protect");  // "folder", "file" or nothing
    QTest::addColumn<bool>("oversizedExif");
    QTest::addColumn<bool>("saves");

    QTest::newRow("unsupported suffix") << "photo.xyz" << true << QString() << false << false;
    QTest::newRow("no suffix") << "photo" << true << QString() << false << false;
    QTest::newRow("unwritable folder") << "photo.jpg" << true << "folder" << false << false;
    QTest::newRow("write-protected file") << "photo.jpg" << true << "file" << false << false;
    QTest::newRow("missing folder") << "gone/photo.jpg" << false << QString() << false << false;
    // A JPEG segment holds at most 64 KiB: the picture is saved with the part of the block
    // that fits.
    QTest::newRow("Exif too large for JPEG") << "photo.jpg" << true << QString() << true << true;
}

void tst_PictureFile::targetReplacedOnlyBySavedPicture()
{
    QFETCH(QString, name);
    QFETCH(bool, existing);
    QFETCH(QString, protect);
    QFETCH(bool, oversizedExif);
    QFETCH(bool, saves);

    const QString target = path(name);
    QByteArray before;
    if (existing) {
        QVERIFY(storedPicture().save(target, "JPEG"));
        before = contentsOf(target);
        QVERIFY(!before.isEmpty());
    }
    const QStringList entriesBefore = entriesOf(dir->path());

    // Twenty tags of 4000 bytes, too small for the metadata library to drop any of them itself.
    const int largeTags = 20;
    Exiv2::ExifData exifData = cameraExif(6, false);
    if (oversizedExif) {
        for (int i = 0; i < largeTags; ++i) {
            const std::vector<Exiv2::byte> block(4000, 'x');
            Exiv2::DataValue value(block.data(), long(block.size()));
            exifData.add(Exiv2::ExifKey(uint16_t(0xC100 + i), "Image"), &value);
        }
    }
    const QString protectedPath = protect == "folder" ? dir->path() : target;
    const QFile::Permissions permissions = QFile::permissions(protectedPath);
    if (!protect.isEmpty()) {
        QVERIFY(QFile::setPermissions(protectedPath, QFile::ReadOwner | QFile::ExeOwner));
        const bool bypassed = QFileInfo(protectedPath).isWritable();
        if (bypassed) {
            QFile::setPermissions(protectedPath, permissions);
            QSKIP("This user may write anywhere");
        }
    }

    QImage edited = storedPicture();
    edited.fill(Qt::green);
    const bool saved = savePicture(edited, QImage::Format_RGB32, target, 85, exifData);
    if (!protect.isEmpty())
        QFile::setPermissions(protectedPath, permissions);

    QCOMPARE(saved, saves);
    QCOMPARE(entriesOf(dir->path()), entriesBefore);
    if (!saves) {
        QCOMPARE(QFileInfo::exists(target), existing);
        QCOMPARE(contentsOf(target), before);
        return;
    }
    const QImage back(target);
    QCOMPARE(back.size(), QSize(40, 20));
    QVERIFY(isRoughly(back.pixel(5, 5), 0xFF00FF00));
    const Exiv2::ExifData exif = exifOf(target);
    QCOMPARE(valueOf(exif, "Exif.Image.Make"), QString("Testmaker"));
    QCOMPARE(valueOf(exif, "Exif.Image.Orientation"), QString("6"));
    QCOMPARE(valueOf(exif, "Exif.Image.Software"), QString("Patchfill"));
    // Sixteen of them fit beside the small tags (4012 bytes each with its entry); only as many
    // as needed are left out.
    const int keptTags = int(std::count_if(exif.begin(), exif.end(), [](const Exiv2::Exifdatum& d) {
        return d.groupName() == "Image" && d.tag() >= 0xC100 && d.tag() < 0xC100 + largeTags;
    }));
    QCOMPARE(keptTags, 16);
    QCOMPARE(int(exifData.count()), 3 + largeTags + 1);  // the caller's block keeps every tag
}

void tst_PictureFile::oversizedExifLeavesOutLargestFirst_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("thumbnail");   // bytes; 0: none
    QTest::addColumn<int>("makerNote");   // bytes; 0: none
    QTest::addColumn<QVector<int>>("large");  // bytes of the large tags, in their order below
    QTest::addColumn<bool>("thumbnailKept");
    QTest::addColumn<QStringList>("leftOut");

    // What a JPEG holds: 65527 bytes of Exif block. The metadata library drops tags of more than
    // 20 KB on its own when the block is too large; the order must not depend on that.
    const QString second = "Exif.Image.XPAuthor";
    const QString maker = "Exif.Photo.MakerNote";
    const QString comment = "Exif.Photo.UserComment";
    QTest::newRow("maker note of 70000 bytes")
            << "photo.jpg" << 0 << 70000 << QVector<int>{} << false << QStringList{maker};
    QTest::newRow("user comment of 70000 bytes")
            << "photo.jpg" << 0 << 0 << QVector<int>{70000} << false << QStringList{comment};
    QTest::newRow("the thumbnail goes first, though smaller")
            << "photo.jpg" << 12000 << 25000 << QVector<int>{30000} << false << QStringList();
    QTest::newRow("the maker note goes next, though smaller")
            << "photo.jpg" << 0 << 5000 << QVector<int>{20400, 20400, 20400} << false
            << QStringList{maker};
    QTest::newRow("then the largest tag")
            << "photo.jpg" << 0 << 0 << QVector<int>{19000, 20000, 18000, 17000} << false
            << QStringList{second};
    QTest::newRow("then the next largest")
            << "photo.jpg" << 0 << 0 << QVector<int>{20000, 19000, 18000, 17000, 16000} << false
            << QStringList{comment, second};
    // The library puts a PNG's block through the same 64 KB rule, though without failing.
    QTest::newRow("PNG, the thumbnail first as well")
            << "photo.png" << 12000 << 25000 << QVector<int>{30000} << false << QStringList();
    QTest::newRow("TIFF holds it all")
            << "photo.tif" << 12000 << 25000 << QVector<int>{30000, 20000} << true << QStringList();
}

// A save of an Exif block that the format cannot hold writes the picture with the rest of the
// block; the caller's block keeps everything.
void tst_PictureFile::oversizedExifLeavesOutLargestFirst()
{
    QFETCH(QString, name);
    QFETCH(int, thumbnail);
    QFETCH(int, makerNote);
    QFETCH(QVector<int>, large);
    QFETCH(bool, thumbnailKept);
    QFETCH(QStringList, leftOut);

    const char* const largeTagKeys[] = {"Exif.Photo.UserComment", "Exif.Image.XPAuthor",
                                        "Exif.Image.XPComment", "Exif.Image.XPKeywords",
                                        "Exif.Image.XPSubject"};
    QVERIFY(large.size() <= int(std::size(largeTagKeys)));
    Exiv2::ExifData exifData = cameraExif(1, false);
    if (thumbnail) {
        QByteArray jpeg(thumbnail, 'x');
        jpeg.replace(0, 2, "\xFF\xD8");
        jpeg.replace(thumbnail - 2, 2, "\xFF\xD9");
        Exiv2::ExifThumb(exifData).setJpegThumbnail(
                reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), jpeg.size());
    }
    if (makerNote)
        addLargeTag(exifData, "Exif.Photo.MakerNote", makerNote);
    for (int i = 0; i < large.size(); ++i)
        addLargeTag(exifData, largeTagKeys[i], large[i]);
    const Exiv2::ExifData given = exifData;

    const QString saved = path(name);
    QVERIFY(savePicture(photoLike(QSize(64, 48), false), QImage::Format_RGB32, saved, 90,
                        exifData));
    QCOMPARE(QImage(saved).size(), QSize(64, 48));
    QCOMPARE(entriesOf(dir->path()), QStringList{name});

    const Exiv2::ExifData exif = exifOf(saved);
    QCOMPARE(valueOf(exif, "Exif.Image.Make"), QString("Testmaker"));
    QCOMPARE(valueOf(exif, "Exif.Image.Software"), QString("Patchfill"));
    QCOMPARE(thumbnailSize(exif), thumbnailKept ? thumbnail : 0);
    for (const Exiv2::Exifdatum& datum : given) {
        if (datum.size() < 1000)
            continue;
        const QString key = QString::fromStdString(datum.key());
        const auto pos = exif.findKey(Exiv2::ExifKey(datum.key()));
        if (leftOut.contains(key)) {
            QVERIFY2(pos == exif.end(), qPrintable(key));
        } else {
            QVERIFY2(pos != exif.end(), qPrintable(key));
            QCOMPARE(long(pos->size()), datum.size());
        }
    }

    QCOMPARE(thumbnailSize(exifData), thumbnail);
    QCOMPARE(int(exifData.count()), int(given.count()) + 1);  // and the Software tag
}

// A camera's maker note as the metadata library reads it: the block, where it sat and the tags
// decoded from it. Leaving out only some of them would let the library build the block anew.
void tst_PictureFile::decodedMakerNoteGoesWhole()
{
    const auto isMakerNote = [](const Exiv2::Exifdatum& d) {
        const QString key = QString::fromStdString(d.key());
        return key == "Exif.Photo.MakerNote" || key.startsWith("Exif.MakerNote.")
               || key.startsWith("Exif.Canon.");
    };
    Exiv2::ExifData camera;
    camera["Exif.Image.Make"] = "Canon";
    camera["Exif.Canon.OwnerName"] = std::string(5000, 'o');
    camera["Exif.Canon.FirmwareVersion"] = "1.0";
    const char* const largeTagKeys[] = {"Exif.Photo.UserComment", "Exif.Image.XPComment",
                                        "Exif.Image.XPAuthor"};
    for (const char* key : largeTagKeys)
        addLargeTag(camera, key, 20400);
    // A TIFF holds the whole block, as a camera's raw file would.
    const QString source = path("camera.tif");
    QVERIFY(storedPicture().save(source));
    writeExif(source, camera);

    Exiv2::ExifData exifData;
    QVERIFY(readPictureMetadata(source, exifData));
    QVERIFY(std::count_if(exifData.begin(), exifData.end(), isMakerNote) >= 5);

    const QString saved = path("saved.jpg");
    QVERIFY(savePicture(storedPicture(), QImage::Format_RGB32, saved, 90, exifData));
    const Exiv2::ExifData exif = exifOf(saved);
    QCOMPARE(valueOf(exif, "Exif.Image.Make"), QString("Canon"));
    QVERIFY(std::none_of(exif.begin(), exif.end(), isMakerNote));
    for (const char* key : largeTagKeys)
        QCOMPARE(countKey(exif, key), 1);
}

// A large TIFF's block lists where its strips lie, in tags of more than 4 KB that no other
// picture takes over. Their absence from the saved JPEG is no reason to leave anything out.
void tst_PictureFile::largeTiffSavedAsJpegKeepsItsTags()
{
    // What reading a TIFF of 1100 strips of one row each gives.
    Exiv2::ExifData exifData = cameraExif(1, false);
    addLargeTag(exifData, "Exif.Photo.MakerNote", 3000);
    for (const char* key : {"Exif.Image.StripOffsets", "Exif.Image.StripByteCounts"}) {
        Exiv2::ULongValue strips;
        for (uint32_t row = 0; row < 1100; ++row)
            strips.value_.push_back(1000 + row * 12000);
        exifData.add(Exiv2::ExifKey(key), &strips);
        QVERIFY(exifData.findKey(Exiv2::ExifKey(key))->size() > 4096);
    }

    const QString saved = path("scan.jpg");
    QVERIFY(savePicture(storedPicture(), QImage::Format_RGB32, saved, 90, exifData));
    const Exiv2::ExifData exif = exifOf(saved);
    QCOMPARE(valueOf(exif, "Exif.Image.Make"), QString("Testmaker"));
    QCOMPARE(countKey(exif, "Exif.Photo.MakerNote"), 1);
}

void tst_PictureFile::replacingKeepsPermissions()
{
    const QString existing = path("photo.jpg");
    QVERIFY(storedPicture().save(existing));
    const QFile::Permissions restricted = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                          | QFile::WriteUser | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(existing, restricted));

    Exiv2::ExifData exifData;
    const QImage square(30, 30, QImage::Format_RGB32);
    QVERIFY(savePicture(square, QImage::Format_RGB32, existing, 85, exifData));
    QCOMPARE(QImage(existing).size(), QSize(30, 30));
    QCOMPARE(QFileInfo(existing).permissions(), restricted);

    // A new file gets what any new file in that folder gets, not a private temporary's mode.
    QFile reference(path("reference"));
    QVERIFY(reference.open(QIODevice::WriteOnly));
    reference.close();
    const QString fresh = path("fresh.png");
    QVERIFY(savePicture(square, QImage::Format_RGB32, fresh, 85, exifData));
    QCOMPARE(QFileInfo(fresh).permissions(), QFileInfo(reference).permissions());
    QCOMPARE(entriesOf(dir->path()), QStringList({"fresh.png", "photo.jpg", "reference"}));
}

void tst_PictureFile::savingThroughLinkKeepsLink()
{
    const QString real = path("real.jpg");
    const QString link = path("link.jpg");
    QVERIFY(storedPicture().save(real));
    QVERIFY(QFile::link(real, link));

    Exiv2::ExifData exifData;
    const QImage square(30, 30, QImage::Format_RGB32);
    QVERIFY(savePicture(square, QImage::Format_RGB32, link, 85, exifData));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QImage(real).size(), QSize(30, 30));
    QCOMPARE(entriesOf(dir->path()), QStringList({"link.jpg", "real.jpg"}));
}

void tst_PictureFile::nonAsciiFileNames()
{
    const QString source = path(QString::fromUtf8("Strand äöü 海.jpg"));
    QVERIFY(storedPicture().save(source));
    writeExif(source, cameraExif(6, true));

    Exiv2::ExifData exifData;
    QVERIFY(readPictureMetadata(source, exifData));
    QCOMPARE(valueOf(exifData, "Exif.Image.Make"), QString("Testmaker"));
    QCOMPARE(valueOf(exifData, "Exif.Image.Orientation"), QString("1"));

    std::unique_ptr<QImage> picture(loadPicture(source));
    QVERIFY(picture);
    const QString savedName = QString::fromUtf8("Ziel äöü 海.jpg");
    QVERIFY(savePicture(*picture, picture->format(), path(savedName), 85, exifData));
    QVERIFY(entriesOf(dir->path()).contains(savedName));
    const Exiv2::ExifData exif = exifOf(path(savedName));
    QCOMPARE(valueOf(exif, "Exif.Image.Make"), QString("Testmaker"));
    QCOMPARE(valueOf(exif, "Exif.Image.Software"), QString("Patchfill"));
}

// cjxl keeps a JPEG's Exif block Brotli-compressed: the JPEG XL it makes opens with the same Exif
// data as the JPEG.
void tst_PictureFile::cjxlKeepsCameraExif()
{
    const QString cjxl = QStandardPaths::findExecutable("cjxl");
    if (cjxl.isEmpty())
        QSKIP("cjxl is not installed (libjxl-tools)");
    const QString source = path("photo.jpg");
    QVERIFY(storedPicture().save(source, nullptr, 95));
    writeExif(source, photoExif());
    const QString converted = path("photo.jxl");
    QProcess encode;
    encode.start(cjxl, {source, converted});
    QVERIFY(encode.waitForFinished(60000));
    QVERIFY2(encode.exitCode() == 0, encode.readAllStandardError());

    Exiv2::ExifData fromJpeg;
    QVERIFY(readPictureMetadata(source, fromJpeg));
    Exiv2::ExifData fromJxl;
    QVERIFY(readPictureMetadata(converted, fromJxl));
    QCOMPARE(valueOf(fromJxl, "Exif.Image.Make"), QString("Testmaker"));
    QCOMPARE(valueOf(fromJxl, "Exif.Photo.DateTimeOriginal"), QString("2023:07:14 10:21:05"));
    QCOMPARE(valueOf(fromJxl, "Exif.GPSInfo.GPSLatitude"), QString("52/1 31/1 1234/100"));
    QCOMPARE(valueOf(fromJxl, "Exif.Image.Orientation"), QString("1"));
    QVERIFY(!hasThumbnailEntries(fromJxl));
    QCOMPARE(tagsOf(fromJxl), tagsOf(fromJpeg));
}

void tst_PictureFile::compressedExifBoxes_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("inflatedMake");  // in the compressed box; empty: none found
    QTest::addColumn<bool>("opens");            // whether the metadata library reads the file
    QTest::addColumn<QString>("make");          // read with the file's metadata; empty: none
    QTest::addColumn<QString>("orientation");   // the same

    const QByteArray exif = exifBoxContents(photoExif());
    const QByteArray stream = brotliStored(exif);
    const QByteArray codestream = bmffBox("jxlc", JxlCodestream);
    const QByteArray afterOffset =
        brotliStored(exifBoxContents(photoExif(), QByteArray("Exif\0\0", 6)));
    // Made by Brotli (quality 11) from an Exif box whose TIFF data holds only Make, followed by
    // zeros up to 16 MB, and to one byte more.
    const QByteArray atBudget = QByteArray::fromHex(
        "9ffffffff88760795fd425798023cb74298846972502752c14e1ee298489d458c09bb4e4fdff07");
    const QByteArray pastBudget = QByteArray::fromHex("cfffff7ff88760795fd425798023cb7429884697"
                                                      "2502752c14e1ee298489d458c09bb4e4fdff0700"
                                                      "00010003");
    QByteArray toTheEnd = brobBox("Exif", stream);
    toTheEnd.replace(0, 4, QByteArray(4, '\0'));
    QByteArray beyondTheFile = brobBox("Exif", stream);
    qToBigEndian<quint32>(quint32(beyondTheFile.size() + 1), beyondTheFile.data());

    QTest::newRow("compressed") << jxlContainer(brobBox("Exif", stream) + codestream)
                                << "Testmaker" << true << "Testmaker" << "1";
    QTest::newRow("uncompressed") << jxlContainer(bmffBox("Exif", exif) + codestream) << ""
                                  << true << "Testmaker" << "1";
    QTest::newRow("TIFF header after an offset")
        << jxlContainer(brobBox("Exif", afterOffset) + codestream) << "Testmaker" << true
        << "Testmaker" << "1";
    QTest::newRow("64-bit box size")
        << jxlContainer(largeBmffBox("brob", "Exif" + stream, quint64(16 + 4 + stream.size()))
                        + codestream)
        << "Testmaker" << true << "Testmaker" << "1";
    QTest::newRow("box to the end of the file")
        << jxlContainer(codestream + toTheEnd) << "Testmaker" << false << "" << "";
    QTest::newRow("inflates to the budget")
        << jxlContainer(brobBox("Exif", atBudget) + codestream) << "Testmaker" << true
        << "Testmaker" << "";
    QTest::newRow("inflates past the budget")
        << jxlContainer(brobBox("Exif", pastBudget) + codestream) << "" << true << "" << "";
    QTest::newRow("box beyond the file")
        << jxlContainer(codestream + beyondTheFile) << "" << false << "" << "";
    QTest::newRow("64-bit box size beyond the file")
        << jxlContainer(largeBmffBox("brob", "Exif" + stream, quint64(1) << 62)) << "" << false
        << "" << "";
    // Taken as it stands, the size would lead back to the box itself, over and over.
    QTest::newRow("64-bit box size smaller than its header")
        << jxlContainer(largeBmffBox("brob", "Exif" + stream, 0) + codestream) << "" << false
        << "" << "";
    QTest::newRow("stream cut short")
        << jxlContainer(brobBox("Exif", stream.left(stream.size() / 2)) + codestream) << ""
        << true << "" << "";
    QTest::newRow("stream missing its end")
        << jxlContainer(brobBox("Exif", stream.chopped(1)) + codestream) << "" << true << ""
        << "";
    QTest::newRow("compressed XML box")
        << jxlContainer(brobBox("xml ", stream) + codestream) << "" << true << "" << "";
    QTest::newRow("no TIFF header")
        << jxlContainer(brobBox("Exif", brotliStored(QByteArray(4, '\0') + "Exif")) + codestream)
        << "" << true << "" << "";
    QTest::newRow("inside another box")
        << jxlContainer(bmffBox("jumb", brobBox("Exif", stream)) + codestream) << "" << true
        << "" << "";
    // Where a container's first box would end, a compressed Exif box follows.
    QTest::newRow("bare codestream")
        << JxlCodestream.left(12) + brobBox("Exif", stream) << "" << false << "" << "";
}

// The Exif block of a JPEG XL container in a Brotli-compressed box is read as the uncompressed
// one is; a box or stream that is damaged, cut short or inflates past the budget gives none.
// The metadata library refuses some damaged containers outright, and every one with a box that
// runs to the end of the file: nothing is read from those, as from any file it refuses.
void tst_PictureFile::compressedExifBoxes()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, inflatedMake);
    QFETCH(bool, opens);
    QFETCH(QString, make);
    QFETCH(QString, orientation);

    const QString file = path("picture.jxl");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(contents), qint64(contents.size()));
    out.close();

    const QByteArray tiff = jxlCompressedExif(file);
    Exiv2::ExifData inflated;
    if (!tiff.isEmpty())
        Exiv2::ExifParser::decode(inflated, reinterpret_cast<const Exiv2::byte*>(tiff.constData()),
                                  uint32_t(tiff.size()));
    QCOMPARE(valueOf(inflated, "Exif.Image.Make"), inflatedMake);

    Exiv2::ExifData exifData;
    QCOMPARE(readPictureMetadata(file, exifData), opens);
    QCOMPARE(valueOf(exifData, "Exif.Image.Make"), make);
    QCOMPARE(valueOf(exifData, "Exif.Image.Orientation"), orientation);
    QVERIFY(!hasThumbnailEntries(exifData));
}

QTEST_MAIN(tst_PictureFile)
#include "tst_picturefile.moc"
