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

    // One item per language: English, then one per compiled-in translation, each under the
    // language's own name (Deutsch, Norsk bokmål, Português (Brasil), ...). Each item's user
    // data is the locale name stored in the preferences (en, de, pt_BR, ...). The language the
    // interface is shown in (currentInterfaceLanguage()) is selected when the dialog opens.
    QComboBox* languageBox = nullptr;

    // The whole number stored under the preference `key`, brought into [minimum, maximum], the
    // range of the control it sets: a number outside is clamped, so that a hand-edited or old
    // preferences file can neither disable a tool nor ask for values the controls refuse. A
    // missing key, or a value that is no whole number, gives `defaultValue`.
    static int storedInt(const QString& key, int defaultValue, int minimum, int maximum);

public slots:
    // Stores the chosen locale name, then closes the dialog as accepted.
    void accepted();
};

#endif
