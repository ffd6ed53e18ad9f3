/*
 * Tests MainWindow through a ScriptedWindow. The areas covered are which commands and tool bars
 * are enabled or shown with and without a picture, and how tool and mode actions pick the canvas
 * tool and layer. They also cover keyboard shortcuts and tool tips, the stored marker size and
 * tolerance, the zoom label, undo, the View Original button, dropped files, closing and the first
 * show. init() clears the stored settings, turns off the first start screen and builds a fresh
 * window for each test, and cleanup() deletes it. The helpers openPicture, markMask, markDonor and
 * addLine set up a document without files or mouse input. They push commands straight onto the
 * document's undo stack, so the window meets the same stack changes as with real edits.
 */
#include <QActionGroup>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QShortcut>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QMenuBar>
#include <QScreen>
#include <QtTest>

#include "document.h"
#include "donor.h"
#include "guidelayer.h"
#include "imagelayer.h"
#include "lassoaction.h"
#include "lassotool.h"
#include "linechangecommand.h"
#include "linetool.h"
#include "magicwandtool.h"
#include "mainview.h"
#include "mainwindow.h"
#include "markertool.h"
#include "movetool.h"
#include "polygonallassotool.h"
#include "scribble.h"
#include "scribblechangecommand.h"
#include "sliderspinbox.h"
#include "startup.h"
#include "testsettings.h"
#include "welcomedlg.h"
#include "windowtesting.h"

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withoutPictureOnlyFileCommandsWork();
    void openingSelectsMarkerInMaskMode();
    void marksEnableCommands_data();
    void marksEnableCommands();
    void clearSelectionClearsEverythingInOneStep();
    void clearDonorAndClearLinesAreUndoable();
    void toolsAndModes_data();
    void toolsAndModes();
    void modeKeysFollowTheModeBar();
    void toolsMenuHoldsEveryTool();
    void leastSizeFitsTheScreen();
    void keysReachTheirCommands_data();
    void keysReachTheirCommands();
    void toolTipsNameTheKeys_data();
    void toolTipsNameTheKeys();
    void markerSizeKeys_data();
    void markerSizeKeys();
    void toleranceReachesTheWand();
    void storedToolSettingsAreClamped_data();
    void storedToolSettingsAreClamped();
    void zoomLabelAndLimits_data();
    void zoomLabelAndLimits();
    void undoFollowsTheStackAndForgetsTheLastPoint();
    void viewOriginalShowsTheFileAboveTheEdits();
    void dropOpensTheFirstLocalFile();
    void refusedCloseKeepsTheWindowButStoresGeometry();
    void firstShowFitsThePictureAndWelcomes();

private:
    // A window with a `size` picture, as pasted: no file behind it.
    void openPicture(QSize size = QSize(60, 40));
    // Pushes a lasso over r onto the mask, as one undoable step.
    void markMask(const QRect& r);
    void markDonor(const QRect& r);
    // Appends line to the guide lines through one undoable command.
    void addLine(const QLine& line);
    // Maps the short names used by the data tables to the window's actions; a name not in the map
    // gives nullptr.
    QAction* actionByName(const QString& name) const;

    // Rebuilt by init() for each test, and by the tests that must change settings or translators
    // before construction.
    ScriptedWindow* window = nullptr;
    // Temporary directory for the files written by the load and drop tests; it is removed with the
    // test object.
    QTemporaryDir dir;
};

void tst_MainWindow::initTestCase()
{
    isolateSettings();
    initResources();
}

void tst_MainWindow::init()
{
    QSettings settings;
    // Every test starts from empty settings, so values stored by one test cannot reach the next.
    settings.clear();
    // Keeps the welcome dialog from opening when a test shows the window;
    // firstShowFitsThePictureAndWelcomes turns it back on.
    settings.setValue("Settings/ShowFirstStartScreen", false);
    // Built after the settings are written, because toleranceReachesTheWand shows that the window
    // reads them when it is constructed.
    window = new ScriptedWindow;
}

void tst_MainWindow::cleanup()
{
    delete window;
    window = nullptr;
}

void tst_MainWindow::openPicture(QSize size)
{
    // Closing must succeed before a new picture is set; a failing QVERIFY returns from this helper
    // only, and the calling test goes on after recording the failure.
    QVERIFY(window->closeImage());
    auto* picture = new QImage(size, QImage::Format_RGB32);
    // One flat colour is enough, since these tests look at commands and state rather than pixels.
    picture->fill(Qt::darkCyan);
    window->setImage(picture);
}

void tst_MainWindow::markMask(const QRect& r)
{
    Document* doc = window->document;
    // QUndoStack::push runs the command's redo at once, so the mask is marked when this returns.
    doc->undoStack.push(
            new ScribbleChangeCommand(doc->mask, new LassoAction(MaskColor, QPolygon(r))));
}

void tst_MainWindow::markDonor(const QRect& r)
{
    Document* doc = window->document;
    // Same as markMask, but on the donor layer with the donor colour.
    doc->undoStack.push(
            new ScribbleChangeCommand(doc->donor, new LassoAction(DonorColor, QPolygon(r))));
}

