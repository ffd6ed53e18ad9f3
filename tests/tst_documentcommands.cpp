/*
 * Drives the main window through scripted dialogs to check its document commands: opening a
 * picture from the file dialog, the command line, a drop, the recent list and the clipboard; the
 * save prompt on closing; Save and Save As with their file types, added suffixes, quality dialog
 * and replace questions; the recent-files list kept in settings; copying to the clipboard; and
 * loading and saving masks. Each test gets a new ScriptedWindow, built in init() after the
 * settings are cleared, and writes its pictures into one temporary folder that lasts for the whole
 * run. File dialogs are answered from the window's answers queue, and each one asked is recorded
 * in its questions list. Message boxes and the quality dialog are answered by MessageAnswer,
 * MessageAnswers and DialogAnswer objects, which also record what was opened, its text and its
 * buttons.
 */
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "document.h"
#include "donor.h"
#include "guidelayer.h"
#include "imagelayer.h"
#include "lassoaction.h"
#include "linechangecommand.h"
#include "mainwindow.h"
#include "picturemessages.h"
#include "pngfixtures.h"
#include "qualitydlg.h"
#include "scribble.h"
#include "scribblechangecommand.h"
#include "sliderspinbox.h"
#include "startup.h"
#include "testsettings.h"
#include "windowtesting.h"

namespace {

// The Save As filter strings, compared as exact text. Tests expect them in this order, joined by
// ";;". Their position matches the number stored as Settings/Format, as the data rows pair them:
// JPEG 0, BMP 1, PNG 2, TIFF 3, WebP 4.
const QString JpegType = "JPEG (*.jpg *.jpeg)";
const QString BmpType = "BMP (*.bmp)";
const QString PngType = "PNG (*.png)";
const QString TiffType = "TIFF(*.tif *.tiff)";
const QString WebpType = "WebP (*.webp)";

// A picture whose pixels differ, so that a lost or shifted pixel shows.
QImage pattern(int width, int height)
{
    // RGB32 has no alpha, so a lossless file of this picture reads back equal to a new pattern()
    // of the same size. Example: pixel (3, 2) is qRgb(21, 22, 5); each channel wraps at 256, so x
    // = 37 gives red 259 % 256 = 3.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y) % 256));
    return picture;
}

QByteArray formatOf(const QString& fileName)
{
    QImageReader reader(fileName);
    // Without this the reader would go by the suffix, and a file named .jpg that holds PNG data
    // would report the wrong format.
    reader.setDecideFormatFromContent(true);
    return reader.format();
}

} // namespace

// Each slot runs with a fresh window from init(). The private helpers open pictures, add mask
// marks and read the recent menu for the tests.
class tst_DocumentCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openRecordsTheFile();
    void failedOpenKeepsTheOpenPicture_data();
    void failedOpenKeepsTheOpenPicture();
    void dropsOfFilesAndPicturesOnly_data();
    void dropsOfFilesAndPicturesOnly();
    void savePrompt_data();
    void savePrompt();
    void unmodifiedPictureClosesWithoutPrompt();
    void saveAsFileTypes_data();
    void saveAsFileTypes();
    void saveAsPreselectsTheStoredType_data();
    void saveAsPreselectsTheStoredType();
    void saveAsAddsTheTypesSuffix_data();
    void saveAsAddsTheTypesSuffix();
    void saveAsHasItsKeyEverywhere();
    void completedNameIsAskedAboutBeforeReplacing_data();
    void completedNameIsAskedAboutBeforeReplacing();
    void unsavedTypeIsNamedBeforeAnyQuality();
    void fileThatAppearsWhileQualityIsAsked_data();
    void fileThatAppearsWhileQualityIsAsked();
    void completedNameOfAFolder();
    void saveUsesTheQualityOfItsFormat();
    void damagedPictureOpensWithAWarning();
    void masksOfOtherToolsAreRead_data();
    void masksOfOtherToolsAreRead();
    void dialogsOutlivedByTheirPicture_data();
    void dialogsOutlivedByTheirPicture();
    void saveWritesTheCurrentFile();
    void windowLivesWhileOpeningAndSaving();
    void saveOfAPastedPictureAsksForAName();
    void failedSaveKeepsTheModifiedPicture_data();
    void failedSaveKeepsTheModifiedPicture();
    void failedSaveFromClosePromptKeepsTheWindow();
    void recentFilesKeepFiveDistinctNames();
    void recentFilesIgnoreForeignKeys();
    void clearListEmptiesTheMenu();
    void clipboardRoundTrip();
    void clipboardWithoutPicture();
    void maskRoundTrip();
    void maskFileNames_data();
    void maskFileNames();
    void maskErrors_data();
    void maskErrors();
    void paletteMaskIsAccepted();
    void fileNamesAreShownAsPlainText();

private:
    QString writePicture(const QString& name, const QImage& picture);
    void openFile(const QString& fileName);
    void markMask(const QRect& r);
    QStringList recentMenu() const;

    // Created in init() and deleted in cleanup(). A test that sees the window delete itself sets
    // this to null, so cleanup() deletes nothing.
    ScriptedWindow* window = nullptr;
    // One folder serves every test, so files from earlier tests or rows may still be there. That
    // is why tests remove their targets before checking QFile::exists on them.
    QTemporaryDir dir;
};

void tst_DocumentCommands::initTestCase()
{
    // Runs once, before any QSettings is read, so the run does not touch the user's own settings.
    isolateSettings();
    initResources();
}

void tst_DocumentCommands::init()
{
    // Clearing before each test keeps a stored folder, format, quality or recent list from leaking
    // into the next test.
    QSettings settings;
    settings.clear();
    // Set before the window is built, since the window is constructed on the very next line.
    settings.setValue("Settings/ShowFirstStartScreen", false);
    window = new ScriptedWindow;
}

void tst_DocumentCommands::cleanup()
{
    if (window)
        window->setWindowModified(false);
    // Deleting a null pointer does nothing, so this also covers a window that has already closed
    // itself.
    delete window;
    window = nullptr;
}

QString tst_DocumentCommands::writePicture(const QString& name, const QImage& picture)
{
    const QString fileName = dir.filePath(name);
    // A test cannot go on without its fixture, so the whole run stops with the name that could not
    // be written.
    if (!picture.save(fileName))
        qFatal("cannot write the test picture %s", qPrintable(fileName));
    return fileName;
}

// Goes through loadFile(), the same call the command line uses. The file name is shown when no
// document results.
void tst_DocumentCommands::openFile(const QString& fileName)
{
    window->loadFile(fileName);
    QVERIFY2(window->document, qPrintable(fileName));
}

void tst_DocumentCommands::markMask(const QRect& r)
{
    // The lasso of the rectangle's four corners is pushed as one undo step. Each call therefore
    // adds one command to the stack and marks the mask.
    Document* doc = window->document;
    doc->undoStack.push(
            new ScribbleChangeCommand(doc->mask, new LassoAction(MaskColor, QPolygon(r))));
}

// Only visible actions are counted: the menu keeps a fixed set of actions and hides the ones that
// have no file. Each text reads "N name", for example "1 beach.png".
QStringList tst_DocumentCommands::recentMenu() const
{
    QStringList texts;
    for (QAction* action : window->recentFileActs) {
        if (action->isVisible())
            texts.append(action->text());
    }
    return texts;
}

