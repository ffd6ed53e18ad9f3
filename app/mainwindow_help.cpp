// The Help menu: the manual, the welcome screen, the About box and the links.

#include "mainwindow.h"

#include <QDesktopServices>
#include <QUrl>

#include "aboutdlg.h"
#include "helpwindow.h"
#include "vendorlinks.h"
#include "welcomedlg.h"

void MainWindow::about()
{
    interruptForDialog();
    AboutDlg dialog(this);
    dialog.exec();
}

void MainWindow::welcome()
{
    interruptForDialog();
    WelcomeDlg dialog(this);
    dialog.exec();
}

void MainWindow::help()
{
    HelpWindow::showManual();
}

void MainWindow::facebook()
{
    QDesktopServices::openUrl(QUrl(VendorLinks::Facebook));
}

void MainWindow::twitter()
{
    QDesktopServices::openUrl(QUrl(VendorLinks::Twitter));
}
