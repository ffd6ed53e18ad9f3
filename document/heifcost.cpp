#include "heifcost.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QSet>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

// More pixels than any picture is made of; counts stop here, so that sums of lying sizes cannot
// overflow.
constexpr qint64 TooManyPixels = qint64(1) << 50;

// The most of a coded picture's data that is looked through for its parameter sets: more than
// a 48 MP photo's.
constexpr qint64 MaxHeifItemRead = 64 * 1024 * 1024;

// A box's type and contents (without its header), within the bytes it was found in.
struct Box {
    QByteArray type;
    QByteArray body;
};

// The big-endian number at `at`; 0 where `bytes` end before it does.
quint32 be32(const QByteArray& bytes, int at)
{
    return at >= 0 && at <= bytes.size() - 4 ? qFromBigEndian<quint32>(bytes.constData() + at) : 0;
}

quint16 be16(const QByteArray& bytes, int at)
{
    return at >= 0 && at <= bytes.size() - 2 ? qFromBigEndian<quint16>(bytes.constData() + at) : 0;
}

// The boxes that `bytes` holds one after the other, from `from` on; stops at the first box whose
// size lies about itself.
QList<Box> childBoxes(const QByteArray& bytes, int from = 0)
{
    QList<Box> boxes;
    int at = from;
    while (at + 8 <= bytes.size()) {
        qint64 size = be32(bytes, at);
        int header = 8;
        if (size == 1) {
            if (at + 16 > bytes.size())
                break;
            size = qint64(qFromBigEndian<quint64>(bytes.constData() + at + 8) & 0x7fffffffffffffff);
            header = 16;
        } else if (size == 0) {
            size = bytes.size() - at;
        }
        if (size < header || size > bytes.size() - at)
            break;
        boxes.append({bytes.mid(at + 4, 4), bytes.mid(at + header, int(size) - header)});
        at += int(size);
    }
    return boxes;
}

Box childBox(const QList<Box>& boxes, const char* type)
{
    for (const Box& box : boxes)
        if (box.type == type)
            return box;
    return Box();
}

// Reads bits from an HEVC parameter set, skipping its emulation prevention bytes, or from an AV1
// header.
class BitReader
{
public:
    // `escaped`: the bytes hold emulation prevention bytes (00 00 03), as HEVC's do.
    explicit BitReader(const QByteArray& nal, bool escaped = true)
    {
        if (!escaped) {
            m_bytes = nal;
            return;
        }
        m_bytes.reserve(nal.size());
        int zeros = 0;
        for (const char c : nal) {
            const uchar byte = uchar(c);
            if (zeros >= 2 && byte == 3) {
                zeros = 0;
                continue;
            }
            zeros = byte == 0 ? zeros + 1 : 0;
            m_bytes.append(char(byte));
        }
    }

    bool failed() const { return m_failed; }

    quint32 bits(int count)
    {
        quint32 value = 0;
        for (int i = 0; i < count; ++i) {
            if (m_at >= qint64(m_bytes.size()) * 8) {
                m_failed = true;
                return 0;
            }
            const int bit = (uchar(m_bytes.at(int(m_at / 8))) >> (7 - m_at % 8)) & 1;
            value = (value << 1) | quint32(bit);
            ++m_at;
        }
        return value;
    }

    void skip(int count)
    {
        m_at += count;
        if (m_at > qint64(m_bytes.size()) * 8)
            m_failed = true;
    }

    // An unsigned Exp-Golomb number; values past 32 bits count as failures.
    quint32 exponentialGolomb()
    {
        int zeros = 0;
        while (bits(1) == 0 && !m_failed)
            if (++zeros > 31) {
                m_failed = true;
                return 0;
            }
        return zeros == 0 ? 0 : (1u << zeros) - 1 + bits(zeros);
    }

    // AV1's variable-length number: as an Exp-Golomb one, but 32 zeros or more mean 2^32 - 1.
    quint32 uvlc()
    {
        int zeros = 0;
        while (bits(1) == 0 && !m_failed)
            if (++zeros >= 32)
                return 0xffffffff;
        return zeros == 0 ? 0 : (1u << zeros) - 1 + bits(zeros);
    }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
    bool m_failed = false;
};

