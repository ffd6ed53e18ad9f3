#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <exiv2/exiv2.hpp>

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/mount.h>
#include <sys/statvfs.h>

#include "exiffixtures.h"
#include "fixtures.h"
#include "heicfixture.h"
#include "picturefile.h"
#include "picturemessages.h"
#include "startup.h"
#include "pngfixtures.h"
#include "testsettings.h"
#include "windowtesting.h"

namespace {

// A smooth picture: small files whose damage can be placed precisely.
QImage gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    return picture;
}

// A 16 x 12 PNG with `chunks` compressed text chunks (zTXt, or iTXt when `international`), each
// of whose texts inflates to `textBytes` bytes of one letter.
QByteArray pngWithText(int textBytes, bool international = false, int chunks = 1)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImage(16, 12, QImage::Format_RGB32).save(&buffer, "PNG");
    QByteArray png = buffer.data();
    auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray out(4, '\0');
        qToBigEndian(quint32(data.size()), out.data());
        const QByteArray body = type + data;
        QByteArray crc(4, '\0');
        qToBigEndian(crc32Of(body), crc.data());
        return out + body + crc;
    };
    // qCompress puts the length in front of the zlib stream.
    const QByteArray text = qCompress(QByteArray(textBytes, 'a'), 9).mid(4);
    const int afterHeader = 8 + 25;
    // Keyword, its NUL, compression method 0 (deflate), the stream; iTXt has a compression
    // flag before the method, and a language and a translated keyword after it.
    const QByteArray keyword = QByteArray("Comment") + '\0';
    for (int i = 0; i < chunks; ++i) {
        if (international)
            png.insert(afterHeader,
                       chunk("iTXt", keyword + QByteArray("\1\0en\0Kommentar\0", 15) + text));
        else
            png.insert(afterHeader, chunk("zTXt", keyword + '\0' + text));
    }
    return png;
}

// A 16 x 12 PNG with `chunks` chunks of `type` holding `data` each, before its image data.
QByteArray pngWithChunks(const QByteArray& type, const QByteArray& data, int chunks)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImage(16, 12, QImage::Format_RGB32).save(&buffer, "PNG");
    QByteArray png = buffer.data();
    QByteArray one(4, '\0');
    qToBigEndian(quint32(data.size()), one.data());
    one += type + data;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32Of(type + data), crc.data());
    one += crc;
    QByteArray all;
    all.reserve(one.size() * chunks);
    for (int i = 0; i < chunks; ++i)
        all += one;
    return png.insert(8 + 25, all);
}

// A GIF of one black pixel on a logical screen of `width` x `height`, which its reader decodes
// whole although it tells the pixel's size: 35 bytes.
QByteArray gifOnScreen(quint16 width, quint16 height)
{
    QByteArray gif("GIF89a", 6);
    gif += char(width & 0xFF);
    gif += char(width >> 8);
    gif += char(height & 0xFF);
    gif += char(height >> 8);
    // A global table of two colours, then one image of 1 x 1 at 0, 0, its LZW data, the end.
    gif += QByteArray("\x80\0\0\0\0\0\xff\xff\xff\x2c\0\0\0\0\x01\0\x01\0\0\x02\x02\x4c\x01\0\x3b",
                      25);
    return gif;
}

