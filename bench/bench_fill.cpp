// Times the fill on generated pictures and on photographs: those of a test data folder as they
// are, and photographs scaled to the megapixels of a camera (by default 9, 24 and 48 MP) with an
// object-shaped hole of 4 % of their area. Photographs are in by default because a camera's detail
// and noise make the fill slower than generated texture of the same size does.
//
// Every case runs the engine as the window program would: picture, labels from a mask and the
// donor's automatic area (the mask's bounding box enlarged by its own width and height on each
// side, cut to the picture), and the gray-ramp guidance of a document without guide lines with
// weight 0.5. Printed per case: the time of each level (coarsest first; the coarsest includes
// building the pyramids, every other level includes carrying the coarser solution up), the
// total (with the processor time of the thread that runs the engine and of all threads), the
// process's peak resident memory during that fill (VmHWM, reset before it; where the kernel
// cannot reset it, the peak so far) and a checksum of the filled picture, which stays the same
// from run to run with a fixed seed. At the end a table lists every case with its kind.
//
// Usage: bench_fill [--sizes 512,2000,4000] [--testdata DIR | --no-testdata] [--seed N | --clock]
//                   [--photo-sizes 9,24,48] [--photos N] [--threads N] [--cancel-after S]
//                   [--save DIR] [--without FEATURE]... [--runs N] [--kernels NAME]
//                   [--write-cases DIR]
//   --sizes      generated cases: a width W (W x 3/4 W; 512 x 512) or W x H, e.g. 4000x2250;
//                default 512,2000,4000x2250,6000x4000,8000x6000; "none" skips them
//   --testdata   folder searched for images/ + masks/ pairs and X.png + X_mask.png pairs
//                (white = object); default /work/shared/testdata. Its pairs are filled as they
//                are, and its first N pictures whose hole is 2-10 % of them are also scaled
//   --photo-sizes  megapixels the photographs are scaled to (default 9,24,48; "none" skips them):
//                the test data's pictures with their own masks, and the photographs of the
//                Debian packages plasma-workspace-wallpapers and opencv-doc (skipped, with a
//                note, when they are not installed) with the test data's object masks, each
//                scaled to 4 % of the picture where the object stood
//   --photos N   photographs taken from the test data and from each package (default 1)
//   --write-cases DIR  writes the generated and scaled cases as NAME.pic.jpg (quality 95) with
//                NAME-mask.png into DIR, for other programs to fill, and fills nothing
//   --seed N     seed of the fill's random candidates (default 1); --clock seeds from the clock
//   --threads N  threads of the fill (default 0: one per processor core)
//   --cancel-after S  raises the cancellation flag S seconds into every fill and prints how long
//                run() took to return after that, instead of the times
//   --save DIR   also writes every case's picture with its hole painted red, and the result, as PNG
//   --without F  turns the speed feature F off (SynthesisTuning: wideScoring, compactCells,
//                hugePages, prefetch, spinWait, probeOrder, skipRepeats); may be given again.
//                The checksum stays the same: the features change no pixel
//   --runs N     fills every case N times (default 1) and prints the median total after them
//   --kernels K  scores with the kernels named K (scalar, avx2, avx512) instead of the fastest
//                the processor has

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include <algorithm>
#include <fstream>
#include <string>

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

#include "benchpictures.h"
#include "fillengine.h"
#include "fillprogress.h"
#include "rasterconversion.h"
#include "scoringkernels.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Case {
    QString name;
    cv::Mat picture;   // CV_8UC3
    cv::Mat hole;      // CV_8UC1, non-zero inside the object
    QString kind;      // "generated", "photograph" or "test data", for the table
};

// One line of the table printed at the end.
struct Row {
    QString kind, name;
    cv::Size size;
    double holePercent = 0;
    double median = -1;
    long peak = 0;
};

double threadSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// Processor time of the whole process, every thread.
double processSeconds()
{
    return threadSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Forgets the resident peak so that the next reading is one fill's; false where the kernel does
// not allow it.
bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// The resident peak since the last resetPeak() (VmHWM), or 0 when it cannot be read.
long peakSinceResetMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    }
    return 0;
}

