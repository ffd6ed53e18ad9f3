/*
 * Lays out a caption beside a slider and spin box kept in step by signal connections, with the
 * slider as the only source of valueChanged. The outer layout keeps its side margins but drops the
 * top and bottom ones, so stacked boxes sit close.
 */
#include "sliderspinbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

SliderSpinBox::SliderSpinBox(QWidget* parent) : QWidget(parent)
{
    label = new QLabel(this);
    label->setWordWrap(true);

    slider = new QSlider(Qt::Horizontal, this);
    spinBox = new QSpinBox(this);
    // Copies the slider's default range once; the owner sets both ranges afterwards.
    spinBox->setRange(slider->minimum(), slider->maximum());

    // The slider announces every change; the two setValue connections stop by themselves
    // because setting an equal value emits nothing.
    connect(slider, &QSlider::valueChanged, this, &SliderSpinBox::valueChanged);
    connect(slider, &QSlider::valueChanged, spinBox, &QSpinBox::setValue);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QSlider::setValue);

    auto* controls = new QHBoxLayout;
    controls->addWidget(slider);
    controls->addWidget(spinBox);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(controls);
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins.left(), 0, margins.right(), 0);
}