// A zlib stream of `megabytes` MB of zeros, about a thousandth of that in size. After a full
// flush the compressor starts afresh, so every further megabyte deflates to the same bytes.
QByteArray deflatedZeros(int megabytes)
{
    z_stream stream{};
    if (deflateInit(&stream, 9) != Z_OK)
        return QByteArray();
    QByteArray zeros(1 << 20, '\0');
    auto deflateMegabyte = [&] {
        QByteArray out(1 << 16, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
        stream.avail_in = uInt(zeros.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, Z_FULL_FLUSH);
        out.truncate(out.size() - int(stream.avail_out));
        return out;
    };
    QByteArray data = deflateMegabyte();   // with the stream's header
    const QByteArray again = deflateMegabyte();
    deflateEnd(&stream);
    for (int i = 1; i < megabytes; ++i)
        data += again;
    // A last, empty block; then the checksum, whose sum of sums is the count of zeros.
    data += QByteArray("\x03\x00", 2);
    QByteArray checksum(4, '\0');
    qToBigEndian(quint32(((qint64(megabytes) << 20) % 65521) << 16 | 1), checksum.data());
    return data + checksum;
}

// A grey TIFF of 16 x 16 pixels in one deflated tile of 32768 x 32768 (a gigabyte of zeros in
// a megabyte), classic or BigTIFF. With `tagsTwice`, the tile size tags come once more after
// the others, saying 16 x 16: the reader takes the first.
QByteArray tiffOfOneHugeTile(bool big, bool tagsTwice = false)
{
    const QByteArray tile = deflatedZeros(1024);
    struct Tag {
        quint16 tag, type;
        quint64 value;
    };
    QVector<Tag> tags = {{256, 4, 16}, {257, 4, 16}, {258, 3, 8},     {259, 3, 8},
                         {262, 3, 1},  {277, 3, 1},  {322, 4, 32768}, {323, 4, 32768}};
    const int count = tags.size() + 2 + (tagsTwice ? 2 : 0);
    const int directorySize = big ? 8 + count * 20 + 8 : 2 + count * 12 + 4;
    const quint64 dataAt = quint64((big ? 16 : 8) + directorySize);
    tags += {{324, quint16(big ? 16 : 4), dataAt}, {325, quint16(big ? 16 : 4), quint64(tile.size())}};
    if (tagsTwice)
        tags += {{322, 4, 16}, {323, 4, 16}};
    QByteArray file;
    auto put = [&file](quint64 value, int size) {
        for (int i = 0; i < size; ++i)
            file += char((value >> (8 * i)) & 0xff);
    };
    file += "II";
    if (big) {
        put(43, 2), put(8, 2), put(0, 2), put(16, 8), put(quint64(count), 8);
    } else {
        put(42, 2), put(8, 4), put(quint64(count), 2);
    }
    for (const Tag& tag : tags) {
        put(tag.tag, 2), put(tag.type, 2), put(1, big ? 8 : 4);
        const int valueSize = big ? 8 : 4;
        put(tag.value, tag.type == 3 ? 2 : valueSize);
        if (tag.type == 3)
            put(0, valueSize - 2);
    }
    put(0, big ? 8 : 4);
    return file + tile;
}

// A run-length encoded grey TGA of `width` x `height` pixels, all one grey: two bytes for each
// 128 pixels. TGA gives its size only in its header, which its readers do not report before
// decoding.
QByteArray runLengthTga(quint16 width, quint16 height)
{
    QByteArray tga(18, '\0');
    tga[2] = 11;  // run-length encoded grey, no colour map, no identification field
    qToLittleEndian(width, tga.data() + 12);
    qToLittleEndian(height, tga.data() + 14);
    tga[16] = 8;  // bits a pixel
    const qint64 packets = qint64(width) * height / 128;
    QByteArray runs(int(packets * 2), '\x80');
    for (qint64 i = 0; i < packets; ++i)
        runs[int(i * 2)] = char(0xFF);  // a run of 128 pixels of the grey that follows
    return tga + runs;
}

// A PostScript picture of `width` x `height` points, as small as it gets.
QByteArray encapsulatedPostScript(int width, int height)
{
    return QString("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 %1 %2\nshowpage\n")
            .arg(width)
            .arg(height)
            .toLatin1();
}

// The process's peak resident memory, in kilobytes, since the last resetPeakMemory().
qint64 peakMemoryKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

void resetPeakMemory()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QString writePicture(const QString& path, const QImage& picture)
{
    picture.save(path);
    return path;
}

// A small file system in a fresh folder, for faults a test cannot cause on the real one. Needs
// the right to mount (root, outside a restricted container).
class SmallFileSystem
{
public:
    explicit SmallFileSystem(int kilobytes)
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
        if (folder.isValid()
            && ::mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs",
                       MS_NOSUID | MS_NODEV, options.constData())
                       == 0)
            mounted = true;
        else
            error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallFileSystem()
    {
        if (mounted)
            ::umount2(QFile::encodeName(folder.path()).constData(), MNT_DETACH);
    }

    QString path() const { return folder.path(); }

    bool makeReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs",
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
               == 0;
    }

    // Takes all free room with the file `name`, then gives `leave` bytes back.
    bool fill(const QString& name, qint64 leave)
    {
        QFile filler(QDir(path()).filePath(name));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        for (const int block : {65536, 4096, 1}) {
            const QByteArray bytes(block, 'f');
            while (filler.write(bytes) == block) {
            }
        }
        if (freeBytes() != 0)
            return false;
        return filler.resize(qMax<qint64>(0, filler.size() - leave));
    }

    qint64 freeBytes() const
    {
        struct statvfs info;
        if (::statvfs(QFile::encodeName(path()).constData(), &info) != 0)
            return -1;
        return qint64(info.f_bavail) * qint64(info.f_frsize);
    }

    bool mounted = false;
    QString error;

