#include <QAction>
#include <QColorSpace>
#include <QDir>
#include <QProcess>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QUndoStack>
#include <QWindow>
#include <QScopeGuard>
#include <QtTest>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "addresslimit.h"
#include "document.h"
#include "donor.h"
#include "fixtures.h"
#include "guidelayer.h"
#include "imagechangecommand.h"
#include "imagelayer.h"
#include "lassoaction.h"
#include "linechangecommand.h"
#include "mainview.h"
#include "mainwindow.h"
#include "messagedlg.h"
#include "patchfillworker.h"
#include "scribble.h"
#include "scribblechangecommand.h"
#include "startup.h"
#include "testsettings.h"
#include "windowtesting.h"

Q_DECLARE_METATYPE(EngineRun)

namespace {

bool isEmpty(const QRect& r)
{
    return r.right() < r.left() || r.bottom() < r.top();
}

// The pixels of `a` and `b` outside `rect` are the same.
bool sameOutside(const QImage& a, const QImage& b, const QRect& rect)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!rect.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// Everything a fill's undo step must bring back.
struct Marks {
    explicit Marks(const Document& d)
        : mask(*d.mask->image)
        , maskBounds(d.mask->bounds)
        , donor(*d.donor->image)
        , donorBounds(d.donor->bounds)
        , lines(d.guideLayer->lines)
        , strokes(d.mask->actions.size() + d.donor->actions.size())
    {
    }
    bool operator==(const Marks& o) const
    {
        return mask == o.mask && maskBounds == o.maskBounds && donor == o.donor
               && donorBounds == o.donorBounds && lines == o.lines && strokes == o.strokes;
    }

    QImage mask;
    QRect maskBounds;
    QImage donor;
    QRect donorBounds;
    // The guidance raster takes fresh random colours whenever the lines are set.
    QVector<QLine> lines;
    int strokes;
};

// What a stand-in engine run saw and did; shared with the worker's thread.
struct EngineProbe {
    std::atomic<int> runs{0};
    std::atomic<bool> release{false};
    std::atomic<bool> returned{false};
};

// A slow stand-in for the engine: it reports progress and waits for the fill's cancel flag (or,
// when `untilReleased`, ignores the flag until the test releases it), then needs `lingerMs` more
// before it returns, as the real engine does until its next check. It never runs longer than
// half a minute, so a broken test cannot hang.
EngineRun slowRun(std::shared_ptr<EngineProbe> probe, bool untilReleased, int lingerMs)
{
    return [probe, untilReleased, lingerMs](FillEngine&, FillProgress& progress,
                                            const std::atomic<bool>& cancelled) {
        ++probe->runs;
        progress.levelCount.store(4, std::memory_order_relaxed);
        progress.levelIndex.store(1, std::memory_order_relaxed);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto waiting = [&] {
            return untilReleased ? !probe->release.load() : !cancelled.load();
        };
        while (waiting() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(lingerMs));
        // Still writing what belongs to the window after the cancel was seen.
        progress.levelPercent.store(50, std::memory_order_relaxed);
        const bool ok = !cancelled.load();
        probe->returned = true;
        return ok;
    };
}

// Answers the fill's progress dialog once it shows, from inside the wait of the test. The dialog
// is not modal (the window must still hear the window system's close), so it is looked for among
// the visible windows.
class ProgressAnswer
{
public:
    explicit ProgressAnswer(std::function<void(QProgressDialog*)> answer)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, answer] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                if (dialog && dialog->isVisible()) {
                    timer.stop();
                    ++opened;
                    answer(dialog);
                    return;
                }
            }
        });
        timer.start(10);
    }

    int opened = 0;

private:
    QTimer timer;
};

void clickCancel(QProgressDialog* dialog)
{
    dialog->findChild<QPushButton*>()->click();
}

} // namespace

class tst_Fill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fillIsOneUndoStep();
    void fillTimeIsShown_data();
    void fillTimeIsShown();
    void cancel_data();
    void cancel();
    void heldKeysDoNotCancel();
    void failures_data();
    void failures();
    void fillThreadThatCannotStart();
    void fillThatCannotBeKeptForUndo();
    void newFillRefusedWhileCancelledOneFinishes();
    void documentOutlivesTheFill_data();
    void documentOutlivesTheFill();
    void closeDuringFill_data();
    void closeDuringFill();
    void stopQuestionGoesWhenTheFillEnds();
    void progressValue_data();
    void progressValue();
    void colourSpaceSurvives_data();
    void colourSpaceSurvives();
    void fillChangesOnlyMarkedPixels();
    void inputQueuedAtTheStartIsDropped();
    void modifiedMarkFollowsTheHistory();
    void lostSnapshotIsTold_data();
    void lostSnapshotIsTold();

private:
    // Opens stripedPicture() with the object masked; the donor is the automatic area.
    void openMaskedPicture();
    // Starts a fill and waits until its thread has returned.
    bool fillAndWait();

