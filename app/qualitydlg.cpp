#include "qualitydlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "preferencekeys.h"
#include "settingsdlg.h"
#include "sliderspinbox.h"

QualityDlg::QualityDlg(QWidget* parent) : QDialog(parent)
{
    const int quality = defaultQuality();

    // Created beside the dialog; the layout below moves it in.
    qualityBox = new SliderSpinBox(parent);
    qualityBox->spinBox->setRange(MinimumQuality, MaximumQuality);
    qualityBox->slider->setRange(MinimumQuality, MaximumQuality);
    qualityBox->label->setText(tr("Quality"));
    qualityBox->slider->setValue(quality);

    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QualityDlg::accepted);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(qualityBox);
    layout->addWidget(buttonBox);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setWindowTitle(tr("Quality"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

int QualityDlg::defaultQuality()
{
    return SettingsDlg::storedInt(PreferenceKeys::DefaultQuality, 85, MinimumQuality,
                                  MaximumQuality);
}

void QualityDlg::accepted()
{
    QSettings().setValue(PreferenceKeys::DefaultQuality, qualityBox->slider->value());
    accept();
}
