#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <exiv2/xmp_exiv2.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "batchfolder.h"
#include "guidesfile.h"
#include "picturefile.h"
#include "picturejob.h"
#include "progressdisplay.h"

namespace {

// Raised by SIGINT or SIGTERM: fills stop at their next check, pictures not started are not
// started, and files being written are completed. A second signal ends the program at once.
std::atomic<bool> interrupted{false};

void interrupt(int)
{
    interrupted.store(true, std::memory_order_relaxed);
}

void catchInterrupts()
{
    struct sigaction action = {};
    action.sa_handler = interrupt;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The metadata library registers XMP namespaces lazily; pictures are read on several threads.
std::mutex xmpMutex;

void lockXmp(void*, bool lock)
{
    if (lock)
        xmpMutex.lock();
    else
        xmpMutex.unlock();
}

void printLine(const QString& line)
{
    std::fputs((terminalText(line) + "\n").toLocal8Bit().constData(), stderr);
}

// Prints `message` with the system's reason `error` (when there is one) and returns the status
// of a failed run.
int failure(const QString& message, int error)
{
    printLine(error == 0 ? message
                         : QString("%1 (%2)").arg(message,
                                                  QString::fromLocal8Bit(std::strerror(error))));
    return ExitFailed;
}

int usageError(const QString& message)
{
    printLine(QCoreApplication::applicationName() + ": " + message);
    printLine(QString("Try '%1 --help'.").arg(QCoreApplication::applicationName()));
    return ExitUsage;
}

struct Options {
    QCommandLineOption batch{"batch", "Fill every picture in FOLDER that has its mask beside it "
                                      "(beach.jpg with beach-mask.png).",
                             "FOLDER"};
    QCommandLineOption output{"output", "With --batch: the folder the filled pictures are "
                                        "written to, under their own names (as .jpg for "
                                        "formats whose Exif data cannot be written back). No "
                                        "two results share a name, not even in another case: "
                                        "beside beach.jpg, beach.heic is written as "
                                        "beach-heic.jpg (beach-heic-2.jpg if that is taken too).",
                              "FOLDER"};
    QCommandLineOption donor{"donor", "The area the fill may copy from: opaque green, or white "
                                      "in a black-and-white file. Default: an area around the mask.",
                             "FILE"};
    QCommandLineOption guides{"guides", "Guide lines the fill continues structures along: a JSON "
                                        "array of lines [x1, y1, x2, y2] in pixels.",
                              "FILE"};
    QCommandLineOption seed{"seed", "Makes the fill repeatable: the same seed and files give the "
                                    "same result.",
                            "S"};
    QCommandLineOption quality{"quality", "JPEG quality of the written pictures, 0 to 100 "
                                          "(default 85).",
                               "N", "85"};
    QCommandLineOption jobs{QStringList{"j", "jobs"}, "Fill N pictures at once (default: the "
                                                      "number of processor cores).",
                            "N"};
    QCommandLineOption quiet{QStringList{"q", "quiet"}, "No progress bars; errors only."};
};

// The suffixes as a list for the help text: ".jpg, .png".
QString dotted(const QStringList& suffixes)
{
    QStringList dots;
    for (const QString& suffix : suffixes)
        dots.append("." + suffix);
    return dots.join(", ");
}

QString outputTypes()
{
    return dotted(savedSuffixes());
}

QString inputTypes()
{
    return dotted(readableSuffixes());
}

void describe(QCommandLineParser& parser, const Options& options)
{
    parser.setApplicationDescription(
            "Removes the object marked by MASK from PICTURE, rebuilding the marked area from "
            "the rest of the picture, and writes the result to OUTPUT, with the picture's Exif "
            "data. The type of OUTPUT follows its suffix: " + outputTypes() + ".\n"
            "PICTURE is a photo of one of these types, as far as the installed image "
            "plug-ins read them: " + inputTypes()
            + ".\n"
            "MASK has the picture's size: a mask file as Patchfill saves it (opaque red marks "
            "the object) or a black-and-white or grey picture (white marks it).\n\n"
            "  patchfill-cli [options] PICTURE MASK OUTPUT\n"
            "  patchfill-cli [options] --batch FOLDER --output FOLDER");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({options.batch, options.output, options.donor, options.guides,
                       options.seed, options.quality, options.jobs, options.quiet});
    parser.addPositionalArgument("PICTURE", "The picture to fill.");
    parser.addPositionalArgument("MASK", "The mask file marking the object.");
    parser.addPositionalArgument("OUTPUT", "The picture file to write.");
}

// The number in an option's value, or false when it is not one within [low, high].
bool intValue(const QString& text, int low, int high, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

// Returned by the steps below when the run goes on; any other value is the exit status.
constexpr int Continue = -1;

// What one run is asked to do, once the command line has been checked.
struct Request {
    bool batch = false;
    QStringList files;    // PICTURE MASK OUTPUT, without --batch
    QString folder;       // --batch
    QString outputFolder; // --output
    FillOptions fill;
    int threads = QThread::idealThreadCount(); // pictures filled at once
    bool quiet = false;
    int skipped = 0; // pictures of the batch folder without a mask
};

// Parses `arguments`; --help and --version print and end the process here.
int parseArguments(QCommandLineParser& parser, const Options& options,
                   const QStringList& arguments)
{
    describe(parser, options);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet("help"))
        parser.showHelp(0);
    if (parser.isSet("version"))
        parser.showVersion();
    return Continue;
}

// One picture's files, or the folders of --batch, with the options that belong to one of the two
// only.
int readMode(const QCommandLineParser& parser, const Options& options, Request& request)
{
    request.batch = parser.isSet(options.batch);
    request.files = parser.positionalArguments();
    request.folder = parser.value(options.batch);
    request.outputFolder = parser.value(options.output);
    if (request.batch) {
        if (!request.files.isEmpty())
            return usageError("--batch takes no PICTURE MASK OUTPUT");
        if (!parser.isSet(options.output))
            return usageError("--batch needs --output FOLDER");
        if (parser.isSet(options.donor) || parser.isSet(options.guides))
            return usageError("--donor and --guides belong to one picture; they cannot be used "
                              "with --batch");
    } else {
        if (request.files.size() != 3)
            return usageError("expected PICTURE MASK OUTPUT");
        if (parser.isSet(options.output))
            return usageError("--output goes with --batch");
    }
    return Continue;
}

int readNumbers(const QCommandLineParser& parser, const Options& options, Request& request)
{
    if (!intValue(parser.value(options.quality), 0, 100, request.fill.quality))
        return usageError("--quality takes a number from 0 to 100");
    if (parser.isSet(options.seed)) {
        bool ok = false;
        request.fill.seed = parser.value(options.seed).toULongLong(&ok);
        if (!ok)
            return usageError("--seed takes a whole number from 0 to 18446744073709551615");
    }
    if (parser.isSet(options.jobs)
        && !intValue(parser.value(options.jobs), 1, 1024, request.threads))
        return usageError("-j takes a number from 1 to 1024");
    return Continue;
}

// The donor file's name, and the guide lines read from their file.
int readFillFiles(const QCommandLineParser& parser, const Options& options, Request& request)
{
    request.fill.donorFile = parser.value(options.donor);
    if (parser.isSet(options.guides)) {
        QString error;
        if (!readGuidesFile(parser.value(options.guides), request.fill.guides, error)) {
            printLine(error);
            return ExitFailed;
        }
    }
    return Continue;
}

int readRequest(const QStringList& arguments, Request& request)
{
    QCommandLineParser parser;
    Options options;
    int status = parseArguments(parser, options, arguments);
    if (status == Continue)
        status = readMode(parser, options, request);
    if (status == Continue)
        status = readNumbers(parser, options, request);
    if (status == Continue)
        status = readFillFiles(parser, options, request);
    request.quiet = parser.isSet(options.quiet);
    return status;
}

using Jobs = std::vector<std::unique_ptr<PictureJob>>;

// Whether the two paths name one folder, also by way of links, mounts and, on disks that ignore
// case, another spelling.
bool sameFolder(const QString& a, const QString& b)
{
    struct stat first = {};
    struct stat second = {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
           && ::stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// One job for each picture of the folder that has its mask beside it, written into the output
// folder, which is made when missing, under a name no other job of the batch writes.
int makeBatchJobs(Request& request, Jobs& jobs)
{
    const QString& folder = request.folder;
    const QString& outputFolder = request.outputFolder;
    if (!QFileInfo(folder).isDir()) {
        printLine(folder + ": not a folder");
        return ExitFailed;
    }
    // A folder that cannot be listed would pass for one without pictures.
    if (DIR* listing = ::opendir(QFile::encodeName(folder).constData()))
        ::closedir(listing);
    else
        return failure(folder + ": cannot read the folder", errno);
    if (QFileInfo(outputFolder).exists() && !QFileInfo(outputFolder).isDir()) {
        printLine(outputFolder + ": not a folder");
        return ExitFailed;
    }
    errno = 0;
    if (!QDir().mkpath(outputFolder))
        return failure(outputFolder + ": cannot create the folder", errno);
    // Writing into the pictures' own folder would replace the originals.
    if (sameFolder(folder, outputFolder))
        return usageError("the output folder must not be the folder of the pictures");
    QStringList unpaired;
    const QVector<PictureWithMask> pairs = picturesWithMasks(folder, &unpaired);
    // Said, so that a misnamed mask is not taken for a picture that needed nothing.
    const QStringList unnamed = unnamedPictures(folder);
    request.skipped = unpaired.size() + unnamed.size();
    if (!request.quiet) {
        for (const QString& picture : unpaired)
            printLine(picture + ": skipped, no mask file " + maskFileName(picture));
        for (const QString& picture : unnamed)
            printLine(picture + ": skipped, the name is not valid in the system's encoding of "
                                "file names");
    }
    if (pairs.isEmpty()) {
        printLine(folder + ": no picture with its mask beside it (beach.jpg with "
                           "beach-mask.png)");
        return ExitFailed;
    }
    QStringList pictures;
    for (const PictureWithMask& pair : pairs)
        pictures.append(pair.picture);
    const QStringList outputs = batchOutputNames(outputFolder, pictures);
    for (int i = 0; i < pairs.size(); ++i)
        jobs.push_back(std::make_unique<PictureJob>(pairs[i].picture, pairs[i].mask, outputs[i]));
    return Continue;
}

int makeJobs(Request& request, Jobs& jobs)
{
    if (request.batch)
        return makeBatchJobs(request, jobs);
    jobs.push_back(std::make_unique<PictureJob>(request.files[0], request.files[1],
                                                request.files[2]));
    return Continue;
}

// The cores are shared out among the pictures filled at once, so that their fills' own threads
// do not crowd each other.
void shareCores(Request& request, int jobCount)
{
    const int cores = QThread::idealThreadCount();
    const int parallelFills = std::max(1, std::min(request.threads, jobCount));
    request.fill.fillThreads = std::max(1, cores / parallelFills);
}

int runJobs(const std::vector<PictureJob*>& jobs, const FillOptions& fillOptions, int threads,
            bool bars)
{
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    for (PictureJob* job : jobs)
        pool.start(QRunnable::create([job, &fillOptions] { job->run(fillOptions, interrupted); }));
    ProgressDisplay display(stderr, bars);
    while (!pool.waitForDone(200))
        display.update(jobs);
    display.update(jobs);

    if (interrupted.load(std::memory_order_relaxed))
        return ExitInterrupted;
    for (const PictureJob* job : jobs)
        if (job->state.load(std::memory_order_acquire) != PictureJob::Done)
            return ExitFailed;
    return 0;
}

} // namespace

int runCommandLine(const QStringList& arguments)
{
    Request request;
    int status = readRequest(arguments, request);
    Jobs jobs;
    if (status == Continue)
        status = makeJobs(request, jobs);
    if (status != Continue)
        return status;
    shareCores(request, int(jobs.size()));

    Exiv2::XmpParser::initialize(lockXmp, nullptr);
    catchInterrupts();
    std::vector<PictureJob*> jobList;
    for (const auto& job : jobs)
        jobList.push_back(job.get());
    const bool bars = !request.quiet && isatty(fileno(stderr));
    status = runJobs(jobList, request.fill, request.threads, bars);
    if (request.batch && !request.quiet) {
        int filled = 0;
        int cancelled = 0;
        for (const PictureJob* job : jobList) {
            if (job->state.load(std::memory_order_acquire) == PictureJob::Done)
                ++filled;
            else if (job->interrupted)
                ++cancelled;
        }
        // Pictures that an interruption left alone are not called failed: nothing is wrong
        // with them.
        QString summary = QString("%1 filled, %2 skipped, %3 failed")
                                  .arg(filled)
                                  .arg(request.skipped)
                                  .arg(int(jobList.size()) - filled - cancelled);
        if (cancelled > 0)
            summary += QString(", %1 cancelled").arg(cancelled);
        printLine(summary);
    }
    return status;
}
