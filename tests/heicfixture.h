#ifndef HEICFIXTURE_H
#define HEICFIXTURE_H

#include <QByteArray>
#include <QSize>
#include <QtEndian>

// The HEVC sequence parameter set of the tile below, for a frame of `frame`: its bits with the
// frame's width and height written anew, emulation prevention bytes put back.
inline QByteArray hevcParameterSet(const QSize& frame)
{
    // The set for 64 x 64 without its emulation prevention bytes; its fields after the first
    // 15 bytes are the set's number ("1"), 4:2:0 ("010"), width and height (Exp-Golomb), then
    // the rest.
    const QByteArray set = QByteArray::fromHex(
            "42010103700000009000000000001ea020810596eaae9ae6e04040c0800000008000000084");
    QByteArray bits;
    for (int i = 15; i < set.size(); ++i)
        for (int b = 7; b >= 0; --b)
            bits += (uchar(set.at(i)) >> b) & 1 ? '1' : '0';
    QByteArray rest = bits.mid(30);
    rest.truncate(rest.lastIndexOf('1'));   // the stop bit and the padding
    auto expGolomb = [](quint32 value) {
        const QByteArray binary = QByteArray::number(value + 1, 2);
        return QByteArray(binary.size() - 1, '0') + binary;
    };
    bits = "1010" + expGolomb(quint32(frame.width())) + expGolomb(quint32(frame.height())) + rest
           + '1';
    bits += QByteArray((8 - bits.size() % 8) % 8, '0');
    QByteArray raw = set.left(15);
    for (int i = 0; i < bits.size(); i += 8)
        raw += char(bits.mid(i, 8).toUInt(nullptr, 2));
    QByteArray escaped;
    int zeros = 0;
    for (const char c : raw) {
        if (zeros >= 2 && uchar(c) <= 3) {
            escaped += '\x03';
            zeros = 0;
        }
        escaped += c;
        zeros = c == 0 ? zeros + 1 : 0;
    }
    return escaped;
}

// A HEIC whose primary picture is a grid of one 64 x 64 HEVC tile, declared (its "ispe") as
// `declared` and put together on a canvas of `canvas`, as the grid's own description says. The
// reader allocates the canvas, whatever the picture declares. With `inBandFrame`, the tile's
// parameter sets are in its own data instead of its property, and declare that frame size: the
// decoder takes them from there as well.
inline QByteArray heicGrid(const QSize& canvas, const QSize& declared,
                           const QSize& inBandFrame = QSize())
{
    auto box = [](const char* type, const QByteArray& body) {
        QByteArray bytes(8, '\0');
        qToBigEndian(quint32(8 + body.size()), bytes.data());
        bytes.replace(4, 4, type);
        return bytes + body;
    };
    auto fullBox = [&box](const char* type, int version, const QByteArray& body) {
        return box(type, char(version) + QByteArray(3, '\0') + body);
    };
    auto be = [](quint32 value, int size) {
        QByteArray bytes;
        for (int i = size - 1; i >= 0; --i)
            bytes += char((value >> (8 * i)) & 0xff);
        return bytes;
    };
    // The tile's coding parameters (parameter sets for 64 x 64) and its one coded slice.
    QByteArray hvcC = QByteArray::fromHex(
            "0103700000000000000000001ef000fcfdf8f800000f03200001001840010c01ffff03700000030090"
            "0000030000ffffff270240210001002a42010103700000030090000003000003001ea020810596eaae"
            "9ae6e04040c0800000030080000003008422000100064401c173c189");
    QByteArray slice = QByteArray::fromHex(
            "000000542801af09c869ce1e3deeace5b9ce9a397ee0b456c0efaee49c2b57c962752bca32d034c35d"
            "24f31051a2eb7ad669147afeee028053a0024fef76a3678f4f40cdbfd08a868f72685875996b4d0e13"
            "c9cef991e298");
    const QByteArray grid = QByteArray(4, '\0') + be(canvas.width(), 2) + be(canvas.height(), 2);
    if (inBandFrame.isValid()) {
        hvcC.truncate(22);
        hvcC += '\0';   // no parameter sets
        QByteArray sets;
        for (const QByteArray& unit :
             {QByteArray::fromHex("40010c01ffff037000000300900000030000ffffff270240"),
              hevcParameterSet(inBandFrame), QByteArray::fromHex("4401c173c189")})
            sets += be(quint32(unit.size()), 4) + unit;
        slice.prepend(sets);
    }

    const QByteArray ftyp = box("ftyp", "heic" + QByteArray(4, '\0') + "mif1heicmiaf");
    const QByteArray rest =
            fullBox("hdlr", 0, QByteArray(4, '\0') + "pict" + QByteArray(13, '\0'))
            + fullBox("pitm", 0, be(2, 2));
    const QByteArray items =
            fullBox("iinf", 0,
                    be(2, 2) + fullBox("infe", 2, be(1, 2) + be(0, 2) + QByteArray("hvc1", 5))
                            + fullBox("infe", 2, be(2, 2) + be(0, 2) + QByteArray("grid", 5)))
            + fullBox("iref", 0, box("dimg", be(2, 2) + be(1, 2) + be(1, 2)))
            + box("iprp",
                  box("ipco",
                      box("hvcC", hvcC) + fullBox("ispe", 0, be(64, 4) + be(64, 4))
                              + fullBox("ispe", 0, be(declared.width(), 4)
                                                           + be(declared.height(), 4)))
                          + fullBox("ipma", 0, be(2, 4) + be(1, 2) + "\x02\x81\x02" + be(2, 2)
                                                       + "\x01\x03"));
    // The item locations: the grid's description, then the slice, both in "mdat".
    auto meta = [&](quint32 data) {
        const QByteArray iloc = fullBox(
                "iloc", 1,
                QByteArray("\x44\x40", 2) + be(2, 2) + be(1, 2) + be(0, 4) + be(data + 8, 4)
                        + be(1, 2) + be(0, 4) + be(slice.size(), 4) + be(2, 2) + be(0, 4)
                        + be(data, 4) + be(1, 2) + be(0, 4) + be(8, 4));
        return fullBox("meta", 0, rest + iloc + items);
    };
    const quint32 data = quint32(ftyp.size() + meta(0).size() + 8);
    return ftyp + meta(data) + box("mdat", grid + slice);
}

#endif
