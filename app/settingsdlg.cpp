#include "settingsdlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "preferencekeys.h"
#include "startup.h"

SettingsDlg::SettingsDlg(QWidget* parent) : QDialog(parent)
{
    languageBox = new QComboBox(this);
    auto* form = new QFormLayout;
    form->addRow(tr("Application Language"), languageBox);

    // English is the language of the texts in the program and has no translation file.
    languageBox->addItem("English", QString("en"));
    for (const QString& locale : translationLocales())
        languageBox->addItem(QLocale::languageToString(QLocale(locale).language()), locale);

    // The language in use, found as start-up found it (a stored or system de_DE shows German),
    // so that OK without a change keeps it.
    languageBox->setCurrentIndex(languageBox->findData(currentInterfaceLanguage(), Qt::UserRole,
                                                       Qt::MatchExactly | Qt::MatchCaseSensitive));

    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &SettingsDlg::accepted);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttonBox);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setWindowTitle(tr("Preferences"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void SettingsDlg::accepted()
{
    QSettings().setValue(PreferenceKeys::Locale, languageBox->currentData().toString());
    accept();
}

int SettingsDlg::storedInt(const QString& key, int defaultValue, int minimum, int maximum)
{
    bool ok = false;
    const qlonglong value = QSettings().value(key).toLongLong(&ok);
    return ok ? int(qBound<qlonglong>(minimum, value, maximum)) : defaultValue;
}
