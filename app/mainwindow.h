#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <atomic>
#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "fillprogress.h"
#include "patchfillworker.h"

class Document;
class ImageLayer;
class LassoTool;
class LayerTool;
class LineTool;
class MagicWandTool;
class MainView;
class MarkerTool;
class MessageDlg;
class PolygonalLassoTool;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressDialog;
class QShortcut;
class QToolBar;
class QToolButton;
class QUndoCommand;
class RemoveBrushTool;
class SliderSpinBox;
class Snapshot;

namespace Exiv2 {
class ExifData;
}

// The program's only window: the canvas, the editing tools, every command with its menu entry,
// tool bar button and shortcut, and, while a picture is open, its document.
//
// Commands that bring pictures and masks in and out report their errors through
// patchfillError(); they return false (or do nothing) when the user cancels a dialog.
//
// Its members are defined by what the user does with them: mainwindow.cpp builds the window
// (actions, menus, tool bars) and handles its events, mainwindow_file.cpp opens, saves and
// closes pictures, mainwindow_edit.cpp holds the Edit menu, mainwindow_fill.cpp the fill,
// mainwindow_tools.cpp the marking tools, mainwindow_view.cpp the View menu and
// mainwindow_help.cpp the Help menu.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the window without showing it and restores the stored geometry. The window deletes
    // itself when it closes.
    MainWindow();
    // Raises the fill's cancel flag before anything else is torn down, and waits for a fill
    // that is still running.
    ~MainWindow() override;

    // Opens the picture file `fileName`, replacing the open one after the save prompt. A file
    // that cannot be read gives an error and leaves the open picture as it was (and a Recent
    // Files entry of a file that is gone is dropped).
    void loadFile(const QString& fileName);

public slots:
    void open();
    bool save();
    bool saveAs();
    bool closeImage();
    void patchfill();
    void about();
    void facebook();
    void twitter();
    void help();
    void welcome();
    void settings();
    void viewOriginal();
    void hideOriginal();
    void zoomFactorChanged(float zoomFactor);
    void saveMask();
    void loadMask();
    void copyToClipboard();
    void openFromClipboard();
    void openRecentFile();
    void increaseMarkerSize();
    void decreaseMarkerSize();
    void clearRecentFilesList();
    void patchfillStarted();
    void patchfillFinished(QImage* result);
    void patchfillProgress();
    void cancel();
    void setMarker();
    void setLine();
    void setMagicWand();
    void setLasso();
    void setPolygon();
    void setEraser();
    void setRemoveBrush();
    void setMaskMode();
    void setDonorMode();
    void toolChanged();
    void setMarkerSize(int value);
    void setTolerance(int tolerance);
    void maskOrDonorChanged();
    void clearAll();
    void clearMask();
    void clearLines();
    void clearDonor();
    // The program's error box: `message` as plain text and one "OK" button, run modally.
    void patchfillError(const QString& message);
    void setMove();
    // Undo and Redo take back an edit under way, if there is one, and otherwise move the
    // document's undo stack.
    void undo();
    void redo();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The platform's file dialogs, with this window as parent. Return an empty name when the
    // user cancels; askSaveFileName updates `selectedFilter` to the file type the user chose.
    virtual QString askOpenFileName(const QString& caption, const QString& folder,
                                    const QString& filter);
    virtual QString askSaveFileName(const QString& caption, const QString& suggestedName,
                                    const QString& filter, QString* selectedFilter);

