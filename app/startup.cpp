#include "startup.h"

#include <QCommandLineParser>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include "application.h"
#include "mainwindow.h"

void initResources()
{
    Q_INIT_RESOURCE(patchfill);
    Q_INIT_RESOURCE(translations);
}

void nameApplication(Application& app)
{
    app.setApplicationName("Patchfill");
    app.setOrganizationName("Norvane");
    app.setApplicationDisplayName("Patchfill");
}

bool loadTranslation(QTranslator& translator)
{
    QSettings settings;
    const QString locale = settings.value("Settings/Locale", QLocale::system().name()).toString();
    return translator.load("patchfill_" + locale, ":/translations");
}

QString readStyleSheet()
{
    QFile file(":/style.css");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll().constData());
}

void startPatchfill(Application& app, QTranslator& translator)
{
    nameApplication(app);
    app.setWindowIcon(QIcon(":/img/patchfill.svg"));
    // Lets desktops match the window to its launcher.
    app.setDesktopFileName("com.example.Patchfill");
    if (loadTranslation(translator))
        app.installTranslator(&translator);

    app.mainWindow = new MainWindow;
    app.setStyleSheet(readStyleSheet());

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
