/*
 * Builds the quality dialog around a SliderSpinBox whose slider starts at the stored quality of
 * its format, and writes the slider's value back under that format's key only on OK.
 * defaultQuality reads the same key through SettingsDlg::storedInt, so a stored 5 becomes 10 and
 * 300 becomes 100. Cancel and Esc go straight to reject and store nothing.
 */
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

namespace {

// Where the quality of `format` is stored. JPEG's key is the one every version has used.
const char* qualityKey(const QByteArray& format)
{
    // Any format other than webp, png included, reads and writes JPEG's key.
    return format == "webp" ? PreferenceKeys::WebPQuality : PreferenceKeys::DefaultQuality;
}

} // namespace

QualityDlg::QualityDlg(QWidget* parent, const QByteArray& format)
    : QDialog(parent), format(format)
{
    const int quality = defaultQuality(format);

    // Created beside the dialog; the layout below moves it in.
    qualityBox = new SliderSpinBox(parent);
    // Ranges are set before the value, or a stored 100 would be clamped to the slider's default
    // maximum of 99.
    qualityBox->spinBox->setRange(MinimumQuality, MaximumQuality);
    qualityBox->slider->setRange(MinimumQuality, MaximumQuality);
    qualityBox->label->setText(tr("Quality"));
    // Only the slider is set; the spin box follows through SliderSpinBox's connection.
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

int QualityDlg::defaultQuality(const QByteArray& format)
{
    return SettingsDlg::storedInt(qualityKey(format), 85, MinimumQuality, MaximumQuality);
}

bool QualityDlg::isLossy(const QByteArray& format)
{
    return format == "jpeg" || format == "webp";
}

void QualityDlg::accepted()
{
    QSettings().setValue(qualityKey(format), qualityBox->slider->value());
    accept();
}