private:
    QTemporaryDir folder;
};

// Where the Exif block of a JPEG written with Exiv2 starts: its TIFF header.
int tiffHeaderOf(const QByteArray& jpeg)
{
    const int exif = jpeg.indexOf(QByteArray("Exif\0\0", 6));
    return exif < 0 ? -1 : exif + 6;
}

} // namespace

class tst_Faults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void failedSaveKeepsTheFile_data();
    void failedSaveKeepsTheFile();
    void damagedPictures_data();
    void damagedPictures();
    void damagedExif_data();
    void damagedExif();
    void pictureSizeLimit_data();
    void pictureSizeLimit();
    void fuzzFindings_data();
    void fuzzFindings();
    void costlyFiles_data();
    void costlyFiles();
    void heifGrids_data();
    void heifGrids();
    void pastedData_data();
    void pastedData();

private:
    // Reads the file `name` of `contents` as a picture, then in the window as a picture and as a
    // mask, and checks that each is refused (unless it `opens`) with the usual message (the one
    // for a picture of `tooLarge` pixels, when that is given and the file declares it), keeps
    // the picture open, and costs no more than small pictures do.
    void readWithinBudget(const QString& name, const QByteArray& contents, bool opens,
                          const QSize& tooLarge = QSize());
};

void tst_Faults::initTestCase()
{
    isolateSettings();
    initResources();
    QSettings().setValue("Settings/ShowFirstStartScreen", false);
}

void tst_Faults::failedSaveKeepsTheFile_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("fault");  // "full", "nearly full", "read-only" or nothing

    for (const char* suffix : {"jpg", "png", "tif", "bmp"}) {
        QTest::addRow("full file system, %s", suffix) << suffix << "full";
        // The picture's file is begun and breaks off part way.
        QTest::addRow("three pages left, %s", suffix) << suffix << "nearly full";
    }
    QTest::newRow("read-only file system") << "jpg"
                                           << "read-only";
    // Shows that a save with room enough does replace the file.
    QTest::newRow("room enough") << "png" << QString();
}

