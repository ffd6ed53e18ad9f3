/*
 * Tests the program's start-up against a single Application that main creates and hands to the
 * test object. Most tests call startPatchfill with a local QTranslator, which leaves a shown
 * window in app.mainWindow and installs the translator. cleanup runs after each test: it deletes
 * that window and clears the style sheet and the settings, so every test starts as a first run.
 * initTestCase isolates the settings first, so the clearing touches only test settings.
 * optionLikeArgumentEndsWithStatusOne instead runs the built executable as a separate process and
 * reads its exit code and error output.
 */
#include <QDir>
#include <QFileOpenEvent>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include "application.h"
#include "mainwindow.h"
#include "startup.h"
#include "testsettings.h"

class tst_StartUp : public QObject
{
    Q_OBJECT

public:
    // Holds a reference, not a copy: the application is created in main before the test object and
    // outlives every test.
    explicit tst_StartUp(Application& app) : app(app) {}

private slots:
    void initTestCase() { isolateSettings(); }
    void cleanup();
    void namesTheApplication();
    void blankScaleVariablesFollowTheDesktop_data();
    void blankScaleVariablesFollowTheDesktop();
    void resourcesAreCompiledIn_data();
    void resourcesAreCompiledIn();
    void interfaceLanguageFallsBack_data();
    void interfaceLanguageFallsBack();
    void translationFollowsStoredLocale_data();
    void translationFollowsStoredLocale();
    void everyTranslationLoads();
    void styleSheetIsApplied();
    void firstRunShowsMaximized();
    void storedGeometryIsRestored();
    void fileOpenEventOpensThePicture();
    void optionLikeArgumentEndsWithStatusOne_data();
    void optionLikeArgumentEndsWithStatusOne();

private:
    // Owned by main; the tests read and replace its mainWindow pointer, and cleanup deletes
    // whatever window is left there.
    Application& app;
};

// Runs after every test function and every data row.
void tst_StartUp::cleanup()
{
    // The pointer is reset after the delete so that a later cleanup, or a test that starts no
    // window, never deletes the same window twice.
    delete app.mainWindow;
    app.mainWindow = nullptr;
    app.setStyleSheet(QString());
    // With the settings empty, no locale and no window geometry is stored, which
    // firstRunShowsMaximized relies on.
    QSettings().clear();
}

void tst_StartUp::namesTheApplication()
{
    QTranslator translator;
    startPatchfill(app, translator);
    QCOMPARE(app.applicationName(), QString("Patchfill"));
    QCOMPARE(app.organizationName(), QString("Norvane"));
    QCOMPARE(app.applicationDisplayName(), QString("Patchfill"));
    QCOMPARE(app.applicationVersion(), QString(PATCHFILL_VERSION));
    QVERIFY(app.mainWindow);
    // storedGeometryIsRestored depends on this attribute: closing the window there deletes it.
    QVERIFY(app.mainWindow->testAttribute(Qt::WA_DeleteOnClose));
}

void tst_StartUp::blankScaleVariablesFollowTheDesktop_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    // Set, but no scale that Qt would apply: the desktop's scale must not be lost for them.
    QTest::newRow("blank scale factor") << QByteArray("QT_SCALE_FACTOR") << QByteArray();
    QTest::newRow("decimal comma") << QByteArray("QT_SCALE_FACTOR") << QByteArray("1,5");
    QTest::newRow("blank screen factors") << QByteArray("QT_SCREEN_SCALE_FACTORS")
                                          << QByteArray();
}

// Sets the variable to a value Qt would not apply, then expects followDesktopScale to switch
// high-DPI scaling on anyway.
void tst_StartUp::blankScaleVariablesFollowTheDesktop()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    // Kept apart from the old value because a variable that is set but blank is not the same as an
    // unset one, and the blank rows set exactly that.
    const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
    const QByteArray old = qgetenv(variable.constData());
    qputenv(variable.constData(), value);
    // The application exists already: Qt warns that the attribute comes too late, which
    // changes nothing of what it records.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("AA_EnableHighDpiScaling"));
    // Forced off first, so that a true result can come only from followDesktopScale.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("AA_EnableHighDpiScaling"));
    followDesktopScale();
    const bool followed = QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling);
    // The variable is restored before the check, because a failing QVERIFY returns at once and
    // would leave it changed for the later tests.
    if (wasSet)
        qputenv(variable.constData(), old);
    else
        qunsetenv(variable.constData());
    QVERIFY(followed);
}

void tst_StartUp::resourcesAreCompiledIn_data()
{
    QTest::addColumn<QString>("path");
    for (const char* path : {":/style.css", ":/img/texture.jpg", ":img/menubar-item.png",
                             ":/img/arrow-down.svg", ":/img/arrow-up.svg",
                             ":/img/checkbox-indicator.svg"})
        QTest::newRow(path) << QString(path);
}

