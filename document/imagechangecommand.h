#ifndef IMAGECHANGECOMMAND_H
#define IMAGECHANGECOMMAND_H

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QUndoCommand>

#include <memory>

class ImageLayer;

// The pixels of one rectangle of a picture. They are kept raw, as given, until a background
// thread has stored them PNG-compressed (lossless) in a temporary file, named after this process
// (snapshotfiles.h), which is removed with the snapshot. Only when no temporary file can be
// created or written are the PNG bytes kept in memory instead, and when not even they can be
// made (memory is short) or the thread cannot be started the raw pixels stay: an undo step
// never loses its pixels, and they can be read back at any moment, also while they are being
// stored. Snapshots are stored one at a time in the order they were made, and a new one first
// waits until those before it are stored, so that at most one raw copy waits. The file is open
// only while it is read, so that a long undo history holds no file descriptors.
class Snapshot
{
public:
    // An empty snapshot, which applies as nothing.
    Snapshot();
    // Takes `pixels`, which nothing may paint on afterwards, and queues them to be stored. A
    // null image stands for pixels that could not be copied (memory was short): the snapshot
    // is incomplete and cannot be applied.
    explicit Snapshot(const QImage& pixels);
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot();

    // Whether the snapshot was made empty, to apply as nothing.
    bool isEmpty() const;
    // False when the pixels were missing from the start.
    bool isComplete() const;
    // The pixels; the null image when they cannot be read back.
    QImage load() const;
    // Where the stored pixels are: the file's name, or else the PNG bytes in memory. Both are
    // empty while the pixels are raw.
    QString fileName() const;
    QByteArray png() const;

    // Waits until every snapshot made so far has been stored, or has stayed raw because the
    // storing thread could not be started.
    static void finishStoring();

private:
    struct State;
    std::shared_ptr<State> state;
    bool empty = true;
    bool complete = true;
};

// Replaces a rectangle of the picture, typically with a fill result. Only the rectangle is
// kept, before and after, as snapshots; the rest of the picture is never touched.
class ImageChangeCommand : public QUndoCommand
{
public:
    // Snapshots `rect` of the picture as it is now and of `result`, an image of the picture's
    // size, as the state after. `rect` must lie inside the picture.
    ImageChangeCommand(ImageLayer* layer, const QRect& rect, const QImage& result);
    // Puts `pixels`, an image of `rect`'s size that nothing paints on afterwards, at `rect`;
    // `before` (owned from here) holds the picture's pixels there as they are now.
    ImageChangeCommand(ImageLayer* layer, const QRect& rect, Snapshot* before,
                       const QImage& pixels);
    // Deletes both snapshots, and with them their temporary files.
    ~ImageChangeCommand() override;

    void undo() override;
    void redo() override;

    // Whether both snapshots hold their pixels. False when one could not be made for want of
    // memory: then this step could not be undone (or redone), and it is not to be pushed.
    bool isComplete() const;
    // Whether the last undo or redo left the picture as it was because its snapshot could not
    // be read back (its file removed or spoiled meanwhile, or no memory to read it into).
    bool lastApplyFailed() const;

    // The part of `image` inside `rect` as a new snapshot owned by the caller. An empty
    // rectangle gives a snapshot that applies as nothing; where the part cannot be copied, the
    // snapshot is incomplete.
    static Snapshot* makeSnapshot(const QImage& image, const QRect& rect);
    // Copies the snapshot's pixels, as 32-bit words, into the picture at `rect` and repaints
    // `rect`. A snapshot that cannot be read changes and repaints nothing, and gives false; an
    // empty one gives true.
    bool applySnapshot(Snapshot* snapshot);

    ImageLayer* layer = nullptr;
    Snapshot* before = nullptr;
    Snapshot* after = nullptr;
    QRect rect;

private:
    bool applyFailed = false;
};

#endif
