// The marking tools, the marked layer they draw on, and their sizes.

#include "mainwindow.h"

#include <QAction>
#include <QSettings>
#include <QSlider>
#include <QToolBar>

#include "document.h"
#include "donor.h"
#include "guidelayer.h"
#include "lassotool.h"
#include "layertool.h"
#include "linetool.h"
#include "magicwandtool.h"
#include "mainview.h"
#include "markertool.h"
#include "movetool.h"
#include "polygonallassotool.h"
#include "preferencekeys.h"
#include "removebrushtool.h"
#include "scribbleaction.h"
#include "sliderspinbox.h"

// Choosing a tool sets it as the view's current tool, and the marker tool doubles as the eraser
// through its colour alone. The mask and donor modes pick the layer that is marked and shown, then
// updateToolColor() gives every marking tool that mode's colour and refreshes the cursor.
// showCurrentTool() maps a tool back to its action so the checked button matches it, and
// toolChanged() then shows the toolbars that tool needs and applies the mode again. Marker size
// and wand tolerance go to both the tools and the settings at each change.
void MainWindow::setMarker()
{
    // From the eraser the tool stays the same: only its colour changes.
    view->interruptGesture(MainView::Interruption::ToolChange);
    markerToolBar->show();
    markerAct->setChecked(true);
    view->setCurrentTool(markerTool);
}

void MainWindow::setEraser()
{
    view->interruptGesture(MainView::Interruption::ToolChange);
    // The eraser is the marker tool drawing in EraserColor; later mode changes keep that colour
    // while the eraser action is checked.
    markerTool->color = EraserColor;
    if (document)
        view->setCursor(markerTool->cursor());
    view->setCurrentTool(markerTool);
}

void MainWindow::setRemoveBrush()
{
    view->setCurrentTool(removeBrushTool);
}

void MainWindow::setLasso()
{
    view->setCurrentTool(lassoTool);
}

void MainWindow::setPolygon()
{
    view->setCurrentTool(polygonalLassoTool);
}

void MainWindow::setMagicWand()
{
    view->setCurrentTool(magicWandTool);
}

void MainWindow::setLine()
{
    // Guide lines go on the guide layer, with the donor area hidden so the lines are seen against
    // the picture; without a document nothing changes.
    if (!document)
        return;
    view->setCurrentLayer(document->guideLayer);
    document->donor->setVisible(false);
    document->guideLayer->setVisible(true);
    view->setCurrentTool(lineTool);
}

void MainWindow::setMove()
{
    view->setCurrentTool(view->moveTool);
}

void MainWindow::setMaskMode()
{
    maskAct->setChecked(true);
    showMarkedLayer(false);
}

void MainWindow::setDonorMode()
{
    showMarkedLayer(true);
}

void MainWindow::showMarkedLayer(bool donorArea)
{
    if (!document)
        return;
    document->donor->setVisible(donorArea);
    document->guideLayer->setVisible(false);
    // The cast gives both branches of the choice one type.
    view->setCurrentLayer(donorArea ? static_cast<Layer*>(document->donor) : document->mask);
    updateToolColor();
}

void MainWindow::updateToolColor()
{
    // Every tool gets the colour of the mode, not only the current one: while the space bar
    // pans, the tool to return to is not current.
    const QRgb modeColor = donorAct->isChecked() ? DonorColor : MaskColor;
    for (LayerTool* tool : {static_cast<LayerTool*>(lassoTool),
                            static_cast<LayerTool*>(polygonalLassoTool),
                            static_cast<LayerTool*>(magicWandTool),
                            static_cast<LayerTool*>(lineTool)})
        tool->color = modeColor;
    // The marker stays an eraser until the marker or the eraser is chosen again.
    const bool erasing = eraserAct->isChecked()
                         || (!markerAct->isChecked() && markerTool->color == EraserColor);
    markerTool->color = erasing ? EraserColor : modeColor;
    // The cursor shows the colour.
    if (document && view->currentTool)
        view->setCursor(view->currentTool->cursor());
    view->update();
}

