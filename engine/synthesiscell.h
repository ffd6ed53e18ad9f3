#ifndef SYNTHESISCELL_H
#define SYNTHESISCELL_H

#include <cstdint>

// The synthesizer's working copy of a level comes in one of two cell forms, which the scoring
// kernels and the synthesizer (see cellforms.h) read alike.

// Picture, guidance and label of one pixel side by side, so that scoring a candidate touches one
// cache line per row instead of three.
struct SynthesisCell {
    std::uint8_t colour[3];
    std::uint8_t guide[3];
    std::uint8_t label;
    // 0 for a known pixel, 1 for a Target pixel, and 2 + i for the i-th target of the batch
    // that the threads are working out (see ScaleSynthesizer::refineTargets).
    std::uint8_t mark;
};

// The compact form, for a level with one guidance colour all along every row (as without guide
// lines): the colour and the mark of a pixel in four bytes, 0xMMRRGGBB, half the memory, so that
// more of what the candidates read stays in the caches. The guidance colour of every row
// (0x00RRGGBB) is kept beside the cells, the labels are the level's own.
using CompactCell = std::uint32_t;

// A neighbour sample ready for scoring: its offset in the cell array and its colours, biased by
// 256 so that they index the cost tables directly.
struct SynthesisProbe {
    int offset;
    int colour[3];
    int guide[3];
    int dx;
    int dy;
    std::uint32_t colourBytes;   // the unbiased colours, one byte each (the fourth is 0)
    std::uint32_t guideBytes;
};

#endif
