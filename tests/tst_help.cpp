#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QListWidget>
#include <QMetaEnum>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include "helpwindow.h"
#include "preferencekeys.h"
#include "startup.h"
#include "testsettings.h"
#include "welcomedlg.h"
#include "windowtesting.h"

namespace {

const QString ManualFolder = ":/manual";

QUrl pageUrl(const QString& fileName)
{
    return HelpWindow::HomePage.resolved(QUrl(fileName));
}

QString pageText(const QUrl& page)
{
    QFile file(":" + page.path());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A page as the help window reads it: its links, the anchors it defines and its pictures.
struct Page
{
    QStringList links;
    QSet<QString> anchors;
    QStringList pictures;
};

Page readPage(const QUrl& page)
{
    QTextDocument document;
    document.setHtml(pageText(page));
    Page result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.anchorHref().isEmpty())
                result.links << format.anchorHref();
            for (const QString& name : format.anchorNames())
                result.anchors.insert(name);
            if (format.isImageFormat())
                result.pictures << format.toImageFormat().name();
        }
    }
    return result;
}

// Every key of a cell, in Qt's portable notation: "<kbd>F5</kbd>, <kbd>Ctrl+R</kbd>".
QSet<QString> keysIn(const QString& cell)
{
    static const QRegularExpression kbd("<kbd>(.*?)</kbd>");
    QSet<QString> keys;
    for (auto it = kbd.globalMatch(cell); it.hasNext();) {
        const QString text = QTextDocumentFragment::fromHtml(it.next().captured(1)).toPlainText();
        keys.insert(QKeySequence(text, QKeySequence::PortableText)
                            .toString(QKeySequence::PortableText));
    }
    return keys;
}

} // namespace

class tst_Help : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void f1OpensOneWindowBesideTheMainWindow();
    void remembersItsSize();
    void readableWhileTheFirstStartScreenWaits();
    void contentsListsEveryPage();
    void linksStayInsideTheManual_data();
    void linksStayInsideTheManual();
    void followingLinksShowsTheirPages();
    void picturesLoad_data();
    void picturesLoad();
    void shortcutTableMatchesTheActions();

private:
    static QStringList pages();
};

void tst_Help::initTestCase()
{
    isolateSettings();
    initResources();
    // The manual's resources are registered by the first help window.
    delete new HelpWindow;
}

void tst_Help::init()
{
    QSettings().clear();
    QSettings().setValue(PreferenceKeys::ShowFirstStartScreen, false);
}

void tst_Help::cleanup()
{
    delete HelpWindow::instance();
}

QStringList tst_Help::pages()
{
    return QDir(ManualFolder).entryList({"*.html"}, QDir::Files, QDir::Name);
}

void tst_Help::f1OpensOneWindowBesideTheMainWindow()
{
    ScriptedWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(!HelpWindow::instance());

    QTest::keyClick(&window, Qt::Key_F1);
    QPointer<HelpWindow> help = HelpWindow::instance();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(help->isWindow());
    QCOMPARE(help->windowModality(), Qt::NonModal);
    QCOMPARE(help->browser->source(), HelpWindow::HomePage);
    QVERIFY(!help->browser->toPlainText().isEmpty());

    // A second F1 brings the same window back to the front, on the page it shows.
    const QUrl page = pageUrl("donor.html");
    help->browser->setSource(page);
    help->hide();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(HelpWindow::instance(), help.data());
    QVERIFY(help->isVisible());
    QCOMPARE(help->browser->source(), page);
    int helpWindows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        helpWindows += qobject_cast<HelpWindow*>(widget) != nullptr;
    QCOMPARE(helpWindows, 1);

    // The main window still takes its commands while the manual is open.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(window.isEnabled());

    // Closed, the window is gone; the next F1 makes a new one.
    help->close();
    QTRY_VERIFY(!help);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    QVERIFY(HelpWindow::instance());
}

void tst_Help::remembersItsSize()
{
    HelpWindow* help = HelpWindow::showManual();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    help->resize(700, 480);
    const QSize size = help->size();
    help->close();
    QTRY_VERIFY(!HelpWindow::instance());
    QVERIFY(QSettings().contains(PreferenceKeys::HelpWindowGeometry));

    help = HelpWindow::showManual();
    QCOMPARE(help->size(), size);
}

