// The fill as the user waits for it in the window, against the same fill without the window.
//
// A picture of the given size (a smooth picture with per-pixel noise, as a camera's) is opened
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
// Usage: bench_window_fill [--size WxH] [--area WxH] [--runs N]
//   --size  picture size (default 6000x4000, 24 megapixels)
//   --area  marked rectangle (default 400x2070)
//   --runs  runs of each (default 3)

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <opencv2/core.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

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

QImage makePicture(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random.bounded(24u));
            row[x] = qRgb((x * 200 / size.width() + noise) & 255,
                          (y * 200 / size.height() + noise) & 255, ((x + y) / 40 + noise) & 255);
        }
    }
    return picture;
}

QRect centredRect(const QSize& picture, const QSize& area)
{
    const QSize clipped = area.boundedTo(picture - QSize(2, 2));
    return QRect(QPoint((picture.width() - clipped.width()) / 2,
                        (picture.height() - clipped.height()) / 2),
                 clipped);
}

// Waits, handling events, until `done` holds.
template <typename Done>
void waitUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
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
    // The window reads and writes its preferences: keep them away from the user's.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QCoreApplication::setOrganizationName("PatchfillBench");
    QCoreApplication::setApplicationName("bench_window_fill");
    QSettings().setValue("Settings/ShowFirstStartScreen", false);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"size", "Picture size.", "WxH", "6000x4000"});
    parser.addOption({"area", "Marked rectangle.", "WxH", "400x2070"});
    parser.addOption({"runs", "Runs of each.", "N", "3"});
    parser.process(app);
    const QSize size = parseSize(parser.value("size"), QSize(6000, 4000));
    const QRect area = centredRect(size, parseSize(parser.value("area"), QSize(400, 2070)));
    const int runs = std::max(1, parser.value("runs").toInt());

    QTemporaryDir work;
    const QString picturePath = work.filePath("picture.png");
    const QString maskPath = work.filePath("picture-mask.png");
    {
        const QImage picture = makePicture(size);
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

        const int stepsBefore = document->undoStack.index();
        timer.start();
        window->patchfill();
        waitUntil([&] { return document->undoStack.index() > stepsBefore; });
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
        waitUntil([&] { return window->isEnabled(); });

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
