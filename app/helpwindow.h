#ifndef HELPWINDOW_H
#define HELPWINDOW_H

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QTextBrowser;
class QToolButton;
class QUrl;

// The manual, compiled into the program and read in a window of its own: the pages on the
// right, their list on the left, Back and Home above. It needs no browser and no network;
// only links that leave the manual (http and the like) go to the desktop's browser. The window
// is not modal, so that it can stay open beside the main window, and it remembers its size.
// Escape and the desktop's Close key (Ctrl+W) close it.
//
// The manual is shown in the interface language, chosen as at start-up (the stored choice, else
// the system's language): each page in that language where it has been translated
// (:/manual/<lang>/), else the English one (:/manual/).
// Pages are named by their English address; a translated page takes the English style sheet
// and pictures.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    // The contents page, in English; every other page is named by its links.
    static const QUrl HomePage;

    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the program's one help window, made on first use, in front and active. A help
    // window asked for from a modal dialog takes input while the dialog waits.
    static HelpWindow* showManual();
    // The open help window, or null.
    static HelpWindow* instance();

    // The page shown for `page`, a page of the manual in English or any language: the one of
    // this window's language if it has been translated, else the English one. Other addresses
    // are returned as they are.
    QUrl pageInLanguage(const QUrl& page) const;

    QTextBrowser* browser = nullptr;
    QListWidget* contents = nullptr;
    QToolButton* backButton = nullptr;
    QToolButton* homeButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void pageChosen(QListWidgetItem* item);
    void pageShown(const QUrl& url);

private:
    // The interface language (currentInterfaceLanguage()) when the window was made.
    const QString language;

    void createWidgets();
    void addShortcuts();
    void fillContents();
    void readSettings();
    void writeSettings();
};

#endif
