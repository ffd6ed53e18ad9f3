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

// Share and Twitter are shown only when the build gives the page's address; without one, a
// shortcut or a direct call opens nothing.
void MainWindow::facebook()
{
    if (!VendorLinks::facebook().isEmpty())
        QDesktopServices::openUrl(VendorLinks::facebook());
}

void MainWindow::twitter()
{
    if (!VendorLinks::twitter().isEmpty())
        QDesktopServices::openUrl(VendorLinks::twitter());
}
