#include "settingsdlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

SettingsDlg::SettingsDlg(QWidget* parent) : QDialog(parent)
{
    languageBox = new QComboBox(this);
    auto* form = new QFormLayout;
    form->addRow(tr("Application Language"), languageBox);

    // English is the language of the texts in the program and has no translation file.
    languageBox->addItem("English", QString("en"));

    const QString current =
        QSettings().value("Settings/Locale", QLocale::system().name()).toString();

    // patchfill_pt_BR.qm -> pt_BR
    const QDir translations(":/translations", "patchfill*.qm");
    for (const QString& fileName : translations.entryList()) {
        QString locale = fileName.left(fileName.lastIndexOf('.'));
        locale.remove(0, locale.indexOf('_') + 1);
        languageBox->addItem(QLocale::languageToString(QLocale(locale).language()), locale);
    }

    // Only an exact match selects a language: a stored de_DE leaves English selected.
    const int index = languageBox->findData(current, Qt::UserRole,
                                            Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        languageBox->setCurrentIndex(index);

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
    QSettings().setValue("Settings/Locale", languageBox->currentData().toString());
    accept();
}
