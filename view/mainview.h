#ifndef MAINVIEW_H
#define MAINVIEW_H

#include <QWidget>

// The canvas that shows the open document.
class MainView : public QWidget
{
    Q_OBJECT

public:
    explicit MainView(QWidget* parent = nullptr);

    // Repaints the part of the widget that shows picture rectangle `r`; an invalid rectangle
    // (such as the null rectangle) repaints the whole canvas.
    void updateImageRect(const QRect& r);
};

#endif
