#ifndef PICTUREJOB_H
#define PICTUREJOB_H

#include <QLine>
#include <QString>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <optional>

#include "fillprogress.h"

// What every fill of one run of the command-line program shares.
struct FillOptions {
    QString donorFile;                  // empty: the automatic area around the mask
    QVector<QLine> guides;              // empty: no guide lines
    std::optional<std::uint64_t> seed;  // makes the fills repeatable
    int quality = 85;                   // JPEG quality of the written files
    int fillThreads = 0;                // threads of each fill; 0: one per processor core
};

// One picture filled as the window fills it: the picture is opened, the mask file loaded, the
// hole filled by the fill worker's own steps and the result saved with the opened file's Exif
// block. run() happens on a pool thread while the progress display reads `state` and `progress`.
class PictureJob
{
public:
    enum State { Waiting, Reading, Filling, Saving, Done, Failed };

    PictureJob(const QString& picture, const QString& mask, const QString& output);

    // Fills and saves; ends in state Done, or in Failed with `error` set. Nothing is written
    // unless the fill succeeded, and the output file is replaced only once complete.
    void run(const FillOptions& options, const std::atomic<bool>& cancelled);

    // Picture files that can be written: the suffix is known to the image writer and the folder
    // exists. Returns the reason, or an empty string when the file can be tried.
    static QString outputProblem(const QString& output);

    const QString picture;
    const QString mask;
    const QString output;

    FillProgress progress;
    std::atomic<int> state{Waiting};
    // One line, naming the file at fault and the reason; valid once `state` is Failed.
    QString error;
    // Whether the job failed only because the run was interrupted (before it started or during
    // its fill); valid once `state` is Failed.
    bool interrupted = false;

private:
    bool fill(const FillOptions& options, const std::atomic<bool>& cancelled);
    // Sets `error` and the state Failed; returns false, for fill() to return.
    bool fail(const QString& message);
};

#endif
