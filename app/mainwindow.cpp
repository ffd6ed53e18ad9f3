#include "mainwindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMimeDatabase>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThread>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <exiv2/exif.hpp>

#include <algorithm>

#include "aboutdlg.h"
#include "document.h"
#include "donor.h"
#include "guidelayer.h"
#include "helpwindow.h"
#include "imagechangecommand.h"
#include "imagelayer.h"
#include "lassotool.h"
#include "linechangecommand.h"
#include "linetool.h"
#include "magicwandtool.h"
#include "mainview.h"
#include "markertool.h"
#include "maskfile.h"
#include "messagedlg.h"
#include "movetool.h"
#include "picturefile.h"
#include "picturemessages.h"
#include "pngbudget.h"
#include "polygonallassotool.h"
#include "preferencekeys.h"
#include "qualitydlg.h"
#include "scribble.h"
#include "scribbleaction.h"
#include "scribblechangecommand.h"
#include "scribbleclearcommand.h"
#include "scribbleimageaction.h"
#include "settingsdlg.h"
#include "sliderspinbox.h"
#include "vendorlinks.h"
#include "welcomedlg.h"

namespace {

// The Save As file types, in the order whose index "Settings/Format" stores.
const QStringList& saveFileTypes()
{
    static const QStringList types = {"JPEG (*.jpg *.jpeg)", "BMP (*.bmp)", "PNG (*.png)",
                                      "TIFF(*.tif *.tiff)", "WebP (*.webp)"};
    return types;
}

const char* const MaskFileType = "PNG (*.png)";

// The first suffix a file type lists, with its dot: ".jpg" for "JPEG (*.jpg *.jpeg)".
QString firstSuffix(const QString& fileType)
{
    const int star = fileType.indexOf("*.");
    if (star < 0)
        return QString();
    const int end = fileType.indexOf(QRegularExpression("[ )]"), star);
    return fileType.mid(star + 1, end < 0 ? -1 : end - star - 1);
}

// A name typed without the suffix of a picture format gets the one of the file type chosen in
// the dialog: "beach" and "beach.v2" become "beach.jpg" and "beach.v2.jpg" with JPEG chosen.
QString withSuffix(const QString& fileName, const QString& fileType)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix.isEmpty() || !readableSuffixes().contains(suffix)
                   ? fileName + firstSuffix(fileType)
                   : fileName;
}

// A file dialog's patterns for every format the installed image plug-ins read, as they report
// themselves now: "*.bmp *.gif ...".
QString readablePatterns()
{
    QStringList patterns;
    for (const QString& suffix : readableSuffixes())
        patterns.append("*." + suffix);
    return patterns.join(' ');
}

// The image writer's name of the format a file name's suffix chooses: "jpeg" for beach.JPG.
QByteArray writtenFormat(const QString& fileName)
{
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (suffix == "jpg")
        return "jpeg";
    if (suffix == "tif")
        return "tiff";
    return suffix;
}

bool isEmptyRect(const QRect& r)
{
    return r.right() < r.left() || r.bottom() < r.top();
}