// Sum of value-noise octaves over a sky-and-ground layout with fine grain: smooth areas, edges
// and texture, all in 8-bit buffers so that building it costs little memory.
cv::Mat syntheticPicture(cv::Size size, cv::RNG& rng)
{
    cv::Mat picture(size, CV_8UC3);
    const int horizon = size.height * 45 / 100;
    for (int y = 0; y < size.height; ++y) {
        auto* row = picture.ptr<cv::Vec3b>(y);
        for (int x = 0; x < size.width; ++x) {
            const double edge = horizon + 0.03 * size.height * std::sin(x * 6.0 / size.width);
            if (y < edge) {
                const double t = double(y) / horizon;
                row[x] = cv::Vec3b(cv::saturate_cast<uchar>(230 - 40 * t),
                                   cv::saturate_cast<uchar>(180 - 20 * t),
                                   cv::saturate_cast<uchar>(120 + 30 * t));
            } else {
                row[x] = cv::Vec3b(60, 110, 100);
            }
        }
    }
    double amplitude = 0.35;
    for (int cells = 4; cells <= 256 && cells < size.width; cells *= 2) {
        cv::Mat small(std::max(2, cells * size.height / size.width), cells, CV_8UC3);
        rng.fill(small, cv::RNG::UNIFORM, 0, 256);
        cv::Mat octave;
        cv::resize(small, octave, size, 0, 0, cv::INTER_CUBIC);
        cv::addWeighted(picture, 1.0, octave, amplitude, -128.0 * amplitude, picture);
        amplitude *= 0.7;
    }
    cv::Mat grain(size, CV_8UC3);
    rng.fill(grain, cv::RNG::NORMAL, 128, 12);
    cv::addWeighted(picture, 1.0, grain, 1.0, -128.0, picture);
    return picture;
}

// A blob of about `fraction` of the picture near its middle: a wavy closed outline, scaled once
// to hit the area.
cv::Mat blobHole(cv::Size size, double fraction, cv::RNG& rng)
{
    const double phases[3] = {rng.uniform(0.0, 6.3), rng.uniform(0.0, 6.3), rng.uniform(0.0, 6.3)};
    const cv::Point2d centre(size.width * 0.52, size.height * 0.58);
    auto draw = [&](double radius) {
        std::vector<cv::Point> outline;
        for (int i = 0; i < 360; ++i) {
            const double a = i * CV_PI / 180.0;
            const double r = radius * (1.0 + 0.25 * std::sin(2 * a + phases[0])
                                       + 0.15 * std::sin(3 * a + phases[1])
                                       + 0.08 * std::sin(5 * a + phases[2]));
            outline.emplace_back(cvRound(centre.x + 1.3 * r * std::cos(a)),
                                 cvRound(centre.y + r * std::sin(a)));
        }
        cv::Mat hole = cv::Mat::zeros(size, CV_8UC1);
        cv::fillPoly(hole, std::vector<std::vector<cv::Point>>{outline}, cv::Scalar(255));
        return hole;
    };
    const double wanted = fraction * size.area();
    double radius = std::sqrt(wanted / (1.3 * CV_PI));
    const cv::Mat first = draw(radius);
    radius *= std::sqrt(wanted / std::max(1, cv::countNonZero(first)));
    return draw(radius);
}

// The objects of `objectMask` (its bounding box), scaled to about `fraction` of a picture of
// `size` and centred where they stood in their own picture.
cv::Mat objectHole(cv::Size size, const cv::Mat& objectMask, double fraction)
{
    cv::Mat hole = cv::Mat::zeros(size, CV_8UC1);
    const cv::Rect box = cv::boundingRect(objectMask);
    if (box.empty())
        return hole;
    const cv::Mat object = objectMask(box);
    const cv::Point2d centre((box.x + box.width / 2.0) / objectMask.cols * size.width,
                             (box.y + box.height / 2.0) / objectMask.rows * size.height);
    const double wanted = fraction * size.area();
    double scale = std::sqrt(wanted / std::max(1, cv::countNonZero(object)));
    for (int pass = 0; pass < 2; ++pass) {
        const cv::Size scaled(std::clamp(cvRound(box.width * scale), 1, size.width),
                              std::clamp(cvRound(box.height * scale), 1, size.height));
        cv::Mat resized;
        cv::resize(object, resized, scaled, 0, 0, cv::INTER_LINEAR);
        cv::threshold(resized, resized, 127, 255, cv::THRESH_BINARY);
        const int left = std::clamp(cvRound(centre.x - scaled.width / 2.0), 0,
                                    size.width - scaled.width);
        const int top = std::clamp(cvRound(centre.y - scaled.height / 2.0), 0,
                                   size.height - scaled.height);
        hole.setTo(0);
        resized.copyTo(hole(cv::Rect(left, top, scaled.width, scaled.height)));
        // Scaling changes the outline's share of the area a little: one correction hits it.
        scale *= std::sqrt(wanted / std::max(1, cv::countNonZero(hole)));
    }
    return hole;
}

