#ifndef MAINVIEW_H
#define MAINVIEW_H

#include <QList>
#include <QPointF>
#include <QWidget>

class Document;
class Layer;
class LayerTool;
class MoveTool;

// The canvas: paints the layers of the open document zoomed and panned, and hands mouse and key
// input to the current tool with positions converted to picture coordinates.
//
// A widget point w and a picture point p are related by w = p * zoomFactor + offset. The members
// are public: the main window and the tools read them, and the move tool pans through `offset`.
class MainView : public QWidget
{
    Q_OBJECT

public:
    explicit MainView(QWidget* parent = nullptr);
    ~MainView() override;

    // Shows `doc` (not owned) and makes its mask the current layer; null lets the layers go.
    // The layers of an earlier document are not dropped here: show null first.
    virtual void setDocument(Document* doc);
    // Appends a layer to the painting order and points its `view` here.
    void addLayer(Layer* layer);
    void removeLayer(Layer* layer);
    void clearLayers();

    void setCurrentLayer(Layer* layer);
    void setCurrentTool(LayerTool* tool);
    // Makes the move tool current and remembers the tool to return to.
    void switchToMoveTool();
    void restoreSavedTool();

    // Zooms to `factor`, clamped to [0.0625, 16], keeping the picture point under `anchor` in
    // place. An anchor off the picture, or the null point, means the widget centre.
    void setZoomFactor(float factor, QPoint anchor = QPoint());
    void centerImage();

    // Repaints the part of the widget that shows picture rectangle `r`; an invalid rectangle
    // (such as the null rectangle) repaints the whole canvas.
    void updateImageRect(const QRect& r);
    // The picture rectangle shown by widget rectangle `r`, not clipped to the picture.
    QRectF mapToImage(const QRectF& r) const;
    // Side, in picture pixels, of the tools' grip handles: about two characters wide on screen.
    int handleSize() const;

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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The event a tool sees: local position in picture coordinates, everything else as
    // delivered.
    QMouseEvent mapToTool(const QMouseEvent* event) const;
    QSize pictureSize() const;
    // Drops a layer that is being destroyed while still listed, so that no dangling pointer is
    // painted or touched later.
    void forgetLayer(QObject* layer);
};

#endif