void tst_MainWindow::addLine(const QLine& line)
{
    GuideLayer* guides = window->document->guideLayer;
    // Copies the current list, so the command holds both the old and the new list to switch
    // between on undo and redo.
    QVector<QLine> lines = guides->lines;
    lines.append(line);
    window->document->undoStack.push(new LineChangeCommand(guides, guides->lines, lines));
}

QAction* tst_MainWindow::actionByName(const QString& name) const
{
    const QMap<QString, QAction*> actions = {
            {"marker", window->markerAct},       {"eraser", window->eraserAct},
            {"lasso", window->lassoAct},         {"polygon", window->polygonalLassoAct},
            {"wand", window->magicWandAct},      {"lines", window->guideLinesAct},
            {"move", window->moveAct},           {"mask", window->maskAct},
            {"donor", window->donorAct}};
    // value() returns nullptr for a name that is not in the map.
    return actions.value(name);
}

void tst_MainWindow::withoutPictureOnlyFileCommandsWork()
{
    // Every command that needs a document or an undo step is disabled.
    for (QAction* action : {window->copyAct, window->closeAct, window->zoomInAct,
                            window->zoomOutAct, window->zoomToFitAct, window->normalViewAct,
                            window->saveAct, window->saveAsAct, window->loadMaskAct,
                            window->saveMaskAct, window->patchfillAct, window->clearSelectionAct,
                            window->clearDonorAct, window->undoAct, window->redoAct})
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    QVERIFY(!window->viewOriginalButton->isEnabled());
    // These commands work without a picture.
    for (QAction* action : {window->openAct, window->pasteAct, window->exitAct,
                            window->preferencesAct, window->helpAct})
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    for (QToolBar* bar : {window->modeToolBar, window->toolsToolBar, window->markerToolBar,
                          window->magicWandToolBar})
        QVERIFY(bar->isHidden());
    QVERIFY(!window->fileToolBar->isHidden());
    QVERIFY(window->zoomLabel->isHidden());

    // Closing returns to the same state, whatever was enabled while the picture was open.
    openPicture();
    // Marks the mask, then closes, to show that closing also turns off commands the marks had
    // enabled.
    markMask(QRect(5, 5, 10, 10));
    QVERIFY(window->patchfillAct->isEnabled());
    QVERIFY(window->closeImage());
    // closeImage leaves no document behind.
    QVERIFY(!window->document);
    for (QAction* action : {window->patchfillAct, window->clearSelectionAct,
                            window->clearDonorAct, window->saveMaskAct, window->undoAct,
                            window->saveAct})
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    QVERIFY(window->toolsToolBar->isHidden());
}

void tst_MainWindow::openingSelectsMarkerInMaskMode()
{
    // Leave the window on another tool and mode first: a new picture starts over.
    openPicture();
    // Donor mode and the guide lines tool are chosen before the second picture is opened.
    window->donorAct->trigger();
    window->guideLinesAct->trigger();
    openPicture(QSize(30, 20));

    // The new document goes to the view, and the marker on the mask is selected again.
    QCOMPARE(window->view->document, window->document);
    QCOMPARE(window->view->currentTool, window->markerTool);
    QCOMPARE(window->view->currentLayer, window->document->mask);
    QVERIFY(window->markerAct->isChecked());
    QVERIFY(window->maskAct->isChecked());
    QCOMPARE(window->markerTool->color, MaskColor);
    QVERIFY(!window->markerToolBar->isHidden());
    QVERIFY(!window->toolsToolBar->isHidden());
    QVERIFY(!window->modeToolBar->isHidden());
    QVERIFY(!window->zoomLabel->isHidden());
    // The status bar reports the new picture's size.
    QCOMPARE(window->statusBar()->currentMessage(), QString("File loaded 30x20"));
    for (QAction* action : {window->copyAct, window->closeAct, window->saveAct,
                            window->saveAsAct, window->loadMaskAct})
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    // Save Mask stays off until the mask has marks.
    QVERIFY(!window->saveMaskAct->isEnabled());
}

void tst_MainWindow::marksEnableCommands_data()
{
    QTest::addColumn<bool>("mask");
    QTest::addColumn<bool>("donor");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<bool>("patchfill");
    QTest::addColumn<bool>("clearSelection");
    QTest::addColumn<bool>("clearDonor");
    QTest::addColumn<bool>("saveMask");

    // The mask brings its automatic donor area with it.
    QTest::newRow("mask") << true << false << false << true << true << true << true;
    // A donor alone can be cleared, but it can neither be filled nor saved as a mask.
    QTest::newRow("donor only") << false << true << false << false << true << true << false;
    // Guide lines alone enable none of the four commands.
    QTest::newRow("guide lines only") << false << false << true << false << false << false << false;
    QTest::newRow("everything") << true << true << true << true << true << true << true;
}