// Target inside the hole, Source in the donor's automatic area around it, Context elsewhere.
cv::Mat labelsFor(const cv::Mat& hole)
{
    cv::Mat labels(hole.size(), CV_8UC1, cv::Scalar(Context));
    const cv::Rect box = cv::boundingRect(hole);
    if (box.empty())
        return labels;
    const int left = std::max(0, box.x - box.width);
    const int top = std::max(0, box.y - box.height);
    const int right = std::min(hole.cols - 1, box.br().x - 1 + box.width);
    const int bottom = std::min(hole.rows - 1, box.br().y - 1 + box.height);
    labels(cv::Rect(cv::Point(left, top), cv::Point(right + 1, bottom + 1))).setTo(Source);
    labels.setTo(Target, hole);
    return labels;
}

// The guidance raster of a document without guide lines: a black-to-white ramp from top to bottom.
cv::Mat rampGuide(cv::Size size)
{
    QImage ramp(size.width, size.height, QImage::Format_ARGB32);
    ramp.fill(0xFFFFFFFF);
    QPainter painter(&ramp);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size.height + 1);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(QRect(QPoint(0, 0), QPoint(size.width, size.height)), gradient);
    painter.end();
    cv::Mat guide;
    imageToMat(ramp, guide);
    return guide;
}

std::uint64_t checksum(const cv::Mat& picture)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < picture.rows; ++y) {
        const auto* p = picture.ptr<std::uint8_t>(y);
        for (int i = 0; i < picture.cols * 3; ++i)
            hash = (hash ^ p[i]) * 1099511628211ull;
    }
    return hash;
}

void savePicture(const cv::Mat& picture, const QString& path)
{
    QImage image(picture.cols, picture.rows, QImage::Format_RGB32);
    matToImage(picture, image);
    image.save(path);
}

struct Options {
    std::optional<std::uint64_t> seed = 1;
    int threads = 0;
    double cancelAfter = -1;
    QString saveFolder;
    SynthesisTuning tuning;
    int runs = 1;
};

// The speed features by name, for --without.
bool turnOff(SynthesisTuning& tuning, const QString& name)
{
    const std::pair<const char*, bool SynthesisTuning::*> features[] = {
            {"wideScoring", &SynthesisTuning::wideScoring},
            {"compactCells", &SynthesisTuning::compactCells},
            {"hugePages", &SynthesisTuning::hugePages},
            {"prefetch", &SynthesisTuning::prefetch},
            {"spinWait", &SynthesisTuning::spinWait},
            {"probeOrder", &SynthesisTuning::probeOrder},
            {"skipRepeats", &SynthesisTuning::skipRepeats}};
    for (const auto& [featureName, feature] : features) {
        if (name == featureName) {
            tuning.*feature = false;
            return true;
        }
    }
    return false;
}

struct Outcome {
    double total = -1;   // negative when the fill was cancelled
    long peak = 0;       // MB
    double holePercent = 0;
};