void tst_Faults::failedSaveKeepsTheFile()
{
    QFETCH(QString, suffix);
    QFETCH(QString, fault);

    SmallFileSystem disk(1024);
    if (!disk.mounted)
        QSKIP(qPrintable("Cannot mount a small file system to fill (" + disk.error
                         + "); run the tests as root where mounting is allowed"));
    const QString target = QDir(disk.path()).filePath("photo." + suffix);
    QVERIFY(noise(QSize(200, 150)).save(target));
    const QByteArray before = contentsOf(target);

    ScriptedWindow window;
    window.loadFile(target);
    QCOMPARE(window.windowFilePath(), QFileInfo(target).canonicalFilePath());
    window.setWindowModified(true);

    if (fault == "full")
        QVERIFY(disk.fill(".filler", 0));
    else if (fault == "nearly full")
        QVERIFY(disk.fill(".filler", 3 * 4096));
    else if (fault == "read-only")
        QVERIFY(disk.makeReadOnly());
    const QStringList entriesBefore = entriesOf(disk.path());

    MessageAnswer error;
    const bool saved = window.save();
    if (fault.isEmpty()) {
        QVERIFY(saved);
        QCOMPARE(error.opened, 0);
        QVERIFY(contentsOf(target) != before);
        QVERIFY(!window.isWindowModified());
        return;
    }
    QVERIFY(!saved);
    QCOMPARE(error.opened, 1);
    // The system's reason, in words.
    QCOMPARE(error.text, QString("Cannot write file %1.\n%2")
                                 .arg(target, fault == "read-only" ? "The disk is read-only."
                                                                   : "The disk is full."));
    QVERIFY(error.buttons.contains("Save As..."));
    QVERIFY(window.isWindowModified());
    QCOMPARE(contentsOf(target), before);
    QCOMPARE(entriesOf(disk.path()), entriesBefore);
}

void tst_Faults::damagedPictures_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("opens");

    // What Qt's readers make of each damage: a JPEG decoder shows what it got and fills the
    // rest; the others refuse an incomplete file.
    const struct {
        const char* suffix;
        bool halfOpens;
        bool scrambledOpens;
    } formats[] = {{"jpg", true, true}, {"png", false, false}, {"tif", false, true},
                   {"bmp", true, true}};
    for (const auto& format : formats) {
        QTest::addRow("%s cut in half", format.suffix)
                << format.suffix << "half" << format.halfOpens;
        QTest::addRow("%s header only", format.suffix) << format.suffix << "header" << false;
        QTest::addRow("%s scrambled middle", format.suffix)
                << format.suffix << "scrambled" << format.scrambledOpens;
    }
}

void tst_Faults::damagedPictures()
{
    QFETCH(QString, suffix);
    QFETCH(QString, damage);
    QFETCH(bool, opens);

    QTemporaryDir dir;
    const QString path = dir.filePath("damaged." + suffix);
    const QImage original = noise(QSize(64, 48));
    QVERIFY(original.save(path));
    QByteArray bytes = contentsOf(path);
    if (damage == "half")
        bytes.truncate(bytes.size() / 2);
    else if (damage == "header")
        bytes.truncate(24);
    else
        for (int i = bytes.size() / 3; i < bytes.size() / 3 + 64; ++i)
            bytes[i] = char(bytes[i] ^ 0x5A);
    QVERIFY(writeFile(path, bytes));

    std::unique_ptr<QImage> picture(loadPicture(path));
    QCOMPARE(bool(picture), opens);
    if (picture)
        QCOMPARE(picture->size(), original.size());
    Exiv2::ExifData exifData;
    readPictureMetadata(path, exifData);
    QVERIFY(exifData.findKey(Exiv2::ExifKey("Exif.Image.Software")) == exifData.end());
}

void tst_Faults::damagedExif_data()
{
    QTest::addColumn<int>("offset");  // from the start of the TIFF header
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("byte order mark") << 0 << QByteArray("XY");
    QTest::newRow("first directory beyond the block") << 4 << QByteArray("\x00\xff\xff\x7f", 4);
    QTest::newRow("entry count beyond the block") << 8 << QByteArray("\xff\xff", 2);
    QTest::newRow("entry with a huge count")
            << 8 + 2 + 4 << QByteArray("\xff\xff\xff\x7f\xf0\xff\xff\x7f", 8);
}

