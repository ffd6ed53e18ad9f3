/*
 * Turns an editor layer and its selection and donor coverage into a picture plus mask and donor
 * strokes, then runs the window's fill on a private Document. The constructor checks the inputs in
 * a fixed order and stops at the first problem, so the strokes and picture exist only when it
 * records none; run() needs them. run() hands the picture to the document and replaces it with
 * just the filled mask rectangle, which filledPixels() then reads, while marked() reads the mask
 * stroke of the same size. copyMarkedColours writes a result back byte by byte at any precision.
 */
#include "layerfill.h"

#include <opencv2/core.hpp>

#include <cstring>
#include <new>
#include <utility>

#include "document.h"
#include "donor.h"
#include "fillrequest.h"
#include "guidelayer.h"
#include "hugepageimage.h"
#include "imagelayer.h"
#include "linechangecommand.h"
#include "patchfillworker.h"
#include "rasterconversion.h"
#include "scribble.h"
#include "scribbleaction.h"
#include "scribblechangecommand.h"
#include "scribbleimageaction.h"

namespace {

// The rectangle of the pixels of `coverage` (`width` a row) selected at least half; null when
// there are none.
QRect coveredBounds(const Coverage& coverage, int width, int height)
{
    // left starts past the last column and right before the first, so the first covered row sets
    // both; top below 0 means no covered row has been seen yet.
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = coverage.data() + std::size_t(y) * width;
        int first = 0;
        while (first < width && row[first] < HalfSelected)
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        // Needs no bounds check: row[first] is at least HalfSelected, so this loop stops at first
        // at the latest.
        while (row[last] < HalfSelected)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0)
            top = y;
        bottom = y;
    }
    // QRect(QPoint, QPoint) includes both corners: if only pixel (3, 5) is covered, left = right =
    // 3 and top = bottom = 5, giving a 1 x 1 rectangle.
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The stroke a loaded mask file makes: `colour` where `coverage` is selected at least half,
// transparent elsewhere, over `bounds`.
QImage coverageStroke(const Coverage& coverage, int width, const QRect& bounds, QRgb colour)
{
    QImage stroke(bounds.size(), QImage::Format_ARGB32);
    for (int y = 0; y < bounds.height(); ++y) {
        const std::uint8_t* in =
                coverage.data() + std::size_t(bounds.top() + y) * width + bounds.left();
        auto* out = reinterpret_cast<QRgb*>(stroke.scanLine(y));
        for (int x = 0; x < bounds.width(); ++x)
            out[x] = in[x] >= HalfSelected ? colour : 0;
    }
    return stroke;
}

// Whether every pixel of a layer with alpha has alpha 0: a layer without pixels to fill from.
bool fullyTransparent(const LayerPixels& layer)
{
    // A layer without an alpha channel always has pixels to fill from.
    if (layer.channels != 2 && layer.channels != 4)
        return false;
    // Alpha is the last byte of each pixel: with 4 channels this visits bytes 3, 7, 11 and so on.
    for (std::size_t i = layer.channels - 1; i < layer.bytes.size(); i += layer.channels)
        if (layer.bytes[i] != 0)
            return false;
    return true;
}

bool everyPixelCovered(const Coverage& coverage)
{
    for (std::uint8_t value : coverage)
        if (value < HalfSelected)
            return false;
    return true;
}

void addStroke(Document& document, Scribble* layer, const QImage& stroke, const QRect& bounds)
{
    document.undoStack.push(
            new ScribbleChangeCommand(layer, new ScribbleImageAction(stroke, bounds)));
}

} // namespace

