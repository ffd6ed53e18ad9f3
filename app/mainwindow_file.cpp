// Files: open, save and close pictures, the modified mark, recent files, and pictures that
// are pasted or dropped.

#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMimeDatabase>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstring>

#include <exiv2/exif.hpp>

#include "document.h"
#include "donor.h"
#include "imagelayer.h"
#include "mainview.h"
#include "messagedlg.h"
#include "picturefile.h"
#include "picturemessages.h"
#include "preferencekeys.h"
#include "qualitydlg.h"
#include "scribble.h"

namespace {

// The Save As file types, in the order whose index "Settings/Format" stores.
const QStringList& saveFileTypes()
{
    static const QStringList types = {"JPEG (*.jpg *.jpeg)", "BMP (*.bmp)", "PNG (*.png)",
                                      "TIFF(*.tif *.tiff)", "WebP (*.webp)"};
    return types;
}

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
    int error = 0;
    if (!savePictureAside(fileName, quality, &error)) {
        MessageDlg dialog(this);
        dialog.label->setTextFormat(Qt::PlainText);
        dialog.label->setText(tr("Cannot write file %1.").arg(fileName) + "\n"
                              + writeErrorReason(error));
        // Another folder or name is the way out of most of these.
        dialog.buttonBox->addButton(tr("Save As..."), QDialogButtonBox::YesRole);
        dialog.buttonBox->addButton("OK", QDialogButtonBox::AcceptRole);
        if (dialog.exec() != QDialogButtonBox::YesRole || !document)
            return false;
        return saveAs();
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

bool MainWindow::savePictureAside(const QString& fileName, int quality, int* error)
{
    // The thread writes a copy that shares the picture's pixels.
    const QImage picture = *document->imageLayer->image;
    const QImage::Format format = imageFormat;
    Exiv2::ExifData exif = *exifData;
    bool saved = false;
    runAside(tr("Save"), fileName,
             [&] { saved = savePicture(picture, format, fileName, quality, exif, error); });
    // The Software tag set for the file stays with the picture's data, as before.
    *exifData = std::move(exif);
    return saved;
}

QString MainWindow::writeErrorReason(int error)
{
    switch (error) {
    case 0:
        return tr("The picture could not be encoded in this format.");
    case EACCES:
    case EPERM:
        return tr("Permission denied: the folder or the file is write-protected.");
    case ENOSPC:
    case EDQUOT:
        return tr("The disk is full.");
    case EROFS:
        return tr("The disk is read-only.");
    case ENOENT:
    case ENOTDIR:
        return tr("The folder does not exist.");
    default:
        return QString::fromLocal8Bit(std::strerror(error)) + '.';
    }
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

void MainWindow::openFromClipboard()
{
    interruptForDialog();
    openImage(imageOf(QApplication::clipboard()->mimeData(QClipboard::Clipboard)));
}
