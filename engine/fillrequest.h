#ifndef FILLREQUEST_H
#define FILLREQUEST_H

#include <QImage>
#include <QRect>

// What one fill reads: the picture and the rasters marked on it, as they stand when the fill is
// asked for. Copying the images copies no pixels, they share them with whoever made the
// request (the open document, see fillRequest() in document/). So nothing may paint on those
// rasters while a fill holds a request, and the holder lets it go as soon as the fill is done:
// a raster still shared when the next stroke paints on it would be copied whole.
struct FillRequest {
    QImage picture;        // Format_RGB32 or Format_ARGB32
    QImage mask;           // Format_ARGB32, the picture's size: marked where alpha is not 0
    QRect maskBounds;      // the part of `mask` that may be marked
    QImage donor;          // Format_ARGB32, the picture's size: donor area where alpha is not 0
    QRect donorBounds;     // the part of `donor` that may be marked
    // Format_ARGB32 or RGB32, the picture's size, or one column of its height when every row
    // has one colour all along
    QImage guidance;
    bool guideLines = false;   // whether guide lines are drawn on the guidance raster
};

#endif
