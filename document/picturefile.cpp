#include "picturefile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QString>
#include <QTransform>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <iterator>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "heifcost.h"
#include "hugepageimage.h"
#include "jxlexif.h"
#include "pngbudget.h"
#include "pngwriter.h"

namespace {

// Formats whose decoder turns the picture upright from its own container (HEIF's and AVIF's
// rotation and mirror boxes, JPEG XL's header, the raw converter's flip) are left alone: their
// Exif Orientation, where there is one, is not for the pixels. The WebP decoder applies nothing,
// so the Exif Orientation is its only one.
const QList<QByteArray> OrientedByExifOnly = {"webp"};

// Reads HEIF and AVIF metadata as well, which the metadata library leaves off unless asked.
void enableContainerMetadata()
{
    static const bool enabled = Exiv2::enableBMFF(true);
    Q_UNUSED(enabled);
}

// The turn and mirror that the Exif Orientation of the file asks for; none without one.
QTransform exifTransformation(const QString& fileName)
{
    enableContainerMetadata();
    long orientation = 1;
    try {
        auto image = Exiv2::ImageFactory::open(toWidePath(fileName));
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const auto found = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (found != exif.end())
            orientation = found->toLong();
    } catch (const std::exception&) {
        return QTransform();
    }
    // Orientations 2 to 8: mirrored, turned half, mirrored vertically, transposed, turned right,
    // transversed, turned left.
    switch (orientation) {
    case 2: return QTransform(-1, 0, 0, 1, 0, 0);
    case 3: return QTransform(-1, 0, 0, -1, 0, 0);
    case 4: return QTransform(1, 0, 0, -1, 0, 0);
    case 5: return QTransform(0, 1, 1, 0, 0, 0);
    case 6: return QTransform(0, 1, -1, 0, 0, 0);
    case 7: return QTransform(0, -1, -1, 0, 0, 0);
    case 8: return QTransform(0, -1, 1, 0, 0, 0);
    default: return QTransform();
    }
}

// 300 dots per inch.
const int SavedDotsPerMeter = 11811;

// `picture` as an image of its own over the very same pixels, with the same colour table,
// colour space, offset and texts. Changing its density does not copy the pixels, as it would for
// a copy of `picture`, which shares them: for a picture of 36 MB that copy costs about a tenth
// of a second, most of it page faults. The image must only be read, and only while
// `picture` lives.
QImage sharedPixels(const QImage& picture)
{
    QImage view(const_cast<uchar*>(picture.constBits()), picture.width(), picture.height(),
                picture.bytesPerLine(), picture.format());
    if (view.isNull())
        return picture;
    view.setColorTable(picture.colorTable());
    view.setColorSpace(picture.colorSpace());
    view.setOffset(picture.offset());
    view.setDotsPerMeterX(picture.dotsPerMeterX());
    view.setDotsPerMeterY(picture.dotsPerMeterY());
    for (const QString& key : picture.textKeys())
        view.setText(key, picture.text(key));
    return view;
}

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
// the folder does not take new files (errno then says why).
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
        const int refused = errno;
        if (!QFileInfo::exists(name)) {
            errno = refused;
            break;  // not a name clash: the folder refuses the file
        }
    }
    return QString();
}

// The maker note: the camera's undecoded block (Exif.Photo.MakerNote), where it sat
// (Exif.MakerNote.*) and the tags the metadata library decoded from it (Exif.Canon.*,
// Exif.Nikon3.*, Exif.Sony1Cs.* and the like): every group that is not one of the standard
// TIFF and Exif directories.
bool isMakerNoteTag(const Exiv2::Exifdatum& datum)
{
    return datum.key() == "Exif.Photo.MakerNote"
           || !Exiv2::ExifTags::isExifGroup(datum.groupName());
}

