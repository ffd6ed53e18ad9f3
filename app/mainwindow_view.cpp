// The View menu: zoom and the original picture.

#include "mainwindow.h"

#include <QAction>
#include <QLabel>

#include "imagelayer.h"
#include "mainview.h"
#include "picturefile.h"

// The label truncates, so a factor of 0.333 reads 33%; zooming in stops at 16 (1600%) and zooming
// out at 0.0625 (6.25%).
void MainWindow::zoomFactorChanged(float zoomFactor)
{
    zoomLabel->setText(QString("%1%").arg(int(zoomFactor * 100)));
    normalViewAct->setEnabled(zoomFactor != 1.0f);
    zoomInAct->setEnabled(zoomFactor < 16);
    zoomOutAct->setEnabled(zoomFactor > 0.0625f);
}

void MainWindow::viewOriginal()
{
    // Drops any layer already shown first, so a second call replaces it rather than stacking
    // another one over it.
    hideOriginal();
    if (!document)
        return;
    QImage* picture = loadPicture(windowFilePath());
    if (!picture)
        return;
    originalLayer = new ImageLayer(picture);
    view->addLayer(originalLayer);
    view->update();
}

void MainWindow::hideOriginal()
{
    if (!originalLayer)
        return;
    // Taken out of the view before it is deleted, so the view never paints a freed layer.
    view->removeLayer(originalLayer);
    delete originalLayer;
    originalLayer = nullptr;
    view->update();
}
