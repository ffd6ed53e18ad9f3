// The fill: starting it on its worker thread, its progress, cancelling it and taking its result.
//
// One fill runs at a time on its own PatchfillWorker thread, which shares cancelRequested and
// fillProgress with the window. The window takes no input while it runs; its progress dialog
// does. Cancel closes the dialog at once, but the worker stops only at its next check of the
// flag: until its result (or its absence) has arrived it may still be reading the document, so
// the window takes no input meanwhile, and Patchfill stays off until its thread has returned.
// Whatever replaces or closes the document, and the window's destructor, wait for the worker
// first; a close asked for during the fill stops it (after asking) and waits for its result.

#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QProgressDialog>
#include <QShortcut>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include "document.h"
#include "imagechangecommand.h"
#include "imagelayer.h"
#include "mainview.h"
#include "messagedlg.h"
#include "removebrushtool.h"
#include "scribble.h"

namespace {

// How long the status bar shows what became of a fill.
constexpr int FillMessageTimeout = 5000;
// How long a remove brush stroke's fill runs before its progress dialog appears: most are done
// sooner, and a dialog flashing up and away at every stroke would only distract.
constexpr int BrushFillDialogDelay = 500;

} // namespace

void MainWindow::patchfill()
{
    if (!document || fillWorker)
        return;
    // A stroke still being drawn belongs to the mask that is filled.
    interruptForDialog();
    startFill(fillRequest(*document), false);
}

void MainWindow::removeStroke()
{
    if (!removeBrushTool->finished)
        return;
    if (!document || fillWorker) {
        removeBrushTool->finishFill();
        return;
    }
    // The stroke stays on the screen and the pointer says that the window is busy: most such
    // fills are over before a dialog could be read.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    fillCursorBusy = true;
    startFill(removeBrushTool->fillRequest(), true);
}

void MainWindow::endBrushFill()
{
    if (fillCursorBusy)
        QApplication::restoreOverrideCursor();
    fillCursorBusy = false;
    if (brushFill)
        removeBrushTool->finishFill();
    brushFill = false;
}

void MainWindow::startFill(const FillRequest& request, bool fromBrush)
{
    brushFill = fromBrush;
    fillBounds = request.maskBounds;
    cancelRequested = false;
    // The worker starts the counters over only after it has read the document: until then the
    // dialog must not show the previous fill's last value.
    fillProgress.levelPercent.store(0, std::memory_order_relaxed);
    fillProgress.levelIndex.store(0, std::memory_order_relaxed);
    fillProgress.levelCount.store(1, std::memory_order_relaxed);

    // Taken now and stored while the engine runs, so that the result only waits for its own
    // pixels.
    fillBefore.reset(ImageChangeCommand::makeSnapshot(*document->imageLayer->image, fillBounds));
    // A fill that could not be undone is not started.
    if (!fillBefore->isComplete()) {
        fillBefore.reset();
        endBrushFill();
        patchfillError(undoMemoryMessage());
        return;
    }
    auto* worker = new PatchfillWorker;
    worker->cancelled = &cancelRequested;
    worker->request = request;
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
    fillClock.start();
    worker->start(QThread::InheritPriority);
    // A thread that could not be made (no memory for its stack, too many threads) neither runs
    // nor has finished, and never will: nothing would ever enable the window again.
    if (!worker->isRunning() && !worker->isFinished()) {
        fillWorker = nullptr;
        fillResultPending = false;
        fillBefore.reset();
        delete worker;
        endBrushFill();
        setEnabled(true);
        view->setFocus(Qt::OtherFocusReason);
        maskOrDonorChanged();
        patchfillError(PatchfillWorker::OutOfMemoryMessage);
    }
}

void MainWindow::patchfillStarted()
{
    if (!brushFill) {
        showFillDialog();
        return;
    }
    QTimer::singleShot(BrushFillDialogDelay, this, [this, worker = fillWorker] {
        if (!worker || worker != fillWorker || !fillResultPending)
            return;
        showFillDialog();
        // Shown late, it starts where the fill stands.
        patchfillProgress();
    });
}

void MainWindow::showFillDialog()
{
    // The dialog tells from here on that the fill runs, and its Cancel is for the pointer.
    if (fillCursorBusy)
        QApplication::restoreOverrideCursor();
    fillCursorBusy = false;
    progressTimer.start(200);
    // Not modal: a modal dialog blocks the window system's close of the window, which then never
    // reaches closeEvent(). The window itself takes no input until the result is in.
    if (!quitDuringFill) {
        quitDuringFill = new QShortcut(progressDialog);
        connect(quitDuringFill, &QShortcut::activated, this, &QWidget::close);
    }
    quitDuringFill->setKey(exitAct->shortcut());
    progressDialog->show();
    // The keyboard goes with it: Esc cancels, Quit asks.
    progressDialog->activateWindow();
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
    const bool cancelled = progressDialog->wasCanceled();
    const bool wanted = result && document && !cancelled
                        && !cancelRequested.load(std::memory_order_relaxed);
    // The result is the picture inside the mask's bounds, with the marked pixels filled. A step
    // whose pixels could not all be kept is dropped: it could not be undone.
    std::unique_ptr<ImageChangeCommand> command;
    if (wanted)
        command = std::make_unique<ImageChangeCommand>(document->imageLayer, fillBounds,
                                                       fillBefore.release(), *result);
    const bool kept = command && command->isComplete();
    if (kept) {
        document->undoStack.beginMacro(QString());
        document->undoStack.push(command.release());
        // Patchfill's fill uses up every mark; the remove brush's only its own stroke, which
        // was never one of the mask's (endBrushFill() takes it off the screen).
        if (!brushFill)
            clearAll();
        document->undoStack.endMacro();
        pictureChanges.insert(document->undoStack.command(document->undoStack.index() - 1),
                              nextPictureChange++);
        updateModified();
        const double seconds = fillClock.elapsed() / 1000.0;
        statusBar()->showMessage(tr("Filled in %1 s").arg(QLocale().toString(seconds, 'f', 1)),
                                 FillMessageTimeout);
    } else if (cancelled && document) {
        statusBar()->showMessage(tr("Fill cancelled. The picture is unchanged."),
                                 FillMessageTimeout);
    }
    fillBefore.reset();
    endBrushFill();
    setEnabled(true);
    // Disabled, the window gave up the keyboard: the canvas had it before the fill.
    view->setFocus(Qt::OtherFocusReason);
    progressDialog->reset();
    delete result;
    // The question whether to stop the fill has no answer to wait for any more: the close goes
    // on as asked, to the save prompt of the changed picture.
    if (stopFillQuestion)
        stopFillQuestion->done(QDialogButtonBox::YesRole);
    if (command && !kept)
        patchfillError(undoMemoryMessage());
    closeIfAsked();
}

bool MainWindow::mayStopFill()
{
    MessageDlg dialog(this);
    // The window takes no input during the fill; its question must.
    dialog.setEnabled(true);
    dialog.label->setText(tr("A fill is running.\nStop it and close the window?"));
    dialog.buttonBox->addButton(tr("Stop and Close"), QDialogButtonBox::YesRole);
    dialog.buttonBox->addButton(tr("Keep Filling"), QDialogButtonBox::NoRole);
    // Esc and the close box keep the fill.
    stopFillQuestion = &dialog;
    const int answer = dialog.exec();
    stopFillQuestion = nullptr;
    return answer == QDialogButtonBox::YesRole;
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
