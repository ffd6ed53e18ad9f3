#ifndef DONOR_H
#define DONOR_H

#include "scribble.h"

class LassoAction;

// The area the fill may copy from. It follows the document's mask: while the user has drawn no
// donor strokes of their own, an automatic area around the mask is the donor area. Masked
// pixels are never donor pixels.
class Donor : public Scribble
{
    Q_OBJECT

public:
    // A Scribble of the mask raster's size; `mask` is not owned.
    explicit Donor(Scribble* mask);
    ~Donor() override;

    // Paints the strokes, then clears every pixel under an exact MaskColor pixel of the mask.
    void redraw() override;

    Scribble* mask = nullptr;
    // The automatic area: the mask's box enlarged by its own width and height on every side,
    // cut to the picture. Owned; listed in `actions` only while the donor follows the mask.
    LassoAction* autoArea = nullptr;

public slots:
    // Keeps the automatic area in step with the mask and the raster free of masked pixels;
    // runs after every redraw of the mask.
    void maskChanged();

private:
    void clearMasked();
};

#endif
