#ifndef SETTINGSDLG_H
#define SETTINGSDLG_H

#include <QDialog>

class QComboBox;

// The preferences: the interface language. The choice is stored on OK and takes effect at the
// next start, since the translation is installed only while the program starts.
class SettingsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDlg(QWidget* parent);

    // One item per language: English, then one per compiled-in translation. Each item's user
    // data is the locale name stored in the preferences (en, de, pt_BR, ...).
    QComboBox* languageBox = nullptr;

public slots:
    // Stores the chosen locale name, then closes the dialog as accepted.
    void accepted();
};

#endif
