#ifndef DONOR_H
#define DONOR_H

#include "scribble.h"

// The area the fill may copy from. It follows the document's mask.
class Donor : public Scribble
{
    Q_OBJECT

public:
    // A Scribble of the mask raster's size; `mask` is not owned.
    explicit Donor(Scribble* mask);

    Scribble* mask = nullptr;
};

#endif