public:
    // The fill of fillThatCannotBeKeptForUndo(), in the process of its own that it starts.
    static int fillShortOfMemory(int argc, char** argv);

private:
    QPointer<MainWindow> window;
    QTemporaryDir dir;
};

void tst_Fill::initTestCase()
{
    isolateSettings();
    initResources();
    QVERIFY(dir.isValid());
}

void tst_Fill::init()
{
    QSettings settings;
    settings.clear();
    settings.setValue("Settings/ShowFirstStartScreen", false);
    window = new MainWindow;
}

void tst_Fill::cleanup()
{
    if (window) {
        window->setWindowModified(false);
        delete window;
    }
}

void tst_Fill::openMaskedPicture()
{
    window->setImage(new QImage(stripedPicture()));
    Document* document = window->document;
    document->undoStack.push(
            new ScribbleChangeCommand(document->mask, new LassoAction(MaskColor,
                                                                      rectPolygon(ObjectRect))));
}

bool tst_Fill::fillAndWait()
{
    window->patchfill();
    if (!window->fillWorker)
        return false;
    // The progress dialog runs modally inside this wait until the result has been handled.
    return QTest::qWaitFor([this] { return !window->fillWorker; }, 60000);
}

void tst_Fill::fillIsOneUndoStep()
{
    openMaskedPicture();
    Document* document = window->document;
    // A donor stroke of the user's and a guide line, which the fill's step clears with the mask.
    document->undoStack.push(new ScribbleChangeCommand(
            document->donor, new LassoAction(DonorColor, rectPolygon(QRect(2, 2, 12, 10)))));
    document->undoStack.push(new LineChangeCommand(document->guideLayer, {},
                                                   {QLine(0, 30, 63, 30), QLine(5, 0, 5, 47)}));
    QVERIFY(window->patchfillAct->isEnabled());
    const QImage before = *document->imageLayer->image;
    const Marks marks(*document);
    const QRect rect = document->mask->bounds;
    const int steps = document->undoStack.count();

    QVERIFY(fillAndWait());
    const QImage filled = *document->imageLayer->image;
    QCOMPARE(document->undoStack.count(), steps + 1);
    QVERIFY(window->isWindowModified());
    QVERIFY(!hasObjectColour(filled, rect));
    QVERIFY(sameOutside(filled, before, rect));
    QVERIFY(isEmpty(document->mask->bounds));
    QVERIFY(isEmpty(document->donor->bounds));
    QVERIFY(document->guideLayer->lines.isEmpty());
    QVERIFY(!window->patchfillAct->isEnabled());
    QVERIFY(window->undoAct->isEnabled());
    const Marks cleared(*document);

    document->undoStack.undo();
    QCOMPARE(*document->imageLayer->image, before);
    QVERIFY(Marks(*document) == marks);
    QVERIFY(window->patchfillAct->isEnabled());
    // Undone, the picture is the opened one again.
    QVERIFY(!window->isWindowModified());

    document->undoStack.redo();
    QCOMPARE(*document->imageLayer->image, filled);
    QVERIFY(Marks(*document) == cleared);
    QVERIFY(window->isWindowModified());
}

void tst_Fill::fillTimeIsShown_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("decimal point") << QString("en_US");
    QTest::newRow("decimal comma") << QString("de_DE");
    QTest::newRow("Arabic-Indic digits") << QString("ar_EG");
}

// The status bar tells how long the fill took, from its start to its result, in the number format
// of the user's locale.
void tst_Fill::fillTimeIsShown()
{
    QFETCH(QString, locale);
    const QLocale before;
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(locale));
    openMaskedPicture();
    const int waitMs = 300;
    window->fillEngineRun = [waitMs](FillEngine& engine, FillProgress& progress,
                                     const std::atomic<bool>& cancelled) {
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        return runFillEngine(engine, progress, cancelled);
    };

    QVERIFY(fillAndWait());
    const QString message = window->statusBar()->currentMessage();
    const QRegularExpressionMatch match =
            QRegularExpression("^Filled in (\\S+) s$").match(message);
    QVERIFY2(match.hasMatch(), qPrintable(message));
    bool isNumber = false;
    const double seconds = QLocale().toDouble(match.captured(1), &isNumber);
    QVERIFY2(isNumber, qPrintable(message));
    QCOMPARE(match.captured(1), QLocale().toString(seconds, 'f', 1));
    QVERIFY2(seconds >= waitMs / 1000.0, qPrintable(message));
}

void tst_Fill::cancel_data()
{
    QTest::addColumn<bool>("afterResult");
    QTest::addColumn<bool>("escape"); // the key rather than the button
    QTest::newRow("while the engine runs") << false << false;
    QTest::newRow("after the result was sent") << true << false;
    QTest::newRow("Esc while the engine runs") << false << true;
}

