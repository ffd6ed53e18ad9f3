// Canvas timings with a 6000 x 4000 picture shown in a 1600 x 1000 canvas, mask and donor marked:
// full repaints at three zoom factors, a 200-point marker drag and magic-wand clicks.
//
//   QT_QPA_PLATFORM=offscreen bench_canvas [photo]
//
// Without an argument the picture is synthetic: smooth shading with noise and a few flat areas.
// A photo given on the command line is scaled to 6000 x 4000 instead.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QRandomGenerator>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "document.h"
#include "donor.h"
#include "imagelayer.h"
#include "lassoaction.h"
#include "magicwandtool.h"
#include "mainview.h"
#include "markeraction.h"
#include "markertool.h"
#include "rasterconversion.h"
#include "scribble.h"
#include "scribblechangecommand.h"

namespace {

const QSize PictureSize(6000, 4000);
const QSize CanvasSize(1600, 1000);

QImage* makePicture(const QString& photo)
{
    if (!photo.isEmpty()) {
        QImage loaded(photo);
        if (loaded.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(photo));
            return nullptr;
        }
        return new QImage(loaded.scaled(PictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32));
    }
    auto* picture = new QImage(PictureSize, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < picture->height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture->scanLine(y));
        for (int x = 0; x < picture->width(); ++x) {
            const int noise = int(random.bounded(9u)) - 4;
            row[x] = qRgb(std::clamp(x / 24 + noise, 0, 255), std::clamp(y / 16 + noise, 0, 255),
                          std::clamp((x + y) / 40 + noise, 0, 255));
        }
    }
    // Flat areas for the magic wand: a large "sky" and a small patch.
    for (int y = 0; y < 1500; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(picture->scanLine(y)), 6000, qRgb(120, 170, 230));
    for (int y = 3000; y < 3100; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(picture->scanLine(y)) + 4000, 150, qRgb(30, 30, 30));
    return picture;
}

void markMaskAndDonor(Document& document)
{
    auto* stroke = new MarkerAction(60, MaskColor);
    for (int i = 0; i <= 40; ++i)
        stroke->addPoint(QPoint(2500 + i * 20, 2000 + (i % 5) * 30));
    document.undoStack.push(new ScribbleChangeCommand(document.mask, stroke));
    auto* polygon = new LassoAction(MaskColor, QPolygon({ QPoint(3500, 2500), QPoint(3900, 2450),
                                                          QPoint(3800, 2900), QPoint(3450, 2800) }));
    document.undoStack.push(new ScribbleChangeCommand(document.mask, polygon));
    // The donor has its automatic area around the mask; show it as in donor mode.
    document.donor->setVisible(true);
}

// Counts the paint events and the time spent in them.
class TimedView : public MainView
{
public:
    int paints = 0;
    double paintMs = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QElapsedTimer timer;
        timer.start();
        MainView::paintEvent(event);
        paintMs += timer.nsecsElapsed() / 1e6;
        ++paints;
    }
};

struct Stats {
    double mean = 0, max = 0;
};

Stats measure(int runs, const std::function<void()>& work)
{
    Stats s;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        const double ms = timer.nsecsElapsed() / 1e6;
        s.mean += ms / runs;
        s.max = std::max(s.max, ms);
    }
    return s;
}