// Takes the next part out of an Exif block that does not fit: the thumbnail directory (IFD1)
// first, then the maker note with all its tags, then the largest remaining tag. These are the
// parts that make a block large, and the ones whose loss matters least. False when the block is
// empty.
bool leaveOutLargestPart(Exiv2::ExifData& exifData)
{
    const auto inThumbnail = [](const Exiv2::Exifdatum& d) { return d.groupName() == "Thumbnail"; };
    if (std::any_of(exifData.begin(), exifData.end(), inThumbnail)) {
        Exiv2::ExifThumb(exifData).erase();
        return true;
    }
    if (std::any_of(exifData.begin(), exifData.end(), isMakerNoteTag)) {
        for (auto pos = exifData.begin(); pos != exifData.end();)
            pos = isMakerNoteTag(*pos) ? exifData.erase(pos) : std::next(pos);
        return true;
    }
    if (exifData.empty())
        return false;
    exifData.erase(std::max_element(
            exifData.begin(), exifData.end(),
            [](const Exiv2::Exifdatum& a, const Exiv2::Exifdatum& b) { return a.size() < b.size(); }));
    return true;
}

// What describes the file that the block was read from rather than its picture: where its
// pixels lie (strips and tiles, in any directory) and its further images (sub-images, second
// and third directories). The metadata library leaves these out of a JPEG's or a PNG's block
// whatever its size, and a TIFF gets its own.
bool describesSourceFile(const Exiv2::Exifdatum& datum)
{
    const std::string group = datum.groupName();
    const std::string tag = datum.tagName();
    return group.rfind("SubImage", 0) == 0 || group.rfind("SubThumb", 0) == 0
           || group == "Image2" || group == "Image3" || group == "PanasonicRaw"
           || tag == "StripOffsets" || tag == "StripByteCounts" || tag == "TileOffsets"
           || tag == "TileByteCounts";
}

// Whether `written`, the block as read back from the file, holds what the metadata library
// drops by itself when a JPEG's or a PNG's block is too large: tags of more than 4 KB and the
// thumbnail. It drops them with no more than a warning, and by its own rule, not by
// leaveOutLargestPart()'s.
bool arrivedWhole(const Exiv2::ExifData& written, const Exiv2::ExifData& wanted)
{
    for (const Exiv2::Exifdatum& datum : wanted) {
        if (datum.size() > 4096 && !describesSourceFile(datum)
            && written.findKey(Exiv2::ExifKey(datum.key())) == written.end())
            return false;
    }
    return Exiv2::ExifThumbC(written).copy().size_ == Exiv2::ExifThumbC(wanted).copy().size_;
}

// One attempt at putting `exifData` into `image`, an opened picture of the metadata library
// whose metadata has been read. False when the library refused the block (a JPEG segment holds
// at most 64 KB) or left a part of it out; the picture then holds the previous attempt's block
// or none.
bool exifArrivesWhole(Exiv2::Image& image, const Exiv2::ExifData& exifData)
{
    try {
        image.setExifData(exifData);
        image.writeMetadata();
        image.readMetadata();
        return arrivedWhole(image.exifData(), exifData);
    } catch (const Exiv2::AnyError&) {
        return false;
    }
}

// Puts as much of `exifData` into `image`, an opened picture of the metadata library, as its
// format holds, leaving out parts by leaveOutLargestPart() until the rest fits. Everything else
// in the file is kept, above all the colour profile, which writing the metadata would otherwise
// drop. Returns false, with the picture left alone, when its format cannot hold Exif data (BMP
// and the like); true when a block, possibly a part of `exifData` or an empty one, was written.
// Throws the metadata library's errors when not even an empty block can be written.
bool putExifData(Exiv2::Image& image, const Exiv2::ExifData& exifData)
{
    if (!(image.checkMode(Exiv2::mdExif) & Exiv2::amWrite))
        return false;
    image.readMetadata();
    Exiv2::ExifData kept = exifData;
    while (!exifArrivesWhole(image, kept)) {
        if (!leaveOutLargestPart(kept))
            throw Exiv2::Error(Exiv2::kerImageWriteFailed);
    }
    return true;
}