// The coded frame size that an HEVC sequence parameter set (with its two-byte NAL unit header)
// gives; invalid when the set is cut short.
QSize spsFrameSize(const QByteArray& nal)
{
    BitReader sps(nal);
    sps.skip(16 + 4);
    const int subLayers = int(sps.bits(3));
    sps.skip(1);
    // profile_tier_level: the general profile and level, then those of each sub-layer that has
    // them.
    sps.skip(88 + 8);
    QVector<bool> profilePresent(subLayers), levelPresent(subLayers);
    for (int i = 0; i < subLayers; ++i) {
        profilePresent[i] = sps.bits(1);
        levelPresent[i] = sps.bits(1);
    }
    if (subLayers > 0)
        sps.skip(2 * (8 - subLayers));
    for (int i = 0; i < subLayers; ++i)
        sps.skip((profilePresent[i] ? 88 : 0) + (levelPresent[i] ? 8 : 0));
    sps.exponentialGolomb();
    if (sps.exponentialGolomb() == 3)
        sps.skip(1);
    const quint32 width = sps.exponentialGolomb();
    const quint32 height = sps.exponentialGolomb();
    if (sps.failed() || width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return QSize();
    return QSize(int(width), int(height));
}

qint64 areaOf(const QSize& frame)
{
    return frame.isValid() ? qint64(frame.width()) * frame.height() : 0;
}

// The largest frame that the sequence parameter sets among the NAL units in `data` give, each
// unit after its length in `lengthSize` bytes, as a coded HEVC picture holds them. The decoder
// takes parameter sets from the picture as well as from its "hvcC" property.
qint64 inBandCodedPixels(const QByteArray& data, int lengthSize)
{
    qint64 largest = 0;
    qint64 at = 0;
    while (at + lengthSize + 2 <= data.size()) {
        quint32 length = 0;
        for (int i = 0; i < lengthSize; ++i)
            length = (length << 8) | uchar(data.at(int(at + i)));
        at += lengthSize;
        if (length > quint32(data.size() - at))
            break;
        if (((uchar(data.at(int(at))) >> 1) & 0x3f) == 33)
            largest = std::max(largest, areaOf(spsFrameSize(data.mid(int(at), int(length)))));
        at += length;
    }
    return largest;
}

// The largest frame an AV1 sequence header allows, from its bits (the header's payload).
QSize av1MaxFrameSize(const QByteArray& payload)
{
    BitReader header(payload, false);
    header.skip(3 + 1);
    const bool reduced = header.bits(1);
    if (reduced) {
        header.skip(5);
    } else {
        bool decoderModel = false;
        int bufferDelayLength = 0;
        if (header.bits(1)) {   // timing information
            header.skip(32 + 32);
            if (header.bits(1))
                header.uvlc();
            decoderModel = header.bits(1);
            if (decoderModel) {
                bufferDelayLength = int(header.bits(5)) + 1;
                header.skip(32 + 5 + 5);
            }
        }
        const bool displayDelay = header.bits(1);
        const int operatingPoints = int(header.bits(5)) + 1;
        for (int i = 0; i < operatingPoints && !header.failed(); ++i) {
            header.skip(12);
            if (header.bits(5) > 7)
                header.skip(1);
            if (decoderModel && header.bits(1))
                header.skip(2 * bufferDelayLength + 1);
            if (displayDelay && header.bits(1))
                header.skip(4);
        }
    }
    const int widthBits = int(header.bits(4)) + 1;
    const int heightBits = int(header.bits(4)) + 1;
    const quint64 width = quint64(header.bits(widthBits)) + 1;
    const quint64 height = quint64(header.bits(heightBits)) + 1;
    if (header.failed() || width > 0x7fffffff || height > 0x7fffffff)
        return QSize();
    return QSize(int(width), int(height));
}

// The largest frame that the sequence headers among the AV1 open bitstream units in `data`
// allow: those of an "av1C" property's configuration (from byte 4 on) or of a coded picture.
qint64 av1CodedPixels(const QByteArray& data, int from)
{
    qint64 largest = 0;
    int at = from;
    while (at < data.size()) {
        const uchar head = uchar(data.at(at++));
        const int type = (head >> 3) & 15;
        if (head & 4)
            ++at;   // the extension byte
        qint64 size = data.size() - at;
        if (head & 2) {
            size = 0;
            for (int i = 0; i < 8; ++i) {
                if (at >= data.size())
                    return largest;
                const uchar byte = uchar(data.at(at++));
                size |= qint64(byte & 0x7f) << (7 * i);
                if (!(byte & 0x80))
                    break;
            }
        }
        if (size < 0 || size > data.size() - at)
            break;
        if (type == 1)
            largest = std::max(largest, areaOf(av1MaxFrameSize(data.mid(at, int(size)))));
        at += int(size);
    }
    return largest;
}

// The largest frame that the parameter sets of an "hvcC" property give.
qint64 hvcCodedPixels(const QByteArray& hvcC)
{
    if (hvcC.size() < 23)
        return 0;
    qint64 largest = 0;
    int at = 22;
    const int arrays = uchar(hvcC.at(at++));
    for (int a = 0; a < arrays && at + 3 <= hvcC.size(); ++a) {
        const int nalType = uchar(hvcC.at(at)) & 0x3f;
        const int count = be16(hvcC, at + 1);
        at += 3;
        for (int n = 0; n < count && at + 2 <= hvcC.size(); ++n) {
            const int length = be16(hvcC, at);
            at += 2;
            if (length > hvcC.size() - at)
                return largest;
            if (nalType == 33)
                largest = std::max(largest, areaOf(spsFrameSize(hvcC.mid(at, length))));
            at += length;
        }
    }
    return largest;
}

// The contents of the top-level "meta" box, or empty when there is none or it is larger than
// MaxHeifMetaSize.
QByteArray metaBox(QIODevice* device)
{
    qint64 at = 0;
    for (int boxes = 0; boxes < 64; ++boxes) {
        if (!device->seek(at))
            break;
        const QByteArray header = device->read(16);
        if (header.size() < 8)
            break;
        qint64 size = be32(header, 0);
        qint64 headerSize = 8;
        if (size == 1) {
            if (header.size() < 16)
                break;
            size = qint64(qFromBigEndian<quint64>(header.constData() + 8) & 0x7fffffffffffffff);
            headerSize = 16;
        } else if (size == 0) {
            size = device->size() - at;
        }
        if (size < headerSize || size > device->size() - at)
            break;
        if (header.mid(4, 4) == "meta") {
            if (size - headerSize > MaxHeifMetaSize || !device->seek(at + headerSize))
                break;
            return device->read(size - headerSize);
        }
        at += size;
    }
    return QByteArray();
}

} // namespace

