#ifndef LAYERFILL_H
#define LAYERFILL_H

#include <QImage>
#include <QLine>
#include <QRect>
#include <QString>
#include <QVector>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct FillProgress;

// The fill of one layer of an image editor: the selection is the mask, the rest of the layer the
// picture, an optional channel the donor area and an optional path's strokes the guide lines.
// Nothing here knows the editor: its front hands over the layer's pixels at 8 bits a channel and
// the selection and donor channel at one byte a pixel, all over the layer's own rectangle, and
// writes the filled pixels back in the layer's own format. The fill is the window's, automatic
// donor area included, so the same seed gives the pixels patchfill-cli gives for the same
// picture and mask.

// Pixels at 8 bits a channel, rows top to bottom without padding.
struct LayerPixels {
    int width = 0;
    int height = 0;
    // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA; alpha is last.
    int channels = 0;
    std::vector<std::uint8_t> bytes;
};

// One byte a pixel over the layer's rectangle, 255 for fully selected; what the editor's
// selection or a channel gives.
using Coverage = std::vector<std::uint8_t>;

// Pixels selected at least this much are marked.
constexpr std::uint8_t HalfSelected = 128;

class LayerFill
{
public:
    enum Problem {
        NoProblem,
        NoSelection,         // no pixel of the layer is selected at least half
        WholeLayerSelected,  // every pixel is: there is nothing to fill from
        EmptyDonor,          // the donor channel selects no pixel at least half
        EmptyLayer,          // every pixel of the layer is fully transparent
    };

    // `layer` must hold width * height * channels bytes, `selection` and `donor` (empty: the
    // automatic area around the mask) width * height. `guides` are in layer pixels.
    LayerFill(const LayerPixels& layer, const Coverage& selection, const Coverage& donor,
              const QVector<QLine>& guides);
    ~LayerFill();

    Problem problem() const { return problem_; }
    // One sentence for the user, in English.
    static QString message(Problem problem);

    // The rectangle of the marked pixels, in layer pixels: the only part that changes.
    QRect bounds() const { return maskBounds; }

    // Fills the marked pixels, as the window does when the mask and donor are painted as given:
    // `seed` makes the fill repeatable (none: it follows the clock), `threads` as fillColours().
    // Returns false when `cancelled` was raised; failures are the engine's exceptions (see
    // fillFailureMessage()). Only when there is no problem.
    bool run(FillProgress& progress, const std::atomic<bool>& cancelled,
             std::optional<std::uint64_t> seed, int threads = 0);

    // After run(): the pixels of bounds() in the layer's channel layout, the filled colours in
    // the marked pixels and every alpha as it was. A grey layer's grey is taken from the filled
    // colour as patchfill-cli turns a grey picture's colours back into grey.
    LayerPixels filledPixels() const;
    // Which pixels of bounds() are marked, as a Coverage of 0 and 255.
    Coverage marked() const;

private:
    QImage picture;      // RGB32 or ARGB32, the layer's size; the filled colours after run()
    QImage maskStroke;   // ARGB32 of the mask bounds' size: MaskColor where marked
    QImage donorStroke;  // the same in DonorColor, or null for the automatic area
    QRect maskBounds;
    QRect donorBounds;
    QVector<QLine> guides;
    int channels = 0;
    Problem problem_ = NoProblem;
};

// The picture of a layer's 8-bit pixels as the program opens a picture file: RGB32, or ARGB32
// when the layer has alpha; grey repeated in all three colours.
QImage layerPicture(const LayerPixels& layer);

// Copies the first `colourBytes` bytes of each of `count` pixels of `bytesPerPixel` bytes from
// `filled` to `layer` where `marked` is not 0; the other bytes of those pixels (alpha) and every
// byte of the other pixels stay as they are. For writing a fill back in the layer's own format,
// whatever its precision.
void copyMarkedColours(std::uint8_t* layer, const std::uint8_t* filled,
                       const std::uint8_t* marked, std::size_t count, int bytesPerPixel,
                       int colourBytes);

#endif