// The complete file: the picture encoded in the format named by `suffix`, with as much of
// `exifData` in it as the format holds. Everything happens in memory, so that a full disk
// cannot leave a half-written file that an encoder or the metadata library takes for a success
// (the TIFF writer, for one, reports success when its last strip could not be written). When
// the metadata cannot be put in at all, the picture comes without it: metadata never costs the
// picture. Empty only when the picture itself could not be encoded.
QByteArray encodePicture(const QImage& image, const QString& suffix, int quality,
                         const Exiv2::ExifData& exifData)
{
    // encodePng() takes about half the time of Qt's PNG writer at the same compression level.
    const bool png = suffix.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0
                     && encodesPngFormat(image.format());
    QByteArray encoded = png ? encodePng(image, pngLevelForQuality(quality)) : QByteArray();
    if (png && encoded.isEmpty())
        return QByteArray();
    QBuffer buffer(&encoded);
    QImageWriter writer(&buffer, suffix.toLower().toLatin1());
    writer.setQuality(quality);
    if (!png && (!buffer.open(QIODevice::WriteOnly) || !writer.write(image)))
        return QByteArray();
    buffer.close();
    try {
        auto picture = Exiv2::ImageFactory::open(
                reinterpret_cast<const Exiv2::byte*>(encoded.constData()), encoded.size());
        if (!putExifData(*picture, exifData))
            return encoded;
        Exiv2::BasicIo& io = picture->io();
        if (io.open() != 0)
            return encoded;
        const Exiv2::DataBuf bytes = io.read(io.size());
        io.close();
        if (bytes.size_ != long(io.size()))
            return encoded;
        return QByteArray(reinterpret_cast<const char*>(bytes.pData_), int(bytes.size_));
    } catch (const std::exception&) {
        // A format the library does not know cannot carry the block either; nor can a picture
        // the library fails on.
        return encoded;
    }
}

// Writes `contents` into the empty file `fileName` and makes sure they reached the disk.
bool writeWhole(const QString& fileName, const QByteArray& contents)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        || file.write(contents) != contents.size())
        return false;
#ifndef Q_OS_WIN
    if (::fsync(file.handle()) != 0)
        return false;
#endif
    file.close();
    return file.error() == QFileDevice::NoError;
}

