#ifndef IMAGELAYER_H
#define IMAGELAYER_H

#include "layer.h"

// The picture itself. Takes ownership of the very QImage it is given, without copying or
// converting it.
class ImageLayer : public Layer
{
    Q_OBJECT

public:
    explicit ImageLayer(QImage* picture);
};

#endif
