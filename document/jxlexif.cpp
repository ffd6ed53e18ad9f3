#include "jxlexif.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <brotli/decode.h>

#include <memory>

namespace {

// Every JPEG XL container starts with this box; a bare codestream (FF 0A) has no boxes at all.
const QByteArray SignatureBox("\0\0\0\x0c" "JXL \x0d\x0a\x87\x0a", 12);

// How much compressed data is read from the file at a time.
constexpr qint64 ReadChunk = 64 * 1024;

struct Box
{
    QByteArray type;
    qint64 contents = 0;  // file position of the contents, after the header
    qint64 size = 0;      // of the contents
};

// Reads the header of the box at the file's position. False at the end of the file and for a
// header that is cut short, declares less than itself or more than the rest of the file: the
// boxes after such a one cannot be found.
bool readBox(QFile& file, Box& box)
{
    const qint64 start = file.pos();
    const qint64 remaining = file.size() - start;
    const QByteArray header = file.read(8);
    if (header.size() < 8)
        return false;
    box.type = header.mid(4);
    quint64 size = qFromBigEndian<quint32>(header.constData());
    qint64 headerSize = 8;
    if (size == 1) {  // a 64-bit size follows the type
        const QByteArray largeSize = file.read(8);
        if (largeSize.size() < 8)
            return false;
        size = qFromBigEndian<quint64>(largeSize.constData());
        headerSize = 16;
    } else if (size == 0) {  // the box runs to the end of the file
        size = quint64(remaining);
    }
    if (size < quint64(headerSize) || size > quint64(remaining))
        return false;
    box.contents = start + headerSize;
    box.size = qint64(size) - headerSize;
    return true;
}

using Decoder = std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)>;

// Inflates the `size` bytes of Brotli data at the file's position, reading and decoding them a
// piece at a time so that the output is checked against MaxJxlExifSize as it grows. Empty when
// the data do not hold one whole stream or it inflates to more than that.
QByteArray inflate(QFile& file, qint64 size)
{
    const Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr),
                          &BrotliDecoderDestroyInstance);
    if (!decoder)
        return {};
    QByteArray inflated;
    QByteArray input;
    QByteArray output(int(ReadChunk), Qt::Uninitialized);
    size_t availableIn = 0;
    const uint8_t* nextIn = nullptr;
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT;
    while (result != BROTLI_DECODER_RESULT_SUCCESS) {
        if (result == BROTLI_DECODER_RESULT_ERROR)
            return {};
        if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) {
            input = file.read(qMin(size, ReadChunk));
            if (input.isEmpty())
                return {};  // the stream ends with the box: cut short
            size -= input.size();
            nextIn = reinterpret_cast<const uint8_t*>(input.constData());
            availableIn = size_t(input.size());
        }
        size_t availableOut = size_t(output.size());
        auto* nextOut = reinterpret_cast<uint8_t*>(output.data());
        result = BrotliDecoderDecompressStream(decoder.get(), &availableIn, &nextIn,
                                               &availableOut, &nextOut, nullptr);
        inflated.append(output.constData(), output.size() - int(availableOut));
        if (inflated.size() > MaxJxlExifSize)
            return {};
    }
    return inflated;
}

// The TIFF data of the contents of an Exif box: a 32-bit big-endian offset, then, that many
// bytes further, the TIFF header. Empty when there is no TIFF header there.
QByteArray tiffData(const QByteArray& exifBox)
{
    if (exifBox.size() < 4)
        return {};
    const quint32 offset = qFromBigEndian<quint32>(exifBox.constData());
    if (offset > quint32(exifBox.size() - 4))
        return {};
    const QByteArray tiff = exifBox.mid(4 + int(offset));
    if (!tiff.startsWith(QByteArray("II*\0", 4)) && !tiff.startsWith(QByteArray("MM\0*", 4)))
        return {};
    return tiff;
}

} // namespace

QByteArray jxlCompressedExif(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential()
        || file.read(SignatureBox.size()) != SignatureBox)
        return {};
    Box box;
    for (int boxes = 0; boxes < MaxJxlBoxes && readBox(file, box); ++boxes) {
        // A "brob" box holds the type of the box it compresses, then the Brotli stream.
        if (box.type == "brob" && box.size >= 4 && file.read(4) == "Exif")
            return tiffData(inflate(file, box.size - 4));
        if (!file.seek(box.contents + box.size))
            break;
    }
    return {};
}

bool jxlBoxesWithinBudget(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential()
        || file.read(SignatureBox.size()) != SignatureBox)
        return true;
    Box box;
    for (int boxes = 0; readBox(file, box); ++boxes) {
        if (boxes == MaxJxlBoxes)
            return false;
        if (!file.seek(box.contents + box.size))
            break;
    }
    return true;
}