// Why the existing file `file` may not be written: the system's answer (EROFS on a read-only
// disk) where it gives one.
int notWritableReason(const QFileInfo& file)
{
#ifndef Q_OS_WIN
    if (::access(QFile::encodeName(file.absoluteFilePath()).constData(), W_OK) != 0)
        return errno;
#endif
    return EACCES;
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

// Whether JPEG data run up to their end marker. The markers are walked as a decoder walks them:
// each segment's length is skipped, and after a start of scan the coded data run to the next
// marker (a 0xFF byte that is neither stuffing nor a restart). Data after the end marker (the
// trailers some cameras and phones append) do not matter.
bool jpegReachesItsEnd(const uchar* data, qint64 size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    qint64 at = 2;
    while (at + 1 < size) {
        if (data[at] != 0xFF) {
            // Stray bytes between segments, which the decoder skips too.
            const void* next = std::memchr(data + at, 0xFF, size_t(size - at));
            if (!next)
                return false;
            at = static_cast<const uchar*>(next) - data;
            continue;
        }
        const uchar marker = data[at + 1];
        if (marker == 0xD9)
            return true;
        if (marker == 0xFF) {   // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {   // no length of their own
            at += 2;
            continue;
        }
        if (at + 3 >= size)
            return false;
        at += 2 + ((qint64(data[at + 2]) << 8) | data[at + 3]);
        if (marker != 0xDA)
            continue;
        while (at + 1 < size) {
            const void* next = std::memchr(data + at, 0xFF, size_t(size - at - 1));
            if (!next)
                return false;
            at = static_cast<const uchar*>(next) - data;
            const uchar following = data[at + 1];
            if (following != 0x00 && !(following >= 0xD0 && following <= 0xD7))
                break;
            at += 2;
        }
    }
    return false;
}

// The picture formats the program opens, by the names their readers go by, which are also the
// suffixes of their files: photos and the raster formats photos are kept and exchanged in, each
// of whose readers tells the picture's size before decoding it. Left out are vector formats and
// PostScript (their readers hand the file to an outside interpreter), formats whose readers
// tell no size before decoding (TGA, PCX, SGI, ICNS, Sun raster, Radiance HDR, OpenEXR: a small
// file could claim gigabytes), icons, cursors, animations and the documents of painting
// programs.
const QStringList AllowedFormats = {
        "avif", "bmp", "gif", "heic", "heif", "jpeg", "jpg", "jxl", "pbm", "pgm", "png", "ppm",
        "psb", "psd", "tif", "tiff", "webp",
        // Camera raw, as the raw converter's reader names its formats.
        "3fr", "arq", "arw", "bay", "bmq", "cap", "cine", "cr2", "cr3", "crw", "cs1", "dc2",
        "dcr", "dcs", "dng", "drf", "dxo", "eip", "erf", "fff", "iiq", "k25", "kc2", "kdc",
        "mdc", "mef", "mfw", "mos", "mrw", "nef", "nrw", "obm", "orf", "ori", "pef", "ptx",
        "pxn", "qtk", "r3d", "raf", "raw", "rdc", "rw2", "rwl", "rwz", "sr2", "srf", "srw",
        "sti", "x3f"};

bool tooManyPixels(const QSize& size)
{
    return size.isValid() && qint64(size.width()) * size.height() > MaxPicturePixels;
}

// The allowed format `fileName` is in, decided before any reader decodes it: the one its suffix
// names when that format's reader takes the file, otherwise the one its first bytes show (a
// photo under a wrong name). Only the readers' checks of the first bytes look at the file here,
// and none of them decodes it or hands it on. Empty when no allowed format reads the file.
QByteArray pictureFormat(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QStringList allowed = readableSuffixes();
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (allowed.contains(suffix)) {
        QImageReader named(&file, suffix.toLatin1());
        named.setAutoDetectImageFormat(false);
        if (named.canRead())
            return suffix.toLatin1();
        file.reset();
    }
    QImageReader probe(&file);
    probe.setDecideFormatFromContent(true);
    const QByteArray found = probe.format().toLower();
    return allowed.contains(QString::fromLatin1(found)) ? found : QByteArray();
}

// Decodes the picture `reader` reads, refused before decoding when it declares a size no picture
// has or more than MaxPicturePixels, and freed after decoding when it turns out to have more
// (a reader that told no size, or another than it decoded). `refusedSize` as loadPicture()
// gives it. Null when refused or unreadable.
// The area of the tiles of a TIFF's first picture (classic or BigTIFF), from its directory: the
// reader allocates a whole tile at once, however small the picture. Where a tag comes twice, the
// first counts, as for the reader. 0 for a TIFF without tiles and for other data.
qint64 tiffTileArea(QIODevice* device)
{
    if (!device || !device->isOpen() || device->isSequential())
        return 0;
    const qint64 at = device->pos();
    auto readAt = [device](qint64 offset, qint64 size) {
        return device->seek(offset) ? device->read(size) : QByteArray();
    };
    const QByteArray head = readAt(0, 16);
    qint64 area = 0;
    const bool classic = head.startsWith("II*\0") || head.startsWith(QByteArray("MM\0*", 4));
    const bool big = head.startsWith("II+\0") || head.startsWith(QByteArray("MM\0+", 4));
    if ((classic && head.size() >= 8) || (big && head.size() == 16)) {
        const bool little = head.at(0) == 'I';
        auto number = [little](const QByteArray& bytes, int from, int size) {
            quint64 value = 0;
            for (int i = 0; i < size && from + size <= bytes.size(); ++i) {
                const quint64 byte = uchar(bytes.at(from + (little ? size - 1 - i : i)));
                value = (value << 8) | byte;
            }
            return value;
        };
        // Classic entries are 12 bytes with a 4-byte value; BigTIFF's 20 with an 8-byte one.
        const int countSize = big ? 8 : 2, entrySize = big ? 20 : 12, valueAt = big ? 12 : 8;
        const quint64 directory = big ? number(head, 8, 8) : number(head, 4, 4);
        const QByteArray count = directory < (quint64(1) << 48)
                                         ? readAt(qint64(directory), countSize)
                                         : QByteArray();
        const qint64 entries = count.size() == countSize
                                       ? qint64(std::min<quint64>(number(count, 0, countSize), 65536))
                                       : 0;
        const QByteArray table = readAt(qint64(directory) + countSize, entries * entrySize);
        quint64 width = 0, length = 0;
        for (int i = 0; i + entrySize <= table.size(); i += entrySize) {
            const quint64 tag = number(table, i, 2);
            const quint64 type = number(table, i + 2, 2);
            // A SHORT value stands in the first two bytes of the value field, a LONG in four,
            // a LONG8 in eight.
            const int size = type == 3 ? 2 : type == 16 ? 8 : 4;
            const quint64 value = std::min<quint64>(number(table, i + valueAt, size), 1u << 31);
            if (tag == 322 && width == 0)
                width = value;
            else if (tag == 323 && length == 0)
                length = value;
        }
        area = qint64(width * length);
    }
    device->seek(at);
    return area;
}

bool isHeif(QImageReader& reader)
{
    return reader.format() == "heic" || reader.format() == "heif";
}

// What the boxes of the HEIF file `reader` reads declare, read without decoding anything;
// empty for other formats.
HeifCost heifCostOf(QImageReader& reader)
{
    QIODevice* device = reader.device();
    if (!isHeif(reader) || !device)
        return HeifCost();
    const bool wasOpen = device->isOpen();
    if (!wasOpen && !device->open(QIODevice::ReadOnly))
        return HeifCost();
    const HeifCost cost = heifCost(device);
    if (!wasOpen)
        device->close();
    return cost;
}

// Whether a HEIF file whose boxes declare `cost` may be handed to its reader; a picture
// refused for its size gives that size in `refusedSize`.
bool heifMayBeRead(const HeifCost& cost, QSize* refusedSize)
{
    if (tooManyPixels(cost.declared)) {
        if (refusedSize)
            *refusedSize = cost.declared;
        return false;
    }
    return heifCostIsPlausible(cost) && cost.codedPixels <= 2 * MaxPicturePixels;
}

QImage decodeWithinLimit(QImageReader& reader, QSize* refusedSize)
{
    if (!mayAskPictureSize(reader, refusedSize))
        return QImage();
    const QSize declared = reader.size();
    if (declaresBrokenSize(reader))
        return QImage();
    const QSize screen = gifScreenSize(reader);
    if (tooManyPixels(screen)) {
        if (refusedSize)
            *refusedSize = screen;
        return QImage();
    }
    if (!tilesFitPicture(reader))
        return QImage();
    if (tooManyPixels(declared)) {
        if (refusedSize)
            *refusedSize = declared;
        return QImage();
    }
    // A picture of 32 bits a pixel is decoded straight into a raster in huge pages: the readers
    // write into an image given to them when its size and format are those they produce.
    // Otherwise, or when the reader turns the picture upright, the reader makes its own.
    // A damaged file can leave a reader without a format, or with a value that names none.
    QImage picture;
    const QImage::Format declaredFormat = reader.imageFormat();
    if (declared.isValid() && declaredFormat > QImage::Format_Invalid
        && declaredFormat < QImage::NImageFormats
        && QImage::toPixelFormat(declaredFormat).bitsPerPixel() == 32)
        picture = hugePageImage(declared, declaredFormat);
    if (!reader.read(&picture) || picture.isNull())
        return QImage();
    if (tooManyPixels(picture.size())) {
        if (refusedSize)
            *refusedSize = picture.size();
        return QImage();
    }
    return picture;
}

} // namespace