void tst_DocumentCommands::openRecordsTheFile()
{
    const QString name = writePicture("beach.png", pattern(12, 9));
    // Each answer is a pair of file name and chosen type. Here the type is left empty because the
    // Open dialog's filter is not checked.
    window->answers.enqueue({name, QString()});
    window->open();

    QCOMPARE(window->questions.size(), 1);
    QCOMPARE(window->questions[0].caption, QString("Open Image"));
    // Every readable type (the list is the image plug-ins', checked in tst_formats), then all.
    const QStringList filters = window->questions[0].filter.split(";;");
    // There are exactly two filters: one holding every readable pattern, then "All files (*)".
    QCOMPARE(filters.size(), 2);
    for (const char* pattern : {"*.jpg", "*.jpeg", "*.bmp", "*.png", "*.tif", "*.tiff"})
        QVERIFY2(filters.first().contains(pattern), pattern);
    QCOMPARE(filters.last(), QString("All files (*)"));
    QVERIFY(window->document);
    QCOMPARE(*window->document->imageLayer->image, pattern(12, 9));
    QCOMPARE(window->windowFilePath(), QFileInfo(name).canonicalFilePath());
    QVERIFY(!window->isWindowModified());
    // The folder of the opened file is stored, and the next Open starts there.
    QCOMPARE(QSettings().value("Settings/Folder").toString(), QFileInfo(name).absolutePath());
    QCOMPARE(window->statusBar()->currentMessage(), QString("File loaded 12x9"));
    QCOMPARE(recentMenu(), QStringList{"1 beach.png"});

    // The next Open starts in the stored folder; a cancelled dialog changes nothing.
    window->open();
    // No answer is queued for this second Open, so the dialog returns nothing and counts as
    // cancelled.
    QCOMPARE(window->questions[1].suggestion, QFileInfo(name).absolutePath());
    QCOMPARE(window->windowFilePath(), QFileInfo(name).canonicalFilePath());
    QVERIFY(window->document);

    // A stored folder that has gone is replaced by the pictures folder.
    QSettings().setValue("Settings/Folder", dir.filePath("removed-folder"));
    window->open();
    QCOMPARE(window->questions[2].suggestion,
             QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0));
}

void tst_DocumentCommands::failedOpenKeepsTheOpenPicture_data()
{
    // Names which entry point is used to reach the missing or damaged file.
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("missing"); // else the file is there but damaged
    QTest::addColumn<QString>("message");

    const QString cannotRead = "Cannot read file %1.";
    QTest::newRow("open dialog") << "open dialog" << true << cannotRead;
    // The command line and the desktop's request to open a file both call loadFile().
    QTest::newRow("command line") << "command line" << true << cannotRead;
    QTest::newRow("damaged file") << "command line" << false << cannotRead;
    // A picture declared at 20000 x 20000 gets its own message, built by pictureTooLargeMessage()
    // for that size. This message has no %1 in it, so it is compared whole.
    QTest::newRow("picture too large") << "too large" << false
                                       << pictureTooLargeMessage(QSize(20000, 20000));
    QTest::newRow("drop") << "drop" << true << cannotRead;
    QTest::newRow("recent files") << "recent files" << true << cannotRead;
    // The clipboard rows also have no %1: the bad file is never involved, only what the clipboard
    // holds.
    QTest::newRow("paste") << "paste" << true << "Cannot read image from clipboard.";
    QTest::newRow("paste of a PNG declaring a 2 GB chunk") << "paste png" << true
                                                           << "Cannot read image from clipboard.";
}

