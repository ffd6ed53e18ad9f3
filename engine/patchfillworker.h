#ifndef PATCHFILLWORKER_H
#define PATCHFILLWORKER_H

#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

#include "fillrequest.h"

class FillEngine;
class QImage;
struct FillProgress;
namespace cv {
class Mat;
}

// Runs the fill engine as prepared by fillPicture(); returns what FillEngine::run returns.
// Failures are exceptions (std::bad_alloc, cv::Exception).
using EngineRun = std::function<bool(FillEngine& engine, FillProgress& progress,
                                     const std::atomic<bool>& cancelled)>;

// The engine run a fill uses unless told otherwise: FillEngine::run.
bool runFillEngine(FillEngine& engine, FillProgress& progress, const std::atomic<bool>& cancelled);

// One whole fill: converts the request's picture, mask, donor and guidance rasters into the
// engine's matrices, runs the engine (guide weight 5.0 with guide lines, 0.5 without) and puts
// the filled colours back. Returns the filled part of the picture, a new Format_ARGB32 image of
// the mask bounds' size (clipped to the picture): the picture's pixels there, with the colour
// (not the alpha) that the fill rebuilt in the pixels the mask marks. Owned by the caller; null
// when `cancelled` is set before or after the run. The engine keeps `threads` threads busy (0:
// one per processor core). The request is only read. Failures are exceptions (std::bad_alloc,
// cv::Exception and others); nothing is allocated for the caller when one is thrown.
QImage* fillPicture(const FillRequest& request, FillProgress& progress,
                    const std::atomic<bool>& cancelled, std::optional<std::uint64_t> seed,
                    int threads = 0, const EngineRun& engineRun = runFillEngine);

// fillPicture() without its last step, for a caller that takes only a part of the result:
// sets `colours` to the filled picture as the engine left it (CV_8UC3, blue first, the
// picture's size) and returns true, or returns false where fillPicture() returns null.
bool fillColours(const FillRequest& request, FillProgress& progress,
                 const std::atomic<bool>& cancelled, std::optional<std::uint64_t> seed,
                 int threads, cv::Mat& colours, const EngineRun& engineRun = runFillEngine);

// The message a failed fill reports for `failure`, an exception thrown by fillPicture():
// PatchfillWorker::OutOfMemoryMessage for a failed allocation (std::bad_alloc, the matrix
// library's out-of-memory error, or a helper thread that could not be started for want of
// resources), PatchfillWorker::FailureMessage for anything else.
QString fillFailureMessage(std::exception_ptr failure);

// The thread of one fill. It fills `request` and emits resultReady exactly once per run: with the
// filled picture (owned by the receiver), or with null when the fill was cancelled or failed. A
// failure is reported by error() first, with one of two fixed messages. The request is let go
// before resultReady is emitted. While it runs nothing may paint on the request's rasters or
// change the flag and the counters.
class PatchfillWorker : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

    // The two messages of a failed fill. They are fixed texts, not translated.
    static const QString OutOfMemoryMessage;
    static const QString FailureMessage;

    // Read only; raised by the window to stop the fill at its next check.
    std::atomic<bool>* cancelled = nullptr;
    FillRequest request;
    // Written while the engine runs; polled by the window.
    FillProgress* progress = nullptr;
    // Makes the fill repeatable; without it the random candidates follow the clock.
    std::optional<std::uint64_t> seed;
    // How the engine is run; tests put a failing run here.
    EngineRun engineRun = runFillEngine;

signals:
    void error(const QString& message);
    void resultReady(QImage* result);

protected:
    void run() override;
};

#endif
