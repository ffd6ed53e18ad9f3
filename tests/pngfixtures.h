#ifndef PNGFIXTURES_H
#define PNGFIXTURES_H

#include <QByteArray>
#include <QtEndian>

// PNG files built byte by byte, for pictures that declare more than they hold.

inline quint32 crc32Of(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A PNG file of grey-scale pixels, one bit each, all black: a few kilobytes even for hundreds of
// megapixels. With `rows` below `height` the image data ends early. `imageData`, when given, is
// the zlib stream of the image data instead (all zeros are black rows).
inline QByteArray blackPng(quint32 width, quint32 height, quint32 rows,
                           const QByteArray& imageData = QByteArray())
{
    auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        const QByteArray body = QByteArray(type) + data;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(quint32(crc32Of(body)), crc.data());
        return out + body + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 1;  // bit depth; colour type 0 (grey), standard compression, filter, no interlace
    const QByteArray raw(int(rows * (1 + (width + 7) / 8)), '\0');
    // qCompress puts the length in front of a zlib stream, which is what IDAT holds.
    const QByteArray compressed = imageData.isEmpty() ? qCompress(raw, 9).mid(4) : imageData;
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed)
           + chunk("IEND", QByteArray());
}

#endif