// The first-start screen is modal and stays open; the manual its button opens must take input
// meanwhile, which it does as one of the screen's transient windows.
void tst_Help::readableWhileTheFirstStartScreenWaits()
{
    WelcomeDlg dialog(nullptr);
    QPointer<HelpWindow> help;
    QWindow* transientParent = nullptr;
    bool stayedOpen = false;
    DialogAnswer<WelcomeDlg> answer([&](WelcomeDlg* shown) {
        for (QPushButton* button : shown->findChildren<QPushButton*>())
            if (button->text() == "View Tutorials")
                QTest::mouseClick(button, Qt::LeftButton);
        help = HelpWindow::instance();
        if (help)
            transientParent = help->windowHandle()->transientParent();
        stayedOpen = shown->isVisible();
        shown->reject();
    });
    dialog.exec();
    QCOMPARE(answer.opened, 1);
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(stayedOpen);
    QCOMPARE(transientParent, dialog.windowHandle());
}

void tst_Help::contentsListsEveryPage()
{
    HelpWindow help;
    QStringList listed;
    for (int i = 0; i < help.contents->count(); ++i)
        listed << help.contents->item(i)->data(Qt::UserRole).toUrl().fileName();
    listed.sort();
    QCOMPARE(listed, pages());

    // Choosing an entry shows its page; the list follows pages reached by links too.
    help.contents->setCurrentRow(3);
    emit help.contents->itemClicked(help.contents->item(3));
    QCOMPARE(help.browser->source(), help.contents->item(3)->data(Qt::UserRole).toUrl());
    help.browser->setSource(HelpWindow::HomePage);
    QCOMPARE(help.contents->currentRow(), 0);
}

void tst_Help::linksStayInsideTheManual_data()
{
    QTest::addColumn<QString>("fileName");
    const QStringList all = pages();
    QVERIFY(all.contains("index.html"));
    for (const QString& fileName : all)
        QTest::newRow(qPrintable(fileName)) << fileName;
}

void tst_Help::linksStayInsideTheManual()
{
    QFETCH(QString, fileName);
    const QUrl page = pageUrl(fileName);
    const Page read = readPage(page);
    QVERIFY(!read.links.isEmpty());

    QStringList broken;
    QSet<QString> linkedPages;
    for (const QString& link : read.links) {
        const QUrl target = page.resolved(QUrl(link));
        const QUrl targetPage = target.adjusted(QUrl::RemoveFragment);
        if (target.scheme() != "qrc" || !QFile::exists(":" + targetPage.path())) {
            broken << link + " (no page)";
            continue;
        }
        linkedPages.insert(targetPage.fileName());
        if (target.hasFragment() && !readPage(targetPage).anchors.contains(target.fragment()))
            broken << link + " (no anchor " + target.fragment() + ")";
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(", ")));

    // The contents page leads to every page, and every page leads back to it.
    if (fileName == "index.html") {
        const QStringList all = pages();
        QSet<QString> others(all.begin(), all.end());
        others.remove(fileName);
        QCOMPARE(linkedPages, others);
    } else {
        QVERIFY(linkedPages.contains("index.html"));
    }
}

// Clicks the link whose words are `words` on the page shown.
void clickLink(QTextBrowser* browser, const QString& words)
{
    QTextCursor cursor = browser->document()->find(words);
    QVERIFY2(!cursor.isNull(), qPrintable(words));
    QVERIFY(cursor.charFormat().isAnchor());
    cursor.setPosition(cursor.selectionStart() + 2);
    browser->setTextCursor(cursor);
    browser->ensureCursorVisible();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                      browser->cursorRect(cursor).center());
}

void tst_Help::followingLinksShowsTheirPages()
{
    HelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    help.browser->setSource(pageUrl("marking.html"));

    clickLink(help.browser, "donor area");
    QCOMPARE(help.browser->source(), pageUrl("donor.html"));
    QVERIFY(help.browser->toPlainText().contains("tells the fill where it may copy from"));
    QCOMPARE(help.contents->currentItem()->text(), QString("The donor area"));

    // A link to a place on another page.
    help.browser->setSource(HelpWindow::HomePage);
    clickLink(help.browser, "marker");
    QCOMPARE(help.browser->source(), pageUrl("marking.html#marker"));

    QVERIFY(help.backButton->isEnabled());
    help.backButton->click();
    QCOMPARE(help.browser->source(), HelpWindow::HomePage);
    help.browser->setSource(pageUrl("cli.html"));
    help.homeButton->click();
    QCOMPARE(help.browser->source(), HelpWindow::HomePage);
}