void sendMouse(MainView& view, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, view.mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

void benchRepaints(MainView& view)
{
    struct Zoom { const char* name; std::function<void()> apply; };
    const Zoom zooms[] = {
        { "fit", [&view] { view.zoomToFit(); } },
        { "1.0", [&view] { view.normalSize(); } },
        { "16", [&view] { view.setZoomFactor(16.0f); } },
    };
    for (const Zoom& zoom : zooms) {
        zoom.apply();
        view.repaint();
        const Stats s = measure(20, [&view] { view.repaint(); });
        std::printf("full repaint at zoom %-4s (factor %.4f): mean %6.2f ms, max %6.2f ms\n",
                    zoom.name, double(view.zoomFactor), s.mean, s.max);
    }
}

void benchMarkerDrag(TimedView& view, Document& document, const char* zoomName)
{
    MarkerTool marker(&view, 40);
    view.setCurrentTool(&marker);
    QCoreApplication::processEvents();

    const int points = 200;
    std::vector<QPoint> path;
    for (int i = 0; i <= points; ++i)
        path.emplace_back(300 + i * 5, 400 + int(120 * std::sin(i / 15.0)));

    sendMouse(view, QEvent::MouseButtonPress, path[0], Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    double total = 0, worst = 0;
    int unpainted = 0;
    QElapsedTimer timer;
    for (int i = 1; i <= points; ++i) {
        const int paintsBefore = view.paints;
        timer.start();
        sendMouse(view, QEvent::MouseMove, path[size_t(i)], Qt::NoButton, Qt::LeftButton);
        // Runs the repaint of the segment's rectangle that the move asked for.
        QCoreApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        total += ms;
        worst = std::max(worst, ms);
        unpainted += view.paints == paintsBefore;
    }
    timer.start();
    sendMouse(view, QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
    const double commit = timer.nsecsElapsed() / 1e6;
    std::printf("marker drag at zoom %-4s (%d moves): mean %6.2f ms per move, max %6.2f ms, "
                "%d moves without a repaint; release and commit %6.2f ms\n",
                zoomName, points, total / points, worst, unpainted, commit);
    document.undoStack.undo();
    view.setCurrentTool(nullptr);
}

void benchMagicWand(MainView& view, Document& document)
{
    struct Click { const char* name; QPoint picture; int tolerance; };
    const Click clicks[] = {
        { "small flat patch, tolerance 30", QPoint(4070, 3050), 30 },
        { "large flat sky, tolerance 30", QPoint(3000, 700), 30 },
        { "whole picture, tolerance 255", QPoint(10, 10), 255 },
    };
    MagicWandTool wand(&view, 30);
    view.setCurrentTool(&wand);
    view.setZoomFactor(0.25f);
    const int runs = 3;
    for (const Click& click : clicks) {
        wand.setTolerance(click.tolerance);
        view.offset = QPointF(0, 0);
        const QPoint at(int(click.picture.x() * view.zoomFactor), int(click.picture.y() * view.zoomFactor));
        std::vector<double> times;
        double cpu = 0;
        bool pushed = true;
        for (int run = 0; run < runs; ++run) {
            const int before = document.undoStack.index();
            QElapsedTimer timer;
            const std::clock_t cpuStart = std::clock();
            timer.start();
            sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            times.push_back(timer.nsecsElapsed() / 1e6);
            cpu += 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC / runs;
            sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
            pushed = pushed && document.undoStack.index() == before + 1;
            if (document.undoStack.index() > before)
                document.undoStack.undo();
            QCoreApplication::processEvents();
        }
        std::sort(times.begin(), times.end());
        // Processor time as well: on a busy machine the wall time includes waiting for a core.
        std::printf("magic wand, %-32s: press to pushed command min %6.1f ms, median %6.1f ms, "
                    "max %6.1f ms; processor time %6.1f ms%s\n",
                    click.name, times.front(), times[times.size() / 2], times.back(), cpu,
                    pushed ? "" : " (NOTHING PUSHED)");
    }
    view.setCurrentTool(nullptr);

    // Where a click's time goes: converting the whole picture, and fresh rasters of the picture's
    // size (a selection of the whole picture needs one for its image). Each is timed into new
    // memory and again into memory that is already in use, which shows what the first touch of
    // fresh pages costs on this machine.
    cv::Mat reused;
    const Stats convertNew = measure(runs, [&document] {
        cv::Mat colour;
        imageToMat(*document.imageLayer->image, colour);
    });
    imageToMat(*document.imageLayer->image, reused);
    const Stats convertReused = measure(runs, [&document, &reused] {
        imageToMat(*document.imageLayer->image, reused);
    });
    const Stats rasterNew = measure(runs, [] {
        QImage image(PictureSize, QImage::Format_ARGB32);
        image.fill(0);
    });
    QImage kept(PictureSize, QImage::Format_ARGB32);
    kept.fill(0);
    const Stats rasterReused = measure(runs, [&kept] { kept.fill(1); });
    std::printf("  where it goes: imageToMat %6.1f ms into a new matrix, %6.1f ms into a used one; "
                "filling a 6000 x 4000 raster %6.1f ms new, %6.1f ms used (means)\n",
                convertNew.mean, convertReused.mean, rasterNew.mean, rasterReused.mean);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QImage* picture = makePicture(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    if (!picture)
        return 1;

    Document document(picture);
    markMaskAndDonor(document);

    TimedView view;
    view.resize(CanvasSize);
    view.show();
    view.setDocument(&document);
    QCoreApplication::processEvents();

    benchRepaints(view);
    view.zoomToFit();
    benchMarkerDrag(view, document, "fit");
    view.normalSize();
    benchMarkerDrag(view, document, "1.0");
    benchMagicWand(view, document);

    view.setDocument(nullptr);
    return 0;
}