void tst_MainWindow::marksEnableCommands()
{
    QFETCH(bool, mask);
    QFETCH(bool, donor);
    QFETCH(bool, lines);
    openPicture();
    if (donor)
        markDonor(QRect(40, 2, 10, 10));
    if (mask)
        markMask(QRect(5, 5, 10, 10));
    if (lines)
        addLine(QLine(0, 30, 59, 30));

    // QTEST compares with the row's column of that name, so the expected values need no QFETCH.
    QTEST(window->patchfillAct->isEnabled(), "patchfill");
    QTEST(window->clearSelectionAct->isEnabled(), "clearSelection");
    QTEST(window->clearDonorAct->isEnabled(), "clearDonor");
    QTEST(window->saveMaskAct->isEnabled(), "saveMask");

    // Undoing every mark disables the commands again.
    while (window->document->undoStack.canUndo())
        window->document->undoStack.undo();
    QVERIFY(!window->patchfillAct->isEnabled());
    QVERIFY(!window->clearSelectionAct->isEnabled());
    QVERIFY(!window->saveMaskAct->isEnabled());
}

void tst_MainWindow::clearSelectionClearsEverythingInOneStep()
{
    openPicture();
    markMask(QRect(5, 5, 10, 10));
    markDonor(QRect(40, 2, 10, 10));
    addLine(QLine(0, 30, 59, 30));
    Document* doc = window->document;
    const QImage maskBefore = *doc->mask->image;
    const QImage donorBefore = *doc->donor->image;
    // The count before the command, so the test can see that it adds exactly one step.
    const int steps = doc->undoStack.count();

    window->clearSelectionAct->trigger();
    QCOMPARE(doc->undoStack.count(), steps + 1);
    QVERIFY(doc->mask->actions.isEmpty());
    QVERIFY(doc->donor->actions.isEmpty());
    QVERIFY(doc->guideLayer->lines.isEmpty());
    // With nothing left to clear, both commands are disabled.
    QVERIFY(!window->clearSelectionAct->isEnabled());
    QVERIFY(!window->patchfillAct->isEnabled());

    doc->undoStack.undo();
    // One undo restores the mask, the donor and the lines together.
    QCOMPARE(*doc->mask->image, maskBefore);
    QCOMPARE(*doc->donor->image, donorBefore);
    QCOMPARE(doc->guideLayer->lines, QVector<QLine>{QLine(0, 30, 59, 30)});
    QVERIFY(window->patchfillAct->isEnabled());

    doc->undoStack.redo();
    QVERIFY(doc->mask->actions.isEmpty());
    QVERIFY(doc->guideLayer->lines.isEmpty());

    // With a donor but no mask, the same command clears the donor only, still as one step.
    openPicture();
    markDonor(QRect(40, 2, 10, 10));
    doc = window->document;
    QVERIFY(window->clearSelectionAct->isEnabled());
    window->clearSelectionAct->trigger();
    // Two steps, the donor mark and the clear, because the new picture started with an empty
    // stack.
    QCOMPARE(doc->undoStack.count(), 2);
    QVERIFY(doc->donor->actions.isEmpty());
    doc->undoStack.undo();
    QCOMPARE(doc->donor->actions.size(), 1);
}

void tst_MainWindow::clearDonorAndClearLinesAreUndoable()
{
    openPicture();
    markMask(QRect(5, 5, 10, 10));
    addLine(QLine(0, 30, 59, 30));
    addLine(QLine(3, 0, 3, 39));
    Document* doc = window->document;
    const QImage maskBefore = *doc->mask->image;
    const QImage donorBefore = *doc->donor->image;
    const QVector<QLine> linesBefore = doc->guideLayer->lines;
    const int steps = doc->undoStack.count();

    // Clear Donor removes the donor marks in one step and leaves the mask's pixels as they were.
    window->clearDonorAct->trigger();
    QCOMPARE(doc->undoStack.count(), steps + 1);
    QVERIFY(doc->donor->actions.isEmpty());
    QCOMPARE(*doc->mask->image, maskBefore);
    QVERIFY(!window->clearDonorAct->isEnabled());
    QVERIFY(!window->patchfillAct->isEnabled()); // a mask without donor cannot be filled
    QVERIFY(window->clearSelectionAct->isEnabled());

    // Clear Lines is one more undoable step.
    window->clearLinesAct->trigger();
    QCOMPARE(doc->undoStack.count(), steps + 2);
    QVERIFY(doc->guideLayer->lines.isEmpty());

    // Nothing left to clear: no empty undo steps.
    window->clearLinesAct->trigger();
    window->clearDonorAct->trigger();
    // Neither empty clear pushed anything.
    QCOMPARE(doc->undoStack.count(), steps + 2);

    // Undo runs in reverse order: the lines come back first, then the donor.
    doc->undoStack.undo();
    QCOMPARE(doc->guideLayer->lines, linesBefore);
    doc->undoStack.undo();
    QCOMPARE(*doc->donor->image, donorBefore);
    QVERIFY(window->clearDonorAct->isEnabled());
    QVERIFY(window->patchfillAct->isEnabled());
}

