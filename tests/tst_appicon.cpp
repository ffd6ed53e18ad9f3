/*
 * Checks the program's icon, which is compiled in as a resource. Each data row draws it at one
 * size and looks for an opaque centre and a transparent corner. A second test runs start-up on the
 * one Application that main builds and compares the icons of the application and the main window
 * with the resource drawn at 48 pixels.
 */
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTranslator>
#include <QtTest>

#include "application.h"
#include "mainwindow.h"
#include "startup.h"
#include "testsettings.h"

// The program's icon: compiled in, drawable at the sizes desktops ask for, and given to the
// window by start-up.
class tst_AppIcon : public QObject
{
    Q_OBJECT

public:
    // The test keeps only a reference, so the Application made in main must outlive it, which it
    // does there.
    explicit tst_AppIcon(Application& app) : app(app) {}

private slots:
    void initTestCase() { isolateSettings(); }
    void iconDrawsAtEverySize_data();
    void iconDrawsAtEverySize();
    void startUpGivesTheWindowTheIcon();

private:
    Application& app;
};

void tst_AppIcon::iconDrawsAtEverySize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 256})
        QTest::newRow(qPrintable(QString("%1 px").arg(size))) << size;
}

void tst_AppIcon::iconDrawsAtEverySize()
{
    QFETCH(int, size);
    const QIcon icon(":/img/patchfill.svg");
    // The conversion to ARGB32 lets qAlpha read the real alpha whatever format the pixmap comes
    // in.
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    // Opaque in the middle, transparent in the corner outside the rounded square.
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

void tst_AppIcon::startUpGivesTheWindowTheIcon()
{
    // The icon must be null before start-up, so that a match below shows start-up set it.
    QVERIFY(app.windowIcon().isNull());
    QTranslator translator;
    startPatchfill(app, translator);
    QVERIFY(app.mainWindow);
    const QImage expected = QIcon(":/img/patchfill.svg").pixmap(48, 48).toImage();
    QCOMPARE(app.windowIcon().pixmap(48, 48).toImage(), expected);
    QCOMPARE(app.mainWindow->windowIcon().pixmap(48, 48).toImage(), expected);
    // Deleting the window and resetting the pointer leaves the application as main made it.
    delete app.mainWindow;
    app.mainWindow = nullptr;
}

int main(int argc, char** argv)
{
    initResources();
    // Qt gets only the program's name, so the test options in argv reach qExec whole.
    int appArgc = 1;
    Application app(appArgc, argv);
    tst_AppIcon test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appicon.moc"
