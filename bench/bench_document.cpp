// Times the document edits that run on every stroke and every fill step:
//  - adding a marker stroke to a mask that already holds 50, with the donor redraw that
//    follows it, on a 6000 x 4000 picture (goal: under 200 ms in all);
//  - makeSnapshot with its storing, plus applySnapshot from the stored file, of a 2000 x 2000
//    rectangle (goal: under 1 s).
// Usage: bench_document [photo]. The photo (any picture file) is scaled up to 6000 x 4000 and
// given a little per-pixel noise, as a camera picture has; without one a synthetic picture
// is used.

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "benchpictures.h"
#include "document.h"
#include "donor.h"
#include "imagechangecommand.h"
#include "imagelayer.h"
#include "markeraction.h"
#include "scribble.h"
#include "scribblechangecommand.h"

namespace {

const QSize PictureSize(6000, 4000);

// A free-hand stroke of 60 points wandering inside `area`.
MarkerAction* wanderingStroke(QRandomGenerator& random, const QRect& area, int width)
{
    auto* stroke = new MarkerAction(width, MaskColor);
    QPoint p(area.left() + int(random.bounded(area.width())), area.top() + int(random.bounded(area.height())));
    for (int i = 0; i < 60; ++i) {
        stroke->addPoint(p);
        p += QPoint(int(random.bounded(41)) - 20, int(random.bounded(41)) - 20);
        p.setX(qBound(area.left(), p.x(), area.right()));
        p.setY(qBound(area.top(), p.y(), area.bottom()));
    }
    return stroke;
}

struct Figures
{
    double best;
    double median;
    double worst;
};

Figures measure(int runs, const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}

void print(const char* what, const Figures& f, double goal)
{
    std::printf("%-58s best %7.1f ms  median %7.1f ms  worst %7.1f ms  goal < %.0f ms: %s\n", what,
                f.best, f.median, f.worst, goal, f.worst < goal ? "met" : "MISSED");
}

// The 51st stroke on a mask whose 50 strokes lie inside `area`.
void strokeBenchmark(const QImage& picture, const QRect& area, const char* what)
{
    Document doc(new QImage(picture));
    QRandomGenerator random(11);
    for (int i = 0; i < 50; ++i)
        doc.undoStack.push(new ScribbleChangeCommand(doc.mask, wanderingStroke(random, area, 40)));
    MarkerAction* stroke = wanderingStroke(random, area, 40);
    bool pushed = false;
    const Figures f = measure(
        9,
        [&] {
            if (pushed)
                doc.undoStack.undo();
        },
        [&] {
            if (pushed) {
                doc.undoStack.redo();
            } else {
                doc.undoStack.push(new ScribbleChangeCommand(doc.mask, stroke));
                pushed = true;
            }
        });
    print(what, f, 200);
    std::printf("    mask bounds %dx%d, automatic donor area %dx%d\n", doc.mask->bounds.width(),
                doc.mask->bounds.height(), doc.donor->bounds.width(), doc.donor->bounds.height());

    // Where the time goes: the two redraws, each on its own (the mask's without the donor
    // following it).
    QObject::disconnect(doc.mask, &Layer::changed, doc.donor, &Donor::maskChanged);
    const Figures maskRedraw = measure(9, [] {}, [&] { doc.mask->redraw(); });
    const Figures donorRedraw = measure(9, [] {}, [&] { doc.donor->redraw(); });
    std::printf("    of which mask redraw median %.1f ms, donor redraw median %.1f ms\n",
                maskRedraw.median, donorRedraw.median);
}

void snapshotBenchmark(const QImage& picture)
{
    Document doc(new QImage(picture));
    const QRect rect(2000, 1000, 2000, 2000);
    ImageChangeCommand command(doc.imageLayer, rect, picture);
    Snapshot* snapshot = nullptr;
    qint64 bytes = 0;
    const Figures make = measure(
        5, [&] { delete snapshot; snapshot = nullptr; },
        [&] {
            snapshot = ImageChangeCommand::makeSnapshot(*doc.imageLayer->image, rect);
            Snapshot::finishStoring();
        });
    bytes = snapshot->fileName().isEmpty() ? snapshot->png().size()
                                           : QFileInfo(snapshot->fileName()).size();
    const Figures apply = measure(5, [] {}, [&] { command.applySnapshot(snapshot); });
    const Figures both = measure(
        5, [&] { delete snapshot; snapshot = nullptr; },
        [&] {
            snapshot = ImageChangeCommand::makeSnapshot(*doc.imageLayer->image, rect);
            Snapshot::finishStoring();
            command.applySnapshot(snapshot);
        });
    delete snapshot;
    print("makeSnapshot and storing, 2000 x 2000", make, 1000);
    print("applySnapshot from the file, 2000 x 2000", apply, 1000);
    print("makeSnapshot + applySnapshot, 2000 x 2000", both, 1000);
    std::printf("    PNG size %.1f MB (raw %.1f MB)\n", bytes / 1e6, rect.width() * rect.height() * 4 / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString photo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QImage picture = cameraPicture(PictureSize, photo);
    std::printf("picture %dx%d from %s\n", picture.width(), picture.height(),
                photo.isEmpty() ? "synthetic gradients" : qPrintable(photo));

    strokeBenchmark(picture, QRect(2200, 1400, 1400, 1000), "add 51st stroke, object-sized mask");
    strokeBenchmark(picture, QRect(0, 0, 6000, 4000), "add 51st stroke, strokes all over the picture");
    snapshotBenchmark(picture);
    return 0;
}