void tst_MainWindow::toolsAndModes_data()
{
    QTest::addColumn<QStringList>("triggered");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("layer");
    QTest::addColumn<bool>("donorShown");
    QTest::addColumn<bool>("guidesShown");
    QTest::addColumn<QString>("color"); // of the current tool; "-" when it keeps its own
    // Which of the marker and magic wand tool bars is shown, or "none".
    QTest::addColumn<QString>("extraBar");
    // Whether the mode bar, holding the mask and donor actions, is shown.
    QTest::addColumn<bool>("modeBar");

    using L = QStringList;
    QTest::newRow("marker, mask mode") << L{"marker"} << "marker" << "mask" << false << false
                                       << "mask" << "marker" << true;
    QTest::newRow("marker, donor mode") << L{"donor", "marker"} << "marker" << "donor" << true
                                        << false << "donor" << "marker" << true;
    // The eraser is the marker tool with the eraser colour, on the current layer.
    QTest::newRow("eraser") << L{"eraser"} << "marker" << "mask" << false << false << "eraser"
                            << "marker" << true;
    // Switching to donor mode keeps the eraser colour, now on the donor layer.
    QTest::newRow("eraser in donor mode") << L{"eraser", "donor"} << "marker" << "donor" << true
                                          << false << "eraser" << "marker" << true;
    QTest::newRow("eraser, then marker") << L{"eraser", "marker"} << "marker" << "mask" << false
                                         << false << "mask" << "marker" << true;
    QTest::newRow("lasso, donor mode") << L{"donor", "lasso"} << "lasso" << "donor" << true
                                       << false << "donor" << "none" << true;
    QTest::newRow("polygonal lasso") << L{"polygon"} << "polygon" << "mask" << false << false
                                     << "mask" << "none" << true;
    QTest::newRow("magic wand") << L{"wand"} << "wand" << "mask" << false << false << "mask"
                                << "wand" << true;
    // Guide lines edit the guides layer whatever the mode: the donor is hidden, the guides are
    // shown and the mode bar is hidden.
    QTest::newRow("guide lines") << L{"donor", "lines"} << "lines" << "guides" << false << true
                                 << "-" << "none" << false;
    // Back on the marker, donor mode returns with its colour and the donor shown again.
    QTest::newRow("guide lines, then marker") << L{"donor", "lines", "marker"} << "marker"
                                              << "donor" << true << false << "donor" << "marker"
                                              << true;
    // Move Image keeps the mask as the current layer but hides the mode bar.
    QTest::newRow("move image") << L{"lasso", "move"} << "move" << "mask" << false << false
                                << "-" << "none" << false;
    // Leaving Move Image for the wand brings back the mode bar and the mask colour.
    QTest::newRow("move image, then magic wand") << L{"move", "wand"} << "wand" << "mask"
                                                 << false << false << "mask" << "wand" << true;
}

void tst_MainWindow::toolsAndModes()
{
    QFETCH(QStringList, triggered);
    QFETCH(QString, tool);
    QFETCH(QString, layer);
    QFETCH(QString, color);
    QFETCH(QString, extraBar);
    openPicture();
    // Actions are triggered in the listed order, as clicks would be.
    for (const QString& name : triggered)
        actionByName(name)->trigger();

    // Maps the table's names to the window's tool objects; the move tool belongs to the view.
    const QMap<QString, LayerTool*> tools = {
            {"marker", window->markerTool},   {"lasso", window->lassoTool},
            {"polygon", window->polygonalLassoTool}, {"wand", window->magicWandTool},
            {"lines", window->lineTool},      {"move", window->view->moveTool}};
    Document* doc = window->document;
    const QMap<QString, Layer*> layers = {
            {"mask", doc->mask}, {"donor", doc->donor}, {"guides", doc->guideLayer}};
    const QMap<QString, QRgb> colors = {
            {"mask", MaskColor}, {"donor", DonorColor}, {"eraser", EraserColor}};

    QCOMPARE(window->view->currentTool, tools.value(tool));
    QCOMPARE(window->view->currentLayer, layers.value(layer));
    QTEST(doc->donor->visible, "donorShown");
    QTEST(doc->guideLayer->visible, "guidesShown");
    // The mask stays visible in every row.
    QVERIFY(doc->mask->visible);
    if (color != "-")
        QCOMPARE(window->view->currentTool->color, colors.value(color));
    // Only the named extra bar is shown, and neither bar when the row says "none".
    QCOMPARE(!window->markerToolBar->isHidden(), extraBar == "marker");
    QCOMPARE(!window->magicWandToolBar->isHidden(), extraBar == "wand");
    QTEST(!window->modeToolBar->isHidden(), "modeBar");
}