void tst_Fill::cancel()
{
    QFETCH(bool, afterResult);
    QFETCH(bool, escape);
    openMaskedPicture();
    Document* document = window->document;
    auto probe = std::make_shared<EngineProbe>();
    if (afterResult) {
        // The real engine, started only once the dialog is up.
        window->fillEngineRun = [probe](FillEngine& engine, FillProgress& progress,
                                        const std::atomic<bool>& cancelled) {
            ++probe->runs;
            while (!probe->release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return runFillEngine(engine, progress, cancelled);
        };
    } else {
        window->fillEngineRun = slowRun(probe, false, 0);
    }
    const QImage before = *document->imageLayer->image;
    const Marks marks(*document);
    const int steps = document->undoStack.count();

    ProgressAnswer answer([&](QProgressDialog* dialog) {
        QVERIFY(QTest::qWaitFor([&] { return probe->runs == 1; }, 30000));
        if (afterResult) {
            probe->release = true;
            // The worker has sent its result, which waits in the queue behind this call.
            QVERIFY(window->fillWorker->wait(60000));
        }
        if (escape) {
            QTRY_COMPARE(QApplication::activeWindow(), dialog);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                            Qt::Key_Escape);
        } else {
            clickCancel(dialog);
        }
    });
    QVERIFY(fillAndWait());
    QCOMPARE(answer.opened, 1);
    QVERIFY(window->cancelRequested);
    QCOMPARE(document->undoStack.count(), steps);
    QCOMPARE(*document->imageLayer->image, before);
    QVERIFY(Marks(*document) == marks);
    QVERIFY(!window->isWindowModified());
    QVERIFY(window->isEnabled());
    QVERIFY(!window->progressDialog->isVisible());
    QVERIFY(!window->progressDialog->wasCanceled()); // reset for the next fill
    QVERIFY(window->patchfillAct->isEnabled());
    QCOMPARE(window->statusBar()->currentMessage(),
             QString("Fill cancelled. The picture is unchanged."));

    // The next fill runs normally.
    window->fillEngineRun = runFillEngine;
    QVERIFY(fillAndWait());
    QVERIFY(window->statusBar()->currentMessage().startsWith("Filled in "));
    QCOMPARE(document->undoStack.count(), steps + 1);
    QVERIFY(!hasObjectColour(*document->imageLayer->image, ObjectRect));
}

// The dialog takes the keyboard when it shows, half a second into a remove brush's fill: a key
// still held then (Space, which ends a stroke when the user pans with it, or Return) repeats
// into the dialog. Only Esc or a click cancels.
void tst_Fill::heldKeysDoNotCancel()
{
    openMaskedPicture();
    Document* document = window->document;
    auto probe = std::make_shared<EngineProbe>();
    window->fillEngineRun = slowRun(probe, true, 0);
    const int steps = document->undoStack.count();

    ProgressAnswer answer([&](QProgressDialog* dialog) {
        const auto release = qScopeGuard([&] { probe->release = true; });
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            for (int repeat = 0; repeat < 3; ++repeat) {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : dialog, key);
            }
        }
        QCoreApplication::processEvents();
        QVERIFY(!dialog->wasCanceled());
    });
    QVERIFY(fillAndWait());
    QCOMPARE(answer.opened, 1);
    QVERIFY(!window->cancelRequested);
    QCOMPARE(document->undoStack.count(), steps + 1);
}

void tst_Fill::failures_data()
{
    QTest::addColumn<EngineRun>("run");
    QTest::addColumn<QString>("message");
    QTest::newRow("out of memory")
            << EngineRun([](FillEngine&, FillProgress&, const std::atomic<bool>&) -> bool {
                   throw std::bad_alloc();
               })
            << QString("Couldn't allocate enough memory.\nTry to process in lower resolution.");
    QTest::newRow("any other failure")
            << EngineRun([](FillEngine&, FillProgress&, const std::atomic<bool>&) -> bool {
                   throw std::runtime_error("broken");
               })
            << QString("Something gone wrong:(\nIt is recommended to save project and restart "
                       "the app.\nIf problem will occur again, please contact to support.");
}

void tst_Fill::failures()
{
    QFETCH(EngineRun, run);
    QFETCH(QString, message);
    openMaskedPicture();
    Document* document = window->document;
    window->fillEngineRun = run;
    const QImage before = *document->imageLayer->image;
    const Marks marks(*document);
    const int steps = document->undoStack.count();

    QString shown;
    bool progressClosedUnderTheMessage = false;
    DialogAnswer<MessageDlg> answer([&](MessageDlg* dialog) {
        shown = dialog->label->text();
        // The result's absence follows the message and closes the progress dialog while the
        // message is still up.
        progressClosedUnderTheMessage = QTest::qWaitFor(
                [&] { return !window->progressDialog->isVisible(); }, 10000);
        dialog->buttonBox->buttons().value(0)->click();
    });
    QVERIFY(fillAndWait());
    QCOMPARE(answer.opened, 1);
    QCOMPARE(shown, message);
    QVERIFY(progressClosedUnderTheMessage);
    QCOMPARE(document->undoStack.count(), steps);
    QCOMPARE(*document->imageLayer->image, before);
    QVERIFY(Marks(*document) == marks);
    QVERIFY(!window->isWindowModified());
    QVERIFY(window->isEnabled());
    QVERIFY(window->patchfillAct->isEnabled());
}