bool mayAskPictureSize(QImageReader& reader, QSize* refusedSize)
{
    return !isHeif(reader) || heifMayBeRead(heifCostOf(reader), refusedSize);
}

bool tilesFitPicture(QImageReader& reader)
{
    const QByteArray format = reader.format();
    if (format != "tiff" && format != "tif")
        return true;
    const QSize declared = reader.size();
    return !declared.isValid()
           || tiffTileArea(reader.device())
                      <= std::max<qint64>(qint64(declared.width()) * declared.height(),
                                          4096 * 4096);
}

QSize gifScreenSize(QImageReader& reader)
{
    QIODevice* device = reader.device();
    if (reader.format() != "gif" || !device || !device->isOpen() || device->isSequential())
        return QSize();
    const qint64 at = device->pos();
    if (!device->seek(0))
        return QSize();
    const QByteArray head = device->peek(10);
    device->seek(at);
    if (head.size() < 10 || !head.startsWith("GIF"))
        return QSize();
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    return QSize(bytes[6] | (bytes[7] << 8), bytes[8] | (bytes[9] << 8));
}

QImage* loadPicture(const QString& fileName, QSize* refusedSize)
{
    if (refusedSize)
        *refusedSize = QSize();
    // Even reading the size of a PNG can cost gigabytes when its chunks lie about themselves.
    if (!pngWithinBudget(fileName))
        return nullptr;
    QImageReader reader;
    if (!setPictureFile(reader, fileName))
        return nullptr;
    reader.setAutoTransform(true);
    QImage picture = decodeWithinLimit(reader, refusedSize);
    if (picture.isNull())
        return nullptr;
    if (!reader.supportsOption(QImageIOHandler::ImageTransformation)
        && OrientedByExifOnly.contains(reader.format()))
        picture = picture.transformed(exifTransformation(fileName));
    return new QImage(std::move(picture));
}