// The Tools menu offers the tools of the side tool bar, in its order, and shows which one is
// chosen: the entries are the bar's own actions.
void tst_MainWindow::toolsMenuHoldsEveryTool()
{
    openPicture();
    QList<QAction*> menuTools;
    // Separators are skipped on both sides, so only the actions and their order are compared.
    for (QAction* action : window->toolsMenu->actions())
        if (!action->isSeparator())
            menuTools << action;
    QList<QAction*> barTools;
    for (QAction* action : window->toolsToolBar->actions())
        if (!action->isSeparator())
            barTools << action;
    // Comparing pointers shows the menu holds the bar's own actions, not copies.
    QCOMPARE(menuTools, barTools);
    QVERIFY(window->menuBar()->actions().contains(window->toolsMenu->menuAction()));

    window->lassoAct->trigger();
    // Choosing the lasso leaves its action the only checked entry.
    for (QAction* action : menuTools)
        QCOMPARE(action->isChecked(), action == window->lassoAct);
}

// Every button shows at 950 x 600, the window's least size; on a smaller screen (the offscreen
// platform's is 800 x 600, a 1366 x 768 laptop at 150 % offers 910 x 512) the least size is the
// screen's, so that the whole window can be seen.
void tst_MainWindow::leastSizeFitsTheScreen()
{
    // availableSize leaves out the parts of the screen taken by task bars and docks.
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    const QSize least = window->minimumSize();
    QVERIFY2(least.width() <= screen.width() && least.height() <= screen.height(),
             qPrintable(QString("%1 x %2 on a screen of %3 x %4")
                                .arg(least.width()).arg(least.height())
                                .arg(screen.width()).arg(screen.height())));
    // Each side is on its own the smaller of the design size and the screen's.
    QCOMPARE(least.width(), std::min(950, screen.width()));
    QCOMPARE(least.height(), std::min(600, screen.height()));
}

void tst_MainWindow::modeKeysFollowTheModeBar()
{
    // Shown and active, so key clicks go through the window's shortcuts.
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    openPicture();

    // L picks the lasso, and G picks donor mode.
    QTest::keyClick(window, Qt::Key_L);
    QCOMPARE(window->view->currentTool, window->lassoTool);
    QTest::keyClick(window, Qt::Key_G);
    QVERIFY(window->donorAct->isChecked());
    QCOMPARE(window->view->currentLayer, window->document->donor);

    // The mode bar is hidden while Move Image is current, and so are its keys.
    window->moveAct->trigger();
    // R would choose mask mode, but the mode keys do nothing while Move Image hides the mode bar.
    QTest::keyClick(window, Qt::Key_R);
    QVERIFY(window->donorAct->isChecked());
    QCOMPARE(window->view->currentTool, window->view->moveTool);

    // Without a picture the tool keys do nothing either.
    QVERIFY(window->closeImage());
    // M would pick the marker, but with no picture open the move action stays checked.
    QTest::keyClick(window, Qt::Key_M);
    QVERIFY(window->moveAct->isChecked());
}

void tst_MainWindow::keysReachTheirCommands_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QKeySequence>("shownKey"); // the one the menu and the tool tip show

    QTest::newRow("Ctrl+0 zooms to fit")
            << QKeySequence("Ctrl+0") << "fit" << QKeySequence("Ctrl+0");
    QTest::newRow("Ctrl+1 shows 100 %")
            << QKeySequence("Ctrl+1") << "normal" << QKeySequence("Ctrl+1");
    // Ctrl+= triggers Zoom In, while the shortcut shown is the platform's standard Zoom In key.
    QTest::newRow("Ctrl+= zooms in, shown as the standard key")
            << QKeySequence("Ctrl+=") << "zoom in" << QKeySequence(QKeySequence::ZoomIn);
    QTest::newRow("N picks the guide lines") << QKeySequence("N") << "lines" << QKeySequence("N");
    QTest::newRow("H picks Move Image") << QKeySequence("H") << "move" << QKeySequence("H");
}

void tst_MainWindow::keysReachTheirCommands()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, command);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    openPicture(QSize(600, 400));
    window->view->setZoomFactor(3.0f); // away from where every zoom key leads

    // One command owns the key, in the key scheme of the desktop the test runs on: a second
    // owner would make the key ambiguous, and then it does nothing at all.
    const QMap<QString, QAction*> commands = {
            {"fit", window->zoomToFitAct}, {"normal", window->normalViewAct},
            {"zoom in", window->zoomInAct}, {"lines", window->guideLinesAct},
            {"move", window->moveAct}};
    QList<QAction*> owners;
    // Collects every action of the window that lists key among its shortcuts.
    for (QAction* action : window->findChildren<QAction*>())
        if (action->shortcuts().contains(key))
            owners.append(action);
    QCOMPARE(owners, QList<QAction*>{commands.value(command)});
    // No QShortcut may use the key either.
    for (QShortcut* shortcut : window->findChildren<QShortcut*>())
        QVERIFY2(shortcut->key() != key, qPrintable(shortcut->key().toString()));
    // QAction::shortcut() returns the primary shortcut, the one menus and tool tips show.
    QTEST(owners.first()->shortcut(), "shownKey");

    QTest::keySequence(window, key);
    // As in the canvas tests, the fit factor is the smaller of the height and width ratios of view
    // to picture.
    const float fit = qMin(window->view->height() / 400.0f, window->view->width() / 600.0f);
    // Zoom In from 3 adds 0.12, giving 3.12.
    const QMap<QString, float> zoom = {{"fit", fit}, {"normal", 1.0f}, {"zoom in", 3.12f}};
    if (zoom.contains(command))
        QCOMPARE(window->view->zoomFactor, zoom.value(command));
    else
        QCOMPARE(window->view->currentTool, command == "lines"
                                                    ? static_cast<LayerTool*>(window->lineTool)
                                                    : window->view->moveTool);
}

