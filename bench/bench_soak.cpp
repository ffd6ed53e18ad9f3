// Soak test of the undo history of fills: many cycles of mark -> fill -> undo -> redo -> clear on
// one large picture, watching whether the process's memory, its snapshot files in the temporary
// folder or its open files pile up.
//
// Every cycle goes the way of the main window: a marker stroke on the mask (one undo step), a
// fill on a PatchfillWorker thread, whose result becomes an ImageChangeCommand pushed in one
// undo macro with the clearing of mask, donor and guide lines, then undo and redo of that step,
// then the clearing of the undo history, which deletes its commands as closing the picture
// does. The marked blob moves from cycle to cycle; fills use a fixed seed per cycle.
//
// Printed before the first cycle and every 20 cycles: resident memory (VmRSS of
// /proc/self/status), this process's snapshot files in the temporary folder, its open file
// descriptors, the undo steps held and the mean time of the last cycles. With a history that is
// cleared, none of them may grow after the first cycles; with --keep-history the files grow by
// the two snapshots of every fill that stays undoable, and nothing else may grow.
//
// Usage: bench_soak [--cycles N] [--size WxH] [--keep-history]
//   --cycles        number of cycles (default 200)
//   --size          picture size (default 4000x3000, 12 megapixels)
//   --keep-history  never clear the undo history: every fill stays undoable

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <atomic>
#include <cmath>
#include <cstdio>

#include "document.h"
#include "donor.h"
#include "fillprogress.h"
#include "guidelayer.h"
#include "imagechangecommand.h"
#include "imagelayer.h"
#include "linechangecommand.h"
#include "markeraction.h"
#include "patchfillworker.h"
#include "scribble.h"
#include "scribblechangecommand.h"
#include "scribbleclearcommand.h"

namespace {

// The marked object: a stroke that stays inside a box of this size.
const int BlobSize = 120;
const int ReportEvery = 20;

// A photograph-like texture: soft colour gradients, diagonal stripes of varying period and
// per-pixel noise, so that the fill has structure to match and no two patches are equal.
QImage texturedPicture(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 27) - 16;
            const int stripe = ((x + y) / (8 + (y / 97) % 9)) % 2 ? 40 : 0;
            row[x] = qRgb(qBound(0, x * 200 / size.width() + stripe + n, 255),
                          qBound(0, y * 200 / size.height() + stripe / 2 + n, 255),
                          qBound(0, 120 + int(60 * std::sin(x * 0.01 + y * 0.007)) + n, 255));
        }
    }
    return picture;
}

// A marker stroke of a few points whose painted area fits a BlobSize square at a random place.
MarkerAction* blobStroke(QRandomGenerator& random, const QSize& picture)
{
    const int width = BlobSize / 2;
    const QPoint corner(int(random.bounded(picture.width() - BlobSize)),
                        int(random.bounded(picture.height() - BlobSize)));
    const int inner = BlobSize - width - 4;  // the stroke's caps reach width / 2 + 2 beyond
    auto* stroke = new MarkerAction(width, MaskColor);
    for (int i = 0; i < 4; ++i)
        stroke->addPoint(corner + QPoint(width / 2 + 2 + int(random.bounded(inner)),
                                         width / 2 + 2 + int(random.bounded(inner))));
    return stroke;
}

// One fill as the main window runs it: a worker thread of its own, the result handed over by
// a queued signal, the worker deleted later. Null when the fill failed.
QImage* runFill(Document& document, quint64 seed)
{
    std::atomic<bool> cancelled{false};
    FillProgress progress;
    QImage* result = nullptr;
    auto* worker = new PatchfillWorker;
    worker->cancelled = &cancelled;
    worker->request = fillRequest(document);
    worker->progress = &progress;
    worker->seed = seed;
    QEventLoop loop;
    QObject::connect(worker, &PatchfillWorker::error, &loop, [](const QString& message) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(message));
    });
    QObject::connect(worker, &PatchfillWorker::resultReady, &loop,
                     [&result](QImage* filled) { result = filled; });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

