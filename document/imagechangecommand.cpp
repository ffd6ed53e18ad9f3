#include "imagechangecommand.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryFile>

#include <cstring>

#include "imagelayer.h"
#include "snapshotfiles.h"

Snapshot::~Snapshot()
{
    if (file)
        file->remove();
    delete file;
}

QImage Snapshot::load() const
{
    QImage image;
    if (!file) {
        image.loadFromData(png, "PNG");
        return image;
    }
    if (!file->open(QIODevice::ReadOnly))
        return image;
    image.load(file, "PNG");
    file->close();
    return image;
}

namespace {

// PNG is lossless at every setting; for PNG the quality only picks the zlib level. 80 means
// level 1, which on photographs gives files about a tenth larger than the default level in a
// fifth of the time, so that a large fill result is stored without a noticeable wait.
const int SnapshotQuality = 80;

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", SnapshotQuality))
        return QByteArray();
    return bytes;
}

// Writes `bytes` into a fresh snapshot file, named as snapshotFileTemplate() says, and hands it
// over closed. A QTemporaryFile keeps its descriptor open until it is deleted, close() or not, so
// it only creates the file here. Null, with nothing left behind, when the file cannot be created
// or written in full.
QFile* writeSnapshotFile(const QByteArray& bytes)
{
    QTemporaryFile temporary(snapshotFileTemplate());
    if (!temporary.open() || temporary.write(bytes) != bytes.size() || !temporary.flush())
        return nullptr;
    temporary.setAutoRemove(false);
    return new QFile(temporary.fileName());
}

} // namespace

Snapshot* ImageChangeCommand::makeSnapshot(const QImage& image, const QRect& rect)
{
    auto* snapshot = new Snapshot;
    if (rect.isEmpty())
        return snapshot;
    const QByteArray png = encodePng(image.copy(rect));
    if (png.isEmpty())
        return snapshot;
    snapshot->file = writeSnapshotFile(png);
    if (!snapshot->file)
        snapshot->png = png;
    return snapshot;
}

ImageChangeCommand::ImageChangeCommand(ImageLayer* layer, const QRect& rect, const QImage& result)
    : layer(layer)
    , before(makeSnapshot(*layer->image, rect))
    , after(makeSnapshot(result, rect))
    , rect(rect)
{
}

ImageChangeCommand::~ImageChangeCommand()
{
    delete before;
    delete after;
}

void ImageChangeCommand::undo()
{
    applySnapshot(before);
}

void ImageChangeCommand::redo()
{
    applySnapshot(after);
}

void ImageChangeCommand::applySnapshot(Snapshot* snapshot)
{
    if (!snapshot)
        return;
    QImage pixels = snapshot->load();
    if (pixels.isNull())
        return;
    QImage& picture = *layer->image;
    if (pixels.depth() != 32)
        pixels = pixels.convertToFormat(picture.format());

    // Never write outside the picture, whatever the rectangle and the file say.
    const QRect target = rect.intersected(picture.rect())
                             .intersected(QRect(rect.topLeft(), pixels.size()));
    if (!target.isEmpty()) {
        const int dx = target.left() - rect.left();
        const int dy = target.top() - rect.top();
        const size_t rowBytes = size_t(target.width()) * sizeof(QRgb);
        for (int y = 0; y < target.height(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(pixels.constScanLine(dy + y)) + dx;
            auto* dst = reinterpret_cast<QRgb*>(picture.scanLine(target.top() + y)) + target.left();
            std::memcpy(dst, src, rowBytes);
        }
    }
    layer->repaint(rect);
}
