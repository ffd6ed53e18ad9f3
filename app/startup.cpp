#include "startup.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStyle>
#include <QTranslator>

#include "application.h"
#include "darkstyle.h"
#include "filedialogcolumns.h"
#include "mainwindow.h"
#include "preferencekeys.h"

void initResources()
{
    Q_INIT_RESOURCE(patchfill);
    Q_INIT_RESOURCE(translations);
}

namespace {

// Whether the user has chosen a scale of their own. An empty or unreadable QT_SCALE_FACTOR (a
// profile that exports it blank, a decimal comma) is none: Qt itself then scales by 1.
bool userChoseScale()
{
    bool readable = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&readable);
    return (readable && factor > 0) || !qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS");
}

} // namespace

void followDesktopScale()
{
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    if (userChoseScale())
        return;
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void nameApplication(Application& app)
{
    app.setApplicationName("Patchfill");
    app.setOrganizationName("Norvane");
    app.setApplicationDisplayName("Patchfill");
    app.setApplicationVersion(PATCHFILL_VERSION);
}

namespace {

// The language of the program's own texts, which needs no translation file.
const char* const SourceLanguage = "en";

} // namespace

QStringList translationLocales()
{
    // patchfill_pt_BR.qm -> pt_BR
    QStringList locales;
    const QDir translations(":/translations", "patchfill_*.qm", QDir::Name, QDir::Files);
    for (const QString& fileName : translations.entryList()) {
        const QString base = fileName.left(fileName.lastIndexOf('.'));
        locales << base.mid(base.indexOf('_') + 1);
    }
    return locales;
}

QString interfaceLanguage(const QString& wanted)
{
    const QStringList locales = translationLocales();
    if (locales.contains(wanted))
        return wanted;
    // Names that are no locale (C, POSIX, misspellings) are the C locale: no language to match.
    const QLocale::Language language = QLocale(wanted).language();
    if (language != QLocale::C && language != QLocale::AnyLanguage) {
        for (const QString& locale : locales)
            if (QLocale(locale).language() == language)
                return locale;
    }
    return SourceLanguage;
}

QString currentInterfaceLanguage()
{
    const QVariant stored = QSettings().value(PreferenceKeys::Locale);
    return interfaceLanguage(stored.isValid() ? stored.toString() : QLocale::system().name());
}

bool loadTranslation(QTranslator& translator)
{
    const QString language = currentInterfaceLanguage();
    return language != SourceLanguage && translator.load("patchfill_" + language, ":/translations");
}

bool loadQtTranslation(QTranslator& translator)
{
    const QString language = currentInterfaceLanguage();
    return language != SourceLanguage
           && translator.load(QLocale(language), "qtbase", "_",
                              QLibraryInfo::location(QLibraryInfo::TranslationsPath));
}

QString readStyleSheet()
{
    QFile file(":/style.css");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll().constData());
}

void applyTheme(QApplication& app)
{
    // Once, over the style the desktop (or -style) chose: the application owns its style and
    // deletes the one it replaces.
    static bool dimmed = false;
    if (!dimmed) {
        app.setStyle(new DarkStyle(app.style()->objectName()));
        dimmed = true;
    }
    app.setStyleSheet(readStyleSheet());
    if (!app.findChild<FileDialogColumns*>(QString(), Qt::FindDirectChildrenOnly))
        app.installEventFilter(new FileDialogColumns(&app));
}

void startPatchfill(Application& app, QTranslator& translator)
{
    nameApplication(app);
    app.setWindowIcon(QIcon(":/img/patchfill.svg"));
    // Lets desktops match the window to its launcher.
    app.setDesktopFileName("com.example.Patchfill");
    // Qt's own texts (standard buttons, the file dialogs, key names) come from its own
    // catalogue, where Qt has one for the language. A start-up run again replaces it.
    delete app.findChild<QTranslator*>("qtbase", Qt::FindDirectChildrenOnly);
    if (loadTranslation(translator)) {
        app.installTranslator(&translator);
        auto* qtTranslator = new QTranslator(&app);
        qtTranslator->setObjectName("qtbase");
        if (loadQtTranslation(*qtTranslator))
            app.installTranslator(qtTranslator);
        else
            delete qtTranslator;
        // Arabic is read from right to left, and so is the window laid out.
        app.setLayoutDirection(QLocale(currentInterfaceLanguage()).textDirection());
    }

    // Numbers, dates and sizes follow the language the user chose, as the texts do; a chosen
    // language without a translation still gets its own formats.
    const QVariant stored = QSettings().value(PreferenceKeys::Locale);
    QLocale::setDefault(stored.isValid() ? QLocale(stored.toString()) : QLocale::system());

    app.mainWindow = new MainWindow;
    applyTheme(app);

    if (!app.mainWindow->normalGeometry().isValid())
        app.mainWindow->showMaximized();
    else
        app.mainWindow->show();

    QCommandLineParser parser;
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (!args.isEmpty())
        app.mainWindow->loadFile(args.first());
}
