#include "mainwindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <exiv2/exif.hpp>

#include "document.h"
#include "donor.h"
#include "imagechangecommand.h"
#include "imagelayer.h"
#include "lassotool.h"
#include "linetool.h"
#include "magicwandtool.h"
#include "mainview.h"
#include "markertool.h"
#include "messagedlg.h"
#include "polygonallassotool.h"
#include "preferencekeys.h"
#include "removebrushtool.h"
#include "settingsdlg.h"
#include "sliderspinbox.h"
#include "vendorlinks.h"
#include "welcomedlg.h"

namespace {

QIcon iconWithDisabled(const QString& normal, const QString& disabled)
{
    QIcon icon(normal);
    icon.addFile(disabled, QSize(), QIcon::Disabled, QIcon::Off);
    return icon;
}

// Puts the actions on the bar; each button gets its object name, by which the style sheet and
// the tests find it.
void addNamedButtons(QToolBar* bar,
                     std::initializer_list<std::pair<QAction*, const char*>> buttons)
{
    for (const auto& [action, name] : buttons) {
        bar->addAction(action);
        bar->widgetForAction(action)->setObjectName(name);
    }
}

} // namespace

MainWindow::MainWindow() : exifData(new Exiv2::ExifData)
{
    connect(&progressTimer, &QTimer::timeout, this, &MainWindow::patchfillProgress);
    setContextMenuPolicy(Qt::NoContextMenu);

    view = new MainView;
    view->setBackgroundRole(QPalette::Base);

    markerTool = new MarkerTool(view, storedMarkerSize());
    lineTool = new LineTool(view);
    magicWandTool = new MagicWandTool(view, storedTolerance());
    lassoTool = new LassoTool(view);
    polygonalLassoTool = new PolygonalLassoTool(view);
    view->setCurrentTool(markerTool);

    setAttribute(Qt::WA_DeleteOnClose);

    progressDialog = new QProgressDialog(tr("Patchfilling..."), tr("Cancel"), 0, 100, this);
    progressDialog->reset();
    progressDialog->setWindowFlags(progressDialog->windowFlags()
                                   & ~Qt::WindowContextHelpButtonHint);
    connect(progressDialog, &QProgressDialog::canceled, this, &MainWindow::cancel);
    // The dialog takes the keyboard when it shows, which for the remove brush is while the
    // stroke's keys may still be held: Space (the stroke ended by panning) or Return would
    // repeat into a focused Cancel and stop the fill. Esc and the pointer still cancel.
    if (auto* cancelButton = progressDialog->findChild<QPushButton*>())
        cancelButton->setFocusPolicy(Qt::NoFocus);

    // Every tool bar button shows at 950 x 600. A smaller screen (a 1366 x 768 laptop at 150 %
    // offers 910 x 512) gets a window that fits it, its tool bars with extension arrows.
    const QSize least(950, 600);
    const QScreen* screen = QGuiApplication::primaryScreen();
    setMinimumSize(screen ? least.boundedTo(screen->availableSize()) : least);
    setCentralWidget(view);

    markerSizeBox = new SliderSpinBox(this);
    markerSizeBox->label->setText(tr("Marker\nSize"));
    markerSizeBox->spinBox->setRange(1, 500);
    markerSizeBox->slider->setRange(1, 500);
    markerSizeBox->slider->setValue(storedMarkerSize());
    connect(markerSizeBox, &SliderSpinBox::valueChanged, this, &MainWindow::setMarkerSize);

    auto* smaller = new QShortcut(QKeySequence("["), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(smaller, &QShortcut::activated, this, &MainWindow::decreaseMarkerSize);
    auto* larger = new QShortcut(QKeySequence("]"), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(larger, &QShortcut::activated, this, &MainWindow::increaseMarkerSize);

    // Connected before the stored value is set, so that the tool receives it.
    toleranceBox = new SliderSpinBox(this);
    toleranceBox->label->setText(tr("Tolerance"));
    toleranceBox->spinBox->setRange(0, 255);
    toleranceBox->slider->setRange(0, 255);
    connect(toleranceBox, &SliderSpinBox::valueChanged, this, &MainWindow::setTolerance);
    toleranceBox->slider->setValue(storedTolerance());

    setAcceptDrops(true);

    createActions();
    readSettings();
    createMenus();
    createToolBars();
    createStatusBar();

    connect(view, &MainView::zoomFactorChanged, this, &MainWindow::zoomFactorChanged);
    connect(view, &MainView::currentToolChanged, this, &MainWindow::showCurrentTool);
    setCurrentFile(QString());
    view->setFocus(Qt::OtherFocusReason);
    updateActions();
}

MainWindow::~MainWindow()
{
    cancelRequested = true;
    // A running fill reads the document and writes the counters: let it return first. Its
    // thread has then finished, so the worker can go now rather than by a deferred delete that
    // an ending event loop would never run.
    if (fillWorker) {
        fillWorker->wait();
        delete fillWorker;
    }
    // The canvas outlives this body (it is a child widget): let it drop its pointers to the
    // tools and the layers before they go.
    resetTools();
    view->setCurrentTool(nullptr);
    view->setDocument(nullptr);
    delete originalLayer;
    delete document;
    delete markerTool;
    delete lineTool;
    delete magicWandTool;
    delete lassoTool;
    delete polygonalLassoTool;
}

template <typename Slot>
QAction* MainWindow::makeAction(const QString& text, const QString& statusTip, Slot slot)
{
    auto* action = new QAction(text, this);
    action->setStatusTip(statusTip);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// A checkable action of the tool bars on the side; `key`, if any, is its shortcut, which the
// button's tool tip names after the text, as the platform writes keys.
template <typename Slot>
QAction* MainWindow::makeToolAction(const QString& text, const QString& icon, const QString& key,
                                    const QString& statusTip, Slot slot)
{
    QAction* action = makeAction(text, statusTip, slot);
    action->setIcon(QIcon(icon));
    if (!key.isEmpty()) {
        action->setShortcut(QKeySequence(key));
        action->setToolTip(QStringLiteral("%1 (%2)").arg(
                text, action->shortcut().toString(QKeySequence::NativeText)));
    }
    action->setCheckable(true);
    return action;
}

void MainWindow::createActions()
{
    createFileActions();
    createEditActions();
    createViewActions();
    createHelpActions();
    createToolActions();
}

void MainWindow::createFileActions()
{
    openAct = makeAction(tr("Open..."), tr("Open an existing file"), &MainWindow::open);
    openAct->setIcon(QIcon(":/img/open.svg"));
    openAct->setShortcut(QKeySequence::Open);

    saveMaskAct = makeAction(tr("Save Mask"), tr("Save the mask to disk"), &MainWindow::saveMask);
    loadMaskAct = makeAction(tr("Load Mask"), tr("Load the mask from disk"),
                             &MainWindow::loadMask);

    saveAct = makeAction(tr("Save"), tr("Save the image"), &MainWindow::save);
    saveAct->setShortcut(QKeySequence::Save);

    saveAsAct = makeAction(tr("Save As..."), tr("Save the image under a new name"),
                           &MainWindow::saveAs);
    saveAsAct->setIcon(iconWithDisabled(":/img/save.svg", ":/img/save-disabled.svg"));
    // Ctrl+Shift+S on every key scheme: the plain X11 one has no Save As binding at all.
    QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    if (!saveAsKeys.contains(QKeySequence("Ctrl+Shift+S")))
        saveAsKeys.prepend(QKeySequence("Ctrl+Shift+S"));
    saveAsAct->setShortcuts(saveAsKeys);

    closeAct = makeAction(tr("Close"), tr("Close this image"), &MainWindow::closeImage);
    closeAct->setShortcut(QKeySequence::Close);

    exitAct = new QAction(tr("Exit"), this);
    exitAct->setShortcut(QKeySequence::Quit);
    exitAct->setStatusTip(tr("Exit the application"));
    exitAct->setMenuRole(QAction::QuitRole);
    connect(exitAct, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    copyAct = makeAction(tr("Copy to Clipboard"), tr("Copy image to clipboard"),
                         &MainWindow::copyToClipboard);
    copyAct->setShortcut(QKeySequence::Copy);

    pasteAct = makeAction(tr("Paste from Clipboard"), tr("Load the image from clipboard"),
                          &MainWindow::openFromClipboard);
    pasteAct->setShortcut(QKeySequence::Paste);

    for (QAction*& action : recentFileActs) {
        action = new QAction(this);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &MainWindow::openRecentFile);
    }
    clearRecentAct = new QAction(tr("Clear List"), this);
    connect(clearRecentAct, &QAction::triggered, this, &MainWindow::clearRecentFilesList);
}

void MainWindow::createEditActions()
{
    undoAct = makeAction(tr("Undo"), tr("Undo the last action"), &MainWindow::undo);
    undoAct->setIcon(iconWithDisabled(":/img/undo.svg", ":/img/undo-disabled.svg"));
    undoAct->setShortcut(QKeySequence::Undo);

    // Both reach the document's undo stack through their slots alone (see setImage).
    redoAct = makeAction(tr("Redo"), QString(), &MainWindow::redo);
    redoAct->setIcon(iconWithDisabled(":/img/redo.svg", ":/img/redo-disabled.svg"));
    // Ctrl+Y redoes on Windows, and people used to it press it elsewhere too: it is added to the
    // desktop's Redo keys where none of the desktop's standard keys is Ctrl+Y.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    const QMetaEnum standardKeys = QMetaEnum::fromType<QKeySequence::StandardKey>();
    bool taken = false;
    for (int i = 0; i < standardKeys.keyCount() && !taken; ++i)
        taken = QKeySequence::keyBindings(QKeySequence::StandardKey(standardKeys.value(i)))
                        .contains(ctrlY);
    if (!taken)
        redoKeys.append(ctrlY);
    redoAct->setShortcuts(redoKeys);
    redoAct->setStatusTip(tr("Redo the previously undone action"));

    preferencesAct = makeAction(tr("Preferences"), tr("Changes the general program settings"),
                                &MainWindow::settings);
    preferencesAct->setIcon(QIcon(":/img/preferences.svg"));
    preferencesAct->setShortcut(QKeySequence::Preferences);
    preferencesAct->setMenuRole(QAction::PreferencesRole);

    clearSelectionAct = makeAction(tr("Clear Selection"), tr("Clear Selection"),
                                   &MainWindow::clearAll);
    clearSelectionAct->setIcon(iconWithDisabled(":/img/clear.svg", ":/img/clear-disabled.svg"));
    clearSelectionAct->setShortcut(QKeySequence::Delete);

    clearDonorAct = makeAction(tr("Clear Donor"), tr("Clear Donor"), &MainWindow::clearDonor);
    clearDonorAct->setShortcut(QKeySequence("Shift+Del"));

    patchfillAct = makeAction(tr("Patchfill"), tr("Start Restoration Process"),
                              &MainWindow::patchfill);
    patchfillAct->setIcon(iconWithDisabled(":/img/run.svg", ":/img/run-disabled.svg"));
    // Every binding of Refresh: on GNOME the first one is Ctrl+R, and F5 only the second.
    patchfillAct->setShortcuts(QKeySequence::Refresh);
    patchfillAct->setIconText(tr("Erase"));
}

void MainWindow::createViewActions()
{
    // The canvas' zoom commands; each one's icon has a grey twin for when it is off.
    auto makeZoomAction = [this](const QString& text, const QString& icon, auto slot) {
        auto* action = new QAction(text, this);
        action->setIcon(iconWithDisabled(":/img/" + icon + ".svg",
                                         ":/img/" + icon + "-disabled.svg"));
        action->setStatusTip(text);
        connect(action, &QAction::triggered, view, slot);
        return action;
    };
    zoomInAct = makeZoomAction(tr("Zoom In"), "zoom-in", &MainView::zoomIn);
    // The standard key first, which the menu shows; Ctrl+= too, which needs no Shift on the
    // keyboards where + does.
    QList<QKeySequence> zoomInKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    if (!zoomInKeys.contains(QKeySequence("Ctrl+=")))
        zoomInKeys.append(QKeySequence("Ctrl+="));
    zoomInAct->setShortcuts(zoomInKeys);
    normalViewAct = makeZoomAction(tr("Normal View"), "normal-view", &MainView::normalSize);
    normalViewAct->setShortcut(QKeySequence("Ctrl+1"));
    zoomOutAct = makeZoomAction(tr("Zoom Out"), "zoom-out", &MainView::zoomOut);
    zoomOutAct->setShortcut(QKeySequence::ZoomOut);
    zoomToFitAct = makeZoomAction(tr("Zoom to Fit"), "zoom-to-fit", &MainView::zoomToFit);
    zoomToFitAct->setShortcut(QKeySequence("Ctrl+0"));
}

void MainWindow::createHelpActions()
{
    aboutAct = makeAction(tr("About"), tr("Show the application's About box"),
                          &MainWindow::about);
    aboutAct->setIcon(QIcon(":/img/information.svg"));
    aboutAct->setMenuRole(QAction::AboutRole);

    // A link to a page whose address the build does not give would lead nowhere.
    shareAct = makeAction(tr("Share"), tr("Like us on Facebook"), &MainWindow::facebook);
    shareAct->setIcon(QIcon(":/img/facebook.svg"));
    shareAct->setVisible(!VendorLinks::facebook().isEmpty());

    twitterAct = makeAction(tr("Twitter"), tr("Follow us on Twitter"), &MainWindow::twitter);
    twitterAct->setIcon(QIcon(":/img/twitter.svg"));
    twitterAct->setVisible(!VendorLinks::twitter().isEmpty());

    helpAct = makeAction(tr("Help"), tr("Show the application's Help"), &MainWindow::help);
    helpAct->setIcon(QIcon(":/img/help.svg"));
    helpAct->setShortcut(QKeySequence::HelpContents);

    welcomeAct = makeAction(tr("Welcome"), tr("Show the application's Welcome "),
                            &MainWindow::welcome);
}

void MainWindow::createToolActions()
{
    eraserAct = makeToolAction(tr("Eraser"), ":/img/eraser.svg", "E", tr("Erase markings"),
                               &MainWindow::setEraser);
    maskAct = makeToolAction(tr("Mask"), ":/img/red.svg", "R", tr("Mask"),
                             &MainWindow::setMaskMode);
    maskAct->setChecked(true);
    donorAct = makeToolAction(tr("Donor"), ":/img/green.svg", "G", tr("Donor"),
                              &MainWindow::setDonorMode);
    markerAct = makeToolAction(tr("Marker"), ":/img/marker.svg", "M",
                               tr("Paint over unwanted object"), &MainWindow::setMarker);
    markerAct->setChecked(true);
    guideLinesAct = makeToolAction(tr("Guide Lines"), ":/img/line.svg", "N",
                                   tr("Place lines to guide the patchfilling process"),
                                   &MainWindow::setLine);
    clearLinesAct = makeAction(tr("Clear Lines"), tr("Remove all Guide Lines"),
                               &MainWindow::clearLines);
    magicWandAct = makeToolAction(
            tr("Magic Wand"), ":/img/magic-wand.svg", "W",
            tr("Allows you to select an area of an image based on its colour."),
            &MainWindow::setMagicWand);
    lassoAct = makeToolAction(tr("Lasso"), ":/img/lasso.svg", "L",
                              tr("Creates free-hand selection"), &MainWindow::setLasso);
    polygonalLassoAct = makeToolAction(tr("Polygonal Lasso"), ":/img/polygon.svg", "P",
                                       tr("Creates polygonal selection."),
                                       &MainWindow::setPolygon);
    moveAct = makeToolAction(tr("Move Image"), ":/img/move.svg", "H", tr("Move Image"),
                             &MainWindow::setMove);
    removeBrushAct = makeToolAction(
            tr("Remove Brush"), ":/img/remove-brush.svg", "J",
            tr("Paint over a small object: it is removed when you release the button"),
            &MainWindow::setRemoveBrush);

    // The brush's stroke is filled once the event that ended it is done: a tool change or the
    // space bar finishes switching tools before the window stops taking input.
    removeBrushTool = new RemoveBrushTool(view, storedMarkerSize());
    removeBrushTool->setParent(this);
    connect(removeBrushTool, &RemoveBrushTool::strokeFinished, this, &MainWindow::removeStroke,
            Qt::QueuedConnection);

    // Each action's own slot was connected above, so a click runs it before toolChanged().
    toolGroup = new QActionGroup(this);
    for (QAction* action : {markerAct, removeBrushAct, lassoAct, polygonalLassoAct,
                            magicWandAct, eraserAct, guideLinesAct, moveAct})
        toolGroup->addAction(action);
    connect(toolGroup, &QActionGroup::triggered, this, &MainWindow::toolChanged);

    modeGroup = new QActionGroup(this);
    modeGroup->addAction(maskAct);
    modeGroup->addAction(donorAct);
}

void MainWindow::readSettings()
{
    QSettings settings;
    settings.beginGroup(PreferenceKeys::SettingsGroup);
    restoreGeometry(settings.value(PreferenceKeys::WindowGeometry).toByteArray());
    settings.endGroup();
}

void MainWindow::writeSettings()
{
    QSettings settings;
    settings.beginGroup(PreferenceKeys::SettingsGroup);
    settings.setValue(PreferenceKeys::WindowGeometry, saveGeometry());
    settings.endGroup();
}

void MainWindow::createMenus()
{
    fileMenu = menuBar()->addMenu(tr("File"));
    fileMenu->addAction(openAct);
    fileMenu->addAction(saveAct);
    fileMenu->addAction(saveAsAct);
    fileMenu->addSeparator();
    recentFilesMenu = fileMenu->addMenu(tr("Recent Files"));
    for (QAction* action : recentFileActs)
        recentFilesMenu->addAction(action);
    recentFilesMenu->addSeparator();
    recentFilesMenu->addAction(clearRecentAct);
    fileMenu->addSeparator();
    fileMenu->addAction(closeAct);
    fileMenu->addAction(exitAct);

    editMenu = menuBar()->addMenu(tr("Edit"));
    editMenu->addAction(undoAct);
    editMenu->addAction(redoAct);
    editMenu->addSeparator();
    editMenu->addAction(copyAct);
    editMenu->addAction(pasteAct);
    editMenu->addSeparator();
    editMenu->addAction(patchfillAct);
    editMenu->addAction(clearSelectionAct);
    editMenu->addAction(clearDonorAct);
    editMenu->addSeparator();
    editMenu->addAction(loadMaskAct);
    editMenu->addAction(saveMaskAct);
    editMenu->addSeparator();
    editMenu->addAction(preferencesAct);

    viewMenu = menuBar()->addMenu(tr("View"));
    viewMenu->addAction(zoomInAct);
    viewMenu->addAction(zoomOutAct);
    viewMenu->addAction(normalViewAct);
    viewMenu->addAction(zoomToFitAct);
    viewMenu->addSeparator();

    // The tools as the tool bar on the side has them, for those who look for a command in the
    // menus first; each entry shows its key.
    toolsMenu = menuBar()->addMenu(tr("Tools"));
    toolsMenu->addActions({markerAct, removeBrushAct, lassoAct, polygonalLassoAct, magicWandAct,
                           eraserAct, guideLinesAct});
    toolsMenu->addSeparator();
    toolsMenu->addAction(moveAct);

    menuBar()->addSeparator();

    helpMenu = menuBar()->addMenu(tr("Help"));
    helpMenu->addAction(aboutAct);
    helpMenu->addAction(shareAct);
    helpMenu->addAction(twitterAct);
    helpMenu->addAction(welcomeAct);
    helpMenu->addAction(helpAct);

    updateRecentFileActions();
}

void MainWindow::createToolBars()
{
    createTopToolBars();
    // The tools stand where a line of text begins: on the right in a right-to-left language.
    createToolsToolBars(QApplication::isRightToLeft() ? Qt::RightToolBarArea
                                                      : Qt::LeftToolBarArea);

    // The style decides the default; large-icon styles (high resolution screens) get 64 pixels.
    const QSize iconSize = fileToolBar->iconSize().width() > 48 ? QSize(64, 64) : QSize(32, 32);
    for (QToolBar* bar : {fileToolBar, editToolBar, viewToolBar, patchfillToolBar, helpToolBar,
                          markerToolBar, magicWandToolBar, toolsToolBar, modeToolBar})
        bar->setMovable(false);
    for (QToolBar* bar : {fileToolBar, editToolBar, viewToolBar, patchfillToolBar, helpToolBar,
                          toolsToolBar, modeToolBar})
        bar->setIconSize(iconSize);

    // In a narrow window the top bars hand their last buttons to an extension button, whose
    // own arrow is drawn dark and cannot be seen on the dark theme: give it the theme's arrow.
    for (QToolBar* bar : {fileToolBar, editToolBar, viewToolBar, patchfillToolBar, helpToolBar,
                          markerToolBar, magicWandToolBar}) {
        if (auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button"))
            more->setStyleSheet(
                    "QToolButton { padding: 0; qproperty-icon: url(:/img/arrow-down.svg); }");
    }
}

void MainWindow::createTopToolBars()
{
    fileToolBar = addToolBar("File");
    fileToolBar->addAction(openAct);
    fileToolBar->addAction(saveAsAct);
    viewOriginalButton = new QToolButton;
    viewOriginalButton->setIcon(iconWithDisabled(":/img/view-diff.svg",
                                                 ":/img/view-diff-disabled.svg"));
    viewOriginalButton->setToolTip(tr("View Original"));
    viewOriginalButton->setStatusTip(tr("View Original"));
    connect(viewOriginalButton, &QToolButton::pressed, this, &MainWindow::viewOriginal);
    connect(viewOriginalButton, &QToolButton::released, this, &MainWindow::hideOriginal);
    viewOriginalButton->setEnabled(false);
    fileToolBar->addWidget(viewOriginalButton);

    editToolBar = addToolBar("Edit");
    addNamedButtons(editToolBar, {{undoAct, "undoBtn"}, {redoAct, "redoBtn"}});

    viewToolBar = addToolBar("View");
    addNamedButtons(viewToolBar, {{zoomInAct, "zoomInBtn"},
                                  {zoomOutAct, "zoomOutBtn"},
                                  {normalViewAct, "normalSizeBtn"},
                                  {zoomToFitAct, "zoomToFitBtn"}});

    patchfillToolBar = addToolBar("Patchfill");
    addNamedButtons(patchfillToolBar, {{patchfillAct, "patchfillBtn"},
                                       {clearSelectionAct, "clearBtn"}});
    qobject_cast<QToolButton*>(patchfillToolBar->widgetForAction(patchfillAct))
            ->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    helpToolBar = addToolBar("Help");
    addNamedButtons(helpToolBar, {{helpAct, "helpBtn"}});

    // The current tool's setting takes a row of its own: beside the commands it would push
    // the last of them behind the bar's extension arrow in the smallest window, in most
    // languages.
    addToolBarBreak(Qt::TopToolBarArea);
    markerToolBar = addToolBar("Marker");
    markerToolBar->addWidget(markerSizeBox);
    markerToolBar->hide();

    magicWandToolBar = addToolBar("MagicWand");
    magicWandToolBar->addWidget(toleranceBox);
    magicWandToolBar->hide();
}

void MainWindow::createToolsToolBars(Qt::ToolBarArea area)
{
    toolsToolBar = new QToolBar(this);
    addToolBar(area, toolsToolBar);
    addNamedButtons(toolsToolBar, {{markerAct, "markerBtn"},
                                   {removeBrushAct, "removeBrushBtn"}, {lassoAct, "lassoBtn"},
                                   {polygonalLassoAct, "polygonalLassoBtn"},
                                   {magicWandAct, "magicWandBtn"}, {eraserAct, "eraserBtn"},
                                   {guideLinesAct, "lineBtn"}});
    toolsToolBar->addSeparator();
    addNamedButtons(toolsToolBar, {{moveAct, "moveBtn"}});
    toolsToolBar->hide();

    // Clear Lines is offered only by the arrow beside the Guide Lines button.
    auto* linesMenu = new QMenu(this);
    linesMenu->addAction(clearLinesAct);
    auto* lineButton = qobject_cast<QToolButton*>(toolsToolBar->widgetForAction(guideLinesAct));
    lineButton->setMenu(linesMenu);
    lineButton->setPopupMode(QToolButton::MenuButtonPopup);

    // The modes go on the row of the current tool's setting, beside the marker's size and the
    // wand's tolerance: below the tools they would not fit the smallest window.
    modeToolBar = new QToolBar(this);
    addToolBar(Qt::TopToolBarArea, modeToolBar);
    addNamedButtons(modeToolBar, {{maskAct, "maskBtn"}, {donorAct, "donorBtn"}});
    modeToolBar->hide();
}

void MainWindow::createStatusBar()
{
    zoomLabel = new QLabel(this);
    statusBar()->addPermanentWidget(zoomLabel, 0);
    statusBar()->showMessage(tr("Ready"));
}

int MainWindow::storedMarkerSize()
{
    // Within markerSizeBox's range: the marker tool is given this value directly, not through
    // the box, which would otherwise show a size the tool does not have.
    return SettingsDlg::storedInt(PreferenceKeys::MarkerSize, 40, 1, 500);
}

int MainWindow::storedTolerance()
{
    // Within toleranceBox's range, for the same reason: the wand is given this value directly.
    return SettingsDlg::storedInt(PreferenceKeys::MagicWandTolerance, 30, 0, 255);
}

void MainWindow::updateActions()
{
    const bool hasPicture = document && document->imageLayer && document->imageLayer->image;
    zoomLabel->setVisible(hasPicture);
    for (QAction* action : {copyAct, closeAct, zoomInAct, zoomOutAct, zoomToFitAct,
                            normalViewAct, saveAct, saveAsAct, loadMaskAct})
        action->setEnabled(hasPicture);
    viewOriginalButton->setEnabled(hasPicture);
    saveMaskAct->setEnabled(false);

    modeToolBar->setVisible(hasPicture);
    markerToolBar->hide();
    magicWandToolBar->hide();
    toolsToolBar->setVisible(hasPicture);
    // The tool keys act through the Tools menu as well: without a picture they do nothing.
    for (QAction* action : toolsToolBar->actions())
        action->setEnabled(hasPicture);

    for (QAction* action : {patchfillAct, clearSelectionAct, clearDonorAct, undoAct, redoAct})
        action->setEnabled(false);
}

void MainWindow::maskOrDonorChanged()
{
    if (!document)
        return;
    const bool hasMask = !document->mask->bounds.isEmpty();
    const bool hasDonor = !document->donor->bounds.isEmpty();
    clearSelectionAct->setEnabled(false);
    patchfillAct->setEnabled(false);
    saveMaskAct->setEnabled(hasMask);
    clearDonorAct->setEnabled(hasDonor);
    // A cancelled fill that is still finishing keeps Patchfill off (fillThreadFinished).
    if (hasMask && hasDonor && !fillWorker)
        patchfillAct->setEnabled(true);
    if (hasMask || hasDonor)
        clearSelectionAct->setEnabled(true);
}

void MainWindow::patchfillError(const QString& message)
{
    MessageDlg dialog(this);
    // A fill's failure arrives while the window takes no input; its message must.
    dialog.setEnabled(true);
    // Messages carry file names, which must never be read as markup.
    dialog.label->setTextFormat(Qt::PlainText);
    dialog.label->setText(message);
    dialog.buttonBox->addButton("OK", QDialogButtonBox::AcceptRole);
    dialog.exec();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Not under a file being read or written: the window closes (with the save prompt) once
    // that is done.
    if (workingAside) {
        closeWhenDone = true;
        event->ignore();
        return;
    }
    // Never under a fill: the worker reads the document until its result is in. Stopping it is
    // asked first (a cancelled one finishing is not asked about again); the window closes once
    // the result is handled, with the save prompt of a picture changed before.
    if (fillResultPending) {
        event->ignore();
        if (!progressDialog->wasCanceled() && !mayStopFill())
            return;
        // The question ran an event loop, in which the fill may have ended.
        if (fillResultPending) {
            closeWhenDone = true;
            cancel();
            progressDialog->cancel();
            return;
        }
    }
    writeSettings();
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!firstShow)
        return;
    firstShow = false;
    // The window reaches its final size only after it has been shown: fit the picture again.
    QTimer::singleShot(500, view, &MainView::zoomToFit);
    if (WelcomeDlg::showOnStartup())
        QTimer::singleShot(500, this, &MainWindow::welcome);
}
