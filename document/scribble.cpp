#include "scribble.h"

#include <QImage>

Scribble::Scribble(const QSize& size)
{
    resetImage(size);
    opacity = 50;
}