namespace {

// While it lives, every new thread asks for a stack of a terabyte, which no system gives: no
// thread can start, as when memory or the system's threads have run out.
class ThreadsCannotStart
{
public:
    ThreadsCannotStart()
    {
        pthread_getattr_default_np(&saved);
        pthread_attr_t huge;
        pthread_getattr_default_np(&huge);
        pthread_attr_setstacksize(&huge, size_t(1) << 40);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~ThreadsCannotStart()
    {
        pthread_setattr_default_np(&saved);
        pthread_attr_destroy(&saved);
    }

private:
    pthread_attr_t saved;
};

} // namespace

// A fill whose thread cannot start says so and leaves the window as it was, usable.
void tst_Fill::fillThreadThatCannotStart()
{
    openMaskedPicture();
    Document* document = window->document;
    const QImage before = *document->imageLayer->image;
    const Marks marks(*document);
    const int steps = document->undoStack.count();
    // The thread that stores undo snapshots is not the one under test here.
    delete ImageChangeCommand::makeSnapshot(before, QRect(0, 0, 2, 2));
    Snapshot::finishStoring();

    QString shown;
    DialogAnswer<MessageDlg> answer([&](MessageDlg* dialog) {
        shown = dialog->label->text();
        dialog->buttonBox->buttons().value(0)->click();
    });
    {
        ThreadsCannotStart noThreads;
        window->patchfill();
    }
    QCOMPARE(answer.opened, 1);
    QCOMPARE(shown, PatchfillWorker::OutOfMemoryMessage);
    QVERIFY(!window->fillWorker);
    QVERIFY(window->isEnabled());
    QVERIFY(window->patchfillAct->isEnabled());
    QCOMPARE(document->undoStack.count(), steps);
    QCOMPARE(*document->imageLayer->image, before);
    QVERIFY(Marks(*document) == marks);

    // Threads back, the same marks fill.
    QVERIFY(fillAndWait());
    QCOMPARE(document->undoStack.count(), steps + 1);
    QVERIFY(*document->imageLayer->image != before);
}

namespace {

// Run with this argument, the test binary starts a fill with only little memory left to it. It
// ends with one of these codes.
const char ShortOfMemoryArgument[] = "--fill-short-of-memory";
enum ShortOfMemoryExit { Passed = 0, Failed = 1, NoLimit = 2, LimitDidNotBite = 3 };

} // namespace

// Where the picture under the mask cannot be copied for want of memory, the fill could not be
// undone: it is not started, and the user is told so. Runs in a process of its own, whose heap
// holds no memory freed by earlier tests that the copy could take instead.
int tst_Fill::fillShortOfMemory(int argc, char** argv)
{
    QApplication app(argc, argv);
    isolateSettings();
    initResources();
    QSettings().setValue("Settings/ShowFirstStartScreen", false);
    MainWindow window;
    // A mask whose rectangle takes 48 MB to copy, far more than the room left.
    window.setImage(new QImage(4000, 3000, QImage::Format_RGB32));
    Document* document = window.document;
    document->imageLayer->image->fill(Qt::darkGreen);
    document->undoStack.push(new ScribbleChangeCommand(
            document->mask, new LassoAction(MaskColor, rectPolygon(QRect(10, 10, 3900, 2900)))));
    const Marks marks(*document);
    const int steps = document->undoStack.count();
    // The thread that stores snapshots is running before the limit.
    delete ImageChangeCommand::makeSnapshot(*document->imageLayer->image, QRect(0, 0, 2, 2));
    Snapshot::finishStoring();

    QString shown;
    DialogAnswer<MessageDlg> answer([&](MessageDlg* dialog) {
        shown = dialog->label->text();
        dialog->buttonBox->buttons().value(0)->click();
    });
    if (!limitAddressSpace(16 << 20))
        return NoLimit;
    window.patchfill();
    liftAddressSpaceLimit();
    if (window.fillWorker) {
        window.waitForFill();
        return LimitDidNotBite;
    }

    QStringList problems;
    if (answer.opened != 1)
        problems << QString("%1 messages").arg(answer.opened);
    if (shown != "Not enough memory to keep this step for undo. The picture is left as it was.")
        problems << "the message: " + shown;
    if (!window.isEnabled() || !window.patchfillAct->isEnabled())
        problems << "the window or Patchfill is disabled";
    if (document->undoStack.count() != steps || !(Marks(*document) == marks))
        problems << "the history or the marks changed";
    if (document->imageLayer->image->pixel(2000, 1500) != QColor(Qt::darkGreen).rgb())
        problems << "the picture changed";
    for (const QString& problem : problems)
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    return problems.isEmpty() ? Passed : Failed;
}

void tst_Fill::fillThatCannotBeKeptForUndo()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer maps far more address space than the limit leaves");
#endif
    if (!QFile::exists(QStringLiteral("/proc/self/statm")))
        QSKIP("this system does not tell a process's mapped memory in /proc");
    QProcess limited;
    limited.setProcessChannelMode(QProcess::MergedChannels);
    limited.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(ShortOfMemoryArgument)});
    QVERIFY(limited.waitForFinished(120000));
    const QByteArray output = limited.readAll();
    QVERIFY2(limited.exitStatus() == QProcess::NormalExit, output.constData());
    if (limited.exitCode() == NoLimit)
        QSKIP("the address space cannot be limited here");
    QVERIFY2(limited.exitCode() == Passed, output.constData());
}

