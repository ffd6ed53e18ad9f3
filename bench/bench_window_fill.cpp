// The fill as the user waits for it in the window, against the same fill without the window.
//
// A picture of the given size (a photo scaled to it, or smooth gradients; with per-pixel noise
// on top, as a camera's pictures have) is opened
// in the real main window, shown on the offscreen platform, and a tall rectangle in its middle
// is marked. Then, for every run:
//  - engine: fillColours() alone on the same request: conversion, engine, nothing else;
//  - window: from Patchfill (F5) until the filled picture has been painted on the canvas and the
//    fill is one undo step: the worker, the result, the undo step with its snapshots and the
//    repaint; then undo and redo of that step;
//  - cli: the whole patchfill-cli run on the same picture and mask, read from PNG and written as
//    JPEG, when the program is found next to this one's build folder.
// Medians of the runs are printed last, with the window's time over the command line's.
//
// Usage: bench_window_fill [--size WxH] [--area WxH] [--runs N] [--picture photo]
//   --size  picture size (default 6000x4000, 24 megapixels)
//   --area  marked rectangle (default 400x2070)
//   --runs  runs of each (default 3)
//   --picture  a photo (any picture file) to scale to the size

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <opencv2/core.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "benchpictures.h"
#include "benchsettings.h"
#include "document.h"
#include "fillprogress.h"
#include "fillrequest.h"
#include "lassoaction.h"
#include "mainview.h"
#include "mainwindow.h"
#include "patchfillworker.h"
#include "scribble.h"
#include "scribblechangecommand.h"

namespace {

QSize parseSize(const QString& text, const QSize& fallback)
{
    const QStringList parts = text.split('x');
    if (parts.size() != 2)
        return fallback;
    const QSize size(parts[0].toInt(), parts[1].toInt());
    return size.isEmpty() ? fallback : size;
}

QRect centredRect(const QSize& picture, const QSize& area)
{
    const QSize clipped = area.boundedTo(picture - QSize(2, 2));
    return QRect(QPoint((picture.width() - clipped.width()) / 2,
                        (picture.height() - clipped.height()) / 2),
                 clipped);
}

// Waits, handling events, until `done` holds; gives up, saying so, after two minutes.
template <typename Done>
void waitUntil(const char* what, Done done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 120000) {
            std::fprintf(stderr, "gave up waiting for %s\n", what);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    const BenchSettings settings("bench_window_fill");

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"size", "Picture size.", "WxH", "6000x4000"});
    parser.addOption({"area", "Marked rectangle.", "WxH", "400x2070"});
    parser.addOption({"runs", "Runs of each.", "N", "3"});
    parser.addOption({"picture", "A photo to scale to the size.", "file"});
    parser.process(app);
    const QSize size = parseSize(parser.value("size"), QSize(6000, 4000));
    const QRect area = centredRect(size, parseSize(parser.value("area"), QSize(400, 2070)));
    const int runs = std::max(1, parser.value("runs").toInt());

    QTemporaryDir work;
    const QString picturePath = work.filePath("picture.png");
    const QString maskPath = work.filePath("picture-mask.png");
    {
        const QImage picture = cameraPicture(size, parser.value("picture"));
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(parser.value("picture")));
            return 1;
        }
        QImage mask(size, QImage::Format_RGB32);
        mask.fill(Qt::black);
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(mask.scanLine(y)) + area.left(), area.width(),
                        qRgb(255, 255, 255));
        if (!picture.save(picturePath, "PNG", 80) || !mask.save(maskPath)) {
            std::fprintf(stderr, "cannot write the pictures\n");
            return 1;
        }
    }
    std::printf("picture %dx%d, marked %dx%d at (%d, %d), %d runs\n", size.width(),
                size.height(), area.width(), area.height(), area.x(), area.y(), runs);

    auto* window = new MainWindow;
    window->resize(1600, 1000);
    window->show();
    window->loadFile(picturePath);
    auto* view = window->findChild<MainView*>();
    if (!view || !view->document) {
        std::fprintf(stderr, "the window did not open the picture\n");
        return 1;
    }

    QAction* patchfillAction = nullptr;
    // The tool bar of the same name has a checkable action that shows or hides it.
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == "Patchfill" && !action->isCheckable())
            patchfillAction = action;
    if (!patchfillAction) {
        std::fprintf(stderr, "the window has no Patchfill command\n");
        return 1;
    }

    const QString cli = QDir(QCoreApplication::applicationDirPath())
                                .filePath("../app/cli/patchfill-cli");
    const bool haveCli = QFileInfo(cli).isExecutable();
    std::vector<double> engineTimes, windowTimes, undoTimes, redoTimes, cliTimes;
    for (int run = 0; run < runs; ++run) {
        Document* document = view->document;
        const QPolygon outline(QVector<QPoint>{area.topLeft(), area.topRight(),
                                               area.bottomRight(), area.bottomLeft()});
        document->undoStack.push(
                new ScribbleChangeCommand(document->mask, new LassoAction(MaskColor, outline)));

        QElapsedTimer timer;
        {
            std::atomic<bool> cancelled{false};
            FillProgress progress;
            cv::Mat colours;
            timer.start();
            fillColours(fillRequest(*document), progress, cancelled, 7, 0, colours);
            engineTimes.push_back(timer.nsecsElapsed() / 1e6);
        }

        // Patchfill is off until the last fill's thread has returned.
        waitUntil("Patchfill to be on", [&] { return patchfillAction->isEnabled(); });
        const int stepsBefore = document->undoStack.index();
        timer.start();
        window->patchfill();
        waitUntil("the fill's undo step",
                  [&] { return document->undoStack.index() > stepsBefore; });
        view->repaint();
        windowTimes.push_back(timer.nsecsElapsed() / 1e6);

        timer.start();
        document->undoStack.undo();
        view->repaint();
        undoTimes.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        document->undoStack.redo();
        view->repaint();
        redoTimes.push_back(timer.nsecsElapsed() / 1e6);
        // The next run fills the same area of the original picture.
        document->undoStack.undo();
        document->undoStack.undo();

        if (haveCli) {
            timer.start();
            const int status = QProcess::execute(
                    cli, {"--quiet", "--seed", "7", picturePath, maskPath,
                          work.filePath("result.jpg")});
            cliTimes.push_back(timer.nsecsElapsed() / 1e6);
            if (status != 0)
                std::fprintf(stderr, "patchfill-cli failed (%d)\n", status);
        }
        std::printf("run %d: engine %.0f ms, window %.0f ms (undo %.0f, redo %.0f)%s\n", run + 1,
                    engineTimes.back(), windowTimes.back(), undoTimes.back(), redoTimes.back(),
                    haveCli ? qPrintable(QString(", cli %1 ms").arg(cliTimes.back(), 0, 'f', 0))
                            : "");
    }

    std::printf("median: engine %.0f ms, window %.0f ms, undo %.0f ms, redo %.0f ms\n",
                median(engineTimes), median(windowTimes), median(undoTimes), median(redoTimes));
    std::printf("window after the engine: %.0f ms\n", median(windowTimes) - median(engineTimes));
    if (haveCli)
        std::printf("cli %.0f ms; window / cli = %.2f\n", median(cliTimes),
                    median(windowTimes) / median(cliTimes));
    else
        std::printf("patchfill-cli not found at %s\n", qPrintable(cli));
    window->close();
    return 0;
}
