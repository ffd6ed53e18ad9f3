/*
 * Tests that vendor page addresses are cut down to web addresses, and that the Help menu and the
 * About box show an entry for each configured page and for no other. `initTestCase` prepares the
 * settings and resources once, before any window or dialog is built. `onlyWebAddressesAreKept`
 * runs once for each row of its data table. The other two tests compare what the widgets show with
 * what `VendorLinks` reports, so they hold for any set of configured addresses.
 */
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "aboutdlg.h"
#include "mainwindow.h"
#include "startup.h"
#include "testsettings.h"
#include "vendorlinks.h"

// The vendor's pages are given when the program is built, and none by default: what leads to a
// page is shown exactly when its address is set. The tests hold for any build's addresses.
class tst_VendorLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void onlyWebAddressesAreKept_data();
    void onlyWebAddressesAreKept();
    void helpMenuShowsConfiguredPages();
    void aboutBoxShowsConfiguredPages();
};

void tst_VendorLinks::initTestCase()
{
    isolateSettings();
    initResources();
    // Turned off before any `MainWindow` is built in the tests below.
    QSettings().setValue("Settings/ShowFirstStartScreen", false);
}

void tst_VendorLinks::onlyWebAddressesAreKept_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("kept");

    // A rejected address gives an empty URL, whose string is empty, the same as no address at all.
    QTest::newRow("none") << "" << "";
    QTest::newRow("https with query") << "https://www.example.org/?app=patchfill&v=8"
                                      << "https://www.example.org/?app=patchfill&v=8";
    QTest::newRow("http") << "http://example.org/support.html"
                          << "http://example.org/support.html";
    QTest::newRow("spaces around") << "  https://example.org/ " << "https://example.org/";
    QTest::newRow("no scheme") << "www.example.org" << "";
    QTest::newRow("other scheme") << "ftp://example.org/" << "";
    QTest::newRow("script") << "javascript:alert(1)" << "";
    // A http or https scheme alone is not enough; a valid host is needed as well.
    QTest::newRow("no host") << "https://" << "";
    QTest::newRow("space in host") << "https://exa mple.org/" << "";
}

void tst_VendorLinks::onlyWebAddressesAreKept()
{
    QFETCH(QString, address);
    QFETCH(QString, kept);
    QCOMPARE(VendorLinks::webAddress(address).toString(), kept);
}

void tst_VendorLinks::helpMenuShowsConfiguredPages()
{
    MainWindow window;
    QMenu* help = nullptr;
    for (QAction* action : window.menuBar()->actions())
        if (action->menu() && action->text() == "Help")
            help = action->menu();
    QVERIFY(help);
    // `QMap` sorts its keys, so the comparison below does not depend on the menu's order. An item
    // with a repeated text would keep only its last visibility.
    QMap<QString, bool> shown;
    for (QAction* action : help->actions())
        shown.insert(action->text(), action->isVisible());
    // The other items stay as they are.
    QCOMPARE(shown.keys(), (QStringList{"About", "Help", "Share", "Twitter", "Welcome"}));
    // These three items are shown whatever the build configures.
    QCOMPARE(shown["About"] && shown["Welcome"] && shown["Help"], true);
    // The Share item follows the Facebook address, not `share()`.
    QCOMPARE(shown["Share"], !VendorLinks::facebook().isEmpty());
    QCOMPARE(shown["Twitter"], !VendorLinks::twitter().isEmpty());
}

void tst_VendorLinks::aboutBoxShowsConfiguredPages()
{
    QList<QUrl> configured;
    // The expected order is home, support, share, with unset pages skipped.
    for (const QUrl& url : {VendorLinks::home(), VendorLinks::support(), VendorLinks::share()})
        if (!url.isEmpty())
            configured << url;

    AboutDlg dialog(nullptr);
    QList<QUrl> links;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // Each label's text is parsed as HTML so that its anchors can be read out. Plain text
        // yields no anchors.
        QTextDocument html;
        html.setHtml(label->text());
        for (QTextBlock block = html.begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                if (fragment.fragment().charFormat().isAnchor())
                    links << QUrl(fragment.fragment().charFormat().anchorHref());
    }
    // The comparison is ordered, and it counts every anchor. Any extra link, or any link out of
    // order across the labels, fails the test.
    QCOMPARE(links, configured);
}

QTEST_MAIN(tst_VendorLinks)
#include "tst_vendorlinks.moc"
