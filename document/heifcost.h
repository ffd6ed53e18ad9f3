#ifndef HEIFCOST_H
#define HEIFCOST_H

#include <QSize>
#include <QtGlobal>

class QIODevice;

// The HEIF reader decodes the whole picture as soon as it is asked its size, and the size it
// then gives is that of what it decoded: a file of a few hundred bytes can declare a small
// picture made of a tile whose coded frame is tens of megapixels. These functions read what a
// HEIF file declares from its boxes alone, decoding nothing, so the cost can be judged before
// the reader runs.

struct HeifCost {
    // The size the primary picture declares (its "ispe" property, turned as its "irot" says);
    // invalid when the file has none, or is no HEIF file this reader understands.
    QSize declared;
    // The pixels the decoder produces to make the primary picture and its alpha plane: the
    // coded frame of every HEVC picture it is made of, as that picture's parameter set gives
    // it, counted once for every time the picture is used. 0 when it cannot be told.
    qint64 codedPixels = 0;
};

// The most of a file's "meta" box that is read: its item tables, properties and small inline
// data. The pictures themselves lie outside it. Apple's 48 MP photos hold about 30 KB.
constexpr qint64 MaxHeifMetaSize = 4 * 1024 * 1024;

// What the HEIF file that `device` reads declares; `device` is left where it was. Only the
// top-level boxes and the "meta" box are read, the latter up to MaxHeifMetaSize.
HeifCost heifCost(QIODevice* device);

// Whether a picture that declares `cost.declared` may be decoded at `cost.codedPixels`: the
// coded frames may pass the picture's area by a margin for partly used edge tiles, an alpha
// plane and frames padded to whole coding blocks, but a picture made of frames several times
// its own size is refused as damaged.
bool heifCostIsPlausible(const HeifCost& cost);

#endif