void tst_StartUp::resourcesAreCompiledIn()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    QVERIFY(file.size() > 0);
    // Every path except the style sheet must also decode to a non-null image.
    if (!path.endsWith(".css"))
        QVERIFY2(!QImage(path).isNull(), qPrintable(path + " is not a readable picture"));
}

// Region codes fall back to the bare language (de_DE → de), every Portuguese code goes to pt_BR,
// nb and no go to nb_NO, letter case is ignored, and any locale without a catalogue, including C
// and an empty name, gives en.
void tst_StartUp::interfaceLanguageFallsBack_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");

    QTest::newRow("exact name") << "pt_BR" << "pt_BR";
    QTest::newRow("language of its own") << "de" << "de";
    QTest::newRow("system de_DE") << "de_DE" << "de";
    QTest::newRow("other country") << "de_AT" << "de";
    QTest::newRow("Portuguese of Portugal") << "pt_PT" << "pt_BR";
    QTest::newRow("Portuguese alone") << "pt" << "pt_BR";
    QTest::newRow("other case") << "PT_br" << "pt_BR";
    QTest::newRow("nb") << "nb" << "nb_NO";
    QTest::newRow("no") << "no" << "nb_NO";
    QTest::newRow("Serbian in Latin script") << "sr_Latn_RS" << "sr";
    QTest::newRow("traditional Chinese") << "zh_TW" << "zh";
    QTest::newRow("Arabic of a country") << "ar_SA" << "ar";
    QTest::newRow("English of a country") << "en_GB" << "en";
    QTest::newRow("English") << "en" << "en";
    QTest::newRow("language without a translation") << "fi_FI" << "en";
    QTest::newRow("Nynorsk is not Bokmal") << "nn_NO" << "en";
    QTest::newRow("C locale") << "C" << "en";
    QTest::newRow("empty") << "" << "en";
    QTest::newRow("no locale name") << "xx_YY" << "en";
}

void tst_StartUp::interfaceLanguageFallsBack()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    // Checked twice: from the argument, and from the stored "Settings/Locale" that
    // currentInterfaceLanguage reads.
    QCOMPARE(interfaceLanguage(locale), language);
    QSettings().setValue("Settings/Locale", locale);
    QCOMPARE(currentInterfaceLanguage(), language);
}

void tst_StartUp::translationFollowsStoredLocale_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expectedFile");
    QTest::addColumn<QString>("openInTranslation");
    QTest::addColumn<QString>("cancel");   // Qt's own text of the Cancel button
    QTest::addColumn<QString>("number");   // 2.5 in the formats of the language chosen

    // Qt has no catalogue of its own for Norwegian Bokmål: its texts stay English.
    QTest::newRow("Norwegian") << "nb_NO" << "patchfill_nb_NO.qm" << QString("Åpne...")
                               << QString("Cancel") << QString("2,5");
    QTest::newRow("Brazilian Portuguese") << "pt_BR" << "patchfill_pt_BR.qm" << QString("Abrir...")
                                          << QString("Cancelar") << QString("2,5");
    QTest::newRow("Portuguese alone gets Brazilian Portuguese") << "pt" << "patchfill_pt_BR.qm"
                                                                << QString("Abrir...")
                                                                << QString("Cancelar")
                                                                << QString("2,5");
    QTest::newRow("Norwegian without country") << "nb" << "patchfill_nb_NO.qm"
                                               << QString("Åpne...") << QString("Cancel")
                                               << QString("2,5");
    // Qt's own catalogue alone would make a window of two languages.
    QTest::newRow("language without a translation") << "fi_FI" << QString() << QString()
                                                    << QString("Cancel") << QString("2,5");
    QTest::newRow("English is the source language") << "en" << QString() << QString()
                                                    << QString("Cancel") << QString("2.5");
    QTest::newRow("region falls back to language") << "de_DE" << "patchfill_de.qm"
                                                   << QString("Öffnen...") << QString("Abbrechen")
                                                   << QString("2,5");
    QTest::newRow("simplified Chinese") << "zh" << "patchfill_zh.qm" << QString("打开...")
                                        << QString("取消") << QString("2.5");
}

void tst_StartUp::translationFollowsStoredLocale()
{
    QFETCH(QString, stored);
    QFETCH(QString, expectedFile);
    QFETCH(QString, openInTranslation);
    QFETCH(QString, cancel);
    QFETCH(QString, number);

    QSettings().setValue("Settings/Locale", stored);
    QTranslator translator;
    // With no catalogue for the locale, loading fails and the translator's file path stays empty,
    // so the file-name comparison then expects an empty string.
    const bool loaded = loadTranslation(translator);
    QCOMPARE(loaded, !expectedFile.isEmpty());
    QCOMPARE(QFileInfo(translator.filePath()).fileName(), expectedFile);
    QCOMPARE(translator.translate("MainWindow", "Open..."), openInTranslation);

    // The whole start-up installs it, so texts created afterwards are translated.
    startPatchfill(app, translator);
    const QString expected = loaded ? openInTranslation : QString("Open...");
    QCOMPARE(QCoreApplication::translate("MainWindow", "Open..."), expected);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    QCOMPARE(QLocale().toString(2.5, 'f', 1), number);
    // Taken off the application before the translator goes out of scope, so the next row sees only
    // the catalogue it installs.
    app.removeTranslator(&translator);
}