void tst_Fill::newFillRefusedWhileCancelledOneFinishes()
{
    openMaskedPicture();
    auto probe = std::make_shared<EngineProbe>();
    window->fillEngineRun = slowRun(probe, true, 0);
    ProgressAnswer answer([&](QProgressDialog* dialog) {
        QVERIFY(QTest::qWaitFor([&] { return probe->runs == 1; }, 30000));
        clickCancel(dialog);
    });
    window->patchfill();
    QTRY_COMPARE(answer.opened, 1);
    QVERIFY(!window->progressDialog->isVisible());

    // The cancelled worker has not returned yet: no second one may share its flag and counters.
    QVERIFY(window->fillWorker);
    QVERIFY(!window->patchfillAct->isEnabled());
    QVERIFY(!window->isEnabled());
    const PatchfillWorker* first = window->fillWorker;
    window->fillEngineRun = runFillEngine;
    window->patchfill();
    QCOMPARE(window->fillWorker.data(), first);
    QVERIFY(window->cancelRequested);
    QTest::qWait(50);
    QCOMPARE(probe->runs.load(), 1);
    QVERIFY(!probe->returned);

    probe->release = true;
    QTRY_VERIFY(!window->fillWorker);
    QVERIFY(window->isEnabled());
    QVERIFY(window->patchfillAct->isEnabled());
    QVERIFY(!window->isWindowModified());

    QVERIFY(fillAndWait());
    QVERIFY(window->isWindowModified());
}

void tst_Fill::documentOutlivesTheFill_data()
{
    QTest::addColumn<bool>("cancelFirst");
    QTest::addColumn<bool>("closeWindow");
    // Cancelled: the dialog is gone, but the engine needs a while longer to notice.
    QTest::newRow("window closed during the fill") << false << true;
    QTest::newRow("window closed while a cancelled fill finishes") << true << true;
    QTest::newRow("picture closed during the fill") << false << false;
    QTest::newRow("picture closed while a cancelled fill finishes") << true << false;
}

void tst_Fill::documentOutlivesTheFill()
{
    QFETCH(bool, cancelFirst);
    QFETCH(bool, closeWindow);
    openMaskedPicture();
    auto probe = std::make_shared<EngineProbe>();
    // After Cancel the engine goes on until released, so the close surely meets a fill that is
    // still finishing. Otherwise it needs a while to notice the flag that the close raises.
    window->fillEngineRun = slowRun(probe, cancelFirst, cancelFirst ? 0 : 300);
    // What the worker uses must still be there when the engine run returns.
    bool returnedBeforeDocumentWent = false;
    bool returnedBeforeWindowWent = false;
    // The recorders use this function's locals: they must not outlive it (the window of the
    // rows that only close the picture goes in cleanup()).
    QObject scope;
    connect(window->document, &QObject::destroyed, &scope,
            [&] { returnedBeforeDocumentWent = probe->returned; });
    connect(window, &QObject::destroyed, &scope,
            [&] { returnedBeforeWindowWent = probe->returned; });

    auto close = [&] {
        if (closeWindow) {
            // The window waits for the fill's result; one that still runs is stopped after
            // asking.
            MessageAnswer stop(QDialogButtonBox::YesRole);
            QVERIFY(!window->close());
            QCOMPARE(stop.opened, cancelFirst ? 0 : 1);
            QVERIFY(window);
        } else {
            QVERIFY(window->closeImage());
        }
    };
    ProgressAnswer answer([&](QProgressDialog* dialog) {
        QVERIFY(QTest::qWaitFor([&] { return probe->runs == 1; }, 30000));
        if (cancelFirst)
            clickCancel(dialog);
        else
            close();
    });
    window->patchfill();
    QTRY_COMPARE(answer.opened, 1);
    if (cancelFirst) {
        QVERIFY(!probe->returned);
        // Released from another thread: the close blocks this one until the worker returns.
        std::thread releaser([probe] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            probe->release = true;
        });
        close();
        releaser.join();
    }

    if (closeWindow) {
        QTRY_VERIFY(!window);
        QVERIFY(returnedBeforeWindowWent);
    } else {
        QTRY_VERIFY(!window->fillWorker);
        QVERIFY(!window->document);
        QVERIFY(window->isEnabled());
        QVERIFY(!window->progressDialog->isVisible());
        QVERIFY(!window->patchfillAct->isEnabled());
        QVERIFY(!window->isWindowModified());
    }
    QVERIFY(probe->returned);
    QVERIFY(returnedBeforeDocumentWent);
}