private:
    void createActions();
    void createFileActions();
    void createEditActions();
    void createViewActions();
    void createHelpActions();
    void createToolActions();
    template <typename Slot>
    QAction* makeAction(const QString& text, const QString& statusTip, Slot slot);
    template <typename Slot>
    QAction* makeToolAction(const QString& text, const QString& icon, const QString& key,
                            const QString& statusTip, Slot slot);
    void readSettings();
    void writeSettings();
    void createMenus();
    void createToolBars();
    void createTopToolBars();
    void createToolsToolBars(Qt::ToolBarArea area);
    void createStatusBar();
    void updateActions();
    // Marks on the donor area or on the mask from here on, showing that layer (the guide lines
    // are hidden meanwhile).
    void showMarkedLayer(bool donorArea);
    void updateToolColor();
    // Checks the tool bar's button of the tool the canvas uses now.
    void showCurrentTool(LayerTool* tool);
    // Drops every tool's gesture and whatever it kept of the picture shown so far.
    void resetTools();
    // A command that opens a dialog cuts the gesture in progress short.
    void interruptForDialog();
    // Stops a fill that is still running: raises the cancel flag and waits until its thread has
    // returned, so that the document, the flag and the counters can go. Its result, if it had
    // one, is then discarded by patchfillFinished().
    void waitForFill();
    // The running fill's thread has returned: a new fill may start.
    void fillThreadFinished();
    // Starts the fill of `request` on its worker thread; `fromBrush` for a remove brush
    // stroke's, which waits for its dialog and leaves the mask's marks as they are.
    void startFill(const FillRequest& request, bool fromBrush);
    // The remove brush's stroke has ended: fills it, or drops it when no fill may start.
    void removeStroke();
    // The fill's progress dialog, shown and given the keyboard.
    void showFillDialog();
    // A remove brush stroke's fill is over: its stroke and its busy cursor go.
    void endBrushFill();
    static int storedMarkerSize();
    static int storedTolerance();

    // Save As with the file type `typeIndex` (of saveFileTypes) preselected and `suggestion` as
    // the name.
    bool saveAsType(int typeIndex, const QString& suggestion);
    // Runs `work`, which reads or writes `fileName`, off the GUI thread and keeps the window
    // alive meanwhile; a busy dialog titled `title` appears when it takes long.
    void runAside(const QString& title, const QString& fileName, const std::function<void()>& work);
    // Writes the picture as `fileName` off the GUI thread, keeping the window alive meanwhile;
    // what savePicture() returns, and in `error` its reason for a failure.
    bool savePictureAside(const QString& fileName, int quality, int* error);
    // Closes the window when that was asked for while a file was read or written, or while a
    // fill ran.
    void closeIfAsked();
    // Asks whether the running fill may be stopped so that the window closes.
    bool mayStopFill();
    // What the user is told when a fill's step cannot be kept for undo.
    static QString undoMemoryMessage();
    // Whether the picture step in `command` (or in its children, for a fill's macro) found its
    // pixels unreadable the last time it was undone or redone.
    static bool pictureStepFailed(const QUndoCommand* command);
    // What the user is told then.
    static QString lostStepMessage();
    // Asks for the name to save the picture under until the user gives one that can be written,
    // or cancels (an empty name). A name without a picture suffix is completed with the one of
    // the file type chosen (`selectedType`, updated to the user's choice) before anything is
    // asked about replacing it; a type that cannot be saved is named as such and asked again.
    QString askPictureName(const QString& suggestion, QString* selectedType);
    // Whether `fileName` may be written: yes when it does not exist, otherwise only when the
    // user says so.
    bool mayReplace(const QString& fileName);
    // Asks to save a modified picture. False when the user cancels or the save fails.
    bool maybeSave();
    // Closes the open picture without asking.
    void closeDocument();
    // Opens `image` (pasted or dropped) as a picture without a file, after the save prompt; an
    // error for the null image.
    void openImage(const QImage& image);
    void forgetRecentFile(const QString& fileName);
    // Stores the first five names as the Recent Files list and updates every window's menu.
    void writeRecentFiles(QStringList files);
    // The serial numbers of the fill steps that are done, oldest first.
    QVector<quint64> pictureState() const;
    // Sets the modified mark: whether the picture differs from what was saved last.
    void updateModified();
    // Makes `image` (taken over) the open picture; nothing for null.
    void setImage(QImage* image);
    void setCurrentFile(const QString& fileName);
    void updateRecentFileActions();
    // Writes the picture to `fileName` and makes it the current file. Otherwise shows the error
    // with its reason and offers Save As: what that Save As returns, false without it.
    bool writePicture(const QString& fileName);
    // The sentence that tells the user why a file could not be written, for the errno value
    // `error` (0: the picture could not be encoded); the system's own text for a rare reason.
    static QString writeErrorReason(int error);
    // The folder and base name of the current file, to suggest in a save dialog; a name in the
    // default folder for a picture that has no file.
    QString suggestedBaseName() const;
    static QString defaultFolder();
    static int storedFormatIndex();
    static QString strippedName(const QString& fullFileName);
    static QStringList recentFiles();

    bool firstShow = true;
    QProgressDialog* progressDialog = nullptr;
    MarkerTool* markerTool = nullptr;
    LineTool* lineTool = nullptr;
    MagicWandTool* magicWandTool = nullptr;
    LassoTool* lassoTool = nullptr;
    PolygonalLassoTool* polygonalLassoTool = nullptr;
    // A child of the window, which deletes it.
    RemoveBrushTool* removeBrushTool = nullptr;
    SliderSpinBox* markerSizeBox = nullptr;
    SliderSpinBox* toleranceBox = nullptr;
    MainView* view = nullptr;
    Document* document = nullptr;
    ImageLayer* originalLayer = nullptr;
    QImage::Format imageFormat = QImage::Format_Invalid;
    // Metadata of the opened file; held through a pointer so that Exiv2 stays out of this header.
    std::unique_ptr<Exiv2::ExifData> exifData;
    QLabel* zoomLabel = nullptr;
    QTimer progressTimer;
    // Shared with the running fill's worker, which writes the counters and reads the flag. Only
    // one fill runs at a time, and the window waits for it before they or the document go.
    FillProgress fillProgress;
    std::atomic<bool> cancelRequested{false};
    // The running fill's thread, from patchfill() until that thread has returned; null while no
    // fill runs. A cancelled fill keeps it set while it finishes, which keeps Patchfill off.
    QPointer<PatchfillWorker> fillWorker;
    // The question of mayStopFill() while it is shown: the fill's end answers it.
    QPointer<MessageDlg> stopFillQuestion;
    // From patchfill() until the fill's result (or its absence) has been handled. Until then the
    // worker may still be reading the document.
    bool fillResultPending = false;
    // Quit while the fill's dialog has the keyboard: the window, which has not, asks first.
    QShortcut* quitDuringFill = nullptr;
    // The running fill is a remove brush stroke's (see startFill()).
    bool brushFill = false;
    // The busy cursor of a remove brush stroke's fill is shown: until its dialog appears.
    bool fillCursorBusy = false;
    // The part of the picture the running fill may change: its mask's bounds.
    QRect fillBounds;
    // Counts Copy commands: only the last one's picture goes to the clipboard.
    quint64 clipboardCopies = 0;
    // Runs from the fill's start, for the time the status bar reports when it is done.
    QElapsedTimer fillClock;
    // A picture file is being read or written by runAside().
    bool workingAside = false;
    // The window was asked to close meanwhile, or while a fill ran.
    bool closeWhenDone = false;
    // The picture's pixels where the running fill may change them, taken when it started and
    // stored meanwhile: the undo step's state before.
    std::unique_ptr<Snapshot> fillBefore;
    // Serial numbers of the fill steps in the undo history, and the picture's state at the last
    // save (see updateModified()).
    QHash<const QUndoCommand*, quint64> pictureChanges;
    quint64 nextPictureChange = 1;
    QVector<quint64> savedPicture;
    // How a fill runs its engine. Tests put slow or failing runs here.
    EngineRun fillEngineRun = runFillEngine;

    QMenu* fileMenu = nullptr;
    QMenu* recentFilesMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* toolsMenu = nullptr;
    QMenu* helpMenu = nullptr;

    QToolBar* fileToolBar = nullptr;
    QToolBar* editToolBar = nullptr;
    QToolBar* viewToolBar = nullptr;
    QToolBar* helpToolBar = nullptr;
    QToolBar* patchfillToolBar = nullptr;
    QToolBar* modeToolBar = nullptr;
    QToolBar* toolsToolBar = nullptr;
    QToolBar* markerToolBar = nullptr;
    QToolBar* magicWandToolBar = nullptr;

    QActionGroup* toolGroup = nullptr;
    QActionGroup* modeGroup = nullptr;

    QAction* openAct = nullptr;
    QAction* saveAct = nullptr;
    QAction* saveAsAct = nullptr;
    QAction* closeAct = nullptr;
    QAction* exitAct = nullptr;
    QAction* undoAct = nullptr;
    QAction* redoAct = nullptr;
    QAction* copyAct = nullptr;
    QAction* pasteAct = nullptr;
    QAction* zoomInAct = nullptr;
    QAction* zoomOutAct = nullptr;
    QAction* normalViewAct = nullptr;
    QAction* zoomToFitAct = nullptr;
    QAction* patchfillAct = nullptr;
    QAction* clearSelectionAct = nullptr;
    QAction* clearDonorAct = nullptr;
    QAction* aboutAct = nullptr;
    QAction* shareAct = nullptr;
    QAction* twitterAct = nullptr;
    QAction* helpAct = nullptr;
    QAction* welcomeAct = nullptr;
    QAction* markerAct = nullptr;
    QAction* guideLinesAct = nullptr;
    QAction* magicWandAct = nullptr;
    QAction* lassoAct = nullptr;
    QAction* polygonalLassoAct = nullptr;
    QAction* preferencesAct = nullptr;
    QAction* clearLinesAct = nullptr;
    QAction* maskAct = nullptr;
    QAction* donorAct = nullptr;
    QAction* saveMaskAct = nullptr;
    QAction* loadMaskAct = nullptr;
    QToolButton* viewOriginalButton = nullptr;
    QAction* eraserAct = nullptr;
    QAction* moveAct = nullptr;
    QAction* removeBrushAct = nullptr;
    enum { MaxRecentFiles = 5 };
    QAction* recentFileActs[MaxRecentFiles] = {};
    QAction* clearRecentAct = nullptr;

    friend class tst_MainWindow;
    friend class tst_DocumentCommands;
    friend class tst_Fill;
    friend class tst_Gestures;
    friend class tst_Formats;
    friend class tst_RemoveBrush;
};

#endif