QImage layerPicture(const LayerPixels& layer)
{
    const bool alpha = layer.channels == 2 || layer.channels == 4;
    // Written from end to end at once: in huge pages, as the program's own pictures are.
    QImage picture = hugePageImage(QSize(layer.width, layer.height),
                                   alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A null picture means the allocation failed; callers see the same exception as any other
    // failed allocation.
    if (picture.isNull())
        throw std::bad_alloc();
    // One loop for each layout, without a branch per pixel, which the compiler vectorises: a
    // photo has tens of millions of pixels.
    const int w = layer.width;
    for (int y = 0; y < layer.height; ++y) {
        // The offset is computed in size_t, so a large layer's y * w * channels cannot overflow
        // int.
        const std::uint8_t* in = layer.bytes.data() + std::size_t(y) * w * layer.channels;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        switch (layer.channels) {
        case 1:
            for (int x = 0; x < w; ++x)
                out[x] = qRgb(in[x], in[x], in[x]);
            break;
        case 2:
            for (int x = 0; x < w; ++x)
                out[x] = qRgba(in[2 * x], in[2 * x], in[2 * x], in[2 * x + 1]);
            break;
        case 3:
            for (int x = 0; x < w; ++x)
                out[x] = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
            break;
        // Covers the four-channel layout.
        default:
            for (int x = 0; x < w; ++x)
                out[x] = qRgba(in[4 * x], in[4 * x + 1], in[4 * x + 2], in[4 * x + 3]);
        }
    }
    return picture;
}

LayerFill::LayerFill(const LayerPixels& layer, const Coverage& selection, const Coverage& donor,
                     const QVector<QLine>& guides)
    : guides(guides)
    , channels(layer.channels)
{
    // Each early return leaves the strokes and picture null; problem() must be checked before
    // run().
    if (fullyTransparent(layer)) {
        problem_ = EmptyLayer;
        return;
    }
    maskBounds = coveredBounds(selection, layer.width, layer.height);
    if (maskBounds.isNull()) {
        problem_ = NoSelection;
        return;
    }
    // A selection that reaches every pixel at least half leaves no source pixels, even if some
    // pixels are only partly selected.
    if (everyPixelCovered(selection)) {
        problem_ = WholeLayerSelected;
        return;
    }
    // An empty donor vector asks for the automatic area; a donor channel that selects nothing is
    // refused rather than treated as automatic.
    if (!donor.empty()) {
        donorBounds = coveredBounds(donor, layer.width, layer.height);
        if (donorBounds.isNull()) {
            problem_ = EmptyDonor;
            return;
        }
        donorStroke = coverageStroke(donor, layer.width, donorBounds, DonorColor);
    }
    maskStroke = coverageStroke(selection, layer.width, maskBounds, MaskColor);
    picture = layerPicture(layer);
}

LayerFill::~LayerFill() = default;

QString LayerFill::message(Problem problem)
{
    switch (problem) {
    case NoSelection:
        return QStringLiteral("Nothing is selected on the active layer. Select the object to "
                              "remove, then run Patchfill Selection again.");
    case WholeLayerSelected:
        return QStringLiteral("The selection covers the whole layer, so there is nothing left "
                              "to fill it from. Select only the object to remove.");
    case EmptyDonor:
        return QStringLiteral("The \"Donor\" channel selects no pixel of the active layer. "
                              "Paint the area to copy from into it, or delete the channel to "
                              "use the area around the selection.");
    case EmptyLayer:
        return QStringLiteral("The active layer is empty: all of it is transparent, so there "
                              "is nothing to fill from. Choose the layer with the picture.");
    default:
        return QString();
    }
}

bool LayerFill::run(FillProgress& progress, const std::atomic<bool>& cancelled,
                    std::optional<std::uint64_t> seed, int threads)
{
    // The marks go on in the order the command line puts them: a donor painted before the mask
    // replaces the automatic area.
    // The document takes the picture over: its pixels are filled in place, not copied.
    Document document(new QImage(std::move(picture)));
    if (!donorStroke.isNull())
        addStroke(document, document.donor, donorStroke, donorBounds);
    addStroke(document, document.mask, maskStroke, maskBounds);
    if (!guides.isEmpty())
        document.undoStack.push(
                new LineChangeCommand(document.guideLayer, QVector<QLine>(), guides));

    cv::Mat colours;
    // False only on cancellation; engine failures propagate as exceptions, leaving the document to
    // be destroyed here.
    if (!fillColours(fillRequest(document), progress, cancelled, seed, threads, colours))
        return false;
    QImage& filled = *document.imageLayer->image;
    // Writes the computed colours into the document's picture over the mask's bounds, guided by
    // the mask stroke.
    matToImage(colours, filled, document.mask->bounds, *document.mask->image);
    // From here picture has the size of maskBounds, not of the layer, so filledPixels() covers
    // bounds() alone.
    picture = filled.copy(maskBounds);
    return true;
}

LayerPixels LayerFill::filledPixels() const
{
    LayerPixels out;
    out.width = picture.width();
    out.height = picture.height();
    out.channels = channels;
    out.bytes.resize(std::size_t(out.width) * out.height * channels);
    // Grey as the program saves a grey picture: Qt's conversion of the opaque colours.
    QImage grey;
    // Grey layers take their single byte from this converted copy; colour layers read red, green
    // and blue straight from picture.
    if (channels <= 2)
        grey = picture.convertToFormat(QImage::Format_RGB32)
                       .convertToFormat(QImage::Format_Grayscale8);
    std::uint8_t* o = out.bytes.data();
    for (int y = 0; y < out.height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const uchar* g = channels <= 2 ? grey.constScanLine(y) : nullptr;
        for (int x = 0; x < out.width; ++x) {
            if (g) {
                *o++ = g[x];
            } else {
                *o++ = qRed(in[x]);
                *o++ = qGreen(in[x]);
                *o++ = qBlue(in[x]);
            }
            // Alpha comes from the filled picture, whose alpha is the layer's own.
            if (channels == 2 || channels == 4)
                *o++ = qAlpha(in[x]);
        }
    }
    return out;
}

Coverage LayerFill::marked() const
{
    // maskStroke has the size of maskBounds, like picture after run(), so index i here matches
    // pixel i of filledPixels().
    Coverage out(std::size_t(maskStroke.width()) * maskStroke.height());
    std::uint8_t* o = out.data();
    for (int y = 0; y < maskStroke.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(maskStroke.constScanLine(y));
        for (int x = 0; x < maskStroke.width(); ++x)
            *o++ = in[x] == MaskColor ? 255 : 0;
    }
    return out;
}

void copyMarkedColours(std::uint8_t* layer, const std::uint8_t* filled,
                       const std::uint8_t* marked, std::size_t count, int bytesPerPixel,
                       int colourBytes)
{
    // For example, 16-bit RGBA has 8 bytes a pixel and 6 colour bytes, so the last 2 bytes (alpha)
    // of each marked pixel are kept.
    for (std::size_t i = 0; i < count; ++i) {
        if (marked[i])
            std::memcpy(layer + i * bytesPerPixel, filled + i * bytesPerPixel, colourBytes);
    }
}