// Damaged metadata never keeps the picture from opening and saving: what cannot be read is
// left out, and the saved file opens upright.
void tst_Faults::damagedExif()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    const QString path = dir.filePath("camera.jpg");
    const QImage original = gradient(64, 48);
    QVERIFY(original.save(path));
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Testmaker";
    exif["Exif.Image.Orientation"] = uint16_t(6);
    exif["Exif.Photo.DateTimeOriginal"] = "2024:05:01 12:00:00";
    writeExif(path, exif);
    QByteArray jpeg = contentsOf(path);
    const int tiff = tiffHeaderOf(jpeg);
    QVERIFY(tiff > 0);
    QCOMPARE(jpeg.mid(tiff, 2), QByteArray("II"));  // the offsets below are little-endian
    jpeg.replace(tiff + offset, bytes.size(), bytes);
    QVERIFY(writeFile(path, jpeg));

    std::unique_ptr<QImage> picture(loadPicture(path));
    QVERIFY(picture);
    QVERIFY(picture->size() == original.size() || picture->size() == original.size().transposed());
    Exiv2::ExifData exifData;
    readPictureMetadata(path, exifData);

    const QString saved = dir.filePath("saved.jpg");
    QVERIFY(savePicture(picture->convertToFormat(QImage::Format_RGB32), QImage::Format_RGB32,
                        saved, 85, exifData));
    std::unique_ptr<QImage> reopened(loadPicture(saved));
    QVERIFY(reopened);
    QCOMPARE(reopened->size(), picture->size());
}

void tst_Faults::pictureSizeLimit_data()
{
    QTest::addColumn<QByteArray>("contents");  // empty: a 6000 x 4000 photo made by the test
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("opens");

    QTest::newRow("6000 x 4000 photo") << QByteArray() << QSize(6000, 4000) << true;
    QTest::newRow("200 megapixels") << blackPng(20000, 10000, 10000) << QSize(20000, 10000)
                                    << true;
    QTest::newRow("one row more") << blackPng(20000, 10001, 10001) << QSize(20000, 10001)
                                  << false;
    QTest::newRow("100000 x 100000, a few rows")
            << blackPng(100000, 100000, 4) << QSize(100000, 100000) << false;
}

void tst_Faults::pictureSizeLimit()
{
    QFETCH(QByteArray, contents);
    QFETCH(QSize, size);
    QFETCH(bool, opens);

    QTemporaryDir dir;
    const QString path = dir.filePath(contents.isEmpty() ? "photo.jpg" : "declared.png");
    if (contents.isEmpty())
        QVERIFY(gradient(size.width(), size.height()).save(path, "JPEG", 90));
    else
        QVERIFY(writeFile(path, contents));

    std::unique_ptr<QImage> picture(loadPicture(path));
    QCOMPARE(bool(picture), opens);
    if (picture)
        QCOMPARE(picture->size(), size);
}