void tst_MainWindow::toolTipsNameTheKeys_data()
{
    QTest::addColumn<QString>("language"); // empty: the program's own English
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("marker") << QString() << "marker" << "Marker (M)";
    QTest::newRow("lasso") << QString() << "lasso" << "Lasso (L)";
    QTest::newRow("polygonal lasso") << QString() << "polygon" << "Polygonal Lasso (P)";
    QTest::newRow("magic wand") << QString() << "wand" << "Magic Wand (W)";
    QTest::newRow("eraser") << QString() << "eraser" << "Eraser (E)";
    QTest::newRow("guide lines") << QString() << "lines" << "Guide Lines (N)";
    QTest::newRow("move image") << QString() << "move" << "Move Image (H)";
    QTest::newRow("mask") << QString() << "mask" << "Mask (R)";
    QTest::newRow("donor") << QString() << "donor" << "Donor (G)";
    QTest::newRow("German marker") << "de" << "marker" << "Pinsel (M)";
    QTest::newRow("Russian guide lines") << "ru" << "lines" << QString::fromUtf8("Направляющие (N)");
}

void tst_MainWindow::toolTipsNameTheKeys()
{
    QFETCH(QString, language);
    QFETCH(QString, tool);
    QTranslator translator;
    // The translator is loaded from the resources and installed before the window is rebuilt, so
    // the new window is built with the translated texts.
    if (!language.isEmpty()) {
        QVERIFY(translator.load("patchfill_" + language, ":/translations"));
        QCoreApplication::installTranslator(&translator);
        delete window;
        window = new ScriptedWindow;
    }
    // The guard removes the translator when the test leaves, also after a failed check, so later
    // rows run in English.
    const auto uninstall = qScopeGuard([&translator] {
        QCoreApplication::removeTranslator(&translator);
    });
    openPicture();
    QAction* action = actionByName(tool);
    // Mode actions sit on the mode bar and tools on the tools bar; the tool tip is read from the
    // bar's button for the action.
    QToolBar* bar = window->modeGroup->actions().contains(action) ? window->modeToolBar
                                                                  : window->toolsToolBar;
    QTEST(bar->widgetForAction(action)->toolTip(), "toolTip");
}

void tst_MainWindow::markerSizeKeys_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expected");

    // ] adds 10 and [ takes away 10, within the range 1 to 500.
    QTest::newRow("] grows the marker") << "marker" << 40 << "]" << 50;
    QTest::newRow("] grows the eraser") << "eraser" << 40 << "]" << 50;
    QTest::newRow("] stops at 500") << "marker" << 495 << "]" << 500;
    QTest::newRow("] at 500") << "marker" << 500 << "]" << 500;
    QTest::newRow("[ shrinks") << "marker" << 40 << "[" << 30;
    QTest::newRow("[ stops at 1") << "eraser" << 5 << "[" << 1;
    // Only the marker and the eraser react; with the lasso or the wand the size stays.
    QTest::newRow("] with the lasso") << "lasso" << 40 << "]" << 40;
    QTest::newRow("[ with the magic wand") << "wand" << 40 << "[" << 40;
}

void tst_MainWindow::markerSizeKeys()
{
    QFETCH(QString, tool);
    QFETCH(int, start);
    QFETCH(QString, key);
    QFETCH(int, expected);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    openPicture();
    // The starting size is set through the slider, as a drag would set it; the checks below show
    // the marker tool following the slider.
    window->markerSizeBox->slider->setValue(start);
    actionByName(tool)->trigger();

    // The key is sent as its Latin-1 character.
    QTest::keyClick(window, key.at(0).toLatin1());
    QCOMPARE(window->markerSizeBox->slider->value(), expected);
    QCOMPARE(window->markerTool->markerSize, expected);
    // The size is stored; when the key changes nothing, the default of start makes the check hold
    // whether or not anything was stored.
    QCOMPARE(QSettings().value("Settings/MarkerSize", start).toInt(), expected);
}

void tst_MainWindow::toleranceReachesTheWand()
{
    // The stored tolerance reaches the tool when the window is built; changes are stored.
    delete window;
    // Written while no window exists, so the new window reads these values when it is built.
    QSettings().setValue("Settings/MagicWandTolerance", 77);
    QSettings().setValue("Settings/MarkerSize", 12);
    window = new ScriptedWindow;
    QCOMPARE(window->magicWandTool->tolerance, 77);
    QCOMPARE(window->toleranceBox->slider->value(), 77);
    QCOMPARE(window->markerTool->markerSize, 12);
    QCOMPARE(window->markerSizeBox->slider->value(), 12);

    // Moving the slider updates the tool and stores the value at once.
    window->toleranceBox->slider->setValue(0);
    QCOMPARE(window->magicWandTool->tolerance, 0);
    QCOMPARE(QSettings().value("Settings/MagicWandTolerance").toInt(), 0);
}