QIcon iconWithDisabled(const QString& normal, const QString& disabled)
{
    QIcon icon(normal);
    icon.addFile(disabled, QSize(), QIcon::Disabled, QIcon::Off);
    return icon;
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

    setMinimumSize(950, 600);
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

// ---------------------------------------------------------------------------------------------
// Construction

template <typename Slot>
QAction* MainWindow::makeAction(const QString& text, const QString& statusTip, Slot slot)
{
    auto* action = new QAction(text, this);
    action->setStatusTip(statusTip);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// A checkable action of the tool bars on the side; `key`, if any, is its shortcut.
template <typename Slot>
QAction* MainWindow::makeToolAction(const QString& text, const QString& icon, const QString& key,
                                    const QString& statusTip, Slot slot)
{
    QAction* action = makeAction(text, statusTip, slot);
    action->setIcon(QIcon(icon));
    if (!key.isEmpty())
        action->setShortcut(QKeySequence(key));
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
    redoAct->setShortcut(QKeySequence::Redo);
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
    zoomInAct->setShortcut(QKeySequence::ZoomIn);
    normalViewAct = makeZoomAction(tr("Normal View"), "normal-view", &MainView::normalSize);
    zoomOutAct = makeZoomAction(tr("Zoom Out"), "zoom-out", &MainView::zoomOut);
    zoomOutAct->setShortcut(QKeySequence::ZoomOut);
    zoomToFitAct = makeZoomAction(tr("Zoom to Fit"), "zoom-to-fit", &MainView::zoomToFit);
}

void MainWindow::createHelpActions()
{
    aboutAct = makeAction(tr("About"), tr("Show the application's About box"),
                          &MainWindow::about);
    aboutAct->setIcon(QIcon(":/img/information.svg"));
    aboutAct->setMenuRole(QAction::AboutRole);

    shareAct = makeAction(tr("Share"), tr("Like us on Facebook"), &MainWindow::facebook);
    shareAct->setIcon(QIcon(":/img/facebook.svg"));

    twitterAct = makeAction(tr("Twitter"), tr("Follow us on Twitter"), &MainWindow::twitter);
    twitterAct->setIcon(QIcon(":/img/twitter.svg"));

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
    guideLinesAct = makeToolAction(tr("Guide Lines"), ":/img/line.svg", QString(),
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
    moveAct = makeToolAction(tr("Move Image"), ":/img/move.svg", QString(), tr("Move Image"),
                             &MainWindow::setMove);

    // Each action's own slot was connected above, so a click runs it before toolChanged().
    toolGroup = new QActionGroup(this);
    for (QAction* action : {markerAct, lassoAct, polygonalLassoAct, magicWandAct, eraserAct,
                            guideLinesAct, moveAct})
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

    menuBar()->addSeparator();

    helpMenu = menuBar()->addMenu(tr("Help"));
    helpMenu->addAction(aboutAct);
    helpMenu->addAction(shareAct);
    helpMenu->addAction(twitterAct);
    helpMenu->addAction(welcomeAct);
    helpMenu->addAction(helpAct);

    updateRecentFileActions();
}

namespace {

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
    addNamedButtons(toolsToolBar, {{markerAct, "markerBtn"}, {lassoAct, "lassoBtn"},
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

    modeToolBar = new QToolBar(this);
    addToolBar(area, modeToolBar);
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

// ---------------------------------------------------------------------------------------------
// Enabling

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

    for (QAction* action : {patchfillAct, clearSelectionAct, clearDonorAct, undoAct, redoAct})
        action->setEnabled(false);
}

void MainWindow::maskOrDonorChanged()
{
    if (!document)
        return;
    const bool hasMask = !isEmptyRect(document->mask->bounds);
    const bool hasDonor = !isEmptyRect(document->donor->bounds);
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

void MainWindow::zoomFactorChanged(float zoomFactor)
{
    zoomLabel->setText(QString("%1%").arg(int(zoomFactor * 100)));
    normalViewAct->setEnabled(zoomFactor != 1.0f);
    zoomInAct->setEnabled(zoomFactor < 16);
    zoomOutAct->setEnabled(zoomFactor > 0.0625f);
}

// ---------------------------------------------------------------------------------------------
// Tools and modes

void MainWindow::setMarker()
{
    // From the eraser the tool stays the same: only its colour changes.
    view->interruptGesture(MainView::Interruption::ToolChange);
    markerToolBar->show();
    markerAct->setChecked(true);
    view->setCurrentTool(markerTool);
}

void MainWindow::setEraser()
{
    view->interruptGesture(MainView::Interruption::ToolChange);
    markerTool->color = EraserColor;
    if (document)
        view->setCursor(markerTool->cursor());
    view->setCurrentTool(markerTool);
}

void MainWindow::setLasso()
{
    view->setCurrentTool(lassoTool);
}

void MainWindow::setPolygon()
{
    view->setCurrentTool(polygonalLassoTool);
}

void MainWindow::setMagicWand()
{
    view->setCurrentTool(magicWandTool);
}

void MainWindow::setLine()
{
    if (!document)
        return;
    view->setCurrentLayer(document->guideLayer);
    document->donor->setVisible(false);
    document->guideLayer->setVisible(true);
    view->setCurrentTool(lineTool);
}

void MainWindow::setMove()
{
    view->setCurrentTool(view->moveTool);
}

void MainWindow::setMaskMode()
{
    maskAct->setChecked(true);
    showMarkedLayer(false);
}

void MainWindow::setDonorMode()
{
    showMarkedLayer(true);
}

void MainWindow::showMarkedLayer(bool donorArea)
{
    if (!document)
        return;
    document->donor->setVisible(donorArea);
    document->guideLayer->setVisible(false);
    view->setCurrentLayer(donorArea ? static_cast<Layer*>(document->donor) : document->mask);
    updateToolColor();
}

void MainWindow::updateToolColor()
{
    // Every tool gets the colour of the mode, not only the current one: while the space bar
    // pans, the tool to return to is not current.
    const QRgb modeColor = donorAct->isChecked() ? DonorColor : MaskColor;
    for (LayerTool* tool : {static_cast<LayerTool*>(lassoTool),
                            static_cast<LayerTool*>(polygonalLassoTool),
                            static_cast<LayerTool*>(magicWandTool),
                            static_cast<LayerTool*>(lineTool)})
        tool->color = modeColor;
    // The marker stays an eraser until the marker or the eraser is chosen again.
    const bool erasing = eraserAct->isChecked()
                         || (!markerAct->isChecked() && markerTool->color == EraserColor);
    markerTool->color = erasing ? EraserColor : modeColor;
    // The cursor shows the colour.
    if (document && view->currentTool)
        view->setCursor(view->currentTool->cursor());
    view->update();
}

void MainWindow::showCurrentTool(LayerTool* tool)
{
    QAction* action = nullptr;
    if (tool == markerTool)
        action = markerTool->color == EraserColor ? eraserAct : markerAct;
    else if (tool == lassoTool)
        action = lassoAct;
    else if (tool == polygonalLassoTool)
        action = polygonalLassoAct;
    else if (tool == magicWandTool)
        action = magicWandAct;
    else if (tool == lineTool)
        action = guideLinesAct;
    else if (tool && tool == view->moveTool)
        action = moveAct;
    if (action)
        action->setChecked(true);
}

void MainWindow::resetTools()
{
    for (LayerTool* tool : {static_cast<LayerTool*>(markerTool), static_cast<LayerTool*>(lineTool),
                            static_cast<LayerTool*>(magicWandTool),
                            static_cast<LayerTool*>(lassoTool),
                            static_cast<LayerTool*>(polygonalLassoTool),
                            static_cast<LayerTool*>(view->moveTool)})
        tool->reset();
}

void MainWindow::interruptForDialog()
{
    view->interruptGesture(MainView::Interruption::Dialog);
}

void MainWindow::toolChanged()
{
    modeToolBar->setVisible(!guideLinesAct->isChecked() && !moveAct->isChecked());
    if (!guideLinesAct->isChecked()) {
        if (donorAct->isChecked())
            setDonorMode();
        else
            setMaskMode();
    }
    markerToolBar->hide();
    magicWandToolBar->hide();
    if (view->currentTool == markerTool)
        markerToolBar->show();
    else if (view->currentTool == magicWandTool)
        magicWandToolBar->show();
}

void MainWindow::setMarkerSize(int value)
{
    markerTool->markerSize = value;
    if (document)
        view->setCursor(markerTool->cursor());
    QSettings().setValue(PreferenceKeys::MarkerSize, value);
}

void MainWindow::setTolerance(int tolerance)
{
    magicWandTool->tolerance = tolerance;
    QSettings().setValue(PreferenceKeys::MagicWandTolerance, tolerance);
}

void MainWindow::increaseMarkerSize()
{
    if (view->currentTool == markerTool)
        markerSizeBox->slider->setValue(markerSizeBox->slider->value() + 10);
}

void MainWindow::decreaseMarkerSize()
{
    if (view->currentTool == markerTool)
        markerSizeBox->slider->setValue(markerSizeBox->slider->value() - 10);
}

// ---------------------------------------------------------------------------------------------
// Clearing

void MainWindow::clearMask()
{
    if (document && !isEmptyRect(document->mask->bounds))
        document->undoStack.push(new ScribbleClearCommand(document->mask));
}

void MainWindow::clearDonor()
{
    if (document && !isEmptyRect(document->donor->bounds))
        document->undoStack.push(new ScribbleClearCommand(document->donor));
}

void MainWindow::clearLines()
{
    if (document && !document->guideLayer->lines.isEmpty())
        document->undoStack.push(new LineChangeCommand(document->guideLayer,
                                                       document->guideLayer->lines, {}));
}

void MainWindow::clearAll()
{
    if (!document)
        return;
    document->undoStack.beginMacro(QString());
    clearMask();
    clearDonor();
    clearLines();
    document->undoStack.endMacro();
}

// ---------------------------------------------------------------------------------------------
// View Original and other small commands

void MainWindow::viewOriginal()
{
    hideOriginal();
    if (!document)
        return;
    QImage* picture = loadPicture(windowFilePath());
    if (!picture)
        return;
    originalLayer = new ImageLayer(picture);
    view->addLayer(originalLayer);
    view->update();
}

void MainWindow::hideOriginal()
{
    if (!originalLayer)
        return;
    view->removeLayer(originalLayer);
    delete originalLayer;
    originalLayer = nullptr;
    view->update();
}

void MainWindow::undo()
{
    // An edit under way is what the user takes back: the step before it stays.
    if (!view->interruptGesture(MainView::Interruption::UndoRedo) && document) {
        QUndoStack& stack = document->undoStack;
        stack.undo();
        // A fill's step whose picture could not be read back (its file removed meanwhile) left
        // the picture as it was: the step is done again, so that the marks and the history
        // match the picture on the screen.
        if (pictureStepFailed(stack.command(stack.index()))) {
            stack.redo();
            patchfillError(lostStepMessage());
        }
    }
    // A Shift-press must not join a stroke that may just have been undone.
    markerTool->lastPoint = QPoint();
}

void MainWindow::redo()
{
    if (!view->interruptGesture(MainView::Interruption::UndoRedo) && document) {
        QUndoStack& stack = document->undoStack;
        stack.redo();
        if (pictureStepFailed(stack.command(stack.index() - 1))) {
            stack.undo();
            patchfillError(lostStepMessage());
        }
    }
}

bool MainWindow::pictureStepFailed(const QUndoCommand* command)
{
    if (!command)
        return false;
    if (const auto* change = dynamic_cast<const ImageChangeCommand*>(command))
        return change->lastApplyFailed();
    for (int i = 0; i < command->childCount(); ++i) {
        if (pictureStepFailed(command->child(i)))
            return true;
    }
    return false;
}

QString MainWindow::lostStepMessage()
{
    return tr("The copy of the picture kept for this step can no longer be read: the step stays "
              "as it was.");
}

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

void MainWindow::settings()
{
    interruptForDialog();
    SettingsDlg dialog(this);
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

// ---------------------------------------------------------------------------------------------
// The fill
//
// One fill runs at a time on its own PatchfillWorker thread, which shares cancelRequested and
// fillProgress with the window. The progress dialog is modal while it runs. Cancel closes the
// dialog at once, but the worker stops only at its next check of the flag: until its result
// (or its absence) has arrived it may still be reading the document, so the window takes no
// input meanwhile, and Patchfill stays off until its thread has returned. Whatever replaces or
// closes the document, and the window's destructor, wait for the worker first.

void MainWindow::patchfill()
{
    if (!document || fillWorker)
        return;
    // A stroke still being drawn belongs to the mask that is filled.
    interruptForDialog();
    cancelRequested = false;
    // The worker starts the counters over only after it has read the document: until then the
    // dialog must not show the previous fill's last value.
    fillProgress.levelPercent.store(0, std::memory_order_relaxed);
    fillProgress.levelIndex.store(0, std::memory_order_relaxed);
    fillProgress.levelCount.store(1, std::memory_order_relaxed);

    // Taken now and stored while the engine runs, so that the result only waits for its own
    // pixels.
    fillBefore.reset(ImageChangeCommand::makeSnapshot(*document->imageLayer->image,
                                                      document->mask->bounds));
    // A fill that could not be undone is not started.
    if (!fillBefore->isComplete()) {
        fillBefore.reset();
        patchfillError(undoMemoryMessage());
        return;
    }
    auto* worker = new PatchfillWorker;
    worker->cancelled = &cancelRequested;
    worker->request = fillRequest(*document);
    worker->progress = &fillProgress;
    worker->engineRun = fillEngineRun;
    // The worker emits from its own thread: these run queued, here, in emission order.
    connect(worker, &PatchfillWorker::error, this, &MainWindow::patchfillError);
    connect(worker, &QThread::started, this, &MainWindow::patchfillStarted);
    connect(worker, &PatchfillWorker::resultReady, this, &MainWindow::patchfillFinished);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, &MainWindow::fillThreadFinished);

    fillWorker = worker;
    fillResultPending = true;
    patchfillAct->setEnabled(false);
    // From here the worker reads the document: no key or stroke already on its way may change
    // it before the progress dialog takes over the input. The dialog is a window of its own and
    // stays usable.
    setEnabled(false);
    progressDialog->setEnabled(true);
    worker->start(QThread::InheritPriority);
    // A thread that could not be made (no memory for its stack, too many threads) neither runs
    // nor has finished, and never will: nothing would ever enable the window again.
    if (!worker->isRunning() && !worker->isFinished()) {
        fillWorker = nullptr;
        fillResultPending = false;
        fillBefore.reset();
        delete worker;
        setEnabled(true);
        view->setFocus(Qt::OtherFocusReason);
        maskOrDonorChanged();
        patchfillError(PatchfillWorker::OutOfMemoryMessage);
    }
}

void MainWindow::patchfillStarted()
{
    progressTimer.start(200);
    // The window may be closed, and so deleted, from inside the dialog's event loop.
    const QPointer<MainWindow> self(this);
    progressDialog->exec();
    if (!self)
        return;
    // Cancel hid the dialog before the worker has stopped; patchfillFinished() enables the
    // window again.
    if (fillResultPending)
        setEnabled(false);
}

void MainWindow::patchfillProgress()
{
    if (progressDialog->wasCanceled())
        return;
    const int value = overallPercent(fillProgress);
    if (value != progressDialog->value())
        progressDialog->setValue(value);
}

void MainWindow::cancel()
{
    cancelRequested = true;
}

void MainWindow::patchfillFinished(QImage* result)
{
    // The worker sends its result last: its thread returns at once, and waiting for that hands
    // everything it wrote over to this thread in a way that the thread sanitizer also sees.
    if (fillWorker)
        fillWorker->wait();
    progressTimer.stop();
    fillResultPending = false;
    // A raised flag without Cancel means that the document the result belongs to was closed or
    // replaced meanwhile.
    const bool wanted = result && document && !progressDialog->wasCanceled()
                        && !cancelRequested.load(std::memory_order_relaxed);
    // The result is the picture inside the mask's bounds, with the marked pixels filled. A step
    // whose pixels could not all be kept is dropped: it could not be undone.
    std::unique_ptr<ImageChangeCommand> command;
    if (wanted)
        command = std::make_unique<ImageChangeCommand>(
                document->imageLayer, document->mask->bounds, fillBefore.release(), *result);
    const bool kept = command && command->isComplete();
    if (kept) {
        document->undoStack.beginMacro(QString());
        document->undoStack.push(command.release());
        clearAll();
        document->undoStack.endMacro();
        pictureChanges.insert(document->undoStack.command(document->undoStack.index() - 1),
                              nextPictureChange++);
        updateModified();
    }
    fillBefore.reset();
    setEnabled(true);
    // Disabled, the window gave up the keyboard: the canvas had it before the fill.
    view->setFocus(Qt::OtherFocusReason);
    progressDialog->reset();
    delete result;
    if (command && !kept)
        patchfillError(undoMemoryMessage());
}

QString MainWindow::undoMemoryMessage()
{
    return tr("Not enough memory to keep this step for undo. The picture is left as it was.");
}

void MainWindow::waitForFill()
{
    if (!fillWorker)
        return;
    cancelRequested = true;
    fillWorker->wait();
}

void MainWindow::fillThreadFinished()
{
    // finished() is emitted just before the thread ends.
    if (fillWorker)
        fillWorker->wait();
    fillWorker = nullptr;
    maskOrDonorChanged();
}

// ---------------------------------------------------------------------------------------------
// Window events

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Not under a file being read or written: the window closes (with the save prompt) once
    // that is done.
    if (workingAside) {
        closeWhenDone = true;
        event->ignore();
        return;
    }
    writeSettings();
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

namespace {

QString firstLocalFile(const QMimeData* data)
{
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return url.toLocalFile();
    }
    return QString();
}

// The picture that pasted or dropped data carries; the null image for none. Encoded data are
// read as a file is, in the first of their image types that pictures are opened in, so that
// their cost stays that of their pixels; data offered only in other types (PostScript, SVG) are
// not read at all. A picture that this program put there is taken as it is.
QImage imageOf(const QMimeData* data)
{
    if (!data)
        return QImage();
    const QStringList readable = readableSuffixes();
    const QMimeDatabase types;
    bool encoded = false;
    for (const QString& format : data->formats()) {
        if (!format.startsWith("image/"))
            continue;
        encoded = true;
        for (const QString& suffix : types.mimeTypeForName(format).suffixes()) {
            if (readable.contains(suffix))
                return loadPictureData(data->data(format), suffix.toLatin1());
        }
    }
    if (encoded || !data->hasImage())
        return QImage();
    const QImage image = qvariant_cast<QImage>(data->imageData());
    return qint64(image.width()) * image.height() > MaxPicturePixels ? QImage() : image;
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!firstLocalFile(data).isEmpty() || data->hasImage())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QString fileName = firstLocalFile(data);
    if (!fileName.isEmpty())
        loadFile(fileName);
    else if (data->hasImage())
        openImage(imageOf(data));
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

// ---------------------------------------------------------------------------------------------
// Document commands: open, save, close

QString MainWindow::askOpenFileName(const QString& caption, const QString& folder,
                                    const QString& filter)
{
    return QFileDialog::getOpenFileName(this, caption, folder, filter);
}

QString MainWindow::askSaveFileName(const QString& caption, const QString& suggestedName,
                                    const QString& filter, QString* selectedFilter)
{
    return QFileDialog::getSaveFileName(this, caption, suggestedName, filter, selectedFilter);
}

void MainWindow::open()
{
    interruptForDialog();
    const QString fileName = askOpenFileName(tr("Open Image"), defaultFolder(),
                                             tr("Pictures (%1)").arg(readablePatterns())
                                                     + ";;" + tr("All files (*)"));
    if (!fileName.isEmpty())
        loadFile(fileName);
}

QString MainWindow::defaultFolder()
{
    const QString pictures =
            QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0);
    const QString stored = QSettings().value(PreferenceKeys::Folder, pictures).toString();
    return !stored.isEmpty() && QDir(stored).exists() ? stored : pictures;
}

void MainWindow::loadFile(const QString& fileName)
{
    interruptForDialog();
    // The new picture is read first: one that cannot be read leaves the open picture, its marks
    // and its history as they are, and the save prompt comes only for a picture that replaces it.
    // A file dropped or handed over while another is read or written waits for no one.
    if (workingAside)
        return;
    const auto closeAfterwards = qScopeGuard([this] { closeIfAsked(); });
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QSize refusedSize;
    std::unique_ptr<QImage> picture;
    bool cutShort = false;
    auto metadata = std::make_unique<Exiv2::ExifData>();
    runAside(tr("Open"), path, [&] {
        picture.reset(loadPicture(path, &refusedSize));
        if (picture) {
            cutShort = pictureCutShort(path);
            readPictureMetadata(path, *metadata);
        }
    });
    if (!picture) {
        patchfillError(refusedSize.isValid() ? pictureTooLargeMessage(refusedSize)
                                             : tr("Cannot read file %1.").arg(fileName));
        if (!QFileInfo::exists(path))
            forgetRecentFile(path);
        return;
    }
    if (!maybeSave())
        return;
    closeDocument();
    exifData = std::move(metadata);
    setCurrentFile(path);
    setImage(picture.release());
    // What could be read is kept, but the user has to know that the rest is not the photo.
    if (cutShort)
        patchfillError(tr("The file %1 is damaged: the end of the picture is missing.")
                               .arg(fileName));
}

void MainWindow::openImage(const QImage& image)
{
    if (image.isNull()) {
        patchfillError(tr("Cannot read image from clipboard."));
        return;
    }
    if (!maybeSave())
        return;
    closeDocument();
    setImage(new QImage(image));
    // No file names the window: the title is the modified mark alone.
    setWindowTitle(QStringLiteral("[*]"));
}

void MainWindow::setImage(QImage* image)
{
    if (!image)
        return;
    imageFormat = image->format();
    *image = as32Bit(*image);
    if (document) {
        waitForFill();
        hideOriginal();
        resetTools();
        view->setDocument(nullptr);
        delete document;
    }
    document = new Document(image);

    // The actions reach the stack only through undo() and redo(), which first take back an
    // edit under way, if any, in place of a step.
    connect(&document->undoStack, &QUndoStack::canUndoChanged, undoAct, &QAction::setEnabled);
    connect(&document->undoStack, &QUndoStack::canRedoChanged, redoAct, &QAction::setEnabled);
    connect(&document->undoStack, &QUndoStack::indexChanged, this, &MainWindow::updateModified);
    pictureChanges.clear();
    savedPicture.clear();

    view->setDocument(document);
    updateActions();
    view->zoomToFit();
    setMarker();
    setMaskMode();

    statusBar()->showMessage(tr("File loaded")
                                     + QString(" %1x%2").arg(image->width()).arg(image->height()),
                             2000);
    connect(document->mask, &Layer::changed, this, &MainWindow::maskOrDonorChanged);
    connect(document->donor, &Layer::changed, this, &MainWindow::maskOrDonorChanged);
}

bool MainWindow::writePicture(const QString& fileName)
{
    if (!document)
        return false;
    const auto closeAfterwards = qScopeGuard([this] { closeIfAsked(); });
    // Lossy formats have a quality each; the others take JPEG's, which PNG's writer turns into
    // its compression level.
    const QByteArray format = writtenFormat(fileName);
    const int quality = QualityDlg::defaultQuality(QualityDlg::isLossy(format) ? format : "jpeg");
    if (!savePictureAside(fileName, quality)) {
        patchfillError(tr("Cannot write file %1.").arg(fileName));
        return false;
    }
    setCurrentFile(fileName);
    savedPicture = pictureState();
    updateModified();
    // Deeper pictures (raw, 16-bit PNG and TIFF) are edited at 8 bits, so they are saved so.
    const bool deeper = savedFormat(imageFormat) != imageFormat;
    statusBar()->showMessage(deeper ? tr("File saved (edited at 8 bits per channel)")
                                    : tr("File saved"),
                             deeper ? 6000 : 2000);
    return true;
}

void MainWindow::runAside(const QString& title, const QString& fileName,
                          const std::function<void()>& work)
{
    // Reading or writing a large picture takes seconds. The work runs on a thread of its own;
    // the window goes on painting, and after a moment a dialog shows that the program works.
    // Keys and clicks wait until it is done, so that nothing changes the picture meanwhile, and
    // the window is not closed under it.
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    if (!thread->isRunning() && !thread->isFinished()) {
        // No thread to be had: the work is done here, as the window is frozen only for the time
        // it takes.
        work();
        return;
    }
    QProgressDialog busy(QFileInfo(fileName).fileName(), QString(), 0, 0, this);
    busy.setWindowTitle(title);
    busy.setWindowModality(Qt::WindowModal);
    busy.setMinimumDuration(300);
    busy.setValue(0); // starts the wait of minimumDuration
    QEventLoop loop;
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    workingAside = true;
    if (!thread->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    workingAside = false;
    thread->wait();
}

void MainWindow::closeIfAsked()
{
    // Asked for here, once everything the file's reading or writing led to (the save prompt,
    // the new picture) is done: from inside them the window would be deleted under its caller.
    if (closeWhenDone) {
        closeWhenDone = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

bool MainWindow::savePictureAside(const QString& fileName, int quality)
{
    // The thread writes a copy that shares the picture's pixels.
    const QImage picture = *document->imageLayer->image;
    const QImage::Format format = imageFormat;
    Exiv2::ExifData exif = *exifData;
    bool saved = false;
    runAside(tr("Save"), fileName,
             [&] { saved = savePicture(picture, format, fileName, quality, exif); });
    // The Software tag set for the file stays with the picture's data, as before.
    *exifData = std::move(exif);
    return saved;
}

bool MainWindow::save()
{
    // A pasted picture has no file yet: ask for one.
    if (windowFilePath().isEmpty())
        return saveAs();
    // A format whose Exif block cannot be written back (HEIC, AVIF, JPEG XL, raw) is not written
    // at all: the picture goes to a JPEG beside it, so that its Exif data is never lost unseen.
    const QFileInfo current(windowFilePath());
    if (!savedSuffixes().contains(current.suffix().toLower()))
        return saveAsType(0, current.path() + "/" + current.completeBaseName() + ".jpg");
    return writePicture(windowFilePath());
}

int MainWindow::storedFormatIndex()
{
    const int index = QSettings().value(PreferenceKeys::SaveFormat, 0).toInt();
    return index >= 0 && index < saveFileTypes().size() ? index : 0;
}

QString MainWindow::suggestedBaseName() const
{
    if (windowFilePath().isEmpty())
        return defaultFolder() + "/";
    const QFileInfo current(windowFilePath());
    return current.path() + "/" + current.completeBaseName();
}

bool MainWindow::saveAs()
{
    return saveAsType(storedFormatIndex(), suggestedBaseName());
}

bool MainWindow::saveAsType(int typeIndex, const QString& suggestion)
{
    if (!document)
        return false;
    interruptForDialog();
    const QStringList& types = saveFileTypes();
    QString selectedType = types.at(typeIndex);
    const QString fileName = askPictureName(suggestion, &selectedType);
    if (fileName.isEmpty())
        return false;
    // A file that was not there when the name was chosen may come while the quality is asked.
    const bool existed = QFileInfo::exists(fileName);

    const int chosenIndex = types.indexOf(selectedType);
    if (chosenIndex >= 0)
        QSettings().setValue(PreferenceKeys::SaveFormat, chosenIndex);
    // The name's suffix, not the chosen type, decides the file's format. How much a lossy
    // format may lose is asked when the chosen type is lossy too: a .jpg name typed with the
    // BMP type chosen is written at the stored JPEG quality, and a .png name typed with the JPEG
    // type chosen is not asked about at all.
    const QByteArray format = writtenFormat(fileName);
    const bool lossyType = chosenIndex == 0 || selectedType == saveFileTypes().last();
    if (lossyType && QualityDlg::isLossy(format)) {
        QualityDlg dialog(this, format);
        if (dialog.exec() != QDialog::Accepted || !document)
            return false;
    }
    if (!existed && !mayReplace(fileName))
        return false;
    return writePicture(fileName);
}

QString MainWindow::askPictureName(const QString& suggestion, QString* selectedType)
{
    QString proposal = suggestion;
    for (;;) {
        const QString typed = askSaveFileName(tr("Save As"), proposal,
                                              saveFileTypes().join(";;"), selectedType);
        // The dialog ran an event loop: the picture may have been closed meanwhile.
        if (typed.isEmpty() || !document)
            return QString();
        const QString fileName = withSuffix(typed, *selectedType);
        const QFileInfo info(fileName);
        if (info.isDir()) {
            // Only a completed name can be a folder: the dialog opens a folder whose name is
            // typed.
            patchfillError(tr("Cannot write file %1.").arg(fileName));
            proposal = typed;
        } else if (!savedSuffixes().contains(info.suffix().toLower())) {
            patchfillError(tr("Pictures cannot be saved as %1 files. Save them as JPEG, PNG, "
                              "BMP, TIFF or WebP.")
                                   .arg(info.suffix().toUpper()));
            proposal = info.path() + "/" + info.completeBaseName();
        } else if (fileName == typed || mayReplace(fileName)) {
            return fileName;
        } else {
            proposal = fileName;
        }
        if (!document)
            return QString();
    }
}

bool MainWindow::mayReplace(const QString& fileName)
{
    // The file dialog asks before it returns the name of a file that exists; a name completed
    // afterwards has to be asked about here.
    if (!QFileInfo::exists(fileName))
        return true;
    MessageDlg dialog(this);
    dialog.label->setTextFormat(Qt::PlainText);
    dialog.label->setText(tr("%1 already exists.\nDo you want to replace it?")
                                  .arg(QFileInfo(fileName).fileName()));
    dialog.buttonBox->addButton(tr("Yes"), QDialogButtonBox::YesRole);
    dialog.buttonBox->addButton(tr("No"), QDialogButtonBox::NoRole);
    // Esc and the close box replace nothing.
    return dialog.exec() == QDialogButtonBox::YesRole;
}

bool MainWindow::closeImage()
{
    if (!maybeSave())
        return false;
    closeDocument();
    return true;
}

void MainWindow::closeDocument()
{
    waitForFill();
    hideOriginal();
    resetTools();
    view->setDocument(nullptr);
    delete document;
    document = nullptr;
    exifData->clear();
    setCurrentFile(QString());
    updateActions();
}

bool MainWindow::maybeSave()
{
    if (!isWindowModified())
        return true;
    MessageDlg dialog(this);
    dialog.label->setText(tr("The image has been modified.\nDo you want to save your changes?"));
    dialog.buttonBox->addButton(tr("Yes"), QDialogButtonBox::YesRole);
    dialog.buttonBox->addButton(tr("No"), QDialogButtonBox::NoRole);
    dialog.buttonBox->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // Esc and the close box end the prompt without a button: that cancels, like Cancel, so
    // that unsaved work is only thrown away on an explicit No.
    switch (dialog.exec()) {
    case QDialogButtonBox::YesRole:
        return saveAs();
    case QDialogButtonBox::NoRole:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// The modified mark
//
// The mark says whether the picture on screen differs from its file. Marks and lines are never
// saved with the picture, so only the fill steps count. Each fill step gets a serial number when
// it is pushed; the picture's state is the list of serials of the fill steps that are done, and
// the mark shows whether it differs from the list at the last save.

QVector<quint64> MainWindow::pictureState() const
{
    QVector<quint64> state;
    if (!document)
        return state;
    for (int i = 0; i < document->undoStack.index(); ++i) {
        const auto change = pictureChanges.constFind(document->undoStack.command(i));
        if (change != pictureChanges.constEnd())
            state.append(change.value());
    }
    return state;
}

void MainWindow::updateModified()
{
    if (!document)
        return;
    // Steps dropped from the history may leave their addresses to new ones.
    QSet<const QUndoCommand*> present;
    for (int i = 0; i < document->undoStack.count(); ++i)
        present.insert(document->undoStack.command(i));
    for (auto change = pictureChanges.begin(); change != pictureChanges.end();) {
        if (present.contains(change.key()))
            ++change;
        else
            change = pictureChanges.erase(change);
    }
    setWindowModified(pictureState() != savedPicture);
}

// ---------------------------------------------------------------------------------------------
// Recent files

QStringList MainWindow::recentFiles()
{
    // Only File1 to File5 belong to the list; other keys in the group are ignored.
    QSettings settings;
    settings.beginGroup(PreferenceKeys::RecentFilesGroup);
    QStringList files;
    for (int i = 1; i <= MaxRecentFiles; ++i) {
        const QString file = settings.value(QString(PreferenceKeys::RecentFile).arg(i)).toString();
        if (!file.isEmpty())
            files.append(file);
    }
    settings.endGroup();
    return files;
}

void MainWindow::setCurrentFile(const QString& fileName)
{
    setWindowModified(false);
    if (fileName.isEmpty()) {
        setWindowFilePath(QString());
        return;
    }
    // The file names the window; a title set for a pasted picture would hide it.
    setWindowTitle(QString());
    const QFileInfo info(fileName);
    setWindowFilePath(info.canonicalFilePath());
    QSettings().setValue(PreferenceKeys::Folder, info.absolutePath());

    // Absolute names, so that an entry works whatever folder the program was started in.
    const QString absolute = info.absoluteFilePath();
    QStringList files = recentFiles();
    files.removeAll(absolute);
    files.prepend(absolute);
    writeRecentFiles(files);
}

void MainWindow::forgetRecentFile(const QString& fileName)
{
    QStringList files = recentFiles();
    if (files.removeAll(QFileInfo(fileName).absoluteFilePath()) > 0)
        writeRecentFiles(files);
}

void MainWindow::writeRecentFiles(QStringList files)
{
    while (files.size() > MaxRecentFiles)
        files.removeLast();
    QSettings settings;
    settings.beginGroup(PreferenceKeys::RecentFilesGroup);
    for (int i = 0; i < MaxRecentFiles; ++i)
        settings.remove(QString(PreferenceKeys::RecentFile).arg(i + 1));
    for (int i = 0; i < files.size(); ++i)
        settings.setValue(QString(PreferenceKeys::RecentFile).arg(i + 1), files.at(i));
    settings.endGroup();

    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MainWindow*>(widget))
            window->updateRecentFileActions();
    }
}

void MainWindow::updateRecentFileActions()
{
    const QStringList files = recentFiles();
    const int count = qMin(files.size(), int(MaxRecentFiles));
    for (int i = 0; i < count; ++i) {
        recentFileActs[i]->setText(QString("%1 %2").arg(i + 1).arg(strippedName(files.at(i))));
        recentFileActs[i]->setData(files.at(i));
        recentFileActs[i]->setVisible(true);
    }
    for (int i = count; i < MaxRecentFiles; ++i)
        recentFileActs[i]->setVisible(false);
    clearRecentAct->setEnabled(count > 0);
}

QString MainWindow::strippedName(const QString& fullFileName)
{
    return QFileInfo(fullFileName).fileName();
}

void MainWindow::openRecentFile()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        loadFile(action->data().toString());
}

void MainWindow::clearRecentFilesList()
{
    QSettings().remove(PreferenceKeys::RecentFilesGroup);
    updateRecentFileActions();
}

// ---------------------------------------------------------------------------------------------
// Clipboard

void MainWindow::copyToClipboard()
{
    if (document && document->imageLayer->image)
        QApplication::clipboard()->setImage(*document->imageLayer->image, QClipboard::Clipboard);
}

void MainWindow::openFromClipboard()
{
    interruptForDialog();
    openImage(imageOf(QApplication::clipboard()->mimeData(QClipboard::Clipboard)));
}

// ---------------------------------------------------------------------------------------------
// Mask files

void MainWindow::saveMask()
{
    if (!document)
        return;
    interruptForDialog();
    QString fileName = suggestedBaseName() + "-mask";
    for (;;) {
        QString selectedType = MaskFileType;
        const QString typed = askSaveFileName(tr("Save As"), fileName, MaskFileType,
                                              &selectedType);
        // The dialog ran an event loop: the picture may have been closed meanwhile.
        if (typed.isEmpty() || !document)
            return;
        fileName = QFileInfo(typed).suffix().isEmpty() ? typed + ".png" : typed;
        if (fileName == typed || mayReplace(fileName))
            break;
        if (!document)
            return;
    }
    // Written under a fresh name and moved over the target only when complete, so that a
    // failed write never leaves an earlier mask file truncated.
    QSaveFile file(fileName);
    const bool saved = file.open(QIODevice::WriteOnly)
                       && document->mask->image->save(&file, "PNG") && file.commit();
    if (!saved)
        patchfillError(tr("Cannot write file %1.").arg(fileName));
}

void MainWindow::loadMask()
{
    if (!document)
        return;
    interruptForDialog();
    // Masks come as Save Mask writes them, but also as black and white pictures of other tools.
    const QString fileName = askOpenFileName(
            tr("Open Mask"), QFileInfo(windowFilePath()).canonicalPath(),
            QStringList{MaskFileType, tr("Pictures (%1)").arg(readablePatterns()),
                        tr("All files (*)")}
                    .join(";;"));
    if (fileName.isEmpty() || !document)
        return;
    // Red marks, or white ones in a file without red, as the command line reads masks.
    const MaskFile maskFile = readMaskFile(fileName, document->imageLayer->image->size(),
                                           MaskMarks{MaskColor, true});
    switch (maskFile.problem) {
    case MaskFile::NoProblem:
        break;
    case MaskFile::Unreadable:
        patchfillError(tr("Cannot read file %1.").arg(fileName));
        return;
    case MaskFile::TooLarge:
    case MaskFile::OtherSize:
        patchfillError(tr("Mask size not equal image size."));
        return;
    case MaskFile::NoMarks:
        patchfillError(tr("Empty mask"));
        return;
    }
    auto* action = new ScribbleImageAction(maskFile.image, maskFile.bounds);
    clearAll();
    document->undoStack.push(new ScribbleChangeCommand(document->mask, action));
}
