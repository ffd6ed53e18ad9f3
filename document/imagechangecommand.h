#ifndef IMAGECHANGECOMMAND_H
#define IMAGECHANGECOMMAND_H

#include <QByteArray>
#include <QRect>
#include <QUndoCommand>

class ImageLayer;
class QImage;
class QFile;

// The pixels of one rectangle of a picture, PNG-compressed (lossless). They live in a temporary
// file, named after this process (snapshotfiles.h), that is removed with the snapshot; only when
// no temporary file can be created or written are the same PNG bytes kept in memory instead, so
// that an undo step never loses its pixels. The file is open only while it is read, so that a
// long undo history holds no file descriptors.
struct Snapshot
{
    Snapshot() = default;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot();

    // Reads the pixels back; the null image when that fails.
    QImage load() const;

    QFile* file = nullptr; // owned, closed; null when the pixels are in `png`
    QByteArray png;
};

// Replaces a rectangle of the picture, typically with a fill result. Only the rectangle is
// stored, before and after, as PNG snapshots; the rest of the picture is never touched.
class ImageChangeCommand : public QUndoCommand
{
public:
    // Snapshots `rect` of the picture as it is now and of `result`, an image of the picture's
    // size, as the state after. `rect` must lie inside the picture.
    ImageChangeCommand(ImageLayer* layer, const QRect& rect, const QImage& result);
    // Deletes both snapshots, and with them their temporary files.
    ~ImageChangeCommand() override;

    void undo() override;
    void redo() override;

    // The part of `image` inside `rect` as a new snapshot owned by the caller. An empty
    // rectangle gives a snapshot that applies as nothing.
    static Snapshot* makeSnapshot(const QImage& image, const QRect& rect);
    // Copies the snapshot's pixels, as 32-bit words, into the picture at `rect` and repaints
    // `rect`. A snapshot that cannot be read changes and repaints nothing.
    void applySnapshot(Snapshot* snapshot);

    ImageLayer* layer = nullptr;
    Snapshot* before = nullptr;
    Snapshot* after = nullptr;
    QRect rect;
};

#endif