QImage loadPictureData(const QByteArray& data, const QByteArray& format)
{
    if (!readableSuffixes().contains(QString::fromLatin1(format).toLower())
        || !pngWithinBudget(data))
        return QImage();
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    return decodeWithinLimit(reader, nullptr);
}

bool setPictureFile(QImageReader& reader, const QString& fileName)
{
    const QByteArray format = pictureFormat(fileName);
    if (format.isEmpty())
        return false;
    reader.setFileName(fileName);
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
    return true;
}

QSize declaredPictureSize(const QString& fileName)
{
    QImageReader reader;
    if (!pngWithinBudget(fileName) || !setPictureFile(reader, fileName))
        return QSize();
    // Not from the HEIF reader, which would decode the whole picture to tell.
    if (isHeif(reader)) {
        const HeifCost cost = heifCostOf(reader);
        QSize refused;
        return heifMayBeRead(cost, &refused) ? cost.declared : refused;
    }
    return reader.size();
}

bool declaresBrokenSize(QImageReader& reader)
{
    return reader.supportsOption(QImageIOHandler::Size) && !reader.size().isValid();
}

bool pictureCutShort(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || QImageReader::imageFormat(&file) != "jpeg")
        return false;
    const qint64 size = file.size();
    const uchar* data = size > 0 ? file.map(0, size) : nullptr;
    if (data)
        return !jpegReachesItsEnd(data, size);
    const QByteArray whole = file.readAll();
    return !jpegReachesItsEnd(reinterpret_cast<const uchar*>(whole.constData()), whole.size());
}

bool is32Bit(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

QImage as32Bit(const QImage& image, QImage::Format otherFormat)
{
    if (is32Bit(image))
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : otherFormat);
}

const QStringList& savedSuffixes()
{
    static const QStringList suffixes = {"jpg", "jpeg", "png", "bmp", "tif", "tiff", "webp"};
    return suffixes;
}

