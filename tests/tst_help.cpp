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
#include <QTemporaryDir>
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

// Esperanto, a language of the interface in this test only (helpfixture.qrc), whose manual has
// two translated pages: the contents and the donor area.
const QString Fixture = "eo";

QUrl pageUrl(const QString& fileName)
{
    return HelpWindow::HomePage.resolved(QUrl(fileName));
}

// Makes `language` the interface language of the windows made from now on, as the preferences do.
void chooseLanguage(const QString& language)
{
    QSettings().setValue(PreferenceKeys::Locale, language);
    QCOMPARE(currentInterfaceLanguage(), language);
}

// The languages the manual has pages in (the build's and the fixture's).
QStringList manualLanguages()
{
    QStringList languages = QDir(ManualFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    languages.removeAll("pictures");
    return languages;
}

QString pageText(const QUrl& page)
{
    QFile file(":" + page.path());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text of a page as the help window shows it.
QString renderedText(const QUrl& page)
{
    QTextDocument document;
    document.setHtml(pageText(page));
    return document.toPlainText();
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
    void showsTheManualInTheInterfaceLanguage_data();
    void showsTheManualInTheInterfaceLanguage();
    void contentsListFollowsTheLanguage();
    void rightToLeftLanguagesReadFromTheRight_data();
    void rightToLeftLanguagesReadFromTheRight();
    void closeKeysCloseTheManualAlone_data();
    void closeKeysCloseTheManualAlone();

private:
    // The pages of the manual in English, or in `language`: "de/index.html", ...
    static QStringList pages(const QString& language = QString());
    // Rows of the pages in English and in every language the build translated the manual into.
    static void addPageRows(bool withFixture);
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
    // English, whatever the language of the machine running the test.
    QSettings().setValue(PreferenceKeys::Locale, "en");
}

void tst_Help::cleanup()
{
    delete HelpWindow::instance();
}

QStringList tst_Help::pages(const QString& language)
{
    const QString folder = language.isEmpty() ? QString() : language + '/';
    QStringList result;
    for (const QString& name :
         QDir(ManualFolder + '/' + folder).entryList({"*.html"}, QDir::Files, QDir::Name))
        result << folder + name;
    return result;
}

void tst_Help::addPageRows(bool withFixture)
{
    QTest::addColumn<QString>("fileName");
    QStringList all = pages();
    QVERIFY(all.contains("index.html"));
    for (const QString& language : manualLanguages())
        if (withFixture || language != Fixture)
            all << pages(language);
    for (const QString& fileName : all)
        QTest::newRow(qPrintable(fileName)) << fileName;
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

// Every page in English and every page the build translated (a translator may have changed a
// link's address), with the links resolved as the help window of its language resolves them.
void tst_Help::linksStayInsideTheManual_data()
{
    // The fixture's contents page lists two pages only.
    addPageRows(false);
}

void tst_Help::linksStayInsideTheManual()
{
    QFETCH(QString, fileName);
    const QString language = fileName.contains('/') ? fileName.section('/', 0, 0) : "en";
    chooseLanguage(language);
    HelpWindow help;
    const QUrl page = pageUrl(fileName);
    const Page read = readPage(page);
    QVERIFY(!read.links.isEmpty());

    QStringList broken;
    QSet<QString> linkedPages;
    for (const QString& link : read.links) {
        const QUrl target = help.pageInLanguage(page.resolved(QUrl(link)));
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
    if (page.fileName() == "index.html") {
        const QStringList all = pages();
        QSet<QString> others(all.begin(), all.end());
        others.remove("index.html");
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

// A translated page takes the English style sheet and pictures, of which it has no copy. Each
// picture has a twin twice as dense, "<name>@2x.png", which screens scaled to 200 % show in its
// place at the picture's size: the twin must be found the same way and be exactly twice as large.
void tst_Help::picturesLoad_data()
{
    addPageRows(true);
}

void tst_Help::picturesLoad()
{
    QFETCH(QString, fileName);
    chooseLanguage(fileName.contains('/') ? fileName.section('/', 0, 0) : "en");
    HelpWindow help;
    help.browser->setSource(pageUrl(fileName));
    QCOMPARE(help.browser->source(), pageUrl(fileName));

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

        QString twinName = picture;
        twinName.insert(twinName.lastIndexOf('.'), "@2x");
        QImage twin;
        QVERIFY2(twin.loadFromData(help.browser->loadResource(QTextDocument::ImageResource,
                                                              QUrl(twinName)).toByteArray()),
                 qPrintable(twinName));
        QCOMPARE(twin.size(), image.size() * 2);
    }
}

// The manual's table of commands names each command as its menu does, with its keys. A command
// bound to a standard key of the desktop names that key, and the table shows the key as Linux
// desktops have it: the test then checks that the command still follows that standard key as
// this platform has it, and that any key beyond the desktop's is one the table lists (Ctrl+Y
// for Redo is added only where the desktop's scheme leaves it free). The other keys are
// compared exactly. A changed key, a command that gains one, and a row without its command all
// fail.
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
        QList<QKeySequence> listed;
        for (const QString& key : keysIn(match.captured(2)))
            listed << QKeySequence(key, QKeySequence::PortableText);
        if (standard.isEmpty()) {
            expected = listed;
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
        if (!standard.isEmpty())
            for (const QKeySequence& key : listed)
                if (actual.contains(key) && !expected.contains(key))
                    expected << key;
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

// The manual opens in the interface language; a page reached by a link or by its English address
// is shown in that language where it has been translated, else in English.
void tst_Help::showsTheManualInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("start");     // the page asked for first; empty: the contents
    QTest::addColumn<QString>("link");      // the words of the link then clicked, if any
    QTest::addColumn<QString>("expected");  // the page shown
    QTest::newRow("contents") << "" << "" << "eo/index.html";
    QTest::newRow("English address of a translated page") << "donor.html" << "" << "eo/donor.html";
    QTest::newRow("link to a translated page") << "" << "La donanta areo" << "eo/donor.html";
    QTest::newRow("link to a page without translation")
            << "" << "Marki la objekton" << "marking.html";
    QTest::newRow("link to a place on a page without translation")
            << "donor.html" << "markilon" << "marking.html#marker";
    QTest::newRow("back to the contents from a translated page")
            << "donor.html" << "enhavon" << "eo/index.html";
}

void tst_Help::showsTheManualInTheInterfaceLanguage()
{
    QFETCH(QString, start);
    QFETCH(QString, link);
    QFETCH(QString, expected);
    chooseLanguage(Fixture);
    HelpWindow* help = HelpWindow::showManual();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    if (!start.isEmpty())
        help->browser->setSource(pageUrl(start));
    if (!link.isEmpty())
        clickLink(help->browser, link);
    QCOMPARE(help->browser->source(), pageUrl(expected));
    QCOMPARE(help->browser->toPlainText(), renderedText(pageUrl(expected)));
}

void tst_Help::contentsListFollowsTheLanguage()
{
    chooseLanguage(Fixture);
    HelpWindow help;
    QStringList listed;
    for (int i = 0; i < help.contents->count(); ++i)
        listed << help.contents->item(i)->text() + " "
                          + help.contents->item(i)->data(Qt::UserRole).toUrl().path();
    QCOMPARE(listed, QStringList({"Contents /manual/eo/index.html",
                                  "La donanta areo /manual/eo/donor.html",
                                  "Marki la objekton /manual/marking.html"}));
}

// The pages of a language written from right to left (Arabic) are laid out from the right, in
// the help window and in a browser alike.
void tst_Help::rightToLeftLanguagesReadFromTheRight_data()
{
    QTest::addColumn<QString>("fileName");
    for (const QString& language : manualLanguages())
        if (QLocale(language).textDirection() == Qt::RightToLeft)
            for (const QString& fileName : pages(language))
                QTest::newRow(qPrintable(fileName)) << fileName;
}

void tst_Help::rightToLeftLanguagesReadFromTheRight()
{
    QFETCH(QString, fileName);
    QTextDocument document;
    document.setHtml(pageText(pageUrl(fileName)));
    // Command lines and key names stay as they are written.
    const auto inTheLanguage = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.isLetter() && c.script() != QChar::Script_Latin
                   && c.script() != QChar::Script_Common;
        });
    };
    int blocks = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!inTheLanguage(block.text()))
            continue;
        ++blocks;
        QVERIFY2(block.textDirection() == Qt::RightToLeft, qPrintable(block.text()));
    }
    QVERIFY(blocks > 0);
}