// Files the fuzz targets (fuzz/) stumbled on, kept so that they keep being refused in time.
void tst_Faults::fuzzFindings_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("opens");

    // 293 bytes: a 16 x 12 picture with a zTXt chunk "Raw profile type exif" that declares
    // about 2 GB. The PNG decoder took 2 GB and 12 s to find the file too short, before a single
    // pixel, even to tell the picture's size.
    QTest::newRow("PNG text chunk of 2 GB")
            << QByteArray::fromBase64(
                       "iVBORw0KGgoAAAANSUhEUgAAABAAAAAMCAIAAADkharWfgAArXpUWHRSYXcgcHJvZmlsZSB0eXBl"
                       "IGV4aWYAAHjaXU/LEQMhCL1TRUoARJRyPOzObAcpP6Bs4gZHPo/PAzje1wmvEGoIUltXU0UXMTEe"
                       "7nRcUv2fSMjpR81YltjxEs6KYQYRD4fGL5F9qNYoG8qGJwnX3nccjPEhtWj1J5P93iyLYzMbnXfC"
                       "pt+NbBZTRUoARJRyPOzObAcpP6Bs4gZHPo/PAzje1wmvEGoIUltXU0UXMTEe7nRcUv2fSMjpR81Y"
                       "ltjxEs6KYQYRD4fGL5F9HUlEQVQokWNkYGAQYOAgHrEwiHAwMJCARjWMFA0ADi4H8sLv4zIAAAAA"
                       "SUVORK5CYII=")
            << false;
    // 64 bytes of BMP whose header gives the height as -3 801 111 (rows top down): the size is
    // not valid, so no limit applied, and the decoder allocated 745 MB for it (found by the mask
    // fuzzer with a 512 MB allocation limit).
    QTest::newRow("BMP of a negative height")
            << QByteArray::fromBase64("Qk02EgBJSUlJADYAAAAoAAAAMQAAAOn/xf8BABgAAAAAAAC/v7+/v7+/v78AAAAA"
                                      "AAC/v7+/vwA0ZjMzZgD/Zg==")
            << false;
    // A sound picture whose zTXt chunk of 40 KB inflates to 64 MB of text.
    QTest::newRow("PNG text that inflates to 64 MB") << pngWithText(64 << 20) << false;
    QTest::newRow("PNG international text that inflates to 64 MB")
            << pngWithText(64 << 20, true) << false;
    // The same with a text of 1 MB, as a large Exif block written as text can be: it opens.
    QTest::newRow("PNG text that inflates to 1 MB") << pngWithText(1 << 20) << true;

    // 228 bytes whose zTXt chunk declares 160 MB: the PNG decoder reserves and clears that much
    // before it notices the file ends (about a second and 180 MB, outside our code).
    QTest::newRow("PNG text chunk of 160 MB")
            << QByteArray::fromBase64(
                       "iVBORw0KGgoAAAANSUhEUgAAABAAAAAMCAIAAADkharWCgAArXpUWHRSYXcgcHJvZmlsZSB0eXBl"
                       "IGV4aWYAaiT///////8AAHjaXU/LEQMhCL1TRUoARJRyPOzObAcpP6Bs4gZHPo/PAzne1wmvEGoI"
                       "UltXU0UXMTEedxyM8SFwlYXAwQhw6WykxY65rfwNhw9+0Ud+Cem2jgAAAAlwSFlzAgAPYQAAD2EB"
                       "qD+naQAAAB1JREFUKJFjZGBgEGDgIB6xMIhwMDCQgEY1jBQNAA4uB/LC7+MyAAAAAElFTkSuQmCC")
            << false;
}

void tst_Faults::fuzzFindings()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, opens);
    readWithinBudget("found", contents, opens);
}