QStringList readableSuffixes()
{
    QStringList suffixes;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString suffix = QString::fromLatin1(format).toLower();
        if (AllowedFormats.contains(suffix))
            suffixes.append(suffix);
    }
    suffixes.removeDuplicates();
    suffixes.sort();
    return suffixes;
}

QString readablePatterns()
{
    QStringList patterns;
    for (const QString& suffix : readableSuffixes())
        patterns.append("*." + suffix);
    return patterns.join(' ');
}

bool readPictureMetadata(const QString& fileName, Exiv2::ExifData& exifData)
{
    enableContainerMetadata();
    // The metadata library walks every box of a container and every chunk of a PNG, however
    // many there are, and reads their texts whole: a file over those budgets is not given to it.
    if (!jxlBoxesWithinBudget(fileName) || !pngWithinBudget(fileName))
        return false;
    try {
        auto image = Exiv2::ImageFactory::open(toWidePath(fileName));
        image->readMetadata();
        exifData = image->exifData();
        if (exifData.empty() && image->imageType() == Exiv2::ImageType::bmff) {
            // cjxl keeps the Exif block of a JPEG XL Brotli-compressed, where the library does
            // not look (it reports every such container as generic BMFF).
            const QByteArray tiff = jxlCompressedExif(fileName);
            if (!tiff.isEmpty())
                Exiv2::ExifParser::decode(exifData,
                                          reinterpret_cast<const Exiv2::byte*>(tiff.constData()),
                                          uint32_t(tiff.size()));
        }
        Exiv2::ExifThumb(exifData).erase();
        const auto orientation = exifData.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (orientation != exifData.end() && orientation->toLong() != 1)
            orientation->setValue("1");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QImage::Format savedFormat(QImage::Format imageFormat)
{
    switch (imageFormat) {
    case QImage::Format_Grayscale16:
        return QImage::Format_Grayscale8;
    case QImage::Format_RGBX64:
        return QImage::Format_RGB32;
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        return QImage::Format_ARGB32;
    default:
        return imageFormat;
    }
}

bool savePicture(const QImage& picture, QImage::Format imageFormat, const QString& fileName,
                 int quality, Exiv2::ExifData& exifData, int* error)
{
    if (error)
        *error = 0;
    if (picture.isNull() || fileName.isEmpty())
        return false;
    // Format conversion keeps the colour space, so the writer embeds the opened file's profile.
    const QImage::Format format = savedFormat(imageFormat);
    QImage image = picture.format() == format ? sharedPixels(picture)
                                              : picture.convertToFormat(format);
    image.setDotsPerMeterX(SavedDotsPerMeter);
    image.setDotsPerMeterY(SavedDotsPerMeter);

    // Each step that fails leaves errno set to the system's reason, which is reported.
    const auto failed = [error](int reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo target(resolveTarget(fileName));
    // Replacing goes through the folder, so it would get past a write-protected file.
    if (target.exists() && !target.isWritable())
        return failed(notWritableReason(target));
    const QString temporary = createSiblingFile(target);
    if (temporary.isEmpty())
        return failed(errno);
    exifData["Exif.Image.Software"] = "Patchfill";
    const QByteArray contents = encodePicture(image, target.suffix(), quality, exifData);
    if (contents.isEmpty()) {
        QFile::remove(temporary);
        return failed(0);
    }
    errno = 0;
    bool ok = writeWhole(temporary, contents);
    if (ok && target.exists())
        ok = QFile::setPermissions(temporary, target.permissions());
    if (ok)
        ok = replaceFile(temporary, target.absoluteFilePath());
    if (!ok) {
        const int reason = errno;
        QFile::remove(temporary);
        return failed(reason);
    }
    return true;
}

bool writePictureMetadata(const QString& fileName, Exiv2::ExifData& exifData)
{
    exifData["Exif.Image.Software"] = "Patchfill";
    try {
        auto image = Exiv2::ImageFactory::open(toWidePath(fileName));
        putExifData(*image, exifData);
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