// What the main window's clearAll() pushes: one macro clearing whatever is marked.
void clearMarks(Document& document)
{
    QUndoStack& stack = document.undoStack;
    stack.beginMacro(QString());
    if (!document.mask->bounds.isEmpty())
        stack.push(new ScribbleClearCommand(document.mask));
    if (!document.donor->bounds.isEmpty())
        stack.push(new ScribbleClearCommand(document.donor));
    if (!document.guideLayer->lines.isEmpty())
        stack.push(new LineChangeCommand(document.guideLayer, document.guideLayer->lines, {}));
    stack.endMacro();
}

// The fill result as one undo step, as the main window's patchfillFinished() makes it.
void pushFill(Document& document, const QImage& result)
{
    const QRect rect = document.mask->bounds;
    auto* command = new ImageChangeCommand(
            document.imageLayer, rect,
            ImageChangeCommand::makeSnapshot(*document.imageLayer->image, rect), result);
    document.undoStack.beginMacro(QString());
    document.undoStack.push(command);
    clearMarks(document);
    document.undoStack.endMacro();
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

int snapshotFiles()
{
    const QString pattern = QStringLiteral("patchfill-%1-*.png").arg(QCoreApplication::applicationPid());
    return QDir(QDir::tempPath()).entryList({pattern}, QDir::Files).size();
}

int openFiles()
{
    return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .size();
}

void report(int cycle, const Document& document, double secondsPerCycle)
{
    std::printf("%6d %9.1f %10d %10d %10d %10.2f\n", cycle, residentKilobytes() / 1024.0,
                snapshotFiles(), openFiles(), document.undoStack.count(), secondsPerCycle);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption cyclesOption("cycles", "Number of cycles.", "N", "200");
    const QCommandLineOption sizeOption("size", "Picture size.", "WxH", "4000x3000");
    const QCommandLineOption keepOption("keep-history", "Never clear the undo history.");
    parser.addOptions({cyclesOption, sizeOption, keepOption});
    parser.process(app);
    const int cycles = parser.value(cyclesOption).toInt();
    const QStringList sizeParts = parser.value(sizeOption).split('x');
    const QSize size(sizeParts.value(0).toInt(), sizeParts.value(1).toInt());
    const bool keepHistory = parser.isSet(keepOption);
    if (cycles < 1 || size.width() <= BlobSize || size.height() <= BlobSize) {
        std::fprintf(stderr, "bench_soak: need --cycles >= 1 and a picture larger than %d pixels\n",
                     BlobSize);
        return 2;
    }

    Document document(new QImage(texturedPicture(size)));
    QRandomGenerator random(2024);
    std::printf("picture %dx%d, %d cycles, blob within %dx%d, history %s, temporary folder %s\n",
                size.width(), size.height(), cycles, BlobSize, BlobSize,
                keepHistory ? "kept" : "cleared every cycle", qPrintable(QDir::tempPath()));
    std::printf("%6s %9s %10s %10s %10s %10s\n", "cycle", "RSS MB", "snapshots", "open fds",
                "undo steps", "s/cycle");
    report(0, document, 0);

    QElapsedTimer timer;
    timer.start();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        document.undoStack.push(
                new ScribbleChangeCommand(document.mask, blobStroke(random, size)));
        QImage* result = runFill(document, quint64(cycle));
        if (!result)
            return 1;
        pushFill(document, *result);
        delete result;
        document.undoStack.undo();
        document.undoStack.redo();
        if (!keepHistory)
            document.undoStack.clear();
        if (cycle % ReportEvery == 0 || cycle == cycles) {
            const int done = cycle % ReportEvery ? cycle % ReportEvery : ReportEvery;
            report(cycle, document, timer.restart() / 1000.0 / done);
        }
    }
    return 0;
}
