#include "helpwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QListWidget>
#include <QPointer>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "preferencekeys.h"
#include "startup.h"

const QUrl HelpWindow::HomePage(QStringLiteral("qrc:/manual/index.html"));

namespace {

QPointer<HelpWindow> openWindow;

const QString ManualFolder = QStringLiteral("/manual/");

// The page a link leads to, without its anchor.
QUrl pageOf(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveFragment);
}

// The browser of the help window: a link or a list entry names a page in English or in the
// window's language, and the browser shows it in the window's language where it can.
class ManualBrowser : public QTextBrowser
{
public:
    explicit ManualBrowser(const HelpWindow* window) : window(window) {}

    using QTextBrowser::setSource;
    void setSource(const QUrl& name) override
    {
        QTextBrowser::setSource(window->pageInLanguage(name.isRelative() ? source().resolved(name)
                                                                         : name));
    }

    // On a screen scaled beyond 100 % a picture is shown from its twin drawn twice as dense,
    // "<name>@2x.png", at the picture's own size on the page. Qt looks for such twins only by file
    // name, which misses the pages' relative names of pictures in the resources.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type == QTextDocument::ImageResource && devicePixelRatioF() > 1) {
            QImage dense;
            if (dense.loadFromData(loadFromManual(type, twiceAsDense(name)).toByteArray())) {
                dense.setDevicePixelRatio(2);
                return dense;
            }
        }
        return loadFromManual(type, name);
    }

private:
    // A translated page names the style sheet and pictures as if they were beside it; they are
    // the English ones, in the folder above the language's, of which no copy is kept.
    QVariant loadFromManual(int type, const QUrl& name)
    {
        const QVariant data = QTextBrowser::loadResource(type, name);
        if (!data.isNull() || type == QTextDocument::HtmlResource)
            return data;
        if (name.isRelative())
            return QTextBrowser::loadResource(type, HelpWindow::HomePage.resolved(name));
        const QUrl english = window->pageInLanguage(name);
        return english != name ? QTextBrowser::loadResource(type, english) : data;
    }

    static QUrl twiceAsDense(const QUrl& picture)
    {
        QString path = picture.path();
        const int suffix = path.lastIndexOf('.');
        path.insert(suffix > path.lastIndexOf('/') ? suffix : path.size(), QLatin1String("@2x"));
        QUrl twin = picture;
        twin.setPath(path);
        return twin;
    }

    const HelpWindow* const window;
};

} // namespace

// The manual is compiled into the resources library; its pages are registered when the first
// help window needs them. Outside any namespace, as the resource's registration function is.
static void initManual()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(manual);
        return true;
    }();
    Q_UNUSED(registered);
}

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), language(currentInterfaceLanguage())
{
    initManual();
    createWidgets();
    addShortcuts();
    fillContents();
    readSettings();
    browser->setSource(HomePage);
    setWindowTitle(tr("Patchfill Help"));
    setWindowIcon(QIcon(":/img/help.svg"));
    // The main window alone decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QWidget::close);
}