void tst_StartUp::everyTranslationLoads()
{
    const QStringList codes = {"ar", "de", "es", "fr", "it", "ja", "ko", "nb_NO", "pt_BR",
                               "ru", "sr", "tr", "zh"};
    // The file count must equal the list's length, so a catalogue added to the resources without
    // being listed here also fails the test.
    QCOMPARE(QDir(":/translations").entryList(QDir::Files).size(), codes.size());
    for (const QString& code : codes) {
        QTranslator translator;
        QVERIFY2(translator.load("patchfill_" + code, ":/translations"), qPrintable(code));
        QCOMPARE(QFileInfo(translator.filePath()).fileName(), "patchfill_" + code + ".qm");
        // A catalogue that loads but holds no text for "Save" in MainWindow fails for its code.
        QVERIFY2(!translator.translate("MainWindow", "Save").isEmpty(), qPrintable(code));
    }
}

void tst_StartUp::styleSheetIsApplied()
{
    const QString sheet = readStyleSheet();
    QVERIFY(sheet.contains("QMainWindow"));
    // The sheet is expected back with its CRLF line ends, and the application's sheet must then
    // equal it character for character.
    QVERIFY(sheet.contains("\r\n"));

    QTranslator translator;
    startPatchfill(app, translator);
    QCOMPARE(app.styleSheet(), sheet);

    // A widget created after the start-up takes its colours from the sheet once it is polished.
    QLabel label;
    label.ensurePolished();
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor("#D3D3D3"));
    app.mainWindow->ensurePolished();
    QCOMPARE(app.mainWindow->palette().color(QPalette::Window), QColor("#2B2B2B"));
}

void tst_StartUp::firstRunShowsMaximized()
{
    QTranslator translator;
    startPatchfill(app, translator);
    QVERIFY(app.mainWindow->isVisible());
    QVERIFY(app.mainWindow->isMaximized());
}

// The first window lives in an inner scope, so its translator is gone before the second start-up.
void tst_StartUp::storedGeometryIsRestored()
{
    {
        QTranslator translator;
        startPatchfill(app, translator);
        app.mainWindow->showNormal();
        app.mainWindow->setGeometry(40, 50, 1000, 700);
        QVERIFY(app.mainWindow->close()); // stores the geometry and deletes the window
        // close has already deleted the window; the pointer is reset so that cleanup does not
        // delete it again.
        app.mainWindow = nullptr;
    }
    QSettings settings;
    QVERIFY(!settings.value("Settings/MainWindowGeometry").toByteArray().isEmpty());

    QTranslator translator;
    startPatchfill(app, translator);
    QVERIFY(app.mainWindow->isVisible());
    QVERIFY(!app.mainWindow->isMaximized());
    // Only the size of the restored geometry is compared, not its position.
    QCOMPARE(app.mainWindow->geometry().size(), QSize(1000, 700));
}

void tst_StartUp::fileOpenEventOpensThePicture()
{
    QTranslator translator;
    startPatchfill(app, translator);
    QTemporaryDir dir;
    const QString name = dir.filePath("beach.png");
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(name));

    QFileOpenEvent event(name);
    // sendEvent returns true only if the application accepts the event; the window's file path is
    // then compared with the canonical form of the name given.
    QVERIFY(QCoreApplication::sendEvent(&app, &event));
    QCOMPARE(app.mainWindow->windowFilePath(), QFileInfo(name).canonicalFilePath());
}

void tst_StartUp::optionLikeArgumentEndsWithStatusOne_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("long option") << QStringList{"--verbose"};
    QTest::newRow("short option") << QStringList{"-x"};
    QTest::newRow("option after a file name") << QStringList{"photo.jpg", "-v"};
}

// Runs the built program under the offscreen platform with HOME and XDG_CONFIG_HOME in an empty
// temporary folder, so no display is needed and no settings of the user are read or written. Each
// argument list must end it normally within 30 seconds, with exit code 1 and "Unknown option" on
// standard error.
void tst_StartUp::optionLikeArgumentEndsWithStatusOne()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path());
    program.setProcessEnvironment(env);
    program.start(PATCHFILL_EXE, arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(program.readAllStandardError().contains("Unknown option"));
}

int main(int argc, char** argv)
{
    // Called before anything reads the compiled-in files, such as the style sheet, images and
    // translations.
    initResources();
    // The application sees only the program name, while QTest::qExec gets every argument; test
    // options such as -v would otherwise reach the application, which ends with status 1 on
    // option-like arguments.
    int appArgc = 1;
    Application app(appArgc, argv);
    tst_StartUp test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
