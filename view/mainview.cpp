#include "mainview.h"

MainView::MainView(QWidget* parent)
    : QWidget(parent)
{
}

void MainView::updateImageRect(const QRect&)
{
    // Until zoom and pan exist the picture is not drawn here, so the whole widget is repainted.
    update();
}