HelpWindow* HelpWindow::showManual()
{
    if (!openWindow)
        openWindow = new HelpWindow;
    HelpWindow* window = openWindow;
    // A modal dialog blocks every window but its own; as one of the dialog's transient windows
    // the manual can be read while the dialog stays open.
    QWidget* modal = QApplication::activeModalWidget();
    if (!window->isVisible() && modal && modal != window) {
        window->winId();
        window->windowHandle()->setTransientParent(modal->windowHandle());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

HelpWindow* HelpWindow::instance()
{
    return openWindow;
}

QUrl HelpWindow::pageInLanguage(const QUrl& page) const
{
    if (page.scheme() != "qrc" || !page.path().startsWith(ManualFolder))
        return page;
    QString name = page.path().mid(ManualFolder.size());
    const QString languageFolder = language + '/';
    if (name.startsWith(languageFolder))
        name.remove(0, languageFolder.size());
    QUrl shown = page;
    shown.setPath(ManualFolder + languageFolder + name);
    if (!QFile::exists(':' + shown.path()))
        shown.setPath(ManualFolder + name);
    return shown;
}

void HelpWindow::createWidgets()
{
    backButton = new QToolButton;
    backButton->setText(tr("Back"));
    backButton->setEnabled(false);
    homeButton = new QToolButton;
    homeButton->setText(tr("Contents"));

    browser = new ManualBrowser(this);
    // Pages and pictures come from the resources; links that leave the manual go to the
    // desktop's browser.
    browser->setOpenExternalLinks(true);
    connect(backButton, &QToolButton::clicked, browser, &QTextBrowser::backward);
    connect(homeButton, &QToolButton::clicked, browser, &QTextBrowser::home);
    connect(browser, &QTextBrowser::backwardAvailable, backButton, &QWidget::setEnabled);
    connect(browser, &QTextBrowser::sourceChanged, this, &HelpWindow::pageShown);

    contents = new QListWidget;
    contents->setWordWrap(true);
    connect(contents, &QListWidget::itemClicked, this, &HelpWindow::pageChosen);
    connect(contents, &QListWidget::itemActivated, this, &HelpWindow::pageChosen);

    auto* splitter = new QSplitter;
    splitter->addWidget(contents);
    splitter->addWidget(browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({250, 650});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backButton);
    buttons->addWidget(homeButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);
    // No larger than the screen: a 1366 x 768 laptop at 150 % offers 910 x 512.
    const QScreen* screen = QGuiApplication::primaryScreen();
    resize(screen ? QSize(900, 650).boundedTo(screen->availableSize()) : QSize(900, 650));
}

// Escape and the desktop's Close key close the manual. The main window binds Close to closing
// the picture; both are shortcuts of their own window, so a key pressed in the manual closes the
// manual alone.
void HelpWindow::addShortcuts()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    keys << QKeySequence(Qt::Key_Escape);
    for (const QKeySequence& key : qAsConst(keys)) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

// The list holds the contents page and then every page it links to, in its order and under
// the links' own words, so that a page added to the contents page appears here too. The words
// are those of the contents page in the window's language, the pages the ones shown for them.
void HelpWindow::fillContents()
{
    const QUrl homePage = pageInLanguage(HomePage);
    auto* home = new QListWidgetItem(tr("Contents"), contents);
    home->setData(Qt::UserRole, homePage);

    QFile file(":" + homePage.path());
    if (!file.open(QIODevice::ReadOnly))
        return;
    QTextDocument index;
    index.setHtml(QString::fromUtf8(file.readAll()));
    QList<QUrl> listed{homePage};
    for (QTextBlock block = index.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString href = fragment.charFormat().anchorHref();
            const QUrl page = pageInLanguage(pageOf(homePage.resolved(QUrl(href))));
            if (href.isEmpty() || page.scheme() != "qrc" || listed.contains(page))
                continue;
            listed.append(page);
            auto* item = new QListWidgetItem(fragment.text().simplified(), contents);
            item->setData(Qt::UserRole, page);
        }
    }
}

void HelpWindow::pageChosen(QListWidgetItem* item)
{
    browser->setSource(item->data(Qt::UserRole).toUrl());
}

// Keeps the list's selection on the page shown, however it was reached.
void HelpWindow::pageShown(const QUrl& url)
{
    const QUrl page = pageOf(url);
    for (int i = 0; i < contents->count(); ++i) {
        if (contents->item(i)->data(Qt::UserRole).toUrl() == page) {
            contents->setCurrentRow(i);
            return;
        }
    }
    contents->clearSelection();
}

void HelpWindow::closeEvent(QCloseEvent* event)
{
    writeSettings();
    event->accept();
}

void HelpWindow::readSettings()
{
    restoreGeometry(QSettings().value(PreferenceKeys::HelpWindowGeometry).toByteArray());
}

void HelpWindow::writeSettings()
{
    QSettings().setValue(PreferenceKeys::HelpWindowGeometry, saveGeometry());
}
