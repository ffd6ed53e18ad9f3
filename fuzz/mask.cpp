// Loads the input as a mask file through the main window's Load Mask, on a freshly opened picture
// of the size the seed masks have. The file dialog answers with the input; every message box is
// closed as soon as it opens.

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QSettings>

#include <cstdlib>

#include "fuzzfile.h"
#include "mainwindow.h"
#include "messagedlg.h"
#include "startup.h"
#include "testsettings.h"

namespace {

// Seed masks (scripts/fuzz-corpus.sh) have this size.
const QSize PictureSize(48, 32);

class FuzzWindow : public MainWindow
{
public:
    QString answer;

protected:
    QString askOpenFileName(const QString&, const QString&, const QString&) override
    {
        return answer;
    }
    QString askSaveFileName(const QString&, const QString&, const QString&, QString*) override
    {
        std::abort();  // Load Mask never saves
    }
};

// Rejects every message box right after it shows, from inside the event loop of its exec().
class MessageCloser : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<MessageDlg*>(watched))
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return false;
    }
};

FuzzWindow* window = nullptr;
QString pictureFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* app = new QApplication(*argc, *argv);
    isolateSettings();
    initResources();
    QSettings().setValue("Settings/ShowFirstStartScreen", false);
    app->installEventFilter(new MessageCloser);

    QImage picture(PictureSize, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    pictureFile = QDir(fuzzFolder()).filePath("picture.png");
    if (!picture.save(pictureFile))
        std::abort();
    window = new FuzzWindow;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh picture each time keeps the undo history from growing over the run.
    window->loadFile(pictureFile);
    window->answer = writeInput("mask", data, size);
    window->loadMask();
    return 0;
}