// Small files that claim far more than their size, in the ways each reader allows: many
// compressed texts that are each under the limit for one, a size that only the decoder reads, a
// picture that an outside interpreter would draw.
void tst_Faults::costlyFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QSize>("tooLarge"); // what the file turns out to declare, when refused so

    // 310 KB whose texts inflate to 7.9 MB each: the decoder keeps up to a thousand of them.
    QTest::newRow("PNG of 40 texts of 7.9 MB")
            << "texts.png" << pngWithText(7'900'000, false, 40) << QSize();
    QTest::newRow("PNG of 3 international texts of 7.9 MB")
            << "texts.png" << pngWithText(7'900'000, true, 3) << QSize();
    // 6 MB that decode to 400 megapixels.
    // A megabyte whose one tile inflates to a gigabyte, for a picture of 256 pixels.
    QTest::newRow("TIFF of 16 x 16 in a 32768 x 32768 tile")
            << "tile.tif" << tiffOfOneHugeTile(false) << QSize();
    QTest::newRow("BigTIFF of 16 x 16 in a 32768 x 32768 tile")
            << "tile.tif" << tiffOfOneHugeTile(true) << QSize();
    QTest::newRow("TIFF whose tile size comes twice")
            << "tile.tif" << tiffOfOneHugeTile(false, true) << QSize();
    // A megabyte whose image data go on for a gigabyte of zeros after the picture's 48 bytes:
    // the decoder inflates them all when it reads what follows the picture.
    QTest::newRow("PNG of 16 x 16 whose image data go on for a gigabyte")
            << "long.png" << blackPng(16, 16, 16, deflatedZeros(1024)) << QSize();
    QTest::newRow("run-length TGA of 20000 x 20000")
            << "huge.tga" << runLengthTga(20000, 20000) << QSize();
    QTest::newRow("TGA under a PNG name")
            << "huge.png" << runLengthTga(20000, 20000) << QSize();
    // 70 bytes that an interpreter would draw at 225 megapixels, by the name and without.
    QTest::newRow("EPS of 15000 x 15000")
            << "drawing.eps" << encapsulatedPostScript(15000, 15000) << QSize();
    QTest::newRow("EPS under a JPEG name")
            << "photo.jpg" << encapsulatedPostScript(15000, 15000) << QSize();
    QTest::newRow("EPS without suffix")
            << "drawing" << encapsulatedPostScript(15000, 15000) << QSize();
    // 64 MB of plain text, which the decoder copies several times over.
    QTest::newRow("PNG of 16 plain texts of 4 MB")
            << "plain.png"
            << pngWithChunks("tEXt", QByteArray("Comment\0", 8) + QByteArray(4 << 20, 'a'), 16)
            << QSize();
    // 3.6 MB of empty chunks, each a few system calls to the decoder and the metadata library.
    QTest::newRow("PNG of 300000 empty chunks")
            << "chunks.png" << pngWithChunks("prVt", QByteArray(), 300'000) << QSize();
    // 35 bytes whose first frame is a pixel, on a screen of 208 megapixels.
    QTest::newRow("GIF of one pixel on a screen of 16000 x 13000")
            << "screen.gif" << gifOnScreen(16000, 13000) << QSize(16000, 13000);
}

void tst_Faults::costlyFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QSize, tooLarge);
    readWithinBudget(name, contents, false, tooLarge);
}

void tst_Faults::readWithinBudget(const QString& name, const QByteArray& contents, bool opens,
                                  const QSize& tooLarge)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, contents));
    resetPeakMemory();
    const qint64 residentBefore = peakMemoryKb();
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QImage> picture(loadPicture(path));
    QCOMPARE(bool(picture), opens);
    Exiv2::ExifData exifData;
    readPictureMetadata(path, exifData);
    QVERIFY(exifData.findKey(Exiv2::ExifKey("Exif.Image.Software")) == exifData.end());

    // The window says it cannot read the file, as a picture and as a mask, and keeps what it
    // had open.
    if (!opens) {
        ScriptedWindow window;
        {
            MessageAnswer error;
            window.loadFile(path);
            QCOMPARE(error.text, tooLarge.isValid() ? pictureTooLargeMessage(tooLarge)
                                                    : QString("Cannot read file %1.").arg(path));
        }
        const QString open = writePicture(dir.filePath("open.png"), gradient(16, 12));
        window.loadFile(open);
        QCOMPARE(window.windowFilePath(), QFileInfo(open).canonicalFilePath());
        window.answers.enqueue({path, QString()});
        MessageAnswer error;
        window.loadMask();
        QCOMPARE(error.text, tooLarge.isValid() ? QString("Mask size not equal image size.")
                                                : QString("Cannot read file %1.").arg(path));
        QCOMPARE(window.windowFilePath(), QFileInfo(open).canonicalFilePath());
    }
    // Well under a second, and the memory of a few small pictures.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
    const qint64 grown = peakMemoryKb() - residentBefore;
    QVERIFY2(grown < 64 * 1024, qPrintable(QString("peak grew by %1 KB").arg(grown)));
}

