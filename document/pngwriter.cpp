#include "pngwriter.h"

#include <QColorSpace>
#include <QImage>
#include <QVector>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

// How the rows are filtered and compressed, picked by settingsForLevel().
struct PngSettings
{
    int level = Z_DEFAULT_COMPRESSION;
    int filters = PNG_ALL_FILTERS;
    int strategy = Z_FILTERED;
};

PngSettings settingsForLevel(int level)
{
    PngSettings settings;
    if (level < 0 || level > 9)
        return settings;
    settings.level = level;
    if (level == 0) {
        // Stored: a filter would only cost time.
        settings.filters = PNG_FILTER_NONE;
        settings.strategy = Z_DEFAULT_STRATEGY;
    } else if (level <= 3) {
        // The difference to the left neighbour leaves small numbers in a photo's rows, which
        // Huffman coding alone packs within a few per cent of the full search, at a fraction of
        // its time (and faster than run-length matching, which finds little in a camera's
        // noise); trying every filter on every row would cost more than the compression.
        // Levels 2 and 3 add the run-length matching that flat areas of drawings profit from.
        settings.filters = PNG_FILTER_SUB;
        settings.strategy = level == 1 ? Z_HUFFMAN_ONLY : Z_RLE;
    }
    return settings;
}

// What the file says besides the pixels, gathered before libpng runs: libpng reports errors by
// jumping out of its calls, past the destructors of anything made in between.
struct PngExtras
{
    QByteArray iccName;
    QByteArray icc;
    std::vector<QByteArray> textKeys;
    std::vector<QByteArray> textValues;
    std::vector<bool> textIsLatin1;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
};

// A PNG keyword: 1 to 79 Latin-1 characters, printable, without leading, trailing or double
// spaces.
bool validKeyword(const QString& key)
{
    if (key.isEmpty() || key.size() > 79 || key.startsWith(' ') || key.endsWith(' ')
        || key.contains(QLatin1String("  ")))
        return false;
    for (const QChar c : key) {
        const ushort u = c.unicode();
        if (u < 32 || (u > 126 && u < 161) || u > 255)
            return false;
    }
    return true;
}

bool isLatin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 255)
            return false;
    return true;
}

PngExtras extrasOf(const QImage& image)
{
    PngExtras extras;
    const QColorSpace colorSpace = image.colorSpace();
    if (colorSpace.isValid()) {
        extras.icc = colorSpace.iccProfile();
        extras.iccName = QByteArrayLiteral("ICC Profile");
    }
    for (const QString& key : image.textKeys()) {
        if (!validKeyword(key))
            continue;
        const QString value = image.text(key);
        extras.textKeys.push_back(key.toLatin1());
        extras.textIsLatin1.push_back(isLatin1(value));
        extras.textValues.push_back(extras.textIsLatin1.back() ? value.toLatin1()
                                                               : value.toUtf8());
    }
    if (image.format() == QImage::Format_Indexed8) {
        const QVector<QRgb> table = image.colorTable();
        int lastTransparent = -1;
        for (int i = 0; i < table.size(); ++i) {
            const QRgb c = table.at(i);
            extras.palette.push_back(png_color{png_byte(qRed(c)), png_byte(qGreen(c)),
                                               png_byte(qBlue(c))});
            extras.paletteAlpha.push_back(png_byte(qAlpha(c)));
            if (qAlpha(c) != 255)
                lastTransparent = i;
        }
        // tRNS lists the alpha of the leading entries only; the rest are opaque.
        extras.paletteAlpha.resize(size_t(lastTransparent + 1));
    }
    return extras;
}

void appendData(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), int(length));
}

void flushNothing(png_structp) {}

void ignoreWarning(png_structp, png_const_charp) {}

void setHeader(png_structp png, png_infop info, const QImage& image, const PngExtras& extras)
{
    int colorType = PNG_COLOR_TYPE_RGB;
    switch (image.format()) {
    case QImage::Format_ARGB32: colorType = PNG_COLOR_TYPE_RGB_ALPHA; break;
    case QImage::Format_Grayscale8: colorType = PNG_COLOR_TYPE_GRAY; break;
    case QImage::Format_Indexed8: colorType = PNG_COLOR_TYPE_PALETTE; break;
    default: break;
    }
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, extras.palette.data(), int(extras.palette.size()));
        if (!extras.paletteAlpha.empty())
            png_set_tRNS(png, info, extras.paletteAlpha.data(), int(extras.paletteAlpha.size()),
                         nullptr);
    }
    if (!extras.icc.isEmpty())
        png_set_iCCP(png, info, extras.iccName.constData(), PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(extras.icc.constData()),
                     png_uint_32(extras.icc.size()));
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(image.dotsPerMeterX()),
                     png_uint_32(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
    if (!image.offset().isNull())
        png_set_oFFs(png, info, image.offset().x(), image.offset().y(), PNG_OFFSET_PIXEL);
}