// The user asks to close during a fill and leaves the question up; the fill ends meanwhile.
// The question is gone with it, and the close goes on to the save prompt of the filled picture.
void tst_Fill::stopQuestionGoesWhenTheFillEnds()
{
    openMaskedPicture();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto probe = std::make_shared<EngineProbe>();
    window->fillEngineRun = slowRun(probe, true, 0);
    const auto release = qScopeGuard([&] { probe->release = true; });

    // The question is left unanswered: the fill is let go instead. The save prompt that
    // follows is cancelled, which keeps the window.
    QStringList texts;
    QTimer answering;
    connect(&answering, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<MessageDlg*>(QApplication::activeModalWidget());
        if (!dialog || (!texts.isEmpty() && texts.last() == dialog->label->text()))
            return;
        texts << dialog->label->text();
        if (texts.size() == 1)
            probe->release = true;
        else
            dialog->reject();
    });
    answering.start(10);
    ProgressAnswer progress([&](QProgressDialog*) {
        QVERIFY(QTest::qWaitFor([&] { return probe->runs == 1; }, 30000));
        window->windowHandle()->close();
    });
    window->patchfill();
    QTRY_COMPARE_WITH_TIMEOUT(texts.size(), 2, 30000);
    QCOMPARE(texts[0], QString("A fill is running.\nStop it and close the window?"));
    QVERIFY2(texts[1].contains("Do you want to save your changes?"), qPrintable(texts[1]));
    QVERIFY(!window->fillWorker || window->fillWorker->isFinished());
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindowModified());
}

void tst_Fill::closeDuringFill_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("modified");
    QTest::newRow("window system's close, stopped") << false << true << false;
    QTest::newRow("window system's close, fill kept") << false << false << false;
    QTest::newRow("Quit key, stopped") << true << true << false;
    QTest::newRow("Quit key, changed picture: save prompt after the fill") << true << true << true;
}

// A close asked for during a fill, the way the user asks for it (the window system's close box
// or the Quit key, which the fill's dialog has), asks whether to stop the fill. Stopped, the
// window closes once the worker has returned, after the save prompt of a changed picture; kept,
// the fill goes on and its result is kept.
void tst_Fill::closeDuringFill()
{
    QFETCH(bool, byKey);
    QFETCH(bool, stop);
    QFETCH(bool, modified);
    openMaskedPicture();
    // The offscreen platform's key scheme has no Quit key.
    const QKeySequence quit("Ctrl+Q");
    window->exitAct->setShortcut(quit);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (modified) {
        QVERIFY(fillAndWait());
        window->document->undoStack.push(new ScribbleChangeCommand(
                window->document->mask,
                new LassoAction(MaskColor, rectPolygon(QRect(2, 2, 8, 8)))));
    }
    QCOMPARE(window->isWindowModified(), modified);
    const QImage before = *window->document->imageLayer->image;
    auto probe = std::make_shared<EngineProbe>();
    window->fillEngineRun = slowRun(probe, !stop, 200);
    bool returnedBeforeWindowWent = false;
    QObject scope;
    connect(window, &QObject::destroyed, &scope,
            [&] { returnedBeforeWindowWent = probe->returned; });

    MessageAnswer question(stop ? QDialogButtonBox::YesRole : QDialogButtonBox::NoRole);
    ProgressAnswer progress([&](QProgressDialog* dialog) {
        QVERIFY(QTest::qWaitFor([&] { return probe->runs == 1; }, 30000));
        if (byKey) {
            // The key is the dialog's while it is the active window; on a slow run the window
            // system may hand the activation back and forth for a moment, so a key that fell
            // into such a moment is pressed again.
            for (int tries = 0; tries < 20 && question.opened == 0; ++tries) {
                QVERIFY(QTest::qWaitForWindowActive(dialog));
                QTest::keySequence(dialog, quit);
                if (question.opened == 0)
                    QTest::qWait(100);
            }
        } else {
            window->windowHandle()->close();
        }
    });
    window->patchfill();
    QTRY_COMPARE(progress.opened, 1);
    QTRY_COMPARE(question.opened, 1);
    QCOMPARE(question.text, QString("A fill is running.\nStop it and close the window?"));
    if (!stop) {
        QVERIFY(window->fillWorker);
        const int steps = window->document->undoStack.count();
        probe->release = true;
        QTRY_VERIFY(!window->fillWorker);
        QVERIFY(window->isVisible());
        QVERIFY(window->isEnabled());
        QCOMPARE(window->document->undoStack.count(), steps + 1);
        return;
    }
    if (modified) {
        // The save prompt comes after the fill; cancelled, the window stays with its picture.
        MessageAnswer savePrompt(QDialogButtonBox::RejectRole);
        QTRY_COMPARE(savePrompt.opened, 1);
        QVERIFY(savePrompt.text.contains("Do you want to save your changes?"));
        QVERIFY(probe->returned);
        QVERIFY(window);
        QVERIFY(window->isEnabled());
        QCOMPARE(*window->document->imageLayer->image, before);
        QVERIFY(!window->fillWorker);
        return;
    }
    QTRY_VERIFY(!window);
    QVERIFY(returnedBeforeWindowWent);
}