void tst_DocumentCommands::failedOpenKeepsTheOpenPicture()
{
    QFETCH(QString, route);
    QFETCH(bool, missing);
    QFETCH(QString, message);

    const QString beach = writePicture("beach.png", pattern(40, 30));
    openFile(beach);
    // Two marks and a guide line that is pushed and then undone leave a stack of 3 commands at
    // index 2. If a new document were made or the stack were cleared, the checks at the end would
    // fail.
    markMask(QRect(5, 6, 10, 8));
    markMask(QRect(20, 2, 3, 20));
    Document* doc = window->document;
    doc->undoStack.push(new LineChangeCommand(doc->guideLayer, {}, {QLine(1, 1, 30, 20)}));
    doc->undoStack.undo();
    window->setWindowModified(true); // as a fill leaves it: a prompt would show first
    // A copy of the marked mask, compared at the end to show that the failed open changed no
    // pixel.
    const QImage mask = *doc->mask->image;

    const QString bad = dir.filePath("bad.jpg");
    // An earlier row may have left bad.jpg behind, and the "missing" rows need it absent.
    QFile::remove(bad);
    if (!missing) {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A few header bytes and then text: the file exists but holds no picture that can be
        // decoded.
        file.write(QByteArray("\xFF\xD8\xFF\xE0", 4) + " not really a picture");
    }
    // Records the next message box: how many times one opened, its text and the texts of its
    // buttons.
    MessageAnswer error;
    if (route == "open dialog") {
        window->answers.enqueue({bad, QString()});
        window->open();
    } else if (route == "command line") {
        window->loadFile(bad);
    } else if (route == "too large") {
        QFile file(bad);
        // Truncate replaces the damaged content written above, since missing is false for this
        // row.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(blackPng(20000, 20000, 1));
        file.close();
        window->loadFile(bad);
    } else if (route == "drop") {
        QMimeData data;
        // The URL of a file that is not there; the window must still accept the drag.
        data.setUrls({QUrl::fromLocalFile(bad)});
        // A drop reaches the window that accepted the drag's entering.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // The enter event has to come first, because the drop is only handled by a window that
        // accepted the drag.
        QCoreApplication::sendEvent(window, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
    } else if (route == "recent files") {
        // The beach picture is File1 after openFile(), so the bad name becomes the second entry,
        // action index 1. updateRecentFileActions() rebuilds the menu from these settings.
        QSettings().setValue("RecentFileList/File2", bad);
        window->updateRecentFileActions();
        window->recentFileActs[1]->trigger();
        // The entry of a file that is gone leaves the list.
        QCOMPARE(recentMenu(), QStringList{"1 beach.png"});
    } else if (route == "paste png") {
        // Its 16 x 12 pixels come after a text chunk that claims 2 GB.
        auto* data = new QMimeData;
        QByteArray png = blackPng(16, 12, 12);
        const QByteArray lie("\x7E\x00\xAD\x7AzTXtRaw profile type exif\0\0", 31);
        png.insert(8 + 25, lie);
        data->setData("image/png", png);
        // The clipboard takes ownership of the QMimeData, which is why it is made with new and
        // never deleted here.
        QApplication::clipboard()->setMimeData(data);
        window->openFromClipboard();
    } else {
        // Plain text holds no image, so the paste has nothing to read.
        QApplication::clipboard()->setText("not a picture");
        window->openFromClipboard();
    }

    // Exactly one error box with a single OK button, and the same Document object stays open
    // instead of a new one.
    QCOMPARE(error.opened, 1);
    // Only messages with %1 take the bad file's name.
    QCOMPARE(error.text, message.contains("%1") ? message.arg(bad) : message);
    QCOMPARE(error.buttons, QStringList{"OK"});
    QCOMPARE(window->document, doc);
    QCOMPARE(doc->undoStack.count(), 3);
    QCOMPARE(doc->undoStack.index(), 2);
    QCOMPARE(*doc->mask->image, mask);
    QCOMPARE(window->windowFilePath(), QFileInfo(beach).canonicalFilePath());
    QVERIFY(window->isWindowModified());
    // Save stays enabled because the picture is still modified and unsaved.
    QVERIFY(window->saveAct->isEnabled());
}

void tst_DocumentCommands::dropsOfFilesAndPicturesOnly_data()
{
    QTest::addColumn<QString>("carries");
    QTest::addColumn<bool>("accepted");

    // Only a local file or image data may be dropped. A web address and plain text are refused
    // when the drag enters.
    QTest::newRow("local file") << "file" << true;
    QTest::newRow("picture") << "image" << true;
    QTest::newRow("web address") << "web" << false;
    QTest::newRow("text") << "text" << false;
}

void tst_DocumentCommands::dropsOfFilesAndPicturesOnly()
{
    QFETCH(QString, carries);
    QFETCH(bool, accepted);

    const QString beach = writePicture("beach.png", pattern(6, 5));
    QMimeData data;
    if (carries == "file")
        data.setUrls({QUrl::fromLocalFile(beach)});
    else if (carries == "image")
        data.setImageData(pattern(7, 3));
    else if (carries == "web")
        data.setUrls({QUrl("https://example.com/beach.png")});
    else
        data.setText("beach.png");

    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Reset so that only the window's handler can accept the event. A true result then shows the
    // window took the drag.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(window, &enter);
    QCOMPARE(enter.isAccepted(), accepted);

    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    // The window starts with no document, so a refused drop leaves it empty and an accepted one
    // opens a picture.
    QCOMPARE(window->document != nullptr, accepted);
    if (carries == "image")
        QCOMPARE(window->document->imageLayer->image->size(), QSize(7, 3));
}

void tst_DocumentCommands::savePrompt_data()
{
    // Each answer is a button role that the prompt is answered with.
    QTest::addColumn<int>("answer"); // a button role; InvalidRole dismisses the prompt
    QTest::addColumn<QString>("saveAsName"); // empty: the Save As dialog is cancelled
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");

    QTest::newRow("yes, saved") << int(QDialogButtonBox::YesRole) << "saved.png" << true << true;
    QTest::newRow("yes, save as cancelled") << int(QDialogButtonBox::YesRole) << QString()
                                            << false << false;
    QTest::newRow("no") << int(QDialogButtonBox::NoRole) << QString() << true << false;
    QTest::newRow("cancel") << int(QDialogButtonBox::RejectRole) << QString() << false << false;
    QTest::newRow("dismissed") << int(QDialogButtonBox::InvalidRole) << QString() << false
                               << false;
}

void tst_DocumentCommands::savePrompt()
{
    QFETCH(int, answer);
    QFETCH(QString, saveAsName);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    // Stored format 2 preselects PNG in the Save As dialog.
    QSettings().setValue("Settings/Format", 2); // PNG: no quality dialog
    openFile(writePicture("beach.png", pattern(6, 5)));
    window->setWindowModified(true); // as a fill leaves it
    // When no name is given, the target is a name that nothing writes, so QFile::exists stays
    // false for it.
    const QString target = dir.filePath(saveAsName.isEmpty() ? "unused.png" : saveAsName);
    QFile::remove(target);
    if (!saveAsName.isEmpty())
        window->answers.enqueue({target, QString()});

    // Answers the close prompt with the button of the row's role and records the prompt.
    MessageAnswer prompt(static_cast<QDialogButtonBox::ButtonRole>(answer));
    // closeImage() returns true only when the picture was actually closed: after No, or after Yes
    // followed by a save that succeeded.
    QCOMPARE(window->closeImage(), closed);
    QCOMPARE(prompt.opened, 1);
    QCOMPARE(prompt.text,
             QString("The image has been modified.\nDo you want to save your changes?"));
    prompt.buttons.sort(); // the box orders its buttons by role, as the platform prefers
    QCOMPARE(prompt.buttons, (QStringList{"Cancel", "No", "Yes"}));
    QCOMPARE(window->document == nullptr, closed);
    QCOMPARE(QFile::exists(target), written);
    // Yes always asks for a name, even though the picture has a file.
    if (answer == QDialogButtonBox::YesRole)
        QCOMPARE(window->questions.last().caption, QString("Save As"));
    // A picture that stays open keeps its modified mark, whether it was cancelled, dismissed or
    // its Save As was cancelled.
    if (!closed)
        QVERIFY(window->isWindowModified());
}

void tst_DocumentCommands::unmodifiedPictureClosesWithoutPrompt()
{
    openFile(writePicture("beach.png", pattern(6, 5)));
    markMask(QRect(1, 1, 3, 3)); // marks alone do not make the picture modified
    MessageAnswer prompt;
    QVERIFY(window->closeImage());
    // No prompt at all, because only the modified mark triggers it.
    QCOMPARE(prompt.opened, 0);
    QVERIFY(!window->document);
}

void tst_DocumentCommands::saveAsFileTypes_data()
{
    QTest::addColumn<QString>("fileType");
    QTest::addColumn<QString>("name");
    // -1 means the dialog is never shown, and 0 cancels it when it is shown.
    QTest::addColumn<int>("quality"); // answer to the quality dialog; 0 cancels it, -1: none
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QByteArray>("format");
    // The index of the type chosen in the dialog, not of the format actually written. For example,
    // "JPEG type, .png name" writes PNG but stores 0.
    QTest::addColumn<int>("storedFormat");

    QTest::newRow("JPEG at quality 60") << JpegType << "out.jpg" << 60 << true
                                        << QByteArray("jpeg") << 0;
    // A cancelled quality dialog writes nothing, yet the chosen type is still stored.
    QTest::newRow("JPEG, quality cancelled") << JpegType << "out.jpg" << 0 << false
                                             << QByteArray() << 0;
    QTest::newRow("BMP type, .jpg name") << BmpType << "out.jpg" << -1 << true
                                         << QByteArray("jpeg") << 1;
    QTest::newRow("PNG") << PngType << "out.png" << -1 << true << QByteArray("png") << 2;
    QTest::newRow("TIFF") << TiffType << "out.tif" << -1 << true << QByteArray("tiff") << 3;
    QTest::newRow("WebP at quality 80") << WebpType << "out.webp" << 80 << true
                                        << QByteArray("webp") << 4;
    // The quality is asked for lossy files only, and then for the format written.
    QTest::newRow("JPEG type, .png name") << JpegType << "out.png" << -1 << true
                                          << QByteArray("png") << 0;
    QTest::newRow("WebP type, .jpg name") << WebpType << "out.jpg" << 70 << true
                                          << QByteArray("jpeg") << 4;
}

void tst_DocumentCommands::saveAsFileTypes()
{
    QFETCH(QString, fileType);
    QFETCH(QString, name);
    QFETCH(int, quality);
    QFETCH(bool, saved);
    QFETCH(QByteArray, format);
    // 3 is stored first, so a stored 0, 1, 2 or 4 shows that the dialog's choice replaced it.
    QSettings().setValue("Settings/Format", 3); // the choice replaces what was stored
    openFile(writePicture("beach.png", pattern(16, 12)));
    const QString target = dir.filePath(name);
    QFile::remove(target);
    window->answers.enqueue({target, fileType});

    // Runs when the quality dialog opens. A positive quality is set on the slider and the dialog
    // reports acceptance; anything else rejects it.
    DialogAnswer<QualityDlg> qualityAnswer([quality](QualityDlg* dialog) {
        if (quality > 0) {
            dialog->qualityBox->slider->setValue(quality);
            dialog->accepted();
        } else {
            dialog->reject();
        }
    });
    QCOMPARE(window->saveAs(), saved);

    // The quality dialog opens exactly once for rows that expect it and never for rows marked -1.
    QCOMPARE(qualityAnswer.opened, quality >= 0 ? 1 : 0);
    QTEST(QSettings().value("Settings/Format").toInt(), "storedFormat");
    QCOMPARE(QFile::exists(target), saved);
    if (!saved) {
        // A save that did not happen keeps the old file name on the window.
        QCOMPARE(window->windowFilePath(),
                 QFileInfo(dir.filePath("beach.png")).canonicalFilePath());
        return;
    }
    QCOMPARE(formatOf(target), format);
    QCOMPARE(window->windowFilePath(), QFileInfo(target).canonicalFilePath());
    QCOMPARE(window->statusBar()->currentMessage(), QString("File saved"));
    // Each lossy format keeps its own quality: the other one is untouched.
    if (quality > 0) {
        // The chosen quality is remembered per format. The other lossy format keeps 85, since the
        // settings were cleared in init().
        QCOMPARE(QualityDlg::defaultQuality(format), quality);
        QCOMPARE(QualityDlg::defaultQuality(format == "webp" ? "jpeg" : "webp"), 85);
    }

    const ScriptedWindow::Question& asked = window->questions.last();
    QCOMPARE(asked.caption, QString("Save As"));
    // The suggestion is the current picture's folder and its base name, with the suffix dropped so
    // that the chosen type can add its own.
    QCOMPARE(asked.suggestion, QFileInfo(dir.filePath("beach.png")).canonicalPath() + "/beach");
    QCOMPARE(asked.filter, (QStringList{JpegType, BmpType, PngType, TiffType, WebpType}.join(";;")));
    // Only the lossless formats read back pixel for pixel.
    if (format != "jpeg" && format != "webp")
        QCOMPARE(QImage(target).convertToFormat(QImage::Format_RGB32), pattern(16, 12));
}

void tst_DocumentCommands::saveAsPreselectsTheStoredType_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("preselected");

    QTest::newRow("nothing stored") << QVariant() << JpegType;
    QTest::newRow("BMP") << QVariant(1) << BmpType;
    QTest::newRow("TIFF") << QVariant(3) << TiffType;
    QTest::newRow("WebP") << QVariant(4) << WebpType;
    // A stored number outside 0 to 4, or one that is not a number, falls back to the first type,
    // JPEG.
    QTest::newRow("beyond the list") << QVariant(5) << JpegType;
    QTest::newRow("negative") << QVariant(-1) << JpegType;
    QTest::newRow("not a number") << QVariant("png") << JpegType;
}

