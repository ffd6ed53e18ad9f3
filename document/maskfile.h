#ifndef MASKFILE_H
#define MASKFILE_H

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

#include "scribbleaction.h"

class QString;

// Reading of the files that mark a part of a picture: the mask files Save Mask writes (opaque
// MaskColor marks the object) and, for the command line, donor files (DonorColor) and the black
// and white or grey masks of other tools (white marks). Nothing here shows a message: each caller
// words the problem its own way.

// Which pixels of a file mark something.
struct MaskMarks {
    // Pixels of exactly this colour mark.
    QRgb colour = MaskColor;
    // A file without a pixel of `colour` is taken as a black and white or grey mask: pixels
    // whose grey value is above the middle mark, in `colour`. Otherwise such a file marks nothing.
    bool orWhite = false;
};

// A mask file as its reader gives it: the size it declares and, unless that size is not the
// picture's, its pixels (null when they cannot be read). What readMaskPixels() gives to
// maskStroke().
struct MaskPixels {
    QSize declared;
    QImage pixels;
    // False when the file declared (or decoded to) another size than the picture's and its
    // pixels were not kept.
    bool decoded = false;
};

// What a mask file puts on its layer, or why it cannot.
struct MaskFile {
    enum Problem {
        NoProblem,
        Unreadable,  // missing, damaged, not in a picture format opened, over the PNG budget
        TooLarge,    // declares more than MaxPicturePixels: `fileSize` says how many
        OtherSize,   // not the picture's size: `fileSize` is the file's
        NoMarks,     // no pixel marks anything
    };
    Problem problem = NoProblem;
    QSize fileSize;
    // The stroke: the rectangle holding every marked pixel, and the file's pixels inside it as
    // 32-bit values (the marks in `MaskMarks::colour`, transparent or other colours elsewhere).
    QImage image;
    QRect bounds;
};

// Decodes `fileName`, in one of the formats pictures are opened in (readableSuffixes()), for a
// picture of `pictureSize`. A file that declares another size is not decoded, so that a small
// file claiming a huge picture costs nothing; one whose reader tells no size and decodes to
// another has its pixels freed at once, and that size as `declared` (`decoded` false). A file in another format is
// unreadable and not decoded. Safe to call on any thread.
MaskPixels readMaskPixels(const QString& fileName, const QSize& pictureSize);

// The stroke `marks` make of a file decoded by readMaskPixels(), for a picture of `pictureSize`.
// A file of fewer bits a pixel is brought to 32 bits only a band of rows at a time and in the
// marked rectangle, never as a whole.
MaskFile maskStroke(const MaskPixels& file, const QSize& pictureSize, const MaskMarks& marks);

// Both steps at once.
MaskFile readMaskFile(const QString& fileName, const QSize& pictureSize, const MaskMarks& marks);

#endif
