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

    MainView* const view;
    // Colour of the strokes the tool makes; the main window sets it for the mode and the eraser.
    QRgb color;
};

#endif
