#include "patchfillworker.h"

#include <QImage>

#include <opencv2/core.hpp>

#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "fillengine.h"
#include "fillprogress.h"
#include "hugepageallocator.h"
#include "rasterconversion.h"

const QString PatchfillWorker::OutOfMemoryMessage =
        QStringLiteral("Couldn't allocate enough memory.\nTry to process in lower resolution.");
const QString PatchfillWorker::FailureMessage = QStringLiteral(
        "Something gone wrong:(\nIt is recommended to save project and restart the app.\n"
        "If problem will occur again, please contact to support.");

namespace {

// An ARGB32 picture whose memory, written once in full, comes in huge pages where it can. The
// picture releases it when its last copy goes.
std::unique_ptr<QImage> newPicture(QSize size)
{
    const qsizetype bytesPerLine = 4 * qsizetype(size.width());
    void* memory = HugePageAllocator::allocateBlock(std::size_t(bytesPerLine) * size.height());
    auto picture = std::make_unique<QImage>(
            static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine,
            QImage::Format_ARGB32, [](void* block) { HugePageAllocator::release(block); }, memory);
    if (picture->isNull()) {
        HugePageAllocator::release(memory);
        throw std::bad_alloc();
    }
    return picture;
}

} // namespace

bool runFillEngine(FillEngine& engine, FillProgress& progress, const std::atomic<bool>& cancelled)
{
    return engine.run(progress, cancelled);
}

bool fillColours(const FillRequest& request, FillProgress& progress,
                 const std::atomic<bool>& cancelled, std::optional<std::uint64_t> seed,
                 int threads, cv::Mat& colours, const EngineRun& engineRun)
{
    cv::Mat picture, labels, guidance;
    for (cv::Mat* matrix : {&picture, &labels, &guidance})
        matrix->allocator = HugePageAllocator::instance();
    imageToMat(request.picture, picture);
    maskToMat(request.mask, request.maskBounds, request.donor, request.donorBounds, labels);
    guidanceToMat(request.guidance, guidance);

    FillEngine engine(picture, labels, guidance, 0.5);
    engine.seed = seed;
    engine.threads = threads;
    progress.levelPercent.store(0, std::memory_order_relaxed);
    progress.levelIndex.store(0, std::memory_order_relaxed);
    progress.levelCount.store(1, std::memory_order_relaxed);
    // Lines make the guidance raster carry the picture's structure, so it weighs ten times more
    // than the plain gray ramp.
    if (request.guideLines)
        engine.guideWeight = 5.0;

    const bool ok = engineRun(engine, progress, cancelled);
    if (cancelled.load(std::memory_order_relaxed) || !ok)
        return false;
    colours = picture;
    return true;
}

QImage* fillPicture(const FillRequest& request, FillProgress& progress,
                    const std::atomic<bool>& cancelled, std::optional<std::uint64_t> seed,
                    int threads, const EngineRun& engineRun)
{
    cv::Mat colours;
    if (!fillColours(request, progress, cancelled, seed, threads, colours, engineRun))
        return nullptr;
    // The picture as it is inside the mask's bounds, with the fill's colours in the marked
    // pixels only, each keeping its alpha: nothing else changes, bit for bit.
    const QImage& picture = request.picture;
    const QRect rect = request.maskBounds.intersected(picture.rect());
    if (rect.isEmpty())
        return new QImage;   // nothing was marked, so nothing changes
    auto result = newPicture(rect.size());
    const std::size_t rowBytes = std::size_t(rect.width()) * 4;
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(result->scanLine(y), picture.constScanLine(rect.y() + y) + 4 * rect.x(),
                    rowBytes);
    // The mask and the colours over the same rectangle, without copying them.
    const QImage maskPart(request.mask.constScanLine(rect.y()) + 4 * rect.x(), rect.width(),
                          rect.height(), request.mask.bytesPerLine(), request.mask.format());
    const cv::Mat colourPart = colours(cv::Rect(rect.x(), rect.y(), rect.width(), rect.height()));
    matToImage(colourPart, *result, result->rect(), maskPart);
    return result.release();
}

QString fillFailureMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return PatchfillWorker::OutOfMemoryMessage;
    } catch (const std::system_error& e) {
        // A helper thread that could not be started: there was no memory for its stack, or
        // no thread left, which is as short of resources.
        const std::error_code code = e.code();
        return code == std::errc::resource_unavailable_try_again
                               || code == std::errc::not_enough_memory
                       ? PatchfillWorker::OutOfMemoryMessage
                       : PatchfillWorker::FailureMessage;
    } catch (const cv::Exception& e) {
        // The matrix library reports its own failed allocations this way.
        return e.code == cv::Error::StsNoMem ? PatchfillWorker::OutOfMemoryMessage
                                             : PatchfillWorker::FailureMessage;
    } catch (...) {
        return PatchfillWorker::FailureMessage;
    }
}

void PatchfillWorker::run()
{
    QImage* result = nullptr;
    {
        // Taken out of the member, so that the rasters are let go here, before the receiver
        // of the result paints on them.
        const FillRequest job = std::exchange(request, FillRequest());
        if (!cancelled->load(std::memory_order_relaxed)) {
            try {
                result = fillPicture(job, *progress, *cancelled, seed, 0, engineRun);
            } catch (...) {
                emit error(fillFailureMessage(std::current_exception()));
            }
        }
    }
    emit resultReady(result);
}
