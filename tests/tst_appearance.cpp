#include <cmath>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

#include "mainwindow.h"
#include "settingsdlg.h"
#include "startup.h"
#include "testsettings.h"

namespace {

// The contrast ratio of two colours as the web's accessibility guidelines define it: 1 for the
// same colour, 21 for black on white; text wants at least 4.5.
double contrast(QColor a, QColor b)
{
    auto luminance = [](QColor c) {
        auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF())
               + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// How far what `shown` draws stands out from its background: the most frequent colour is taken
// for the background, the pixel farthest from it for the drawing (text, an icon's lines).
struct Contrast {
    QColor background;
    double ratio = 1;
};

Contrast drawingOn(const QImage& shown)
{
    QHash<QRgb, int> count;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ++count[shown.pixel(x, y)];
    QRgb background = count.constBegin().key();
    for (auto it = count.constBegin(); it != count.constEnd(); ++it)
        if (it.value() > count[background])
            background = it.key();
    Contrast result{QColor(background)};
    for (auto it = count.constBegin(); it != count.constEnd(); ++it)
        result.ratio = qMax(result.ratio, contrast(QColor(it.key()), result.background));
    return result;
}

// How far the icon of a tool button stands out from the button behind it.
double iconContrast(QToolButton* button)
{
    const QSize size = button->iconSize();
    const QRect square(button->rect().center() - QPoint(size.width(), size.height()) / 2, size);
    return drawingOn(button->grab(square).toImage()).ratio;
}

} // namespace

// The window at its smallest size shows every tool bar button in every interface language:
// none may hide behind a tool bar's extension arrow, where nobody looks for it.
class tst_Appearance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void everyButtonIsShown_data();
    void everyButtonIsShown();
    void languageNamesAreNotCut();
    void fileDialogIsReadable();
    void disabledButtonsLookDisabled();
    void extensionArrowsAreVisible();

private:
    QTranslator* translator = nullptr;
    QTemporaryDir dir;
};

void tst_Appearance::initTestCase()
{
    isolateSettings();
    initResources();
    QSettings().setValue("Settings/ShowFirstStartScreen", false);
}

void tst_Appearance::cleanup()
{
    if (translator)
        QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
    qApp->setLayoutDirection(Qt::LeftToRight);
    qApp->setStyleSheet(QString());
}

void tst_Appearance::everyButtonIsShown_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("tool");

    // The top bar is widest with a picture open and a tool that brings its own setting bar.
    for (const QString& language : QStringList("en") + translationLocales()) {
        for (const char* tool : {"none", "marker", "wand"})
            QTest::addRow("%s, %s", qPrintable(language), tool) << language << QString(tool);
    }
}

void tst_Appearance::everyButtonIsShown()
{
    QFETCH(QString, language);
    QFETCH(QString, tool);

    // The language installed as start-up installs it, with its direction and the theme.
    QSettings().setValue("Settings/Locale", language);
    translator = new QTranslator;
    if (loadTranslation(*translator))
        QCoreApplication::installTranslator(translator);
    else
        QCOMPARE(language, QString("en"));
    qApp->setLayoutDirection(QLocale(language).textDirection());
    applyTheme(*qApp);

    MainWindow window;
    window.resize(950, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(950, 600));
    if (tool != "none") {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString fileName = dir.filePath("picture.png");
        QVERIFY(picture.save(fileName));
        window.loadFile(fileName);
        auto* toolButton =
                window.findChild<QToolButton*>(tool == "wand" ? "magicWandBtn" : "markerBtn");
        QVERIFY(toolButton);
        toolButton->click();
        QVERIFY(toolButton->isChecked());
    }
    QCoreApplication::processEvents();

    int shownBars = 0;
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        if (!bar->isVisible())
            continue;
        ++shownBars;
        const auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
        QVERIFY(more);
        QVERIFY2(!more->isVisible(), qPrintable(bar->windowTitle() + " has hidden buttons"));
        for (QAction* action : bar->actions()) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            QWidget* button = bar->widgetForAction(action);
            QVERIFY(button);
            const QString name = action->text().isEmpty() ? button->objectName() : action->text();
            QVERIFY2(button->isVisible(), qPrintable(name + " is not shown"));
            QVERIFY2(bar->rect().contains(button->geometry()),
                     qPrintable(name + " is cut off by the edge of its tool bar"));
            QVERIFY2(window.rect().contains(QRect(bar->mapTo(&window, button->pos()),
                                                  button->size())),
                     qPrintable(name + " is outside the window"));
        }
    }
    QCOMPARE(shownBars, tool == "none" ? 5 : 8);
}