void tst_DocumentCommands::saveAsPreselectsTheStoredType()
{
    QFETCH(QVariant, stored);
    if (stored.isValid())
        QSettings().setValue("Settings/Format", stored);
    openFile(writePicture("beach.png", pattern(4, 4)));
    QVERIFY(!window->saveAs()); // no answer scripted: the dialog is cancelled
    // The type that was preselected is recorded even though the dialog was cancelled.
    QTEST(window->questions.last().preselected, "preselected");
}

void tst_DocumentCommands::saveAsAddsTheTypesSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("written");

    QTest::newRow("JPEG") << "holiday" << JpegType << "holiday.jpg";
    QTest::newRow("BMP") << "holiday" << BmpType << "holiday.bmp";
    QTest::newRow("PNG") << "holiday" << PngType << "holiday.png";
    QTest::newRow("TIFF") << "holiday" << TiffType << "holiday.tif";
    // The dot in "with.dot" belongs to the folder, so it is not taken as a suffix of "holiday".
    QTest::newRow("a dot in the folder's name") << "with.dot/holiday" << PngType
                                                << "with.dot/holiday.png";
    // A suffix typed by the user decides, whatever the type.
    QTest::newRow("own suffix") << "holiday.png" << JpegType << "holiday.png";
}

void tst_DocumentCommands::saveAsAddsTheTypesSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, type);
    QFETCH(QString, written);

    // Needed for the folder row; harmless for the other rows.
    QVERIFY(QDir(dir.path()).mkpath("with.dot"));
    openFile(writePicture("beach.png", pattern(6, 5)));
    const QString target = dir.filePath(written);
    QFile::remove(target);
    window->answers.enqueue({dir.filePath(typed), type});
    // Accepts the quality dialog for the JPEG row. The other rows never open it.
    DialogAnswer<QualityDlg> quality([](QualityDlg* dialog) { dialog->accept(); });

    QVERIFY(window->saveAs());
    QVERIFY(QFileInfo(target).isFile());
    QCOMPARE(window->windowFilePath(), QFileInfo(target).canonicalFilePath());
    // The bare typed name must not have been written as a file of its own, unless it already was
    // the full name.
    QVERIFY(!QFile::exists(dir.filePath(typed)) || QFileInfo(dir.filePath(typed)).isDir()
            || typed == written);
}

void tst_DocumentCommands::saveAsHasItsKeyEverywhere()
{
    // Whatever the desktop's key scheme: the plain X11 one has no Save As key of its own.
    QVERIFY(window->saveAsAct->shortcuts().contains(QKeySequence("Ctrl+Shift+S")));
}

// Each row types a name, either with a suffix or without one that is then completed, next to an
// existing file, and answers the replace question.
void tst_DocumentCommands::completedNameIsAskedAboutBeforeReplacing_data()
{
    QTest::addColumn<QString>("route");   // "save as", "save prompt", "save mask"
    QTest::addColumn<QString>("typed");   // in the file dialog
    QTest::addColumn<QString>("existing"); // a file there before, unrelated to the picture
    QTest::addColumn<int>("answer");      // to the question; InvalidRole dismisses it
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");

    const int yes = QDialogButtonBox::YesRole;
    const int no = QDialogButtonBox::NoRole;
    const int dismissed = QDialogButtonBox::InvalidRole;
    QTest::newRow("save as, replace") << "save as" << "photo2" << "photo2.jpg" << yes << true
                                      << true;
    QTest::newRow("save as, keep") << "save as" << "photo2" << "photo2.jpg" << no << true
                                   << false;
    QTest::newRow("save as, question dismissed") << "save as" << "photo2" << "photo2.jpg"
                                                 << dismissed << true << false;
    // "photo.v2" is completed to "photo.v2.jpg": ".v2" does not count as a suffix, so the
    // completed name meets the existing file.
    QTest::newRow("save as, a dot in the name") << "save as" << "photo.v2" << "photo.v2.jpg"
                                                << no << true << false;
    // The dialog itself asked about a name it returned whole.
    QTest::newRow("save as, name with its suffix") << "save as" << "photo2.jpg" << "photo2.jpg"
                                                   << no << false << true;
    // "photo3" becomes "photo3.jpg", which does not exist. No question is asked, and "photo2.jpg"
    // stays as it was.
    QTest::newRow("save as, nothing there") << "save as" << "photo3" << "photo2.jpg" << no
                                            << false << false;
    QTest::newRow("save prompt, keep") << "save prompt" << "photo2" << "photo2.jpg" << no
                                       << true << false;
    QTest::newRow("save prompt, replace") << "save prompt" << "photo2" << "photo2.jpg" << yes
                                          << true << true;
    QTest::newRow("save mask, keep") << "save mask" << "beach-mask" << "beach-mask.png" << no
                                     << true << false;
    QTest::newRow("save mask, replace") << "save mask" << "beach-mask" << "beach-mask.png"
                                        << yes << true << true;
}

// The file dialog asks about replacing the name it returns; a suffix added afterwards makes
// another name, which must be asked about before it is written. Declining asks for a name again.
void tst_DocumentCommands::completedNameIsAskedAboutBeforeReplacing()
{
    QFETCH(QString, route);
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);

    // Stored format 2 (PNG) for the mask route and 0 (JPEG) for the others, so that the completed
    // suffix meets the existing file.
    QSettings().setValue("Settings/Format", route == "save mask" ? 2 : 0);
    openFile(writePicture("beach.png", pattern(12, 10)));
    // Gives the mask marks to save on the mask route; the other routes only need an open picture.
    markMask(QRect(2, 2, 3, 3));
    const QString other = dir.filePath(existing);
    QFile::remove(other);
    {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an unrelated file");
    }
    // Only one answer is queued, so a second name dialog gets none and counts as cancelled.
    window->answers.enqueue({dir.filePath(typed), route == "save mask" ? PngType : JpegType});
    // A second name dialog, after a declined replacement, is cancelled.
    DialogAnswer<QualityDlg> quality([](QualityDlg* dialog) { dialog->accepted(); });
    // The message boxes in the order they come: the save prompt first on its route.
    QList<QDialogButtonBox::ButtonRole> roles{QDialogButtonBox::ButtonRole(answer)};
    if (route == "save prompt")
        roles.prepend(QDialogButtonBox::YesRole);
    // Answers each box with the next role in the list and collects the texts of the boxes.
    MessageAnswers answering(roles);
    const QStringList& texts = answering.texts;

    if (route == "save mask") {
        window->saveMask();
    } else if (route == "save as") {
        window->saveAs();
    } else {
        // Marked modified so that closing the picture shows the save prompt.
        window->setWindowModified(true);
        window->closeImage();
    }

    QFile file(other);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file was replaced exactly when its content is no longer the text written above.
    QCOMPARE(file.readAll() != "an unrelated file", replaced);
    const QString question =
            QFileInfo(other).fileName() + " already exists.\nDo you want to replace it?";
    QCOMPARE(texts.contains(question), asked);
    // Declined: the name dialog comes again, with the completed name.
    QCOMPARE(window->questions.size(), asked && !replaced ? 2 : 1);
    if (asked && !replaced)
        QCOMPARE(window->questions.last().suggestion, other);
}

void tst_DocumentCommands::fileThatAppearsWhileQualityIsAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("kept") << int(QDialogButtonBox::NoRole) << false;
    // Dismissing the question counts as keeping the file.
    QTest::newRow("dismissed") << int(QDialogButtonBox::InvalidRole) << false;
    QTest::newRow("replaced") << int(QDialogButtonBox::YesRole) << true;
}

