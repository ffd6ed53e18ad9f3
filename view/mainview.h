#ifndef MAINVIEW_H
#define MAINVIEW_H

#include <QBrush>
#include <QList>
#include <QPointF>
#include <QWidget>

#include "canvas.h"

class Document;
class Layer;
class LayerTool;
class MoveTool;

// The canvas: paints the layers of the open document zoomed and panned, and hands mouse and key
// input to the current tool with positions converted to picture coordinates.
//
// `zoomFactor` counts device pixels per picture pixel, so that 1 (100 %) shows each picture pixel
// on one pixel of the screen whatever scale the desktop gives it. A widget point w (in Qt's
// device-independent pixels) and a picture point p are related by w = p * widgetScale() + offset.
// The members are public: the main window and the tools read them, and the move tool pans
// through `offset`.
class MainView : public QWidget, public Canvas
{
    Q_OBJECT

public:
    explicit MainView(QWidget* parent = nullptr);
    ~MainView() override;

    // Shows `doc` (not owned) and makes its mask the current layer; null lets the layers go.
    // The layers of an earlier document are not dropped here: show null first.
    virtual void setDocument(Document* doc);
    // Appends a layer to the painting order and makes this its canvas.
    void addLayer(Layer* layer);
    void removeLayer(Layer* layer);
    void clearLayers();

    // Both end the gesture of the current tool first when they change what the tools work on
    // (ModeChange, ToolChange). A tool chosen while the space bar is held stays chosen after
    // its release.
    void setCurrentLayer(Layer* layer);
    void setCurrentTool(LayerTool* tool);
    // The space bar's temporary pan: makes the move tool current and remembers the tool to
    // return to. Nothing when the move tool is current already.
    void switchToMoveTool();
    void restoreSavedTool();

    // What can cut a gesture short.
    enum class Interruption {
        SpaceBar, // pressed or released during the gesture
        ToolChange,
        ModeChange, // mask, donor or guide lines
        Dialog, // a command that opens a dialog
        FocusLoss, // the canvas lost the keyboard, for another widget or window
        UndoRedo, // just before the undo stack moves
        DocumentChange // the picture is closed or replaced
    };
    // Ends the current tool's gesture, if there is one, in the way that suits `why`. Returns
    // whether that ended an edit not yet on the undo stack (LayerTool::editInProgress): Undo
    // and Redo then take back that edit alone and leave the stack where it is.
    bool interruptGesture(Interruption why);

    // Zooms to `factor`, clamped to [0.0625, 16], keeping the picture point under `anchor` in
    // place. An anchor off the picture, or the null point, means the widget centre.
    void setZoomFactor(float factor, QPoint anchor = QPoint());
    void centerImage();

    // Repaints the part of the widget that shows picture rectangle `r`; an invalid rectangle
    // (such as the null rectangle) repaints the whole canvas.
    void updateImageRect(const QRect& r) override;
    // The picture rectangle shown by widget rectangle `r`, not clipped to the picture.
    QRectF mapToImage(const QRectF& r) const;
    // Side, in picture pixels, of the tools' grip handles: about two characters wide on screen.
    int handleSize() const;
    // Widget pixels per picture pixel: `zoomFactor` divided by the device pixel ratio. Sizes the
    // tools keep constant on screen (pen widths, the marker) are divided by this.
    double widgetScale() const;

    float zoomFactor = 1.0f;
    QPointF offset;
    Layer* currentLayer = nullptr;
    LayerTool* currentTool = nullptr;
    Document* document = nullptr;
    QList<Layer*> layers;
    MoveTool* moveTool = nullptr;
    LayerTool* savedTool = nullptr;

public slots:
    void zoomIn();
    void zoomOut();
    void normalSize();
    void zoomToFit();

signals:
    void zoomFactorChanged(float zoomFactor);
    // The tool that receives input now, the move tool of the space bar included.
    void currentToolChanged(LayerTool* tool);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The event a tool sees: local position in picture coordinates, everything else as
    // delivered.
    QMouseEvent mapToTool(const QMouseEvent* event) const;
    QSize pictureSize() const;
    // Makes `tool` current without ending anything: the callers have done that already.
    void showTool(LayerTool* tool);
    // Fills the part of `exposed` that shows the picture with the checkerboard, which its
    // transparent pixels let through. Nothing for a picture without an alpha channel.
    void paintCheckerboard(QPainter* painter, const QRect& exposed);
    // Drops a layer that is being destroyed while still listed, so that no dangling pointer is
    // painted or touched later.
    void forgetLayer(QObject* layer);
    // The same for a tool deleted while it is current or saved.
    void forgetTool(QObject* tool);

    // Two squares of each shade, tiled in widget pixels at every zoom.
    QBrush checkerboard;
};

#endif