void tst_Appearance::languageNamesAreNotCut()
{
    applyTheme(*qApp);
    SettingsDlg dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QComboBox* box = dialog.languageBox;
    QVERIFY(box->width() >= box->sizeHint().width());
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    // Light text on the dark list: from its first to its last lit column, each name shows
    // as wide as its glyphs are, less a pixel of anti-aliasing at either end.
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < box->count(); ++row) {
        if (row == box->currentIndex())
            continue; // drawn on the light selection
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        const QString name = box->itemText(row);
        const QRect item = list->visualRect(index);
        QVERIFY2(list->viewport()->rect().contains(item),
                 qPrintable(name + " is wider than the list"));
        const QImage shown = list->viewport()->grab().toImage();
        int first = -1;
        int last = -1;
        for (int x = item.left(); x <= item.right(); ++x) {
            for (int y = item.top(); y <= item.bottom(); ++y) {
                if (qGray(shown.pixel(x, y)) > 0x48) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        }
        QVERIFY2(first >= 0, qPrintable(name + " is not drawn"));
        const int glyphs =
                qMin(metrics.tightBoundingRect(name).width(), metrics.horizontalAdvance(name));
        QVERIFY2(last - first + 1 >= glyphs - 2, qPrintable(QString("%1 shows %2 of %3 pixels")
                                                                    .arg(name)
                                                                    .arg(last - first + 1)
                                                                    .arg(glyphs)));
    }
    box->hidePopup();
}

// Qt's own file dialog, the one shown without a desktop: names readable on the dark theme, and
// the columns of sizes, types and dates as wide as what they show.
void tst_Appearance::fileDialogIsReadable()
{
    applyTheme(*qApp);
    QTemporaryDir folder;
    const QString photo = folder.filePath("holiday-2026-07-12.jpg");
    for (const auto& file :
         {qMakePair(photo, 620 * 1024 + 517), qMakePair(folder.filePath("b.png"), 3)}) {
        QFile out(file.first);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.write(QByteArray(file.second, 'x')) == file.second);
    }

    QFileDialog dialog(nullptr, "Open", folder.path(), "Pictures (*.jpg *.png)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* tree = dialog.findChild<QTreeView*>();
    QVERIFY(tree);
    QAbstractItemView* view = tree; // where sizeHintForColumn() is public
    QHeaderView* header = tree->header();
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
    QCoreApplication::processEvents();

    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
        QTRY_VERIFY2(header->sectionSize(column) >= view->sizeHintForColumn(column),
                     qPrintable(QString("%1: %2 of %3 pixels")
                                        .arg(title)
                                        .arg(header->sectionSize(column))
                                        .arg(view->sizeHintForColumn(column))));
    }
    QVERIFY2(header->length() <= view->viewport()->width(), "columns beyond the view's edge");

    // The name's text against the cell behind it: the most frequent colour is the background,
    // the one farthest from it the text.
    const auto* model = qobject_cast<QFileSystemModel*>(view->model());
    QVERIFY(model);
    const QRect cell = view->visualRect(model->index(photo));
    QVERIFY(!cell.isEmpty());
    const Contrast text = drawingOn(view->viewport()->grab(cell).toImage());
    QVERIFY2(text.ratio >= 4.5, qPrintable(QString("text on %1 has a contrast of %2")
                                                   .arg(text.background.name())
                                                   .arg(text.ratio)));
}

// While a fill runs the window refuses input: every tool bar button must look it, those with a
// drawn disabled icon and those whose icon the style fades alike.
void tst_Appearance::disabledButtonsLookDisabled()
{
    applyTheme(*qApp);
    MainWindow window;
    window.resize(950, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString fileName = dir.filePath("disabled.png");
    QVERIFY(picture.save(fileName));
    window.loadFile(fileName);
    QCoreApplication::processEvents();

    QList<QPair<QToolButton*, double>> enabled;
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->isVisible() && button->isEnabled() && button->defaultAction()
            && !button->icon().isNull())
            enabled.append({button, iconContrast(button)});
    QVERIFY(enabled.size() > 10);

    window.setEnabled(false);
    QCoreApplication::processEvents();
    QStringList bright;
    for (const auto& [button, before] : enabled) {
        const double after = iconContrast(button);
        // Disabled controls need not reach the 3:1 that working ones want.
        if (before >= 3 && after >= 3)
            bright << QString("%1 %2 -> %3")
                              .arg(button->defaultAction()->text().remove('&'))
                              .arg(before, 0, 'f', 1)
                              .arg(after, 0, 'f', 1);
    }
    QVERIFY2(bright.isEmpty(), qPrintable(bright.join("; ")));
}

// In a window too small for its tool bars, each bar's extension button is the only way to the
// buttons that did not fit: its arrow must stand out like an icon that works.
void tst_Appearance::extensionArrowsAreVisible()
{
    applyTheme(*qApp);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString fileName = dir.filePath("small-window.png");
    QVERIFY(picture.save(fileName));
    window.loadFile(fileName);
    // Smaller than the window allows: as large fonts make the bars longer than it.
    window.setMinimumSize(0, 0);
    window.resize(560, 400);
    QCoreApplication::processEvents();

    QStringList shown;
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
        if (!bar->isVisible() || !more || !more->isVisible())
            continue;
        const QString name = bar->windowTitle().isEmpty() ? QString("tools") : bar->windowTitle();
        shown << name;
        const double arrow = iconContrast(more);
        QVERIFY2(arrow >= 3, qPrintable(QString("%1: %2").arg(name).arg(arrow)));
    }
    // Both kinds: a bar on top and the tools on the side.
    QVERIFY2(shown.contains("tools") && shown.size() >= 2, qPrintable(shown.join(", ")));
}

QTEST_MAIN(tst_Appearance)
#include "tst_appearance.moc"