void tst_Fill::progressValue_data()
{
    QTest::addColumn<int>("levelCount");
    QTest::addColumn<int>("levelIndex");
    QTest::addColumn<int>("levelPercent");
    QTest::addColumn<int>("value");
    QTest::newRow("start") << 1 << 0 << 0 << 0;
    QTest::newRow("half of the third of six levels") << 6 << 2 << 50 << 41;
    QTest::newRow("one level nearly done") << 1 << 0 << 99 << 99;
    QTest::newRow("last of three levels nearly done") << 3 << 2 << 99 << 99;
    QTest::newRow("last of seven levels just started") << 7 << 6 << 0 << 85;
    QTest::newRow("no level count yet") << 0 << 0 << 40 << 40;
}

void tst_Fill::progressValue()
{
    QFETCH(int, levelCount);
    QFETCH(int, levelIndex);
    QFETCH(int, levelPercent);
    QFETCH(int, value);
    window->fillProgress.levelCount = levelCount;
    window->fillProgress.levelIndex = levelIndex;
    window->fillProgress.levelPercent = levelPercent;
    window->patchfillProgress();
    QCOMPARE(window->progressDialog->value(), value);

    // After Cancel the counters are no longer shown.
    window->progressDialog->cancel();
    window->fillProgress.levelPercent = 0;
    window->fillProgress.levelIndex = 0;
    window->patchfillProgress();
    QVERIFY(window->progressDialog->wasCanceled());
    QCOMPARE(window->progressDialog->value(), -1);
}

void tst_Fill::colourSpaceSurvives_data()
{
    QTest::addColumn<QString>("savedName");
    QTest::newRow("PNG") << QString("saved.png");
    QTest::newRow("JPEG") << QString("saved.jpg");
}

void tst_Fill::colourSpaceSurvives()
{
    QFETCH(QString, savedName);
    QImage picture = stripedPicture();
    picture.setColorSpace(QColorSpace::AdobeRgb);
    const QString opened = dir.filePath("adobe.png");
    QVERIFY(picture.save(opened));
    window->loadFile(opened);
    QVERIFY(window->document);
    Document* document = window->document;
    QCOMPARE(document->imageLayer->image->colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
    document->undoStack.push(
            new ScribbleChangeCommand(document->mask, new LassoAction(MaskColor,
                                                                      rectPolygon(ObjectRect))));

    QVERIFY(fillAndWait());
    QVERIFY(window->isWindowModified());
    QCOMPARE(document->imageLayer->image->colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
    document->undoStack.undo();
    QCOMPARE(document->imageLayer->image->colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
    document->undoStack.redo();

    const QString saved = dir.filePath(savedName);
    QVERIFY(window->writePicture(saved));
    const QImage reread(saved);
    QVERIFY(!reread.isNull());
    QCOMPARE(reread.colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
    QVERIFY(!window->isWindowModified());
}

void tst_Fill::fillChangesOnlyMarkedPixels()
{
    // Translucent and transparent pixels all over, the object's among them; the mask's rectangle
    // holds pixels the mask does not mark.
    QImage picture = stripedPicture().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            picture.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), (x * 37 + y * 11) % 256));
        }
    window->setImage(new QImage(picture));
    Document* document = window->document;
    QCOMPARE(document->imageLayer->image->format(), QImage::Format_ARGB32);
    const QPolygon triangle({ObjectRect.topLeft(), ObjectRect.topRight(), ObjectRect.bottomLeft()});
    document->undoStack.push(
            new ScribbleChangeCommand(document->mask, new LassoAction(MaskColor, triangle)));
    const QImage marks = *document->mask->image;
    QVERIFY(fillAndWait());

    const QImage filled = *document->imageLayer->image;
    int rebuilt = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb before = picture.pixel(x, y);
            const QRgb after = filled.pixel(x, y);
            if (marks.pixel(x, y) != MaskColor) {
                QCOMPARE(after, before);
            } else {
                // Rebuilt pixels keep their alpha.
                QCOMPARE(qAlpha(after), qAlpha(before));
                rebuilt += after != before;
            }
        }
    }
    QVERIFY(rebuilt > 0);

    document->undoStack.undo();
    QCOMPARE(*document->imageLayer->image, picture);
    document->undoStack.redo();
    QCOMPARE(*document->imageLayer->image, filled);
}