void MainWindow::showCurrentTool(LayerTool* tool)
{
    // A tool that matches none of the tests, or a null one, leaves the checked action as it was.
    QAction* action = nullptr;
    if (tool == markerTool)
        action = markerTool->color == EraserColor ? eraserAct : markerAct;
    else if (tool == removeBrushTool)
        action = removeBrushAct;
    else if (tool == lassoTool)
        action = lassoAct;
    else if (tool == polygonalLassoTool)
        action = polygonalLassoAct;
    else if (tool == magicWandTool)
        action = magicWandAct;
    else if (tool == lineTool)
        action = guideLinesAct;
    else if (tool && tool == view->moveTool)
        action = moveAct;
    if (action)
        action->setChecked(true);
}

void MainWindow::resetTools()
{
    for (LayerTool* tool : {static_cast<LayerTool*>(markerTool),
                            static_cast<LayerTool*>(removeBrushTool),
                            static_cast<LayerTool*>(lineTool),
                            static_cast<LayerTool*>(magicWandTool),
                            static_cast<LayerTool*>(lassoTool),
                            static_cast<LayerTool*>(polygonalLassoTool),
                            static_cast<LayerTool*>(view->moveTool)})
        tool->reset();
}

void MainWindow::interruptForDialog()
{
    // A remove brush stroke is not filled then: its fill would run beside the dialog, and
    // Patchfill's own fill would find no way to start.
    if (view->currentTool == removeBrushTool)
        removeBrushTool->endGesture(LayerTool::GestureEnd::Cancel);
    view->interruptGesture(MainView::Interruption::Dialog);
}

void MainWindow::toolChanged()
{
    // The remove brush always marks what it removes, so the mode is not its to choose.
    const bool brush = removeBrushAct->isChecked();
    // The mode bar is hidden for guide lines, move and the remove brush, none of which chooses
    // between mask and donor.
    modeToolBar->setVisible(!guideLinesAct->isChecked() && !moveAct->isChecked() && !brush);
    if (brush) {
        showMarkedLayer(false);
    } else if (!guideLinesAct->isChecked()) {
        if (donorAct->isChecked())
            setDonorMode();
        else
            setMaskMode();
    }
    // Both bars are hidden first so that at most one shows for the tool now current.
    markerToolBar->hide();
    magicWandToolBar->hide();
    if (view->currentTool == markerTool || view->currentTool == removeBrushTool)
        markerToolBar->show();
    else if (view->currentTool == magicWandTool)
        magicWandToolBar->show();
}

void MainWindow::setMarkerSize(int value)
{
    // The marker and the remove brush share one size.
    markerTool->markerSize = value;
    removeBrushTool->markerSize = value;
    if (document && (view->currentTool == markerTool || view->currentTool == removeBrushTool))
        view->setCursor(view->currentTool->cursor());
    // Each change is written to the settings at once, so the next start uses the last size.
    QSettings().setValue(PreferenceKeys::MarkerSize, value);
}

void MainWindow::setTolerance(int tolerance)
{
    magicWandTool->tolerance = tolerance;
    QSettings().setValue(PreferenceKeys::MagicWandTolerance, tolerance);
}

void MainWindow::increaseMarkerSize()
{
    // The size steps by 10 only while a sized tool is current; QSlider keeps the value within its
    // range, so at either end nothing changes.
    if (view->currentTool == markerTool || view->currentTool == removeBrushTool)
        markerSizeBox->slider->setValue(markerSizeBox->slider->value() + 10);
}

void MainWindow::decreaseMarkerSize()
{
    if (view->currentTool == markerTool || view->currentTool == removeBrushTool)
        markerSizeBox->slider->setValue(markerSizeBox->slider->value() - 10);
}
