#include "donor.h"

#include <QImage>

Donor::Donor(Scribble* maskLayer)
    : Scribble(maskLayer->image->size())
    , mask(maskLayer)
{
}