void tst_Fill::inputQueuedAtTheStartIsDropped()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    openMaskedPicture();
    Document* document = window->document;
    const int steps = document->undoStack.count();
    auto probe = std::make_shared<EngineProbe>();
    window->fillEngineRun = slowRun(probe, true, 0);

    window->patchfill();
    QVERIFY(window->fillWorker);
    // Keys and a stroke that were on their way when the fill started, handled before the
    // progress dialog opens.
    QTest::keyClick(window, Qt::Key_Delete);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    // Sent straight to the canvas: QTest's own mouse moves would run the event loop, and with it
    // the progress dialog.
    for (const auto& [type, pos, buttons] :
         {std::make_tuple(QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton),
          std::make_tuple(QEvent::MouseMove, QPoint(60, 40), Qt::LeftButton),
          std::make_tuple(QEvent::MouseButtonRelease, QPoint(60, 40), Qt::NoButton)}) {
        QMouseEvent event(type, pos, window->view->mapToGlobal(pos),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window->view, &event);
    }
    QCOMPARE(document->undoStack.count(), steps);
    QCOMPARE(document->undoStack.index(), steps);

    probe->release = true;
    QVERIFY(QTest::qWaitFor([this] { return !window->fillWorker; }, 60000));
    QCOMPARE(document->undoStack.count(), steps + 1);
    QVERIFY(isEmpty(document->mask->bounds));
    QVERIFY(window->isEnabled());

    // The window takes input again, once it has the keyboard back from the dialog (a window
    // manager's work; here there is none).
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(document->undoStack.index(), steps);
}

void tst_Fill::modifiedMarkFollowsTheHistory()
{
    window->setImage(new QImage(stripedPicture()));
    Document* document = window->document;
    QUndoStack& history = document->undoStack;
    auto mark = [document](const QRect& r) {
        document->undoStack.push(
                new ScribbleChangeCommand(document->mask, new LassoAction(MaskColor, rectPolygon(r))));
    };
    const QString saved = dir.filePath("saved.png");

    mark(ObjectRect);
    QVERIFY(!window->isWindowModified()); // marks are never saved with the picture
    QVERIFY(fillAndWait());
    QVERIFY(window->isWindowModified());
    QVERIFY(window->writePicture(saved));
    QVERIFY(!window->isWindowModified());

    history.undo(); // the fill
    QVERIFY(window->isWindowModified());
    history.undo(); // the mark
    QVERIFY(window->isWindowModified());
    history.redo();
    history.redo(); // back to what was saved
    QVERIFY(!window->isWindowModified());
    mark(QRect(2, 2, 4, 4));
    QVERIFY(!window->isWindowModified());
    history.undo();

    // Undoing the fill and marking anew drops the saved state from the history for good.
    history.undo();
    mark(QRect(2, 2, 4, 4));
    QVERIFY(window->isWindowModified());
    history.undo();
    QVERIFY(window->isWindowModified());
}

void tst_Fill::lostSnapshotIsTold_data()
{
    QTest::addColumn<bool>("redo");
    QTest::newRow("undo") << false;
    QTest::newRow("redo") << true;
}

// A fill's snapshot file removed behind the program's back (a cleaner of the temporary folder)
// leaves the picture as it is on undo or redo: the step stays where it was, with the marks that
// match the picture, and the user is told.
void tst_Fill::lostSnapshotIsTold()
{
    QFETCH(bool, redo);
    openMaskedPicture();
    Document* document = window->document;
    QVERIFY(fillAndWait());
    if (redo)
        window->undoAct->trigger();
    const QImage shown = *document->imageLayer->image;
    const Marks marks(*document);
    const int index = document->undoStack.index();
    const bool modified = window->isWindowModified();

    Snapshot::finishStoring();
    const QDir temporary(QDir::tempPath());
    const QStringList snapshots = temporary.entryList(
            {QString("patchfill-%1-*.png").arg(QCoreApplication::applicationPid())});
    QVERIFY(!snapshots.isEmpty());
    for (const QString& name : snapshots)
        QVERIFY(QFile::remove(temporary.filePath(name)));

    QString shownMessage;
    DialogAnswer<MessageDlg> answer([&](MessageDlg* dialog) {
        shownMessage = dialog->label->text();
        dialog->buttonBox->buttons().value(0)->click();
    });
    (redo ? window->redoAct : window->undoAct)->trigger();
    QCOMPARE(answer.opened, 1);
    QCOMPARE(shownMessage, QString("The copy of the picture kept for this step can no longer be "
                                   "read: the step stays as it was."));
    QCOMPARE(*document->imageLayer->image, shown);
    QCOMPARE(document->undoStack.index(), index);
    QVERIFY(Marks(*document) == marks);
    QCOMPARE(window->isWindowModified(), modified);
}

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], ShortOfMemoryArgument) == 0)
        return tst_Fill::fillShortOfMemory(argc, argv);
    QTEST_MAIN_IMPL(tst_Fill)
}
#include "tst_fill.moc"
