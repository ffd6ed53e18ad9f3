// The Edit menu: undo and redo, copy, clearing marks, mask files and the preferences.

#include "mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>
#include <QStatusBar>
#include <QThread>

#include <memory>

#include "document.h"
#include "donor.h"
#include "guidelayer.h"
#include "imagechangecommand.h"
#include "imagelayer.h"
#include "linechangecommand.h"
#include "mainview.h"
#include "markertool.h"
#include "maskfile.h"
#include "picturefile.h"
#include "pngwriter.h"
#include "scribble.h"
#include "scribbleaction.h"
#include "scribblechangecommand.h"
#include "scribbleclearcommand.h"
#include "scribbleimageaction.h"
#include "settingsdlg.h"

namespace {

const char* const MaskFileType = "PNG (*.png)";

// How long the status bar confirms a command that shows nothing else.
constexpr int ConfirmationTimeout = 3000;

} // namespace

void MainWindow::clearMask()
{
    if (document && !document->mask->bounds.isEmpty())
        document->undoStack.push(new ScribbleClearCommand(document->mask));
}

void MainWindow::clearDonor()
{
    if (document && !document->donor->bounds.isEmpty())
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

void MainWindow::settings()
{
    interruptForDialog();
    SettingsDlg dialog(this);
    dialog.exec();
}

void MainWindow::copyToClipboard()
{
    if (!document || !document->imageLayer->image)
        return;
    // Handed to the clipboard as a QImage, the picture would be encoded on this thread whenever
    // another program reads it: seconds for a camera's picture, with the window frozen. It is
    // encoded once, on a thread of its own, and the clipboard gets the finished PNG file; until
    // then it keeps what it had. Only the last copy's data go there.
    const QImage picture = *document->imageLayer->image;
    const quint64 copy = ++clipboardCopies;
    auto png = std::make_shared<QByteArray>();
    QThread* encoder = QThread::create([picture, png] { *png = encodePng(picture, 1); });
    connect(encoder, &QThread::finished, this, [this, picture, png, copy] {
        if (copy != clipboardCopies)
            return;
        if (png->isEmpty()) {
            QApplication::clipboard()->setImage(picture, QClipboard::Clipboard);
        } else {
            auto* data = new QMimeData;
            data->setData(QStringLiteral("image/png"), *png);
            QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
        }
        statusBar()->showMessage(tr("Picture copied to the clipboard"), ConfirmationTimeout);
    });
    connect(encoder, &QThread::finished, encoder, &QObject::deleteLater);
    // A window closed meanwhile waits for the encoder rather than leave it running.
    connect(this, &QObject::destroyed, encoder, [encoder] { encoder->wait(); });
    statusBar()->showMessage(tr("Copying the picture to the clipboard..."));
    encoder->start();
}

void MainWindow::saveMask()
{
    if (!document)
        return;
    interruptForDialog();
    QString fileName = suggestedBaseName() + "-mask";
    for (;;) {
        QString selectedType = MaskFileType;
        const QString typed = askSaveFileName(tr("Save Mask"), fileName, MaskFileType,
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
