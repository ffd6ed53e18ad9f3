#ifndef SLIDERSPINBOX_H
#define SLIDERSPINBOX_H

#include <QWidget>

class QLabel;
class QSlider;
class QSpinBox;

// A caption, a horizontal slider and a spin box that follows it. The slider holds the value;
// whichever control the user moves, the other follows and the change is announced once.
// The owner sets the caption, the range of both controls (the widget does not copy range
// changes from one to the other) and the slider's value directly on the members.
class SliderSpinBox : public QWidget
{
    Q_OBJECT

public:
    explicit SliderSpinBox(QWidget* parent);

    QSlider* slider = nullptr;
    QSpinBox* spinBox = nullptr;
    QLabel* label = nullptr;

signals:
    void valueChanged(int value);
};

#endif