// The name was free when the dialog closed; a file of that name written meanwhile (by another
// program, while the quality is asked) is asked about before it is replaced.
void tst_DocumentCommands::fileThatAppearsWhileQualityIsAsked()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    openFile(writePicture("beach.png", pattern(6, 5)));
    const QString target = dir.filePath("new.jpg");
    QFile::remove(target);
    window->answers.enqueue({target, JpegType});
    // Writes the file while the quality dialog is open, after the name had been checked, and then
    // accepts the dialog.
    DialogAnswer<QualityDlg> quality([&target](QualityDlg* dialog) {
        QFile file(target);
        if (file.open(QIODevice::WriteOnly))
            file.write("precious");
        dialog->accepted();
    });
    // Answers the replace question that the newly appeared file brings up.
    MessageAnswer question{QDialogButtonBox::ButtonRole(answer)};

    // saveAs() reports success only when the user agrees to replace the file.
    QCOMPARE(window->saveAs(), replaced);
    QCOMPARE(question.opened, 1);
    QCOMPARE(question.text, QString("new.jpg already exists.\nDo you want to replace it?"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll() != "precious", replaced);
}

// A name completed to that of a folder cannot be written: that is said before anything else
// is asked, and the dialog comes back.
void tst_DocumentCommands::completedNameOfAFolder()
{
    openFile(writePicture("beach.png", pattern(6, 5)));
    // A folder named "dir.jpg", so that typing "dir" with the JPEG type completes to the folder's
    // name.
    QVERIFY(QDir(dir.path()).mkpath("dir.jpg"));
    window->answers.enqueue({dir.filePath("dir"), JpegType});
    DialogAnswer<QualityDlg> quality([](QualityDlg* dialog) { dialog->accepted(); });
    MessageAnswer error;

    QVERIFY(!window->saveAs()); // the dialog, asked again, is cancelled
    QCOMPARE(error.text, QString("Cannot write file %1.").arg(dir.filePath("dir.jpg")));
    // The error comes before the quality dialog, which never opens.
    QCOMPARE(quality.opened, 0);
    // The name dialog is asked a second time after the error and gets no answer.
    QCOMPARE(window->questions.size(), 2);
    QVERIFY(QFileInfo(dir.filePath("dir.jpg")).isDir());
}

void tst_DocumentCommands::unsavedTypeIsNamedBeforeAnyQuality()
{
    openFile(writePicture("beach.png", pattern(6, 5)));
    const QString gif = dir.filePath("foo.gif");
    // The typed suffix ".gif" decides the format over the chosen JPEG type, and GIF is not a
    // writable type.
    window->answers.enqueue({gif, JpegType});
    DialogAnswer<QualityDlg> quality([](QualityDlg* dialog) { dialog->accepted(); });
    MessageAnswer error;

    QVERIFY(!window->saveAs());  // the name dialog, asked again, is cancelled
    QCOMPARE(error.text, QString("Pictures cannot be saved as GIF files. Save them as JPEG, PNG, "
                                 "BMP, TIFF or WebP."));
    QCOMPARE(quality.opened, 0);
    QVERIFY(!QFile::exists(gif));
    QCOMPARE(window->questions.size(), 2);
    // The repeated dialog suggests the name with its unwritable suffix removed.
    QCOMPARE(window->questions.last().suggestion, dir.filePath("foo"));
}

// A WebP saved at a low quality leaves JPEG's alone: a later Save of a JPEG, which asks
// nothing, writes it at the JPEG quality.
void tst_DocumentCommands::saveUsesTheQualityOfItsFormat()
{
    const QImage picture = pattern(64, 48);
    openFile(writePicture("beach.png", picture));
    // Saves a WebP at quality 40, which is remembered for WebP only.
    window->answers.enqueue({dir.filePath("small.webp"), WebpType});
    DialogAnswer<QualityDlg> quality([](QualityDlg* dialog) {
        dialog->qualityBox->slider->setValue(40);
        dialog->accepted();
    });
    QVERIFY(window->saveAs());
    QCOMPARE(quality.opened, 1);

    // A new JPEG file is opened. Save then writes it back to the same name without asking
    // anything.
    const QString jpeg = writePicture("photo.jpg", picture);
    openFile(jpeg);
    QVERIFY(window->save());
    // Encodes the same picture at 85, JPEG's default after the settings were cleared. Equal
    // decoded pixels show that WebP's 40 was not used.
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    QImageWriter writer(&expected, "jpeg");
    writer.setQuality(85);
    QVERIFY(writer.write(window->document->imageLayer->image->convertToFormat(
            QImage::Format_RGB32)));
    QCOMPARE(QImage(jpeg).convertToFormat(QImage::Format_RGB32),
             QImage::fromData(expected.data(), "jpeg").convertToFormat(QImage::Format_RGB32));
}

void tst_DocumentCommands::damagedPictureOpensWithAWarning()
{
    const QString name = writePicture("cut.jpg", pattern(200, 150));
    QFile file(name);
    // Cutting the file to half its size removes the end of the picture.
    QVERIFY(file.resize(file.size() / 2));
    MessageAnswer warning;
    window->loadFile(name);
    QVERIFY(window->document); // what could be read is open
    QCOMPARE(warning.text,
             QString("The file %1 is damaged: the end of the picture is missing.").arg(name));

    MessageAnswer none;
    window->loadFile(writePicture("whole.jpg", pattern(200, 150)));
    QVERIFY(window->document);
    // Lets a warning that was posted to the event loop have time to open before the check that
    // none did.
    QTest::qWait(50);
    QCOMPARE(none.opened, 0);
}

void tst_DocumentCommands::masksOfOtherToolsAreRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("grey");
    // An empty rectangle means no white is painted.
    QTest::addColumn<QRect>("marked"); // empty: the file marks nothing

    QTest::newRow("black and white PNG") << "bw-mask.png" << false << QRect(3, 2, 5, 4);
    QTest::newRow("grey PNG") << "grey-mask.png" << true << QRect(1, 1, 6, 7);
    QTest::newRow("black and white BMP") << "bw-mask.bmp" << false << QRect(0, 0, 4, 10);
    QTest::newRow("all black") << "black-mask.png" << false << QRect();
}

// Load Mask reads the masks the command line reads: white marks in a file without red ones.
void tst_DocumentCommands::masksOfOtherToolsAreRead()
{
    QFETCH(QString, name);
    QFETCH(bool, grey);
    QFETCH(QRect, marked);

    // A grey file covers a format other than RGB32.
    QImage mask(20, 10, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    mask.fill(Qt::black);
    // A temporary painter: it is destroyed at the end of the statement, so the painting is
    // finished before the file is written.
    QPainter(&mask).fillRect(marked, Qt::white);
    const QString fileName = writePicture(name, mask);
    openFile(writePicture("beach.png", pattern(20, 10)));
    window->answers.enqueue({fileName, QString()});
    MessageAnswer error;
    window->loadMask();

    if (marked.isEmpty()) {
        QCOMPARE(error.text, QString("Empty mask"));
        // An all-black file counts as no mask: the error is reported and the mask stays without
        // bounds.
        QVERIFY(window->document->mask->bounds.isEmpty());
        return;
    }
    QCOMPARE(error.opened, 0);
    QCOMPARE(window->document->mask->bounds, marked);
    // White in the file becomes the mask colour. The bounds match the rectangle exactly.
    QCOMPARE(window->document->mask->image->pixel(marked.topLeft()), MaskColor);
    QCOMPARE(window->document->mask->image->pixel(marked.bottomRight()), MaskColor);
    // QRect::right() is inclusive, so right() + 1 is the first column outside. For (3, 2, 5, 4) it
    // checks (8, 2), which must stay 0.
    QCOMPARE(window->document->mask->image->pixel(marked.right() + 1, marked.top()), 0u);
}

void tst_DocumentCommands::dialogsOutlivedByTheirPicture_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("save as") << "save as";
    QTest::newRow("quality") << "quality";
    QTest::newRow("save mask") << "save mask";
    QTest::newRow("load mask") << "load mask";
}

