// Times a whole run of patchfill-cli (read, fill, write) and, in this process, the steps of such
// a run that happen outside the fill engine, on the same picture:
//  - the whole run, as a user runs it: `patchfill-cli --quiet --seed 1 --quality 95 PICTURE MASK
//    OUT.jpg`, wall time (goals: under 2.5 s at 4000 x 2250, under 1.2 s at 2560 x 1600, for a
//    hole of about 4%);
//  - opening the picture (loadPicture), making its document (mask, donor and guide layers),
//    redrawing the guide layer's ramp alone, and saving the picture as JPEG with its metadata.
// Every step is repeated; best, median and worst are printed. The in-process steps run in a fresh
// document each time, so that their rasters are new memory as in a real run.
//
// Usage: bench_cli_phases PICTURE MASK [PATCHFILL-CLI] [RUNS]
//   PATCHFILL-CLI defaults to ../app/cli/patchfill-cli next to this program; RUNS to 5.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "document.h"
#include "guidelayer.h"
#include "imagelayer.h"
#include "picturefile.h"

namespace {

struct Figures
{
    double best;
    double median;
    double worst;
};

// Milliseconds of `runs` calls of `step`.
Figures timeRuns(int runs, const std::function<void()>& step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}

void report(const char* what, const Figures& f)
{
    std::printf("%-40s best %7.1f ms  median %7.1f ms  worst %7.1f ms\n", what, f.best, f.median,
                f.worst);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_cli_phases PICTURE MASK [PATCHFILL-CLI] [RUNS]\n");
        return 2;
    }
    const QString picture = args[1];
    const QString mask = args[2];
    const QString cli = args.size() > 3
                                ? args[3]
                                : QDir(app.applicationDirPath()).filePath("../app/cli/patchfill-cli");
    const int runs = args.size() > 4 ? std::max(1, args[4].toInt()) : 5;
    QTemporaryDir dir;
    if (!dir.isValid() || !QFileInfo(cli).isExecutable()) {
        std::fprintf(stderr, "no temporary folder, or %s is not a program\n", qPrintable(cli));
        return 1;
    }

    std::unique_ptr<QImage> probe(loadPicture(picture));
    if (!probe) {
        std::fprintf(stderr, "%s: cannot read the picture\n", qPrintable(picture));
        return 1;
    }
    std::printf("%s: %dx%d\n", qPrintable(picture), probe->width(), probe->height());
    const QImage::Format readFormat = probe->format();
    if (readFormat != QImage::Format_RGB32 && readFormat != QImage::Format_ARGB32)
        *probe = probe->convertToFormat(QImage::Format_RGB32);

    bool failed = false;
    const QString output = dir.filePath("out.jpg");
    report("patchfill-cli, whole run", timeRuns(runs, [&] {
               const int code = QProcess::execute(cli, {"--quiet", "--seed", "1", "--quality",
                                                        "95", picture, mask, output});
               failed = failed || code != 0;
           }));
    if (failed) {
        std::fprintf(stderr, "patchfill-cli failed\n");
        return 1;
    }

    report("  open the picture", timeRuns(runs, [&] { delete loadPicture(picture); }));
    // The pictures are copied beforehand, so that only the layers are timed.
    std::vector<QImage*> pictures;
    for (int i = 0; i < runs; ++i)
        pictures.push_back(new QImage(probe->copy()));
    report("  make its document", timeRuns(runs, [&] {
               Document taken(pictures.back());
               pictures.pop_back();
           }));
    Document doc(new QImage(probe->copy()));
    report("  of which redraw the guide ramp alone",
           timeRuns(runs, [&] { doc.guideLayer->redraw(); }));
    Exiv2::ExifData exifData;
    readPictureMetadata(picture, exifData);
    report("  save it as JPEG", timeRuns(runs, [&] {
               savePicture(*doc.imageLayer->image, readFormat, output, 95, exifData);
           }));
    return 0;
}