void tst_Help::picturesLoad_data()
{
    QTest::addColumn<QString>("fileName");
    for (const QString& fileName : pages())
        QTest::newRow(qPrintable(fileName)) << fileName;
}

void tst_Help::picturesLoad()
{
    QFETCH(QString, fileName);
    HelpWindow help;
    help.browser->setSource(pageUrl(fileName));

    // The style sheet and every picture, found as the browser finds them from the page.
    const QVariant style =
            help.browser->loadResource(QTextDocument::StyleSheetResource, QUrl("manual.css"));
    QVERIFY(!style.toByteArray().isEmpty());
    for (const QString& picture : readPage(pageUrl(fileName)).pictures) {
        const QVariant data =
                help.browser->loadResource(QTextDocument::ImageResource, QUrl(picture));
        QImage image;
        QVERIFY2(image.loadFromData(data.toByteArray()), qPrintable(picture));
        QVERIFY2(image.width() <= 800, qPrintable(picture));
    }
}

// The manual's table of commands names each command as its menu does, with its keys. A command
// bound to a standard key of the desktop names that key, and the table shows the key as Linux
// desktops have it: the test then checks that the command still follows that standard key as
// this platform has it. The other keys are compared exactly. A changed key, a command that gains
// one, and a row without its command all fail.
void tst_Help::shortcutTableMatchesTheActions()
{
    ScriptedWindow window;
    const QString text = pageText(pageUrl("shortcuts.html"));
    const int start = text.indexOf("<a name=\"commands\">");
    QVERIFY(start >= 0);
    const QString table = text.mid(start, text.indexOf("</table>", start) - start);

    QMap<QString, QAction*> actions;
    // The window's commands; menus and tool bars have actions of their own that share their
    // names ("Help").
    for (QAction* action : window.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (!action->menu() && !action->text().isEmpty())
            actions.insert(action->text().remove('&'), action);
    const QMetaEnum standardKeys =
            QKeySequence::staticMetaObject.enumerator(
                    QKeySequence::staticMetaObject.indexOfEnumerator("StandardKey"));

    QStringList documented;
    QStringList wrong;
    static const QRegularExpression row("<tr><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td></tr>");
    for (auto it = row.globalMatch(table); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString command = QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText();
        documented << command;
        QAction* action = actions.value(command);
        if (!action) {
            wrong << command + ": no such command";
            continue;
        }
        const QString standard = match.captured(3);
        QList<QKeySequence> expected;
        if (standard.isEmpty()) {
            for (const QString& key : keysIn(match.captured(2)))
                expected << QKeySequence(key, QKeySequence::PortableText);
        } else {
            bool known = false;
            const int key = standardKeys.keyToValue(qPrintable(standard), &known);
            if (!known) {
                wrong << command + ": no standard key " + standard;
                continue;
            }
            expected = QKeySequence::keyBindings(QKeySequence::StandardKey(key));
        }
        QList<QKeySequence> actual = action->shortcuts();
        // A command set to a standard key takes its first binding; Patchfill takes them all.
        if (!standard.isEmpty() && actual.size() == 1)
            expected = expected.mid(0, 1);
        const auto portable = [](QList<QKeySequence> keys) {
            QStringList texts;
            for (const QKeySequence& key : keys)
                texts << key.toString(QKeySequence::PortableText);
            texts.sort();
            return texts.join(" ");
        };
        if (portable(actual) != portable(expected))
            wrong << QString("%1: program %2, manual %3").arg(command, portable(actual),
                                                              portable(expected));
    }
    QVERIFY(!documented.isEmpty());
    // Every command with a key is in the table.
    for (auto it = actions.cbegin(); it != actions.cend(); ++it)
        if (!it.value()->shortcuts().isEmpty() && !documented.contains(it.key()))
            wrong << it.key() + ": missing from the manual";
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));

    // The keys that are no command of a menu (marker size) appear on the page as well.
    const QSet<QString> all = keysIn(text);
    for (QShortcut* shortcut : window.findChildren<QShortcut*>())
        QVERIFY2(all.contains(shortcut->key().toString(QKeySequence::PortableText)),
                 qPrintable(shortcut->key().toString()));
}

QTEST_MAIN(tst_Help)
#include "tst_help.moc"