// Escape and the desktop's Close keys close the manual, not the picture that the main window's
// Close (the same key) would close.
void tst_Help::closeKeysCloseTheManualAlone_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close))
        QTest::newRow(qPrintable(key.toString(QKeySequence::PortableText))) << key;
}

void tst_Help::closeKeysCloseTheManualAlone()
{
    QFETCH(QKeySequence, key);
    QTemporaryDir dir;
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString fileName = dir.filePath("picture.png");
    QVERIFY(picture.save(fileName));
    auto* window = new ScriptedWindow;
    QScopedPointer<ScriptedWindow> owner(window);
    window->show();
    window->loadFile(fileName);
    // The window names the picture it shows.
    QVERIFY(!window->windowFilePath().isEmpty());

    QPointer<HelpWindow> help = HelpWindow::showManual();
    QVERIFY(QTest::qWaitForWindowActive(help));
    help->browser->setFocus();
    QTest::keySequence(help->browser, key);
    QTRY_VERIFY(!help);
    QVERIFY(window->isVisible());
    QVERIFY(!window->windowFilePath().isEmpty());

    // The main window's Close still closes the picture.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (key.matches(QKeySequence(QKeySequence::Close)) == QKeySequence::ExactMatch) {
        QTest::keySequence(window, key);
        QVERIFY(window->windowFilePath().isEmpty());
    }
}

QTEST_MAIN(tst_Help)
#include "tst_help.moc"