HeifCost heifCost(QIODevice* device)
{
    HeifCost cost;
    if (!device || !device->isOpen() || device->isSequential())
        return cost;
    const qint64 was = device->pos();
    const QByteArray meta = metaBox(device);
    // "meta" is a full box: a version and flags come before its boxes.
    const QList<Box> boxes = childBoxes(meta, 4);

    const Box pitm = childBox(boxes, "pitm");
    if (pitm.body.size() < 6) {
        device->seek(was);
        return cost;
    }
    const quint32 primary = pitm.body.at(0) == 0 ? be16(pitm.body, 4) : be32(pitm.body, 4);

    // The type of every item.
    QHash<quint32, QByteArray> itemTypes;
    const Box iinf = childBox(boxes, "iinf");
    if (iinf.body.size() >= 6) {
        const int skip = iinf.body.at(0) == 0 ? 6 : 8;
        for (const Box& infe : childBoxes(iinf.body, skip)) {
            if (infe.type != "infe" || infe.body.size() < 4)
                continue;
            const int version = uchar(infe.body.at(0));
            if (version == 2 && infe.body.size() >= 12)
                itemTypes.insert(be16(infe.body, 4), infe.body.mid(8, 4));
            else if (version == 3 && infe.body.size() >= 14)
                itemTypes.insert(be32(infe.body, 4), infe.body.mid(10, 4));
        }
    }

    // The pictures a derived picture is made of, in order and with repeats ("dimg"), and the
    // auxiliary pictures (alpha, depth) of each picture ("auxl").
    QHash<quint32, QList<quint32>> parts;
    QList<quint32> auxiliaryOfPrimary;
    const Box iref = childBox(boxes, "iref");
    if (iref.body.size() >= 4) {
        const bool wide = iref.body.at(0) != 0;
        const int idSize = wide ? 4 : 2;
        for (const Box& reference : childBoxes(iref.body, 4)) {
            const QByteArray& body = reference.body;
            if (body.size() < idSize + 2)
                continue;
            const quint32 from = wide ? be32(body, 0) : be16(body, 0);
            const int count = be16(body, idSize);
            QList<quint32> to;
            for (int i = 0, at = idSize + 2; i < count && at + idSize <= body.size();
                 ++i, at += idSize)
                to.append(wide ? be32(body, at) : be16(body, at));
            if (reference.type == "dimg")
                parts[from] += to;
            else if (reference.type == "auxl" && to.contains(primary))
                auxiliaryOfPrimary.append(from);
        }
    }

    // The properties, and which of them belong to each item.
    const QList<Box> iprp = childBoxes(childBox(boxes, "iprp").body);
    const QList<Box> properties = childBoxes(childBox(iprp, "ipco").body);
    QHash<quint32, QList<int>> itemProperties;
    // Every "ipma" box counts: the reader takes them all.
    for (const Box& association : iprp) {
        if (association.type != "ipma" || association.body.size() < 8)
            continue;
        const QByteArray& ipma = association.body;
        const bool wideIds = ipma.at(0) != 0;
        const bool wideIndices = (ipma.at(3) & 1) != 0;
        const quint32 entries = be32(ipma, 4);
        int at = 8;
        for (quint32 e = 0; e < entries; ++e) {
            if (at + (wideIds ? 5 : 3) > ipma.size())
                break;
            const quint32 item = wideIds ? be32(ipma, at) : be16(ipma, at);
            at += wideIds ? 4 : 2;
            const int associations = uchar(ipma.at(at++));
            for (int a = 0; a < associations; ++a) {
                if (at + (wideIndices ? 2 : 1) > ipma.size())
                    break;
                const int index = wideIndices ? be16(ipma, at) & 0x7fff : uchar(ipma.at(at)) & 0x7f;
                at += wideIndices ? 2 : 1;
                itemProperties[item].append(index);
            }
        }
    }
    auto property = [&](quint32 item, const char* type) {
        for (const int index : itemProperties.value(item))
            if (index >= 1 && index <= properties.size() && properties.at(index - 1).type == type)
                return properties.at(index - 1).body;
        return QByteArray();
    };

    const QByteArray ispe = property(primary, "ispe");
    if (ispe.size() >= 12 && be32(ispe, 4) <= 0x7fffffff && be32(ispe, 8) <= 0x7fffffff)
        cost.declared = QSize(int(be32(ispe, 4)), int(be32(ispe, 8)));
    // A picture turned by a quarter is shown, and decoded, the other way round.
    const QByteArray irot = property(primary, "irot");
    if (!irot.isEmpty() && (irot.at(0) & 1))
        cost.declared.transpose();

    // Where each item's data starts: in the file, or in the "idat" box.
    // Where each item's data lie: extents in the file, or in the "idat" box.
    struct Extent {
        qint64 offset = 0;
        qint64 length = 0;   // 0: to the end
    };
    struct Location {
        int method = -1;
        QVector<Extent> extents;
    };
    QHash<quint32, Location> locations;
    const QByteArray iloc = childBox(boxes, "iloc").body;
    if (iloc.size() >= 8) {
        const int version = uchar(iloc.at(0));
        const int offsetSize = uchar(iloc.at(4)) >> 4, lengthSize = uchar(iloc.at(4)) & 15;
        const int baseSize = uchar(iloc.at(5)) >> 4;
        const int indexSize = version >= 1 ? uchar(iloc.at(5)) & 15 : 0;
        int at = 6;
        auto number = [&](int size) -> qint64 {
            if (size != 0 && size != 2 && size != 4 && size != 8)
                return -1;
            if (at + size > iloc.size())
                return -1;
            quint64 value = 0;
            for (int i = 0; i < size; ++i)
                value = (value << 8) | uchar(iloc.at(at + i));
            at += size;
            // Beyond any file: counts as a lie.
            return value > (quint64(1) << 48) ? -1 : qint64(value);
        };
        const qint64 items = number(version < 2 ? 2 : 4);
        for (qint64 i = 0; i < items && at < iloc.size(); ++i) {
            const qint64 item = number(version < 2 ? 2 : 4);
            const qint64 method = version >= 1 ? (number(2) & 15) : 0;
            number(2);
            const qint64 base = number(baseSize);
            const qint64 extents = number(2);
            if (item < 0 || base < 0 || extents < 0)
                break;
            Location location{int(method), {}};
            for (qint64 e = 0; e < extents; ++e) {
                number(indexSize);
                const qint64 offset = number(offsetSize);
                const qint64 length = number(lengthSize);
                if (length < 0 || offset < 0)
                    break;
                location.extents.append({base + offset, length});
            }
            locations.insert(quint32(item), location);
        }
    }
    const QByteArray idat = childBox(boxes, "idat").body;
    // The first `size` bytes of an item's data, its extents one after the other.
    auto itemData = [&](quint32 item, qint64 size) {
        const Location location = locations.value(item);
        QByteArray data;
        for (const Extent& extent : location.extents) {
            const qint64 wanted = std::min(size - data.size(),
                                           extent.length > 0 ? extent.length : size);
            if (wanted <= 0)
                break;
            if (location.method == 1) {
                if (extent.offset >= idat.size())
                    break;
                data += idat.mid(int(extent.offset), int(std::min<qint64>(wanted, INT_MAX)));
            } else if (location.method == 0 && device->seek(extent.offset)) {
                data += device->read(wanted);
            } else {
                break;
            }
        }
        return data;
    };
    // The largest frame the coded picture `item` may decode to: the one its parameter sets or
    // sequence headers give, in its property and in its own data alike.
    auto codedPixels = [&](quint32 item) -> qint64 {
        const QByteArray type = itemTypes.value(item);
        if (type == "hvc1") {
            const QByteArray hvcC = property(item, "hvcC");
            const int lengthSize = hvcC.size() > 21 ? (uchar(hvcC.at(21)) & 3) + 1 : 4;
            return std::max(hvcCodedPixels(hvcC),
                            inBandCodedPixels(itemData(item, MaxHeifItemRead), lengthSize));
        }
        if (type == "av01")
            return std::max(av1CodedPixels(property(item, "av1C"), 4),
                            av1CodedPixels(itemData(item, MaxHeifItemRead), 0));
        return 0;
    };
    // The picture a grid or an overlay is put together in, which the decoder allocates at the
    // size it declares, whatever the "ispe" property says.
    auto canvasPixels = [&](quint32 item) -> qint64 {
        const QByteArray type = itemTypes.value(item);
        const int skip = type == "grid" ? 4 : type == "iovl" ? 10 : -1;
        if (skip < 0)
            return 0;
        const QByteArray data = itemData(item, skip + 8);
        if (data.size() < skip + 4)
            return 0;
        if (!(data.at(1) & 1))
            return qint64(be16(data, skip)) * be16(data, skip + 2);
        if (data.size() < skip + 8)
            return 0;
        const qint64 width = std::min<qint64>(be32(data, skip), 1 << 30);
        const qint64 height = std::min<qint64>(be32(data, skip + 4), 1 << 30);
        return std::min(width * height, TooManyPixels);
    };

    // A derived picture costs what its parts cost, each as many times as it is used; a coded one
    // its frame. Each picture is worked out once; one that is part of itself counts nothing.
    QHash<quint32, qint64> known;
    QSet<quint32> underWay;
    std::function<qint64(quint32)> pixelsOf = [&](quint32 item) -> qint64 {
        const auto found = known.constFind(item);
        if (found != known.constEnd())
            return *found;
        if (underWay.contains(item))
            return 0;
        underWay.insert(item);
        qint64 sum = 0;
        const QByteArray type = itemTypes.value(item);
        if (type == "hvc1" || type == "av01") {
            sum = std::min(codedPixels(item), TooManyPixels);
        } else {
            sum = canvasPixels(item);
            for (const quint32 part : parts.value(item))
                sum = std::min(sum + pixelsOf(part), TooManyPixels);
        }
        underWay.remove(item);
        known.insert(item, sum);
        return sum;
    };
    cost.codedPixels = pixelsOf(primary);
    for (const quint32 auxiliary : auxiliaryOfPrimary)
        cost.codedPixels = std::min(cost.codedPixels + pixelsOf(auxiliary), TooManyPixels);
    device->seek(was);
    return cost;
}

bool heifCostIsPlausible(const HeifCost& cost)
{
    if (!cost.declared.isValid())
        return false;
    const qint64 area = std::min(qint64(cost.declared.width()) * cost.declared.height(),
                                 TooManyPixels);
    return cost.codedPixels <= 5 * area + 16 * 1024 * 1024;
}