void tst_DocumentCommands::dialogsOutlivedByTheirPicture()
{
    QFETCH(QString, command);

    openFile(writePicture("beach.png", pattern(6, 5)));
    markMask(QRect(1, 1, 2, 2));
    const QString target = dir.filePath("after-close.png");
    QFile::remove(target);
    // The picture is closed while the dialog is open (by a file the desktop asks to open, for
    // example); the dialog is then answered as if nothing had happened.
    auto closeIt = [this] { window->closeImage(); };
    std::unique_ptr<DialogAnswer<QualityDlg>> quality;
    if (command == "quality") {
        window->answers.enqueue({dir.filePath("after-close.jpg"), JpegType});
        // Here the quality dialog is the one that outlives the picture: closeIt runs first, then
        // the dialog is accepted.
        quality = std::make_unique<DialogAnswer<QualityDlg>>([closeIt](QualityDlg* dialog) {
            closeIt();
            dialog->accept();
        });
    } else {
        // Runs while the window's file dialog is being asked, before the queued answer is handed
        // back.
        window->whileAsking = closeIt;
        window->answers.enqueue({target, PngType});
    }

    if (command == "save as" || command == "quality")
        QVERIFY(!window->saveAs());
    else if (command == "save mask")
        window->saveMask();
    else
        window->loadMask();
    // Whichever dialog it was, nothing is written, and for load mask nothing is read into a
    // document.
    QVERIFY(!window->document);
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(dir.filePath("after-close.jpg")));
}

void tst_DocumentCommands::saveWritesTheCurrentFile()
{
    const QString name = writePicture("beach.png", pattern(8, 8));
    openFile(name);
    window->document->imageLayer->image->fill(Qt::magenta); // stands for a fill's result
    window->setWindowModified(true);

    // If the quality dialog ever showed, it would reject; PNG must not ask at all.
    DialogAnswer<QualityDlg> quality([](QualityDlg* dialog) { dialog->reject(); });
    QVERIFY(window->save());
    QCOMPARE(quality.opened, 0);
    // The picture has a file name, so Save asks for no name.
    QVERIFY(window->questions.isEmpty());
    QVERIFY(!window->isWindowModified());
    QCOMPARE(QImage(name).pixel(5, 5), QColor(Qt::magenta).rgb());
    QCOMPARE(window->statusBar()->currentMessage(), QString("File saved"));
}

// A large picture is written off the GUI thread: the window's events go on while the file is
// written, and the file is whole when save() returns.
// Reading and writing a large picture run off the GUI thread, which goes on handling events.
void tst_DocumentCommands::windowLivesWhileOpeningAndSaving()
{
    // Random pixels compress badly, so reading and writing this picture takes long enough to
    // observe. The fixed seed keeps every run the same.
    QImage noise(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random.generate() | 0xFF000000;
    }
    const QString name = dir.filePath("noise.png");
    QVERIFY(noise.save(name, nullptr, 100));

    int ticksWhileWorking = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] {
        if (window->workingAside)
            ++ticksWhileWorking;
    });
    // A zero-interval timer fires on each pass of the event loop. It counts only the passes made
    // while workingAside is set, so a positive count shows events were handled during the work.
    ticker.start(0);
    window->loadFile(name);
    QVERIFY(ticksWhileWorking > 0);
    QVERIFY(!window->workingAside);
    QCOMPARE(window->windowFilePath(), QFileInfo(name).canonicalFilePath());
    // The last pixel shows that the whole picture was read before loadFile() returned.
    QCOMPARE(window->document->imageLayer->image->pixel(3999, 2999), noise.pixel(3999, 2999));

    window->document->imageLayer->image->fill(Qt::magenta); // stands for a fill's result
    ticksWhileWorking = 0;
    QVERIFY(window->save());
    ticker.stop();
    QVERIFY(ticksWhileWorking > 0);
    QVERIFY(!window->workingAside);
    const QImage saved(name);
    QCOMPARE(saved.size(), QSize(4000, 3000));
    QCOMPARE(saved.pixel(3999, 2999), QColor(Qt::magenta).rgb());
    QCOMPARE(window->statusBar()->currentMessage(), QString("File saved"));

    // A close asked for meanwhile waits for the picture and for the save prompt of the changed
    // picture it replaces (answered No), then happens.
    window->setWindowModified(true);
    MessageAnswer prompt(QDialogButtonBox::NoRole);
    // The window deletes itself once it closes, and QPointer becomes null when that happens.
    QPointer<ScriptedWindow> open(window);
    bool askedToClose = false;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        // close() is called once, and only while the picture is being read.
        if (open && open->workingAside && !askedToClose) {
            askedToClose = true;
            open->close();
        }
    });
    closer.start(0);
    window->loadFile(name);
    closer.stop();
    QVERIFY(askedToClose);
    // Right after loadFile() returns, the window still exists and has opened the new file; the
    // close comes later, through the event loop.
    QVERIFY(open);
    QCOMPARE(prompt.opened, 1);
    QCOMPARE(open->windowFilePath(), QFileInfo(name).canonicalFilePath());
    QTRY_VERIFY(!open);
    // The window has deleted itself, so cleanup() must not delete it again.
    window = nullptr;
}

void tst_DocumentCommands::saveOfAPastedPictureAsksForAName()
{
    QApplication::clipboard()->setImage(pattern(5, 4));
    window->openFromClipboard();
    QVERIFY(window->document);
    // A pasted picture has no file name.
    QVERIFY(window->windowFilePath().isEmpty());

    // Stored format 2 (PNG), so no quality dialog opens.
    QSettings().setValue("Settings/Format", 2);
    const QString target = dir.filePath("pasted.png");
    window->answers.enqueue({target, QString()});
    QVERIFY(window->save());
    QCOMPARE(window->questions.size(), 1);
    QCOMPARE(window->questions[0].caption, QString("Save As"));
    // With no file and no stored folder, the suggestion is the pictures folder with a trailing
    // slash.
    QCOMPARE(window->questions[0].suggestion,
             QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0) + "/");
    QCOMPARE(QImage(target).convertToFormat(QImage::Format_RGB32), pattern(5, 4));
    QCOMPARE(window->windowFilePath(), QFileInfo(target).canonicalFilePath());
}

void tst_DocumentCommands::failedSaveKeepsTheModifiedPicture_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    // Both rows expect the same reason text.
    QTest::newRow("missing folder") << "no-such-folder/out.png" << "The folder does not exist.";
    // Permissions do not stop root, who runs these tests: a folder that is a file does.
    QTest::newRow("folder that is a file") << "beach.png/out.png" << "The folder does not exist.";
}

// A failed save says why and offers Save As; the picture stays modified under its old name until
// a save succeeds.
void tst_DocumentCommands::failedSaveKeepsTheModifiedPicture()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    const QString name = writePicture("beach.png", pattern(8, 8));
    openFile(name);
    window->setWindowModified(true);
    // The row's relative name is placed inside the temporary folder.
    target = dir.filePath(target);
    window->answers.enqueue({target, PngType});

    MessageAnswer error;
    QVERIFY(!window->saveAs());
    QCOMPARE(error.text, QString("Cannot write file %1.\n%2").arg(target, reason));
    // Two buttons, one of which is Save As....
    QCOMPARE(error.buttons.size(), 2);
    QVERIFY(error.buttons.contains("Save As..."));
    QVERIFY(window->isWindowModified());
    QCOMPARE(window->windowFilePath(), QFileInfo(name).canonicalFilePath());
    // The failed name is not added to the recent list.
    QCOMPARE(recentMenu(), QStringList{"1 beach.png"});

    // Save As from the error box asks for another name, and that save counts.
    const QString elsewhere = dir.filePath("elsewhere.png");
    // The first answer is the failing target again, for this saveAs() call. The second answer is
    // for the Save As chosen in the error box.
    window->answers.enqueue({target, PngType});
    window->answers.enqueue({elsewhere, PngType});
    // The error box is answered with the Yes role. It opens once, and the second name is the one
    // written.
    MessageAnswer again(QDialogButtonBox::YesRole);
    QVERIFY(window->saveAs());
    QCOMPARE(again.opened, 1);
    QVERIFY(!window->isWindowModified());
    QCOMPARE(window->windowFilePath(), QFileInfo(elsewhere).canonicalFilePath());
    QCOMPARE(QImage(elsewhere).convertToFormat(QImage::Format_RGB32), pattern(8, 8));
}