void tst_Faults::heifGrids_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QSize>("tooLarge");

    QTest::newRow("grid of one tile") << heicGrid(QSize(64, 64), QSize(64, 64)) << true << QSize();
    // 450 bytes that decode to 100 megapixels, all but 192 of them thrown away.
    QTest::newRow("16 x 12 put together on 12291 x 8192")
            << heicGrid(QSize(12291, 8192), QSize(16, 12)) << false << QSize();
    // The tile's parameter sets, in its own data, make it a frame of 268 megapixels.
    QTest::newRow("64 x 64 of one tile coded as 16384 x 16384")
            << heicGrid(QSize(64, 64), QSize(64, 64), QSize(16384, 16384)) << false << QSize();
    QTest::newRow("grid of one tile, parameter sets in its data")
            << heicGrid(QSize(64, 64), QSize(64, 64), QSize(64, 64)) << true << QSize();
    // The reader would decode 240 megapixels to tell the size.
    QTest::newRow("20000 x 12000") << heicGrid(QSize(20000, 12000), QSize(20000, 12000)) << false
                                   << QSize(20000, 12000);
}

// A HEIF picture is judged by what its boxes declare before its reader, which decodes the whole
// picture even to tell its size, is asked anything.
void tst_Faults::heifGrids()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, opens);
    QFETCH(QSize, tooLarge);
    if (!QImageReader::supportedImageFormats().contains("heic"))
        QSKIP("No HEIF reader installed");
    readWithinBudget("grid.heic", contents, opens, tooLarge);
    // The size the command line's mask is checked against before decoding.
    QTemporaryDir dir;
    const QString path = dir.filePath("grid.heic");
    QVERIFY(writeFile(path, contents));
    QCOMPARE(declaredPictureSize(path), opens ? QSize(64, 64) : tooLarge);
}

void tst_Faults::pastedData_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("opens");

    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QVERIFY(gradient(24, 18).save(&png, "PNG"));
    QTest::newRow("PNG") << "image/png" << png.data() << true;
    QTest::newRow("PNG of 40 texts of 7.9 MB")
            << "image/png" << pngWithText(7'900'000, false, 40) << false;
    QTest::newRow("TGA of 20000 x 20000") << "image/x-tga" << runLengthTga(20000, 20000) << false;
    QTest::newRow("EPS of 15000 x 15000")
            << "image/x-eps" << encapsulatedPostScript(15000, 15000) << false;
    QTest::newRow("HEIC of 16 x 12 put together on 12291 x 8192")
            << "image/heic" << heicGrid(QSize(12291, 8192), QSize(16, 12)) << false;
}

// Pasted picture data are read as a file of their type is: in a format pictures are opened in,
// within the same budget, or not at all; a refused paste keeps the open picture.
void tst_Faults::pastedData()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, contents);
    QFETCH(bool, opens);

    QTemporaryDir dir;
    const QString open = writePicture(dir.filePath("open.png"), gradient(16, 12));
    ScriptedWindow window;
    window.loadFile(open);
    QCOMPARE(window.windowFilePath(), QFileInfo(open).canonicalFilePath());
    auto* data = new QMimeData;
    data->setData(type, contents);
    QApplication::clipboard()->setMimeData(data);

    resetPeakMemory();
    const qint64 residentBefore = peakMemoryKb();
    QElapsedTimer timer;
    timer.start();
    MessageAnswer error;
    window.openFromClipboard();
    const qint64 elapsed = timer.elapsed();
    const qint64 grown = peakMemoryKb() - residentBefore;
    if (opens) {
        QCOMPARE(error.opened, 0);
        QVERIFY(window.windowFilePath().isEmpty());
    } else {
        QCOMPARE(error.text, QString("Cannot read image from clipboard."));
        QCOMPARE(window.windowFilePath(), QFileInfo(open).canonicalFilePath());
    }
    // The picture the window holds now, as Copy gives it.
    window.copyToClipboard();
    const auto copied = [] {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data ? QImage::fromData(data->data("image/png"), "PNG").size() : QSize();
    };
    QTRY_COMPARE(copied(), opens ? QSize(24, 18) : QSize(16, 12));
    QVERIFY2(elapsed < 2000, qPrintable(QString("%1 ms").arg(elapsed)));
    QVERIFY2(grown < 64 * 1024, qPrintable(QString("peak grew by %1 KB").arg(grown)));
}

QTEST_MAIN(tst_Faults)
#include "tst_faults.moc"
