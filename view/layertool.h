#ifndef LAYERTOOL_H
#define LAYERTOOL_H

#include <QCursor>
#include <QObject>
#include <QRgb>

class MainView;
class QKeyEvent;
class QMouseEvent;
class QPainter;

// Base of the editing tools. The canvas hands a tool its input with the local positions already
// in picture coordinates (doubles; round them with QPointF::toPoint), and the screen position,
// buttons and modifiers of the original event. A tool changes the document only by pushing undo
// commands on the document's stack, and asks the canvas to repaint what its overlay covers.
class LayerTool : public QObject
{
    Q_OBJECT

public:
    // The tool has no QObject parent: its owner deletes it.
    explicit LayerTool(MainView* view);

    // The cursor the canvas shows while this tool is current.
    virtual QCursor cursor() const;
    // Called for every press, move (also without a pressed button: the canvas tracks the mouse)
    // and release while a layer is being edited.
    virtual void mousePressEvent(QMouseEvent* event) = 0;
    virtual void mouseMoveEvent(QMouseEvent* event) = 0;
    virtual void mouseReleaseEvent(QMouseEvent* event) = 0;
    // Draws the overlay above all layers; the painter works in picture coordinates.
    virtual void paint(QPainter* painter);
    virtual void keyPressEvent(QKeyEvent* event);
    virtual void keyReleaseEvent(QKeyEvent* event);

    // How a gesture ends that something else cuts short: kept as it stands (one undo step, as
    // its own last event would have made it) or dropped together with whatever it painted.
    enum class GestureEnd { Commit, Cancel };
    // Ends the gesture in progress, if there is one, in the way `end` asks or, for a gesture
    // that cannot be kept half-made, by dropping it. Idle tools do nothing. The canvas calls it
    // on the current tool only (MainView::interruptGesture).
    virtual void endGesture(GestureEnd end);
    // Whether the tool holds an edit that is not on the undo stack yet: a stroke, an outline, a
    // polygon or a guide line being drawn or dragged. Undo and Redo take such an edit back in
    // place of a step. A pan is none: it changes nothing in the document.
    virtual bool editInProgress() const;
    // Whether the gesture in progress lasts from one click to the next with no button held
    // (a polygon being built): panning with the space bar, and the canvas losing the keyboard
    // to a menu or another widget, leave such a gesture open.
    virtual bool spansClicks() const;
    // Forgets everything that belongs to the picture shown so far: a gesture in progress is
    // dropped, and so is whatever the tool keeps to join its next gesture to the last one.
    virtual void reset();

    MainView* const view;
    // Colour of the strokes the tool makes; the main window sets it for the mode and the eraser.
    QRgb color;
};

#endif