void setTexts(png_structp png, png_infop info, const PngExtras& extras)
{
    std::vector<png_text> texts(extras.textKeys.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        png_text& text = texts[i];
        text = png_text();
        // Long texts (XMP packets among them) are compressed, as Qt's writer does it.
        const bool longText = extras.textValues[i].size() > 40;
        if (extras.textIsLatin1[i])
            text.compression = longText ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
        else
            text.compression = longText ? PNG_ITXT_COMPRESSION_zTXt : PNG_ITXT_COMPRESSION_NONE;
        text.key = const_cast<png_charp>(extras.textKeys[i].constData());
        text.text = const_cast<png_charp>(extras.textValues[i].constData());
        text.text_length = png_size_t(extras.textValues[i].size());
    }
    if (!texts.empty())
        png_set_text(png, info, texts.data(), int(texts.size()));
}

// Qt's 32-bit pixels are one integer each, 0xAARRGGBB; PNG wants the bytes R, G, B (and A).
// Done here rather than by libpng's own transformations, which go byte by byte and cost a
// third of the encoding time.
void rgbRow(const QRgb* in, int width, png_bytep out)
{
    for (int x = 0; x < width; ++x) {
        const QRgb p = in[x];
        out[3 * x] = png_byte(p >> 16);
        out[3 * x + 1] = png_byte(p >> 8);
        out[3 * x + 2] = png_byte(p);
    }
}

void rgbaRow(const QRgb* in, int width, png_bytep out)
{
    for (int x = 0; x < width; ++x) {
        const QRgb p = in[x];
        out[4 * x] = png_byte(p >> 16);
        out[4 * x + 1] = png_byte(p >> 8);
        out[4 * x + 2] = png_byte(p);
        out[4 * x + 3] = png_byte(p >> 24);
    }
}

void writeRows(png_structp png, const QImage& image, png_bytep buffer)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        if (image.format() == QImage::Format_RGB32)
            rgbRow(reinterpret_cast<const QRgb*>(line), width, buffer);
        else if (image.format() == QImage::Format_ARGB32)
            rgbaRow(reinterpret_cast<const QRgb*>(line), width, buffer);
        else
            std::memcpy(buffer, line, size_t(width));
        png_write_row(png, buffer);
    }
}

// Runs libpng over `image` into `out`. Only plain data live in this frame, so that an error's
// jump out of libpng skips no destructor.
bool writeWithLibpng(const QImage& image, const PngSettings& settings, const PngExtras& extras,
                     png_bytep rowBuffer, QByteArray& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr,
                                              ignoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // A colour profile that libpng finds fault with is left out rather than failing the save.
    png_set_benign_errors(png, 1);
    png_set_write_fn(png, &out, appendData, flushNothing);
    png_set_compression_level(png, settings.level);
    png_set_compression_strategy(png, settings.strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.filters);
    // Fewer, larger IDAT chunks and calls into zlib.
    png_set_compression_buffer_size(png, 1 << 18);
    setHeader(png, info, image, extras);
    setTexts(png, info, extras);
    png_write_info(png, info);
    writeRows(png, image, rowBuffer);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool encodesPngFormat(int format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_Grayscale8 || format == QImage::Format_Indexed8;
}

int pngLevelForQuality(int quality)
{
    return quality < 0 ? -1 : (100 - qMin(quality, 100)) * 9 / 91;
}

QByteArray encodePng(const QImage& image, int level)
{
    if (image.isNull() || !encodesPngFormat(image.format())
        || (image.format() == QImage::Format_Indexed8 && image.colorCount() == 0))
        return QByteArray();
    PngSettings settings = settingsForLevel(level);
    // Palette indices are no quantities: a difference between neighbours means nothing.
    if (image.format() == QImage::Format_Indexed8)
        settings.filters = PNG_FILTER_NONE;
    const PngExtras extras = extrasOf(image);
    std::vector<png_byte> rowBuffer(size_t(image.width()) * 4);
    QByteArray out;
    // Room for about half the raw pixels, which most photos come to at the fast levels.
    out.reserve(int(qMin<qint64>(qint64(image.sizeInBytes()) / 2, 1 << 30)));
    if (!writeWithLibpng(image, settings, extras, rowBuffer.data(), out))
        return QByteArray();
    return out;
}
