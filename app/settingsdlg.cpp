#include "settingsdlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "preferencekeys.h"
#include "startup.h"

namespace {

// The name under which a speaker looks for the language of the translation `localeName`: the
// language's own name, capitalised as the first word of a list item (Qt gives the names as
// running text writes them: español, русский). Qt names a language differently in some of its
// countries (español de España, español de México, español): a translation without a country
// is the language as a whole, under the plainest name. A translation for one country of a
// language with regional standards (português, português europeu) names the country.
QString nativeName(const QString& localeName)
{
    const QLocale locale(localeName);
    const bool forOneCountry = localeName.contains('_');
    QString name = locale.nativeLanguageName();
    QSet<QString> regionalNames;
    for (const QLocale& other :
         QLocale::matchingLocales(locale.language(), locale.script(), QLocale::AnyCountry)) {
        const QString otherName = other.nativeLanguageName();
        regionalNames.insert(otherName);
        if (!forOneCountry && !otherName.isEmpty() && otherName.size() < name.size())
            name = otherName;
    }
    if (name.isEmpty())
        name = QLocale::languageToString(locale.language());
    name = locale.toUpper(name.left(1)) + name.mid(1);
    if (forOneCountry && regionalNames.size() > 1)
        name += QString(" (%1)").arg(locale.nativeCountryName());
    return name;
}

} // namespace

SettingsDlg::SettingsDlg(QWidget* parent) : QDialog(parent)
{
    languageBox = new QComboBox(this);
    auto* form = new QFormLayout;
    form->addRow(tr("Application Language"), languageBox);

    // English is the language of the texts in the program and has no translation file.
    languageBox->addItem("English", QString("en"));
    for (const QString& locale : translationLocales())
        languageBox->addItem(nativeName(locale), locale);
    // The list lays out its items as the theme's other lists do, which gives them margins
    // that the box's own width leaves out: as wide as the longest item, it cuts none.
    languageBox->setItemDelegate(new QStyledItemDelegate(languageBox));
    QAbstractItemView* list = languageBox->view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth());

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