// Fills the case once and prints its times.
Outcome runCase(Case& c, const Options& options)
{
    static const bool peakPerFill = resetPeak();
    if (peakPerFill)
        resetPeak();
    const std::optional<std::uint64_t> seed = options.seed;
    const int threads = options.threads;
    const double cancelAfter = options.cancelAfter;
    const QString& saveFolder = options.saveFolder;
    const QString fileStem = QString(c.name).replace('/', '_').replace(' ', '_');
    if (!saveFolder.isEmpty()) {
        cv::Mat marked = c.picture.clone();
        marked.setTo(cv::Scalar(0, 0, 255), c.hole);
        savePicture(marked, QDir(saveFolder).filePath(fileStem + "-input.png"));
    }
    cv::Mat labels = labelsFor(c.hole);
    c.hole.release();
    const cv::Mat guide = rampGuide(c.picture.size());
    const int holePixels = cv::countNonZero(labels == Target);

    FillEngine engine(c.picture, labels, guide, 0.5);
    engine.seed = seed;
    engine.threads = threads;
    engine.tuning = options.tuning;
    FillProgress progress;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};

    // The counters are polled as the window's timer does, only more often.
    const double processStart = processSeconds();
    const Clock::time_point start = Clock::now();
    Clock::time_point cancelTime, endTime;
    std::thread worker([&] {
        engine.run(progress, cancelled);
        endTime = Clock::now();
        done.store(true);
    });
    // The worker's own processor time tells the engine's cost apart from a busy machine's.
    clockid_t workerClock;
    pthread_getcpuclockid(worker.native_handle(), &workerClock);
    std::vector<double> levelEnds, levelCpuEnds;
    int seenIndex = 0;
    double cpu = 0;
    while (!done.load()) {
        if (cancelAfter >= 0 && !cancelled.load()
            && std::chrono::duration<double>(Clock::now() - start).count() >= cancelAfter) {
            cancelTime = Clock::now();
            cancelled.store(true);
        }
        const int index = progress.levelIndex.load(std::memory_order_relaxed);
        cpu = threadSeconds(workerClock);
        while (seenIndex < index) {
            levelEnds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            levelCpuEnds.push_back(cpu);
            ++seenIndex;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The last reading is taken before the worker finished: its final slice is lost, at most the
    // polling interval.
    worker.join();
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    const double processCpu = processSeconds() - processStart;
    levelEnds.push_back(total);
    levelCpuEnds.push_back(cpu);
    if (cancelled.load()) {
        std::printf("%s: cancelled %.3f s into the fill (level %d of %d); run() returned %.1f ms "
                    "later\n\n",
                    qPrintable(c.name), std::chrono::duration<double>(cancelTime - start).count(),
                    progress.levelIndex.load() + 1, progress.levelCount.load(),
                    std::chrono::duration<double, std::milli>(endTime - cancelTime).count());
        std::fflush(stdout);
        return {};
    }

    const std::vector<LevelParameters> plan = FillEngine::levelPlan(c.picture.size());
    std::printf("%s: %d x %d, hole %d px (%.1f%%), %d levels\n", qPrintable(c.name),
                c.picture.cols, c.picture.rows, holePixels,
                100.0 * holePixels / std::max(1, c.picture.cols * c.picture.rows),
                int(plan.size()));
    double previous = 0, previousCpu = 0;
    for (std::size_t i = 0; i < levelEnds.size() && i < plan.size(); ++i) {
        const LevelParameters& level = plan[plan.size() - 1 - i];
        std::printf("  level %zu  %5d x %-5d  %3d/%-3d  %8.3f s  (cpu %.3f s)\n",
                    plan.size() - 1 - i, level.size.width, level.size.height,
                    level.randomCandidates, level.neighbourCount, levelEnds[i] - previous,
                    levelCpuEnds[i] - previousCpu);
        previous = levelEnds[i];
        previousCpu = levelCpuEnds[i];
    }
    const long peak = peakPerFill ? peakSinceResetMegabytes() : peakMegabytes();
    std::printf("  total %.3f s (cpu %.3f s in the engine's thread, %.3f s in all), peak memory %s "
                "%ld MB, checksum %016llx\n\n",
                total, levelCpuEnds.back(), processCpu, peakPerFill ? "in this fill" : "so far",
                peak, static_cast<unsigned long long>(checksum(c.picture)));
    std::fflush(stdout);
    if (!saveFolder.isEmpty())
        savePicture(c.picture, QDir(saveFolder).filePath(fileStem + "-filled.png"));
    return {total, peak, 100.0 * holePixels / std::max(1, c.picture.cols * c.picture.rows)};
}

// Fills the case options.runs times, each on a fresh copy; with more than one run, prints the
// median total. Returns the case's line of the table.
Row runCaseRepeatedly(const Case& c, const Options& options)
{
    Row row{c.kind, c.name, c.picture.size()};
    std::vector<double> totals;
    for (int run = 0; run < options.runs; ++run) {
        Case copy{c.name, c.picture.clone(), c.hole.clone(), c.kind};
        const Outcome outcome = runCase(copy, options);
        row.holePercent = outcome.holePercent;
        row.peak = std::max(row.peak, outcome.peak);
        if (outcome.total >= 0)
            totals.push_back(outcome.total);
    }
    if (totals.empty())
        return row;
    std::sort(totals.begin(), totals.end());
    const std::size_t n = totals.size();
    row.median = n % 2 ? totals[n / 2] : (totals[n / 2 - 1] + totals[n / 2]) / 2;
    if (n < 2)
        return row;
    std::printf("%s: median total of %zu runs %.3f s (fastest %.3f s, slowest %.3f s)\n\n",
                qPrintable(c.name), n, row.median, totals.front(), totals.back());
    std::fflush(stdout);
    return row;
}

cv::Mat loadPicture(const QString& path)
{
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    cv::Mat picture;
    if (!image.isNull())
        imageToMat(image, picture);
    return picture;
}

cv::Mat loadHole(const QString& path)
{
    const QImage mask = QImage(path).convertToFormat(QImage::Format_Grayscale8);
    cv::Mat hole;
    if (mask.isNull())
        return hole;
    hole.create(mask.height(), mask.width(), CV_8UC1);
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* in = mask.constScanLine(y);
        auto* out = hole.ptr<uchar>(y);
        for (int x = 0; x < mask.width(); ++x)
            out[x] = in[x] >= 128 ? 255 : 0;
    }
    return hole;
}