// Yes in the close prompt with a save that fails keeps the window open, and its error box
// offers Save As too.
void tst_DocumentCommands::failedSaveFromClosePromptKeepsTheWindow()
{
    const QString name = writePicture("beach.png", pattern(8, 8));
    openFile(name);
    window->setWindowModified(true);
    // beach.png is a file, so it cannot be the folder of out.png.
    const QString target = dir.filePath("beach.png/out.png");
    // Save As from the error box gets no name: cancelled.
    window->answers.enqueue({target, PngType});
    // Yes to the save prompt, then Yes to the error box, whose Save As gets no name.
    MessageAnswers answering({QDialogButtonBox::YesRole, QDialogButtonBox::YesRole});
    const QStringList& texts = answering.texts;

    // close() returns false and the window stays open, with its picture still modified.
    QVERIFY(!window->close());
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts[0].contains("Do you want to save your changes?"));
    QCOMPARE(texts[1], QString("Cannot write file %1.\nThe folder does not exist.").arg(target));
    // The prompt's Save As and the error box's.
    QCOMPARE(window->questions.size(), 2);
    QVERIFY(window->isWindowModified());
    QVERIFY(window->document);
}

void tst_DocumentCommands::recentFilesKeepFiveDistinctNames()
{
    QStringList names;
    for (int i = 1; i <= 6; ++i)
        names.append(writePicture(QString("p%1.png").arg(i), pattern(3, 3)));
    for (int i = 0; i < 5; ++i)
        window->loadFile(names[i]);
    // Newest first. After p1 to p5 have been opened, p5 leads and p1 is fifth.
    QCOMPARE(recentMenu(), (QStringList{"1 p5.png", "2 p4.png", "3 p3.png", "4 p2.png",
                                        "5 p1.png"}));

    // The sixth pushes the oldest out; reopening moves a file to the top without a duplicate.
    window->loadFile(names[5]);
    // p6 pushes p1 out. Reopening p4 moves it to the top: p4, p6, p5, p3, p2.
    window->loadFile(names[3]);
    QCOMPARE(recentMenu(), (QStringList{"1 p4.png", "2 p6.png", "3 p5.png", "4 p3.png",
                                        "5 p2.png"}));
    // Each action's data holds the full path, which is what is opened when it is chosen.
    QCOMPARE(window->recentFileActs[1]->data().toString(), names[5]);

    // Names are stored absolute and clean: another spelling of the same file is the same entry.
    const QString otherSpelling = dir.path() + "/./p4.png";
    // The "/./" spelling resolves to p4, which is already first, so the list stays the same.
    window->loadFile(otherSpelling);
    QCOMPARE(recentMenu(), (QStringList{"1 p4.png", "2 p6.png", "3 p5.png", "4 p3.png",
                                        "5 p2.png"}));
    QCOMPARE(window->recentFileActs[0]->data().toString(), names[3]);

    // Choosing an entry opens it.
    window->recentFileActs[1]->trigger();
    QCOMPARE(window->windowFilePath(), QFileInfo(names[5]).canonicalFilePath());
    // Opening p6 from the menu makes it first: p6, p4, p5, p3, p2.
    QCOMPARE(window->recentFileActs[0]->data().toString(), names[5]);

    // An entry whose file has gone reports, keeps the open picture and leaves the list.
    QFile::remove(names[4]);
    // The entry is looked up by its text, since its position depends on the steps above.
    const int entry = recentMenu().indexOf("3 p5.png");
    QVERIFY(entry >= 0);
    MessageAnswer error;
    window->recentFileActs[entry]->trigger();
    QCOMPARE(error.text, QString("Cannot read file %1.").arg(names[4]));
    QVERIFY(window->document);
    QCOMPARE(window->windowFilePath(), QFileInfo(names[5]).canonicalFilePath());
    // p5 failed and was dropped, and the remaining entries close up: p6, p4, p3, p2.
    QCOMPARE(recentMenu(), (QStringList{"1 p6.png", "2 p4.png", "3 p3.png", "4 p2.png"}));

    // A name given relative to the folder the program started in works from any other.
    const QString startFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // The relative name is resolved while the current folder is the test folder and is stored as
    // an absolute path.
    window->loadFile("p1.png");
    QVERIFY(QDir::setCurrent(startFolder));
    QCOMPARE(window->recentFileActs[0]->data().toString(), names[0]);
    window->loadFile(names[1]);
    // After p2 is opened, p1 is the second entry. It opens even though the current folder has
    // changed.
    window->recentFileActs[1]->trigger();
    QCOMPARE(window->windowFilePath(), QFileInfo(names[0]).canonicalFilePath());
}

void tst_DocumentCommands::recentFilesIgnoreForeignKeys()
{
    QSettings settings;
    settings.setValue("RecentFileList/File1", "/photos/a.jpg");
    settings.setValue("RecentFileList/File3", "/photos/c.jpg");
    // File9 and Other do not appear in the menu: only "1 a.jpg" and "2 c.jpg" do.
    settings.setValue("RecentFileList/File9", "/photos/nine.jpg");
    settings.setValue("RecentFileList/Other", "/photos/other.jpg");
    settings.sync();
    // A new window reads these settings when it is built.
    delete window;
    window = new ScriptedWindow;
    // The entries close up: File3 is shown as the second one.
    QCOMPARE(recentMenu(), (QStringList{"1 a.jpg", "2 c.jpg"}));

    const QString name = writePicture("new.png", pattern(3, 3));
    window->loadFile(name);
    // A newly opened file goes first and the others move down.
    QCOMPARE(recentMenu(), (QStringList{"1 new.png", "2 a.jpg", "3 c.jpg"}));
}

void tst_DocumentCommands::clearListEmptiesTheMenu()
{
    // With no recent files, Clear is disabled.
    QVERIFY(!window->clearRecentAct->isEnabled());
    window->loadFile(writePicture("a.png", pattern(3, 3)));
    window->loadFile(writePicture("b.png", pattern(3, 3)));
    QVERIFY(window->clearRecentAct->isEnabled());

    window->clearRecentAct->trigger();
    QVERIFY(recentMenu().isEmpty());
    QVERIFY(!window->clearRecentAct->isEnabled());
    // The group is removed from the settings, not just emptied.
    QVERIFY(QSettings().childGroups().indexOf("RecentFileList") < 0);

    // Another window of the program follows the list as well.
    ScriptedWindow other;
    // Loading in one window updates the menu of another window that is already open.
    window->loadFile(dir.filePath("a.png"));
    QCOMPARE(other.recentFileActs[0]->text(), QString("1 a.png"));
    QVERIFY(other.clearRecentAct->isEnabled());
}

void tst_DocumentCommands::clipboardRoundTrip()
{
    // One translucent pixel in an ARGB32 picture checks that alpha survives the copy and the
    // paste.
    QImage picture = pattern(9, 7).convertToFormat(QImage::Format_ARGB32);
    picture.setPixel(2, 2, qRgba(10, 20, 30, 128));
    openFile(writePicture("translucent.png", picture));
    QCOMPARE(window->document->imageLayer->image->format(), QImage::Format_ARGB32);
    window->copyToClipboard();
    // Encoded off the window's thread: the clipboard gets a finished PNG file, which another
    // program reads without the window encoding anything.
    QTRY_COMPARE(window->statusBar()->currentMessage(), QString("Picture copied to the clipboard"));
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    QVERIFY(data);
    // Only PNG bytes are offered, not image data for the clipboard to encode.
    QVERIFY(!data->hasImage());
    QCOMPARE(QImage::fromData(data->data("image/png"), "PNG").convertToFormat(QImage::Format_ARGB32),
             picture);

    window->openFromClipboard();
    QVERIFY(window->document);
    QCOMPARE(window->document->imageLayer->image->convertToFormat(QImage::Format_ARGB32),
             picture);
    QVERIFY(window->windowFilePath().isEmpty());
    // Without a file the title is the modified mark alone, so that a fill can show it.
    QCOMPARE(window->windowTitle(), QString("[*]"));
    QCOMPARE(window->statusBar()->currentMessage(), QString("File loaded 9x7"));
}

