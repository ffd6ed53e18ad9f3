#include "imagechangecommand.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryFile>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

#include "imagelayer.h"
#include "snapshotfiles.h"

namespace {

// PNG is lossless at every setting; for PNG the quality only picks the zlib level. 80 means
// level 1, which on photographs gives files about a tenth larger than the default level in a
// fifth of the time.
const int SnapshotQuality = 80;

// A buffer whose write fails, instead of throwing, when its memory cannot grow: the PNG writer
// is a C library, which no exception may cross, and ends through its own error path.
class PngBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        try {
            return QBuffer::writeData(data, length);
        } catch (const std::bad_alloc&) {
            return -1;
        }
    }
};

// The PNG bytes; empty when they cannot be made, for example for want of memory.
QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    PngBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", SnapshotQuality))
        return QByteArray();
    return bytes;
}

// Writes `bytes` into a fresh snapshot file, named as snapshotFileTemplate() says, and returns
// its name. A QTemporaryFile keeps its descriptor open until it is deleted, close() or not, so
// it only creates the file here. Empty, with nothing left behind, when the file cannot be
// created or written in full.
QString writeSnapshotFile(const QByteArray& bytes)
{
    QTemporaryFile temporary(snapshotFileTemplate());
    if (!temporary.open() || temporary.write(bytes) != bytes.size() || !temporary.flush())
        return QString();
    temporary.setAutoRemove(false);
    return temporary.fileName();
}

// The one thread that stores snapshots, in the order they come. It is started with the first
// snapshot and lives as long as the program; at exit it finishes what is queued. When it cannot
// be started (the system has no thread or memory left), the jobs wait for the next snapshot to
// try again, and their snapshots keep their raw pixels meanwhile. (A plain thread with a
// standard mutex, whose hand-overs the thread sanitizer can follow.)
class StoringThread
{
public:
    ~StoringThread()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }

    // Queues `job`. Throws only when the job cannot even be queued.
    void start(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
            if (!thread.joinable()) {
                try {
                    thread = std::thread([this] { run(); });
                } catch (...) {
                    return;   // the next snapshot tries again
                }
            }
        }
        wake.notify_all();
    }

    // Waits until the queue is done, or at once when no thread could be started to do it.
    void finish()
    {
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [this] { return (jobs.empty() && !busy) || !thread.joinable(); });
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty())
                return;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            lock.unlock();
            // A job leaves its snapshot usable whatever fails; nothing of it may end the program.
            try {
                job();
            } catch (...) {
            }
            job = nullptr;
            lock.lock();
            busy = false;
            if (jobs.empty())
                idle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool busy = false;
    bool stopping = false;
    std::thread thread;
};

StoringThread& storingThread()
{
    static StoringThread thread;
    return thread;
}

} // namespace

// Shared by a snapshot and the job that stores it, so that either may end first. The raw pixels
// are read and let go only under the mutex, a standard one that the thread sanitizer sees, so
// that neither thread can free them while the other reads.
struct Snapshot::State {
    std::mutex mutex;
    QImage raw;            // until stored
    QString fileName;      // once stored in a file
    QByteArray png;        // once stored in memory, when no file could be written
    bool abandoned = false;   // the snapshot is gone: what the job stores is removed

    void store()
    {
        QImage pixels;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (abandoned)
                return;
            pixels = raw;
        }
        QByteArray bytes;
        QString name;
        try {
            bytes = encodePng(pixels);
            if (!bytes.isEmpty())
                name = writeSnapshotFile(bytes);
        } catch (const std::bad_alloc&) {
            // What was made so far stays: the PNG bytes, or else the raw pixels.
        }
        std::lock_guard<std::mutex> lock(mutex);
        pixels = QImage();
        if (abandoned) {
            if (!name.isEmpty())
                QFile::remove(name);
            return;
        }
        if (bytes.isEmpty())
            return;   // the raw pixels stay
        if (name.isEmpty())
            png = bytes;
        else
            fileName = name;
        raw = QImage();
    }
};

Snapshot::Snapshot() : state(std::make_shared<State>()) {}

Snapshot::Snapshot(const QImage& pixels) : Snapshot()
{
    empty = false;
    complete = !pixels.isNull();
    if (!complete)
        return;
    finishStoring();
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->raw = pixels;
    }
    try {
        storingThread().start([job = state] { job->store(); });
    } catch (const std::bad_alloc&) {
        // Not even queued: the raw pixels stay.
    }
}

Snapshot::~Snapshot()
{
    std::lock_guard<std::mutex> lock(state->mutex);
    state->abandoned = true;
    // A job still queued holds the state: the pixels go now all the same.
    state->raw = QImage();
    if (!state->fileName.isEmpty())
        QFile::remove(state->fileName);
}

bool Snapshot::isEmpty() const
{
    return empty;
}

bool Snapshot::isComplete() const
{
    return complete;
}

QImage Snapshot::load() const
{
    QString name;
    QByteArray bytes;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        // A copy of its own, as the storing thread may let the raw pixels go at any moment.
        if (!state->raw.isNull())
            return state->raw.copy();
        name = state->fileName;
        bytes = state->png;
    }
    QImage image;
    if (name.isEmpty()) {
        image.loadFromData(bytes, "PNG");
        return image;
    }
    QFile file(name);
    if (file.open(QIODevice::ReadOnly))
        image.load(&file, "PNG");
    return image;
}

QString Snapshot::fileName() const
{
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->fileName;
}

QByteArray Snapshot::png() const
{
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->png;
}

void Snapshot::finishStoring()
{
    storingThread().finish();
}

Snapshot* ImageChangeCommand::makeSnapshot(const QImage& image, const QRect& rect)
{
    return rect.isEmpty() ? new Snapshot : new Snapshot(image.copy(rect));
}

ImageChangeCommand::ImageChangeCommand(ImageLayer* layer, const QRect& rect, const QImage& result)
    : ImageChangeCommand(layer, rect, makeSnapshot(*layer->image, rect),
                         rect.isEmpty() ? QImage() : result.copy(rect))
{
}

ImageChangeCommand::ImageChangeCommand(ImageLayer* layer, const QRect& rect, Snapshot* before,
                                       const QImage& pixels)
    : layer(layer)
    , before(before)
    , after(rect.isEmpty() ? new Snapshot : new Snapshot(pixels))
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
    applyFailed = !applySnapshot(before);
}

void ImageChangeCommand::redo()
{
    applyFailed = !applySnapshot(after);
}

bool ImageChangeCommand::isComplete() const
{
    return before && after && before->isComplete() && after->isComplete();
}

bool ImageChangeCommand::lastApplyFailed() const
{
    return applyFailed;
}

bool ImageChangeCommand::applySnapshot(Snapshot* snapshot)
{
    if (!snapshot)
        return false;
    if (snapshot->isEmpty())
        return true;
    QImage pixels = snapshot->load();
    QImage& picture = *layer->image;
    if (!pixels.isNull() && pixels.depth() != 32)
        pixels = pixels.convertToFormat(picture.format());
    if (pixels.isNull())
        return false;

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
    return true;
}