// Picture and mask paths: images/N + masks/N, and X.png (or X_raw.png) + X_mask.png.
std::vector<std::pair<QString, QString>> testDataPairs(const QString& folder)
{
    std::vector<std::pair<QString, QString>> pairs;
    QDirIterator it(folder, {"*.png", "*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (info.dir().dirName() == "images") {
            const QString mask = info.dir().absoluteFilePath("../masks/" + info.fileName());
            if (QFileInfo::exists(mask))
                pairs.emplace_back(file, QDir::cleanPath(mask));
        } else if (info.completeBaseName().endsWith("_mask")) {
            const QString base = info.completeBaseName().chopped(5);
            for (const QString& name : {base + ".png", base + "_raw.png", base + ".jpg"}) {
                const QString picture = info.dir().absoluteFilePath(name);
                if (QFileInfo::exists(picture)) {
                    pairs.emplace_back(picture, file);
                    break;
                }
            }
        }
    }
    return pairs;
}

// A photograph to scale, with its own object mask or none (then it borrows one).
struct Photograph {
    QString name, picture, mask;
};

// The photographs to scale: the first `count` test data pictures whose hole is 2-10 % of them,
// then the packages' photographs. `objectMasks` receives every such test data mask, to lend.
std::vector<Photograph> photographs(const std::vector<std::pair<QString, QString>>& testPairs,
                                    const QString& testData, int count,
                                    std::vector<cv::Mat>& objectMasks)
{
    std::vector<Photograph> photos;
    for (const auto& [picturePath, maskPath] : testPairs) {
        const cv::Mat hole = loadHole(maskPath);
        const double fraction = hole.empty() ? 0 : double(cv::countNonZero(hole)) / hole.total();
        if (fraction < 0.02 || fraction > 0.10)
            continue;
        objectMasks.push_back(hole);
        if (int(photos.size()) < count) {
            const QString collection = QDir(testData).relativeFilePath(picturePath).section('/', 0, 0);
            photos.push_back({collection + "-" + QFileInfo(picturePath).completeBaseName(),
                              picturePath, maskPath});
        }
    }
    QStringList missing;
    for (const auto& [name, path] : packagedPhotographs(count, &missing))
        photos.push_back({name, path, QString()});
    for (const QString& package : missing)
        std::fprintf(stderr, "bench_fill: %s is not installed, its photographs are left out "
                             "(apt-get install %s)\n", qPrintable(package), qPrintable(package));
    return photos;
}

