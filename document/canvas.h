#ifndef CANVAS_H
#define CANVAS_H

class QRect;

// What a layer needs of the canvas that shows it: to be repainted where its pixels changed.
// The canvas (view/) implements it; layers reach it only through Layer::repaint.
class Canvas
{
public:
    // Repaints the part of the canvas that shows `rect` (picture coordinates); a null rectangle
    // repaints all of it.
    virtual void updateImageRect(const QRect& rect) = 0;

protected:
    ~Canvas() = default;
};

#endif
