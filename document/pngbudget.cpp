#include "pngbudget.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

const char Signature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 SignatureSize = 8;
// Chunk lengths are 31-bit numbers.
constexpr quint32 MaxChunkLength = 0x7FFFFFFFu;

quint32 bigEndian(const uchar* bytes)
{
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8)
           | quint32(bytes[3]);
}

// Reads `length` bytes of chunk data from `device` and tells how many bytes the compressed
// stream in it inflates to, stopping once that passes `limit`. The stream follows the
// fields that `header` lists in order: '0' a NUL-terminated one (a keyword), 'b' a single byte (a
// flag or the compression method). Data whose header does not fit, or whose stream is damaged,
// counts as what it inflated to so far: the decoder refuses it on its own, at no cost.
qint64 inflatedSize(QIODevice& device, qint64 length, const char* header, qint64 limit)
{
    std::array<char, 16384> in {};
    std::array<unsigned char, 65536> out {};
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit(&stream) != Z_OK)
        return 0;
    qint64 total = 0;
    const char* field = header;
    bool done = false;
    while (length > 0 && !done && total <= limit) {
        const qint64 got = device.read(in.data(), qMin<qint64>(length, qint64(in.size())));
        if (got <= 0)
            break;
        length -= got;
        qint64 start = 0;
        for (; start < got && *field; ++start) {
            if (*field == 'b' || in[size_t(start)] == '\0')
                ++field;
        }
        stream.next_in = reinterpret_cast<Bytef*>(in.data() + start);
        stream.avail_in = uInt(got - start);
        while (stream.avail_in > 0 && total <= limit) {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            const int status = inflate(&stream, Z_NO_FLUSH);
            total += qint64(out.size() - stream.avail_out);
            if (status != Z_OK) {
                done = true;
                break;
            }
        }
    }
    inflateEnd(&stream);
    return total;
}

// iTXt holds its text compressed only when its compression flag, right after the keyword, is set.
bool compressedInternationalText(QIODevice& device, qint64 length)
{
    const QByteArray head = device.peek(qMin<qint64>(length, 81));
    const int nul = head.indexOf('\0');
    return nul >= 0 && nul + 1 < head.size() && head.at(nul + 1) != '\0';
}

// The most compressed image data a PNG of the header `header` (IHDR's 13 bytes) may have: its
// rows, each with its filter byte, as deflate stores them uncompressed at worst, and a margin.
// More is data after the picture, which the decoder inflates to the end: a megabyte of it can
// inflate to a gigabyte of zeros.
qint64 compressedImageBudget(const QByteArray& header)
{
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    const double width = bigEndian(bytes), height = bigEndian(bytes + 4);
    const int depth = bytes[8], colourType = bytes[9];
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const double rows = height * (1 + std::ceil(width * channels * depth / 8));
    // Interlaced pictures have seven passes, each row with a filter byte and whole bytes.
    const double raw = bytes[12] ? rows * 1.125 + 7 * height : rows;
    return qint64(std::min(raw * 1.02 + 65536, 1e15));
}

bool walkChunks(QIODevice& device)
{
    if (device.read(SignatureSize) != QByteArray(Signature, SignatureSize))
        return true;
    const qint64 end = device.size();
    // What the text and profile chunks read so far may still come to.
    qint64 budget = MaxInflatedMetadata;
    // What the image data may come to, compressed, and what they came to so far.
    qint64 imageBudget = -1;
    qint64 imageData = 0;
    for (int chunks = 0;; ++chunks) {
        if (chunks == MaxChunks)
            return false;
        uchar header[8];
        if (device.read(reinterpret_cast<char*>(header), 8) != 8)
            return true;
        const quint32 length = bigEndian(header);
        const QByteArray type(reinterpret_cast<const char*>(header + 4), 4);
        const qint64 dataStart = device.pos();
        // Image data is read in pieces, and may end early in a damaged file; what follows it
        // cannot be found then.
        if (type == "IDAT" && dataStart + qint64(length) + 4 > end)
            return true;
        if (length > MaxChunkLength || dataStart + qint64(length) + 4 > end)
            return false;
        if (type == "IEND")
            return true;
        if (type == "IHDR" && length >= 13) {
            const QByteArray header = device.peek(13);
            if (header.size() == 13)
                imageBudget = compressedImageBudget(header);
        }
        if (type == "IDAT") {
            imageData += length;
            if (imageBudget >= 0 && imageData > imageBudget)
                return false;
        }
        // Keyword, compression method; for iTXt also the flag, language and translated keyword.
        if (type == "zTXt" || type == "iCCP")
            budget -= inflatedSize(device, length, "0b", budget);
        else if (type == "iTXt" && compressedInternationalText(device, length))
            budget -= inflatedSize(device, length, "0bb00", budget);
        else if (type == "tEXt" || type == "iTXt")
            budget -= length;
        if (budget < 0)
            return false;
        // The data and the check sum.
        if (!device.seek(dataStart + qint64(length) + 4))
            return true;
    }
}

} // namespace

bool pngWithinBudget(QIODevice& device)
{
    if (device.isSequential() || !device.isOpen())
        return true;
    const qint64 start = device.pos();
    const bool within = walkChunks(device);
    device.seek(start);
    return within;
}

bool pngWithinBudget(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    return pngWithinBudget(file);
}

bool pngWithinBudget(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return true;
    return pngWithinBudget(buffer);
}