// Writes a case as NAME.pic.jpg and NAME-mask.png into `folder`.
bool writeCase(const Case& c, const QString& folder)
{
    const QString stem = QDir(folder).filePath(QString(c.name).replace(' ', '-'));
    QImage picture(c.picture.cols, c.picture.rows, QImage::Format_RGB32);
    matToImage(c.picture, picture);
    QImage mask(c.hole.cols, c.hole.rows, QImage::Format_Grayscale8);
    for (int y = 0; y < c.hole.rows; ++y)
        std::copy_n(c.hole.ptr<uchar>(y), c.hole.cols, mask.scanLine(y));
    return picture.save(stem + ".pic.jpg", "JPEG", 95) && mask.save(stem + "-mask.png");
}

void printTable(const std::vector<Row>& rows)
{
    if (rows.empty())
        return;
    std::printf("%-11s %-40s %11s %6s %9s %8s\n", "kind", "case", "size", "hole", "total s",
                "peak MB");
    for (const Row& row : rows) {
        const QString size = QString("%1x%2").arg(row.size.width).arg(row.size.height);
        std::printf("%-11s %-40s %11s %5.1f%% %9s %8ld\n", qPrintable(row.kind),
                    qPrintable(row.name), qPrintable(size), row.holePercent,
                    row.median < 0 ? "-" : qPrintable(QString::number(row.median, 'f', 3)),
                    row.peak);
    }
    std::printf("(total s: the median of the runs; peak MB: the largest of the runs)\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList sizes = {"512", "2000", "4000x2250", "6000x4000", "8000x6000"};
    QStringList photoSizes = {"9", "24", "48"};
    int photoCount = 1;
    QString testData = "/work/shared/testdata";
    QString casesFolder;
    Options options;
    QByteArray kernels;   // the name options.tuning.kernels points into
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == "--sizes" && i + 1 < args.size()) {
            sizes = args[++i].split(',', Qt::SkipEmptyParts);
            sizes.removeAll("none");
        } else if (arg == "--photo-sizes" && i + 1 < args.size()) {
            photoSizes = args[++i].split(',', Qt::SkipEmptyParts);
            photoSizes.removeAll("none");
        } else if (arg == "--photos" && i + 1 < args.size() && args[i + 1].toInt() >= 0) {
            photoCount = args[++i].toInt();
        } else if (arg == "--write-cases" && i + 1 < args.size()) {
            casesFolder = args[++i];
            QDir().mkpath(casesFolder);
        } else if (arg == "--testdata" && i + 1 < args.size()) {
            testData = args[++i];
        } else if (arg == "--no-testdata") {
            testData.clear();
        } else if (arg == "--seed" && i + 1 < args.size()) {
            options.seed = args[++i].toULongLong();
        } else if (arg == "--threads" && i + 1 < args.size()) {
            options.threads = args[++i].toInt();
        } else if (arg == "--cancel-after" && i + 1 < args.size()) {
            options.cancelAfter = args[++i].toDouble();
        } else if (arg == "--clock") {
            options.seed.reset();
        } else if (arg == "--save" && i + 1 < args.size()) {
            options.saveFolder = args[++i];
            QDir().mkpath(options.saveFolder);
        } else if (arg == "--without" && i + 1 < args.size() && turnOff(options.tuning, args[i + 1])) {
            ++i;
        } else if (arg == "--runs" && i + 1 < args.size() && args[i + 1].toInt() > 0) {
            options.runs = args[++i].toInt();
        } else if (arg == "--kernels" && i + 1 < args.size()) {
            kernels = args[++i].toLatin1();
            if (!runnableKernels(kernels.constData())) {
                std::fprintf(stderr, "bench_fill: no %s kernels in this build or processor\n",
                             kernels.constData());
                return 2;
            }
            options.tuning.kernels = kernels.constData();
        } else {
            std::fprintf(stderr, "usage: bench_fill [--sizes 512,2000,4000] [--testdata DIR | "
                                 "--no-testdata] [--photo-sizes 9,24,48] [--photos N] "
                                 "[--seed N | --clock] [--threads N] [--cancel-after S] "
                                 "[--save DIR] [--without FEATURE]... [--runs N] [--kernels NAME] "
                                 "[--write-cases DIR]\n");
            return 2;
        }
    }

    // Every case is filled (or written) as soon as it is made, so that only one is in memory.
    std::vector<Row> rows;
    bool written = true;
    auto take = [&](const Case& c) {
        if (!casesFolder.isEmpty())
            written = writeCase(c, casesFolder) && written;
        else
            rows.push_back(runCaseRepeatedly(c, options));
    };

    for (const QString& text : sizes) {
        // A width alone means width x 3/4 width (512 stays square); WxH gives both.
        const QStringList parts = text.split('x');
        const int w = parts[0].toInt();
        const int h = parts.size() > 1 ? parts[1].toInt() : (w == 512 ? 512 : w * 3 / 4);
        const cv::Size size(w, h);
        if (size.width <= 0 || size.height <= 0)
            continue;
        cv::RNG rng(0x5eed + w + (parts.size() > 1 ? h : 0));
        Case c{QString("generated %1").arg(text), syntheticPicture(size, rng), cv::Mat(),
               "generated"};
        c.hole = blobHole(size, 0.04, rng);
        take(c);
    }

    const bool haveTestData = !testData.isEmpty() && QFileInfo(testData).isDir();
    const auto pairs = haveTestData ? testDataPairs(testData)
                                    : std::vector<std::pair<QString, QString>>();
    if (!photoSizes.isEmpty()) {
        std::vector<cv::Mat> objectMasks;
        const std::vector<Photograph> photos = photographs(pairs, testData, photoCount,
                                                           objectMasks);
        for (const QString& megapixels : photoSizes) {
            int borrowed = 0;
            for (const Photograph& photo : photos) {
                QImage image(photo.picture);
                if (image.isNull() || megapixels.toDouble() <= 0) {
                    std::printf("%s: skipped (unreadable)\n\n", qPrintable(photo.picture));
                    continue;
                }
                const QSize size = sizeOfMegapixels(image.size(), megapixels.toDouble());
                image = image.convertToFormat(QImage::Format_RGB32)
                                .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                Case c{QString("photograph %1 %2MP").arg(photo.name, megapixels), cv::Mat(),
                       cv::Mat(), "photograph"};
                imageToMat(image, c.picture);
                image = QImage();
                const cv::Size matSize = c.picture.size();
                if (!photo.mask.isEmpty()) {
                    c.hole = objectHole(matSize, loadHole(photo.mask), 0.04);
                } else if (!objectMasks.empty()) {
                    c.hole = objectHole(matSize, objectMasks[borrowed++ % objectMasks.size()],
                                        0.04);
                } else {
                    cv::RNG rng(0x5eed + matSize.area());
                    c.hole = blobHole(matSize, 0.04, rng);
                }
                take(c);
            }
        }
    }

    if (!casesFolder.isEmpty()) {
        if (!written)
            std::fprintf(stderr, "bench_fill: could not write every case into %s\n",
                         qPrintable(casesFolder));
        return written ? 0 : 1;
    }

    if (haveTestData) {
        double total = 0;
        for (const auto& [picturePath, maskPath] : pairs) {
            Case c{QDir(testData).relativeFilePath(picturePath), loadPicture(picturePath),
                   loadHole(maskPath), "test data"};
            if (c.picture.empty() || c.hole.size() != c.picture.size()) {
                std::printf("%s: skipped (unreadable or mask of another size)\n\n",
                            qPrintable(c.name));
                continue;
            }
            const Clock::time_point start = Clock::now();
            rows.push_back(runCaseRepeatedly(c, options));
            total += std::chrono::duration<double>(Clock::now() - start).count();
        }
        std::printf("test data: %zu pairs, %.3f s in all\n\n", pairs.size(), total);
    }
    printTable(rows);
    return 0;
}
