// How long the window goes without a sign of life while it opens and saves a large picture.
//
// A photograph scaled to each size (with a camera's noise on top) is written as JPEG and as
// PNG. For every run, the real main window (on whatever platform Qt is given: offscreen, or xcb
// under Xvfb) opens the file and then saves it under its own name (Ctrl+S). A timer that should
// fire every 10 ms meanwhile records the longest gap between its firings: the longest time the
// window handled no event. A busy dialog shown in time counts as a sign of life, so that gap is
// reported beside the whole time. Medians of the runs are printed.
//
// Usage: bench_window_files [--sizes 24,48] [--runs N] [--picture photo]
//   --sizes    megapixels of the pictures (default 24,48)
//   --runs     runs of each (default 3)
//   --picture  the photograph to scale (default: the first packaged photograph found)

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "benchpictures.h"
#include "benchsettings.h"
#include "mainwindow.h"

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The whole time `work` takes and the longest time in it that the event loop did not run, both
// in milliseconds.
template <typename Work>
std::pair<double, double> timeWithStalls(Work work)
{
    QElapsedTimer sinceTick, whole;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.restart());
    });
    ticker.start(10);
    whole.start();
    sinceTick.start();
    work();
    longest = std::max(longest, sinceTick.elapsed());
    ticker.stop();
    return {double(whole.elapsed()), double(longest)};
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const BenchSettings settings("bench_window_files");

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"sizes", "Megapixels of the pictures.", "list", "24,48"});
    parser.addOption({"runs", "Runs of each.", "n", "3"});
    parser.addOption({"picture", "The photograph to scale.", "file"});
    parser.process(app);
    const int runs = std::max(1, parser.value("runs").toInt());
    QString photo = parser.value("picture");
    if (photo.isEmpty()) {
        const auto photos = packagedPhotographs(1);
        if (!photos.empty())
            photo = photos.front().second;
    }

    QTemporaryDir dir;
    auto* window = new MainWindow;
    window->resize(1600, 1000);
    window->show();
    std::printf("platform %s, photograph %s, %d runs; times in ms, medians\n",
                qPrintable(QGuiApplication::platformName()),
                photo.isEmpty() ? "(none: gradients)" : qPrintable(photo), runs);
    std::printf("%-14s %10s %14s %10s %14s\n", "picture", "open", "longest stall", "save",
                "longest stall");
    for (const QString& megapixels : parser.value("sizes").split(',')) {
        const QSize size = sizeOfMegapixels(QSize(4, 3), megapixels.toDouble());
        const QImage picture = cameraPicture(size, photo);
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(photo));
            return 1;
        }
        for (const char* format : {"jpg", "png"}) {
            const QString path = dir.filePath(QString("photo-%1.%2").arg(megapixels, format));
            if (!picture.save(path, nullptr, 90)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::vector<double> open, openStall, save, saveStall;
            for (int run = 0; run < runs; ++run) {
                // Each run opens the file anew: the open picture is closed first.
                window->setWindowModified(false);
                window->closeImage();
                const auto opened = timeWithStalls([&] { window->loadFile(path); });
                if (window->windowFilePath().isEmpty()) {
                    std::fprintf(stderr, "the window did not open %s\n", qPrintable(path));
                    return 1;
                }
                const auto saved = timeWithStalls([&] { window->save(); });
                open.push_back(opened.first);
                openStall.push_back(opened.second);
                save.push_back(saved.first);
                saveStall.push_back(saved.second);
            }
            std::printf("%4s MP %-6s %10.0f %14.0f %10.0f %14.0f\n", qPrintable(megapixels),
                        format, median(open), median(openStall), median(save), median(saveStall));
            std::fflush(stdout);
        }
    }
    window->setWindowModified(false);
    window->close();
    return 0;
}