void tst_MainWindow::storedToolSettingsAreClamped_data()
{
    QTest::addColumn<QVariant>("markerSize");
    QTest::addColumn<QVariant>("tolerance");
    QTest::addColumn<int>("expectedMarkerSize");
    QTest::addColumn<int>("expectedTolerance");

    // Values of a hand-edited or old preferences file.
    QTest::newRow("0 and -1") << QVariant(0) << QVariant(-1) << 1 << 0;
    // Values below the range end at its low end: 1 for the marker size, 0 for the tolerance.
    QTest::newRow("-5 and -300") << QVariant(-5) << QVariant(-300) << 1 << 0;
    QTest::newRow("100000 and 256") << QVariant(100000) << QVariant(256) << 500 << 255;
    // Numbers beyond the int range, given as text, still end at the range ends.
    QTest::newRow("beyond int") << QVariant("99999999999") << QVariant("-99999999999") << 500
                                << 0;
    // Text that is not a number falls back to 40 and 30.
    QTest::newRow("text") << QVariant("abc") << QVariant("high") << 40 << 30;
    QTest::newRow("empty") << QVariant("") << QVariant("") << 40 << 30;
    // The range ends themselves are kept.
    QTest::newRow("range ends") << QVariant(500) << QVariant(255) << 500 << 255;
    QTest::newRow("other range ends") << QVariant(1) << QVariant(0) << 1 << 0;
}

void tst_MainWindow::storedToolSettingsAreClamped()
{
    QFETCH(QVariant, markerSize);
    QFETCH(QVariant, tolerance);
    QFETCH(int, expectedMarkerSize);
    QFETCH(int, expectedTolerance);

    delete window;
    QSettings().setValue("Settings/MarkerSize", markerSize);
    QSettings().setValue("Settings/MagicWandTolerance", tolerance);
    // The window is rebuilt only after both settings are written.
    window = new ScriptedWindow;
    // The tools, not only their controls, get values the controls can show.
    QCOMPARE(window->markerTool->markerSize, expectedMarkerSize);
    QCOMPARE(window->markerSizeBox->slider->value(), expectedMarkerSize);
    QCOMPARE(window->magicWandTool->tolerance, expectedTolerance);
    QCOMPARE(window->toleranceBox->slider->value(), expectedTolerance);
}

void tst_MainWindow::zoomLabelAndLimits_data()
{
    QTest::addColumn<float>("factor");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("normalView");
    QTest::addColumn<bool>("zoomIn");
    QTest::addColumn<bool>("zoomOut");

    QTest::newRow("1") << 1.0f << "100%" << false << true << true;
    // 0.333 shows as 33%, with the fraction cut off.
    QTest::newRow("a third, truncated") << 0.333f << "33%" << true << true << true;
    // At 16 Zoom In is off; Normal View is off only at exactly 1.
    QTest::newRow("largest") << 16.0f << "1600%" << true << false << true;
    // 40 is clamped to 16 before it is shown.
    QTest::newRow("beyond the largest") << 40.0f << "1600%" << true << false << true;
    // 6.25% is cut to 6%, and Zoom Out is off at the minimum.
    QTest::newRow("smallest") << 0.0625f << "6%" << true << true << false;
}

void tst_MainWindow::zoomLabelAndLimits()
{
    QFETCH(float, factor);
    openPicture();
    // Start away from every factor of the table so that the change is announced.
    window->view->setZoomFactor(2.0f);
    window->view->setZoomFactor(factor);

    QTEST(window->zoomLabel->text(), "label");
    QTEST(window->normalViewAct->isEnabled(), "normalView");
    QTEST(window->zoomInAct->isEnabled(), "zoomIn");
    QTEST(window->zoomOutAct->isEnabled(), "zoomOut");
}

void tst_MainWindow::undoFollowsTheStackAndForgetsTheLastPoint()
{
    openPicture();
    QVERIFY(!window->undoAct->isEnabled());
    markMask(QRect(5, 5, 10, 10));
    QVERIFY(window->undoAct->isEnabled());
    QVERIFY(!window->redoAct->isEnabled());
    // A remembered marker point, which undo must forget.
    window->markerTool->lastPoint = QPoint(12, 9);

    window->undoAct->trigger();
    QVERIFY(window->document->mask->actions.isEmpty());
    // After the undo, lastPoint is a null point again.
    QVERIFY(window->markerTool->lastPoint.isNull());
    QVERIFY(!window->undoAct->isEnabled());
    QVERIFY(window->redoAct->isEnabled());

    window->redoAct->trigger();
    QCOMPARE(window->document->mask->actions.size(), 1);
    QVERIFY(window->undoAct->isEnabled());

    // The actions follow only the open document's stack.
    openPicture();
    // The fresh document's empty stack disables both actions, whatever the old stack held.
    QVERIFY(!window->undoAct->isEnabled());
    QVERIFY(!window->redoAct->isEnabled());
    markMask(QRect(1, 1, 3, 3));
    window->undoAct->trigger();
    QVERIFY(window->document->mask->actions.isEmpty());
}