void tst_DocumentCommands::clipboardWithoutPicture()
{
    openFile(writePicture("beach.png", pattern(4, 4)));
    QApplication::clipboard()->setText("not a picture");
    Document* open = window->document;
    MessageAnswer error;
    window->openFromClipboard();
    QCOMPARE(error.text, QString("Cannot read image from clipboard."));
    QCOMPARE(window->document, open);
}

void tst_DocumentCommands::maskRoundTrip()
{
    openFile(writePicture("beach.png", pattern(40, 30)));
    markMask(QRect(5, 6, 10, 8));
    markMask(QRect(20, 2, 3, 20));
    const QImage saved = *window->document->mask->image;
    const QString maskName = dir.filePath("beach-mask.png");
    QFile::remove(maskName);
    // Typed without a suffix; ".png" is added.
    window->answers.enqueue({dir.filePath("beach-mask"), QString()});
    window->saveMask();

    QCOMPARE(window->questions.last().caption, QString("Save Mask"));
    QCOMPARE(window->questions.last().filter, PngType);
    QCOMPARE(window->questions.last().suggestion,
             QFileInfo(maskName).canonicalPath() + "/beach-mask");
    QImage file(maskName);
    QVERIFY(!file.isNull());
    // Compared as ARGB32, the format of the mask layer.
    QCOMPARE(file.convertToFormat(QImage::Format_ARGB32), saved);

    // Other marks first; loading replaces them all.
    window->clearSelectionAct->trigger();
    markMask(QRect(30, 20, 5, 5));
    window->guideLinesAct->trigger();
    window->document->undoStack.push(new LineChangeCommand(window->document->guideLayer, {},
                                                           {QLine(0, 0, 39, 29)}));
    const QImage before = *window->document->mask->image;
    const int steps = window->document->undoStack.count();

    window->answers.enqueue({maskName, QString()});
    window->loadMask();
    QCOMPARE(window->questions.last().caption, QString("Open Mask"));
    QCOMPARE(window->questions.last().suggestion, QFileInfo(maskName).canonicalPath());
    Document* doc = window->document;
    QCOMPARE(*doc->mask->image, saved);
    // After loading, the mask holds a single action.
    QCOMPARE(doc->mask->actions.size(), 1);
    QVERIFY(doc->guideLayer->lines.isEmpty());
    // The load adds exactly two undo steps. Undoing both restores the earlier mask and the guide
    // line.
    QCOMPARE(doc->undoStack.count(), steps + 2);

    doc->undoStack.undo();
    doc->undoStack.undo();
    QCOMPARE(*doc->mask->image, before);
    QCOMPARE(doc->guideLayer->lines.size(), 1);
}

void tst_DocumentCommands::maskFileNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    // ".png" is added only when the name has no suffix. An upper-case ".PNG" counts as a suffix,
    // and so does any other suffix, which is kept even though PNG is written.
    QTest::newRow("no suffix") << "beach-mask" << "beach-mask.png";
    QTest::newRow("upper-case suffix") << "beach-mask.PNG" << "beach-mask.PNG";
    QTest::newRow("other suffix") << "beach.mask" << "beach.mask";
}

void tst_DocumentCommands::maskFileNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    openFile(writePicture("beach.png", pattern(10, 10)));
    markMask(QRect(2, 2, 4, 4));
    // A folder of its own, so that the list of files holds only the written mask.
    QTemporaryDir target;
    window->answers.enqueue({target.filePath(chosen), QString()});
    window->saveMask();
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(formatOf(target.filePath(written)), QByteArray("png"));
}

void tst_DocumentCommands::maskErrors_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");

    QImage transparent(20, 10, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    QImage wrongSize(21, 10, QImage::Format_ARGB32);
    // Filled with the mask colour, so its size is the only thing wrong with it.
    wrongSize.fill(QColor(MaskColor));
    QImage nearlyRed(20, 10, QImage::Format_ARGB32);
    // One step short of full red in the red channel, which this row expects to count as no mark.
    nearlyRed.fill(qRgba(254, 0, 0, 255));

    const QString missing = dir.filePath("missing-mask.png");
    QTest::newRow("unreadable") << missing << QString("Cannot read file %1.").arg(missing);
    QTest::newRow("other size") << writePicture("wide-mask.png", wrongSize)
                                << QString("Mask size not equal image size.");
    // Declares 20000 x 20000 pixels but holds none: refused by its declared size, before any
    // decoding (which would fail here, and would cost gigabytes for a real one).
    const QString huge = dir.filePath("huge-mask.png");
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(blackPng(20000, 20000, 0));
    }
    // The declared size differs from the picture's 20 x 10 and produces the same message as a real
    // mismatch.
    QTest::newRow("declares another size") << huge << QString("Mask size not equal image size.");
    QTest::newRow("transparent") << writePicture("clear-mask.png", transparent)
                                 << QString("Empty mask");
    QTest::newRow("no exact red") << writePicture("nearly-mask.png", nearlyRed)
                                  << QString("Empty mask");
}

void tst_DocumentCommands::maskErrors()
{
    QFETCH(QString, fileName);
    openFile(writePicture("beach.png", pattern(20, 10)));
    markMask(QRect(1, 1, 4, 4));
    const QImage before = *window->document->mask->image;
    const int steps = window->document->undoStack.count();

    window->answers.enqueue({fileName, QString()});
    MessageAnswer error;
    window->loadMask();
    QTEST(error.text, "message");
    // After any of these errors, the mask and the undo stack stay as they were before the load.
    QCOMPARE(*window->document->mask->image, before);
    QCOMPARE(window->document->undoStack.count(), steps);

    // A mask that cannot be written is reported the same way.
    const QString unwritable = dir.filePath("no-such-folder/mask.png");
    window->answers.enqueue({unwritable, QString()});
    MessageAnswer writeError;
    window->saveMask();
    QCOMPARE(writeError.text, QString("Cannot write file %1.").arg(unwritable));
}

void tst_DocumentCommands::paletteMaskIsAccepted()
{
    // An 8-bit palette file with the mask colour as one of its entries.
    QImage indexed(12, 8, QImage::Format_Indexed8);
    // Three palette entries: transparent, the mask colour and blue.
    indexed.setColorTable({qRgba(0, 0, 0, 0), MaskColor, qRgb(0, 0, 255)});
    indexed.fill(0);
    for (int y = 2; y <= 4; ++y)
        for (int x = 3; x <= 6; ++x)
            indexed.setPixel(x, y, 1);
    indexed.setPixel(5, 3, 2); // inside the red box: taken along
    indexed.setPixel(10, 7, 2); // outside it: left out
    const QString name = writePicture("palette-mask.png", indexed);
    QCOMPARE(QImage(name).format(), QImage::Format_Indexed8);

    openFile(writePicture("beach.png", pattern(12, 8)));
    window->answers.enqueue({name, QString()});
    window->loadMask();
    const QImage mask = *window->document->mask->image;
    // The bounds come from the mask-coloured box only, (3, 2) to (6, 4). The blue pixel outside
    // the box does not widen them.
    QCOMPARE(window->document->mask->bounds, QRect(QPoint(3, 2), QPoint(6, 4)));
    QCOMPARE(mask.pixel(3, 2), MaskColor);
    QCOMPARE(mask.pixel(6, 4), MaskColor);
    // A pixel inside the box that is not the mask colour keeps its own colour.
    QCOMPARE(mask.pixel(5, 3), qRgb(0, 0, 255));
    QCOMPARE(mask.pixel(10, 7), 0u);
    QCOMPARE(mask.pixel(2, 2), 0u);
}

void tst_DocumentCommands::fileNamesAreShownAsPlainText()
{
    // A name holding markup. The file does not exist, so the error box shows the name.
    const QString name = dir.filePath("<b>bold</b>.jpg");
    MessageAnswer error;
    window->loadFile(name);
    QCOMPARE(error.text, QString("Cannot read file %1.").arg(name));
    // Plain-text format, so the box shows the tags as typed instead of formatting them.
    QCOMPARE(error.format, Qt::PlainText);
}

QTEST_MAIN(tst_DocumentCommands)
#include "tst_documentcommands.moc"