void tst_MainWindow::viewOriginalShowsTheFileAboveTheEdits()
{
    QImage original(8, 6, QImage::Format_RGB32);
    original.fill(Qt::yellow);
    // Written to the temporary directory, so the loaded document has a file behind it.
    const QString name = dir.filePath("original.png");
    QVERIFY(original.save(name));
    window->loadFile(name);
    QVERIFY(window->document);
    window->document->imageLayer->image->fill(Qt::black); // stands for a fill's result
    const int layerCount = window->view->layers.size();

    // The button's signals are emitted directly, with no mouse involved.
    emit window->viewOriginalButton->pressed();
    QVERIFY(window->originalLayer);
    QCOMPARE(window->view->layers.size(), layerCount + 1);
    // The original is added as the top layer, above the edits.
    QCOMPARE(window->view->layers.last(), window->originalLayer);
    // It holds the file's yellow, not the black of the edited image.
    QCOMPARE(window->originalLayer->image->pixel(3, 3), original.pixel(3, 3));

    emit window->viewOriginalButton->released();
    // Releasing the button removes the layer again.
    QVERIFY(!window->originalLayer);
    QCOMPARE(window->view->layers.size(), layerCount);

    // A pasted picture has no file to compare with.
    openPicture();
    emit window->viewOriginalButton->pressed();
    // With no file behind the picture, pressing adds no layer.
    QVERIFY(!window->originalLayer);
    emit window->viewOriginalButton->released();
}

void tst_MainWindow::dropOpensTheFirstLocalFile()
{
    QStringList names;
    for (const char* name : {"first.png", "second.png", "third.png"}) {
        QImage picture(5, 5, QImage::Format_RGB32);
        picture.fill(Qt::red);
        names.append(dir.filePath(name));
        QVERIFY(picture.save(names.last()));
    }
    // Calls dropEvent directly with a copy action carrying the URLs, so no drag-enter handling is
    // involved.
    auto drop = [this](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        window->dropEvent(&event);
    };

    // A remote URL opens nothing.
    drop({QUrl("https://example.com/photo.jpg")});
    QVERIFY(!window->document);

    drop({QUrl::fromLocalFile(names[0]), QUrl::fromLocalFile(names[1]),
          QUrl::fromLocalFile(names[2])});
    QVERIFY(window->document);
    // The first of the three files is opened, and the window's file path is that file's canonical
    // path.
    QCOMPARE(window->windowFilePath(), QFileInfo(names[0]).canonicalFilePath());
}

void tst_MainWindow::refusedCloseKeepsTheWindowButStoresGeometry()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    openPicture();
    // Marking the window modified makes closing ask about unsaved changes.
    window->setWindowModified(true);
    // Removed first, so the check after the refused close shows the geometry was written during
    // that close.
    QSettings().remove("Settings/MainWindowGeometry");

    {
        // Scoped, so the answer covers only this close; the check expects exactly one message box
        // to have opened.
        MessageAnswer cancel(QDialogButtonBox::RejectRole);
        QVERIFY(!window->close());
        QCOMPARE(cancel.opened, 1);
    }
    QVERIFY(window->isVisible());
    QVERIFY(window->document);
    QVERIFY(!QSettings().value("Settings/MainWindowGeometry").toByteArray().isEmpty());

    {
        // Answered with the no-role button, the close goes ahead.
        MessageAnswer discard(QDialogButtonBox::NoRole);
        window->setAttribute(Qt::WA_DeleteOnClose, false); // the test deletes it
        QVERIFY(window->close());
        QCOMPARE(discard.opened, 1);
    }
    QVERIFY(!window->isVisible());
}

void tst_MainWindow::firstShowFitsThePictureAndWelcomes()
{
    // Turns the first start screen back on after init() turned it off.
    QSettings().setValue("Settings/ShowFirstStartScreen", true);
    window->resize(1000, 700);
    openPicture(QSize(400, 300));
    // A factor far from the fit, so the fit on first show can be seen.
    window->view->setZoomFactor(5.0f);
    // The welcome dialog is rejected as soon as it opens.
    DialogAnswer<WelcomeDlg> welcome([](WelcomeDlg* dialog) { dialog->reject(); });

    window->show();
    // Waits until the dialog has opened once.
    QTRY_COMPARE(welcome.opened, 1);
    const float fit = qMin(window->view->height() / 300.0f, window->view->width() / 400.0f);
    QCOMPARE(window->view->zoomFactor, fit);

    // Only the first show does this.
    window->view->setZoomFactor(5.0f);
    window->hide();
    window->show();
    // 800 ms gives any first-show work time to run again if it were going to, before the checks
    // that it did not.
    QTest::qWait(800);
    QCOMPARE(welcome.opened, 1);
    QCOMPARE(window->view->zoomFactor, 5.0f);
}

// Expands to a main() that creates the application object and runs every slot of tst_MainWindow.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
