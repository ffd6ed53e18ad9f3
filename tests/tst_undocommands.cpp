#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>

#include <sys/resource.h>
#include <unistd.h>

#include "addresslimit.h"
#include "document.h"
#include "donor.h"
#include "fixtures.h"
#include "guidelayer.h"
#include "imagechangecommand.h"
#include "imagelayer.h"
#include "lassoaction.h"
#include "linechangecommand.h"
#include "markeraction.h"
#include "scribble.h"
#include "scribblechangecommand.h"
#include "scribbleclearcommand.h"
#include "tempdiroverride.h"
#include "testsettings.h"

namespace {

// `base` with `rect` taken from `patch`.
QImage patched(const QImage& base, const QImage& patch, const QRect& rect)
{
    QImage result = base;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            reinterpret_cast<QRgb*>(result.scanLine(y))[x] =
                reinterpret_cast<const QRgb*>(patch.constScanLine(y))[x];
    return result;
}

// The snapshot files in `folder`, without the lock file that this process keeps there.
QStringList snapshotFilesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files);
}

MarkerAction* marker(QRgb color, int width, const QVector<QPoint>& points)
{
    auto* stroke = new MarkerAction(width, color);
    for (const QPoint& p : points)
        stroke->addPoint(p);
    return stroke;
}

// What the user sees and the fill reads of the mask and donor layers.
struct Marks
{
    explicit Marks(const Document& doc)
        : mask(*doc.mask->image), donor(*doc.donor->image), maskBounds(doc.mask->bounds),
          donorBounds(doc.donor->bounds), maskActions(doc.mask->actions),
          donorActions(doc.donor->actions) {}
    // The donor's list is left out: once listed, the automatic area stays listed when the
    // mask empties. Its raster and bounds tell what matters.
    bool operator==(const Marks& o) const
    {
        return mask == o.mask && donor == o.donor && maskBounds == o.maskBounds
            && donorBounds == o.donorBounds && maskActions == o.maskActions;
    }
    QImage mask;
    QImage donor;
    QRect maskBounds;
    QRect donorBounds;
    QVector<ScribbleAction*> maskActions;
    QVector<ScribbleAction*> donorActions;
};

// Run with this argument and a case, the test binary makes a snapshot with only little memory
// left to it. It ends with one of these codes.
const char ShortOfMemoryArgument[] = "--snapshot-short-of-memory";
enum ShortOfMemoryExit { Passed = 0, Failed = 1, NoLimit = 2, LimitDidNotBite = 3 };

// A snapshot of 6000 x 6000 pixels of noise, whose PNG is larger than the memory left.
int pngBufferCannotGrow()
{
    {
        // The storing thread runs and has its memory before the limit.
        Snapshot warmUp(noise(QSize(16, 16), QImage::Format_RGB32, 80));
        Snapshot::finishStoring();
    }
    const QImage pixels = noise(QSize(6000, 6000), QImage::Format_RGB32, 81);
    if (!limitAddressSpace(16 << 20))
        return NoLimit;
    Snapshot snapshot(pixels);
    Snapshot::finishStoring();
    liftAddressSpaceLimit();
    if (!snapshot.fileName().isEmpty() || !snapshot.png().isEmpty())
        return LimitDidNotBite;
    return snapshot.load() == pixels ? Passed : Failed;
}

// The first snapshot of the process, when not even a thread's stack can be mapped any more.
int storingThreadCannotStart()
{
    const QImage pixels = noise(QSize(64, 64), QImage::Format_RGB32, 82);
    std::unique_ptr<Snapshot> snapshot;
    if (!limitAddressSpace(1 << 20))
        return NoLimit;
    snapshot = std::make_unique<Snapshot>(pixels);
    liftAddressSpaceLimit();
    Snapshot::finishStoring();
    if (!snapshot->fileName().isEmpty())
        return LimitDidNotBite;
    if (snapshot->load() != pixels)
        return Failed;
    // The next snapshot starts the thread, which stores the waiting one as well.
    Snapshot later(pixels);
    Snapshot::finishStoring();
    return !later.fileName().isEmpty() && !snapshot->fileName().isEmpty()
                   && snapshot->load() == pixels
               ? Passed
               : Failed;
}

// A fill step of 6000 x 6000 pixels when its snapshots cannot be copied: the step must say so.
int copiesCannotBeMade()
{
    const QImage picture = noise(QSize(6000, 6000), QImage::Format_RGB32, 83);
    const QRect rect = picture.rect();
    if (!limitAddressSpace(16 << 20))
        return NoLimit;
    Snapshot* before = ImageChangeCommand::makeSnapshot(picture, rect);
    const QImage pixels = picture.copy(rect);
    liftAddressSpaceLimit();
    if (before->isComplete() && !pixels.isNull()) {
        delete before;
        return LimitDidNotBite;
    }
    const ImageChangeCommand command(nullptr, rect, before, pixels);
    return command.isComplete() ? Failed : Passed;
}

int snapshotShortOfMemory(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray which = argv[2];
    if (which == "png buffer")
        return pngBufferCannotGrow();
    if (which == "thread start")
        return storingThreadCannotStart();
    if (which == "copies")
        return copiesCannotBeMade();
    return NoLimit;
}

} // namespace

class tst_UndoCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }

    void strokeUndoRedo_data();
    void strokeUndoRedo();
    void clearBringsBackTheSameStrokes();
    void lineUndoRedo();
    void imageChangeUndoRedo_data();
    void imageChangeUndoRedo();
    void fillStepUndoesAsOne();
    void snapshotStaysInMemoryWithoutTemporaryFiles();
    void undoAndRedoWhileSnapshotsAreStored();
    void snapshotFilesGoWithTheirCommand();
    void snapshotsHoldNoOpenFiles();
    void unreadableSnapshotChangesNothing_data();
    void unreadableSnapshotChangesNothing();
    void incompleteStepIsTold_data();
    void incompleteStepIsTold();
    void snapshotShortOfMemory_data();
    void snapshotShortOfMemory();
};

void tst_UndoCommands::strokeUndoRedo_data()
{
    QTest::addColumn<bool>("onDonor");
    QTest::addColumn<QRgb>("color");
    QTest::newRow("mask marker") << false << MaskColor;
    QTest::newRow("donor marker") << true << DonorColor;
    QTest::newRow("eraser on an empty mask") << false << EraserColor;
}

void tst_UndoCommands::strokeUndoRedo()
{
    QFETCH(bool, onDonor);
    QFETCH(QRgb, color);

    Document doc(new QImage(noise(QSize(80, 60), QImage::Format_RGB32, 1)));
    Scribble* layer = onDonor ? doc.donor : doc.mask;
    const Marks empty(doc);
    MarkerAction* stroke = marker(color, 6, {QPoint(10, 10), QPoint(40, 30), QPoint(70, 20)});

    doc.undoStack.push(new ScribbleChangeCommand(layer, stroke));
    QCOMPARE(layer->actions, QVector<ScribbleAction*>{stroke});
    QCOMPARE(layer->bounds, QRect(QPoint(5, 5), QPoint(75, 35)));
    const QRgb expected = color == EraserColor ? 0u : color;
    QCOMPARE(layer->image->pixel(40, 30), expected);
    const Marks pushed(doc);

    doc.undoStack.undo();
    QVERIFY(Marks(doc) == empty);

    doc.undoStack.redo();
    QVERIFY(Marks(doc) == pushed);
}

void tst_UndoCommands::clearBringsBackTheSameStrokes()
{
    Document doc(new QImage(noise(QSize(80, 60), QImage::Format_RGB32, 2)));
    auto* a = marker(MaskColor, 10, {QPoint(10, 10), QPoint(50, 40)});
    auto* b = new LassoAction(EraserColor, rectPolygon(QRect(20, 15, 10, 10)));
    auto* c = marker(MaskColor, 4, {QPoint(25, 20)});
    auto* d = new LassoAction(DonorColor, rectPolygon(QRect(60, 40, 15, 15)));
    for (ScribbleAction* s : {static_cast<ScribbleAction*>(a), static_cast<ScribbleAction*>(b),
                              static_cast<ScribbleAction*>(c)})
        doc.undoStack.push(new ScribbleChangeCommand(doc.mask, s));
    doc.undoStack.push(new ScribbleChangeCommand(doc.donor, d));
    const Marks before(doc);
    QCOMPARE(before.maskActions, (QVector<ScribbleAction*>{a, b, c}));
    QCOMPARE(before.donorActions, (QVector<ScribbleAction*>{doc.donor->autoArea, d}));

    doc.undoStack.push(new ScribbleClearCommand(doc.mask));
    QVERIFY(doc.mask->actions.isEmpty());
    QVERIFY(doc.mask->bounds.isNull());
    QCOMPARE(doc.mask->image->pixel(10, 10), 0u);
    const Marks cleared(doc);

    doc.undoStack.undo();
    QVERIFY(Marks(doc) == before);
    doc.undoStack.redo();
    QVERIFY(Marks(doc) == cleared);

    // Clearing the donor as well, then undoing both, in the order a clear-all would: the
    // donor comes back before the mask, and must still leave out the masked pixels.
    doc.undoStack.push(new ScribbleClearCommand(doc.donor));
    QVERIFY(doc.donor->actions.isEmpty());
    QCOMPARE(doc.donor->image->pixel(65, 45), 0u);
    doc.undoStack.undo();
    doc.undoStack.undo();
    QVERIFY(Marks(doc) == before);
    QCOMPARE(doc.donor->actions, before.donorActions);
}

void tst_UndoCommands::lineUndoRedo()
{
    Document doc(new QImage(noise(QSize(50, 40), QImage::Format_RGB32, 3)));
    const QImage ramp = doc.guideLayer->guidance();
    const QVector<QLine> lines{QLine(0, 20, 49, 20), QLine(10, 0, 10, 39)};

    doc.undoStack.push(new LineChangeCommand(doc.guideLayer, {}, lines));
    QCOMPARE(doc.guideLayer->lines, lines);
    QVERIFY(doc.guideLayer->guidance() != ramp);

    doc.undoStack.undo();
    QVERIFY(doc.guideLayer->lines.isEmpty());
    QCOMPARE(doc.guideLayer->guidance(), ramp);

    doc.undoStack.redo();
    QCOMPARE(doc.guideLayer->lines, lines);
    QVERIFY(doc.guideLayer->guidance() != ramp);

    // An edit of one line: undo gives back the list as it was, line order included.
    const QVector<QLine> moved{QLine(0, 20, 49, 25), QLine(10, 0, 10, 39)};
    doc.undoStack.push(new LineChangeCommand(doc.guideLayer, lines, moved));
    QCOMPARE(doc.guideLayer->lines, moved);
    doc.undoStack.undo();
    QCOMPARE(doc.guideLayer->lines, lines);
}

void tst_UndoCommands::imageChangeUndoRedo_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QRect>("rect");

    const QImage::Format rgb = QImage::Format_RGB32;
    const QImage::Format argb = QImage::Format_ARGB32;
    QTest::newRow("inside") << rgb << QRect(QPoint(7, 5), QPoint(30, 21));
    QTest::newRow("bottom right corner") << rgb << QRect(QPoint(20, 30), QPoint(39, 39));
    QTest::newRow("one pixel at the origin") << rgb << QRect(0, 0, 1, 1);
    QTest::newRow("whole picture") << rgb << QRect(0, 0, 40, 40);
    QTest::newRow("with alpha") << argb << QRect(QPoint(3, 4), QPoint(35, 36));
}

void tst_UndoCommands::imageChangeUndoRedo()
{
    QFETCH(QImage::Format, format);
    QFETCH(QRect, rect);

    const QImage original = noise(QSize(40, 40), format, 10);
    const QImage result = noise(QSize(40, 40), format, 11);
    Document doc(new QImage(original));
    const QImage& picture = *doc.imageLayer->image;
    const QImage expected = patched(original, result, rect);

    doc.undoStack.push(new ImageChangeCommand(doc.imageLayer, rect, result));
    QCOMPARE(picture, expected);
    doc.undoStack.undo();
    QCOMPARE(picture, original);
    doc.undoStack.redo();
    QCOMPARE(picture, expected);
    QCOMPARE(picture.format(), format);
}

void tst_UndoCommands::fillStepUndoesAsOne()
{
    const QImage original = noise(QSize(60, 60), QImage::Format_RGB32, 20);
    Document doc(new QImage(original));
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, marker(MaskColor, 8, {QPoint(20, 20), QPoint(30, 25)})));
    doc.undoStack.push(new ScribbleChangeCommand(doc.donor, marker(DonorColor, 4, {QPoint(50, 50)})));
    const QVector<QLine> lines{QLine(0, 30, 59, 30)};
    doc.undoStack.push(new LineChangeCommand(doc.guideLayer, {}, lines));
    const Marks marks(doc);
    const QRect rect = doc.mask->bounds;

    const QImage result = noise(QSize(60, 60), QImage::Format_RGB32, 21);
    doc.undoStack.beginMacro(QString());
    doc.undoStack.push(new ImageChangeCommand(doc.imageLayer, rect, result));
    doc.undoStack.beginMacro(QString());
    doc.undoStack.push(new ScribbleClearCommand(doc.mask));
    doc.undoStack.push(new ScribbleClearCommand(doc.donor));
    doc.undoStack.push(new LineChangeCommand(doc.guideLayer, doc.guideLayer->lines, {}));
    doc.undoStack.endMacro();
    doc.undoStack.endMacro();

    const QImage filled = patched(original, result, rect);
    auto checkFilled = [&] {
        QCOMPARE(*doc.imageLayer->image, filled);
        QVERIFY(doc.mask->actions.isEmpty());
        QVERIFY(doc.donor->actions.isEmpty());
        QVERIFY(doc.guideLayer->lines.isEmpty());
        QVERIFY(doc.mask->bounds.isNull());
    };
    checkFilled();

    doc.undoStack.undo();
    QCOMPARE(*doc.imageLayer->image, original);
    QVERIFY(Marks(doc) == marks);
    QCOMPARE(doc.donor->actions, marks.donorActions);
    QCOMPARE(doc.guideLayer->lines, lines);

    doc.undoStack.redo();
    checkFilled();
}

void tst_UndoCommands::snapshotStaysInMemoryWithoutTemporaryFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QImage original = noise(QSize(50, 50), QImage::Format_RGB32, 30);
    const QImage result = noise(QSize(50, 50), QImage::Format_RGB32, 31);
    const QRect rect(QPoint(5, 6), QPoint(44, 40));
    Document doc(new QImage(original));

    // No temporary file can be created below a path that is a file, not a folder; unlike
    // folder permissions, this holds for every user.
    QFile notAFolder(dir.filePath("file"));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    auto* command = [&] {
        TempDirOverride tmp(QFile::encodeName(notAFolder.fileName()));
        QTemporaryFile probe;
        if (probe.open())
            return static_cast<ImageChangeCommand*>(nullptr);
        auto* made = new ImageChangeCommand(doc.imageLayer, rect, result);
        Snapshot::finishStoring();
        return made;
    }();
    if (!command)
        QSKIP("temporary files can still be created here");
    QVERIFY(command->before->fileName().isEmpty());
    QVERIFY(command->after->fileName().isEmpty());
    QVERIFY(!command->before->png().isEmpty());
    QVERIFY(!command->after->png().isEmpty());

    doc.undoStack.push(command);
    QCOMPARE(*doc.imageLayer->image, patched(original, result, rect));
    doc.undoStack.undo();
    QCOMPARE(*doc.imageLayer->image, original);
    doc.undoStack.redo();
    QCOMPARE(*doc.imageLayer->image, patched(original, result, rect));
}

// Snapshots are stored in the background: undo and redo must not wait for that, nor depend on
// how far it has come.
void tst_UndoCommands::undoAndRedoWhileSnapshotsAreStored()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TempDirOverride tmp(QFile::encodeName(dir.path()));
    const QImage original = noise(QSize(700, 500), QImage::Format_RGB32, 70);
    Document doc(new QImage(original));
    QImage expected = original;
    QVector<QImage> states{original};
    for (int i = 0; i < 4; ++i) {
        const QImage result = noise(original.size(), QImage::Format_RGB32, 71 + i);
        const QRect rect(20 * i, 10 * i, 600, 400);
        doc.undoStack.push(new ImageChangeCommand(doc.imageLayer, rect, result));
        expected = patched(expected, result, rect);
        QCOMPARE(*doc.imageLayer->image, expected);
        states.append(expected);
        // At once, while this step's snapshots may still be on their way to the disk.
        doc.undoStack.undo();
        QCOMPARE(*doc.imageLayer->image, states[i]);
        doc.undoStack.redo();
        QCOMPARE(*doc.imageLayer->image, expected);
    }
    Snapshot::finishStoring();
    for (int i = 3; i >= 0; --i) {
        doc.undoStack.undo();
        QCOMPARE(*doc.imageLayer->image, states[i]);
    }
    QCOMPARE(snapshotFilesIn(dir.path()).size(), 8);
}

void tst_UndoCommands::snapshotFilesGoWithTheirCommand()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TempDirOverride tmp(QFile::encodeName(dir.path()));
    const QImage result = noise(QSize(30, 30), QImage::Format_RGB32, 40);
    auto doc = std::make_unique<Document>(new QImage(noise(QSize(30, 30), QImage::Format_RGB32, 41)));

    // Commands deleted while their snapshots are being stored leave nothing behind.
    for (int i = 0; i < 10; ++i)
        delete new ImageChangeCommand(doc->imageLayer, QRect(i, i, 12, 12), result);
    Snapshot::finishStoring();
    QCOMPARE(snapshotFilesIn(dir.path()), QStringList());

    auto* first = new ImageChangeCommand(doc->imageLayer, QRect(0, 0, 10, 10), result);
    auto* second = new ImageChangeCommand(doc->imageLayer, QRect(5, 5, 20, 20), result);
    Snapshot::finishStoring();
    QVERIFY(first->before->png().isEmpty()); // on disk, not in memory
    const QStringList firstFiles{first->before->fileName(), first->after->fileName()};
    const QStringList secondFiles{second->before->fileName(), second->after->fileName()};
    // Named after this process, so that a later start can tell whether they are left over.
    const QRegularExpression pattern(QStringLiteral("^%1/patchfill-%2-[A-Za-z0-9]{6}\\.png$")
                                             .arg(QRegularExpression::escape(dir.path()))
                                             .arg(QCoreApplication::applicationPid()));
    for (const QString& name : firstFiles + secondFiles) {
        QVERIFY2(pattern.match(name).hasMatch(), qPrintable(name));
        QVERIFY(QFile::exists(name));
    }

    // An undone command pushed over is deleted with its files.
    doc->undoStack.push(first);
    doc->undoStack.undo();
    doc->undoStack.push(second);
    for (const QString& name : firstFiles)
        QVERIFY(!QFile::exists(name));
    for (const QString& name : secondFiles)
        QVERIFY(QFile::exists(name));

    doc.reset();
    for (const QString& name : secondFiles)
        QVERIFY(!QFile::exists(name));
    QCOMPARE(snapshotFilesIn(dir.path()), QStringList());
}

// A long undo history must not use up the process's file descriptors: a snapshot file is open
// only while it is written or read.
void tst_UndoCommands::snapshotsHoldNoOpenFiles()
{
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    if (!descriptors.exists())
        QSKIP("this system does not list a process's open files in /proc");
    const auto openFiles = [&descriptors] {
        return descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
    };
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TempDirOverride tmp(QFile::encodeName(dir.path()));
    const QImage result = noise(QSize(30, 30), QImage::Format_RGB32, 60);
    Document doc(new QImage(noise(QSize(30, 30), QImage::Format_RGB32, 61)));
    // The first snapshot loads the PNG plugin, which may keep files of its own.
    doc.undoStack.push(new ImageChangeCommand(doc.imageLayer, QRect(0, 0, 4, 4), result));
    Snapshot::finishStoring();
    const int before = openFiles();

    for (int i = 0; i < 20; ++i)
        doc.undoStack.push(new ImageChangeCommand(doc.imageLayer, QRect(i, i, 8, 8), result));
    Snapshot::finishStoring();
    QCOMPARE(openFiles(), before);
    QCOMPARE(snapshotFilesIn(dir.path()).size(), 42);
    for (int i = 0; i < 21; ++i)
        doc.undoStack.undo();
    doc.undoStack.redo();
    QCOMPARE(openFiles(), before);
}

void tst_UndoCommands::unreadableSnapshotChangesNothing_data()
{
    QTest::addColumn<bool>("removed");
    QTest::newRow("file spoiled") << false;
    QTest::newRow("file removed by a temporary-file cleaner") << true;
}

void tst_UndoCommands::unreadableSnapshotChangesNothing()
{
    QFETCH(bool, removed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TempDirOverride tmp(QFile::encodeName(dir.path()));
    const QImage original = noise(QSize(30, 30), QImage::Format_RGB32, 50);
    const QImage result = noise(QSize(30, 30), QImage::Format_RGB32, 51);
    Document doc(new QImage(original));

    // The file of the old pixels no longer holds a picture: undo leaves the picture as it is,
    // and the command tells so.
    auto* command = new ImageChangeCommand(doc.imageLayer, QRect(4, 4, 10, 10), result);
    Snapshot::finishStoring();
    QVERIFY(!command->before->fileName().isEmpty());
    doc.undoStack.push(command);
    QVERIFY(!command->lastApplyFailed());
    const QImage filled = *doc.imageLayer->image;
    QFile spoiled(command->before->fileName());
    if (removed) {
        QVERIFY(spoiled.remove());
    } else {
        QVERIFY(spoiled.open(QIODevice::WriteOnly | QIODevice::Truncate));
        spoiled.write("not a picture");
        spoiled.close();
    }
    doc.undoStack.undo();
    QCOMPARE(*doc.imageLayer->image, filled);
    QVERIFY(command->lastApplyFailed());
    doc.undoStack.redo();
    QVERIFY(!command->lastApplyFailed());

    // An empty rectangle snapshots nothing and applies as nothing, which is no failure.
    auto* nothing = new ImageChangeCommand(doc.imageLayer, QRect(), result);
    doc.undoStack.push(nothing);
    doc.undoStack.undo();
    QVERIFY(!nothing->lastApplyFailed());
    doc.undoStack.redo();
    QVERIFY(!nothing->lastApplyFailed());
    QCOMPARE(*doc.imageLayer->image, filled);
}

void tst_UndoCommands::incompleteStepIsTold_data()
{
    // A null image stands for a copy that could not be made.
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("beforeCopied");
    QTest::addColumn<bool>("afterCopied");
    QTest::addColumn<bool>("complete");
    const QRect rect(3, 3, 10, 10);
    QTest::newRow("both copied") << rect << true << true << true;
    QTest::newRow("empty rectangle") << QRect() << false << false << true;
    QTest::newRow("pixels before missing") << rect << false << true << false;
    QTest::newRow("pixels after missing") << rect << true << false << false;
}

// The main window asks before it pushes a fill step; a step that is pushed all the same applies
// what it has and leaves the picture as it is where it has nothing.
void tst_UndoCommands::incompleteStepIsTold()
{
    QFETCH(QRect, rect);
    QFETCH(bool, beforeCopied);
    QFETCH(bool, afterCopied);
    QFETCH(bool, complete);

    const QImage original = noise(QSize(20, 20), QImage::Format_RGB32, 90);
    const QImage result = noise(QSize(20, 20), QImage::Format_RGB32, 91);
    Document doc(new QImage(original));
    auto* before = rect.isEmpty() ? new Snapshot
                                  : new Snapshot(beforeCopied ? original.copy(rect) : QImage());
    auto* command = new ImageChangeCommand(doc.imageLayer, rect, before,
                                           afterCopied ? result.copy(rect) : QImage());
    QCOMPARE(command->isComplete(), complete);

    doc.undoStack.push(command);
    QCOMPARE(command->lastApplyFailed(), !afterCopied && !rect.isEmpty());
    const QImage pushed = *doc.imageLayer->image;
    QCOMPARE(pushed, afterCopied ? patched(original, result, rect) : original);
    doc.undoStack.undo();
    QCOMPARE(command->lastApplyFailed(), !beforeCopied && !rect.isEmpty());
    QCOMPARE(*doc.imageLayer->image, beforeCopied || rect.isEmpty() ? original : pushed);
}

void tst_UndoCommands::snapshotShortOfMemory_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("PNG buffer cannot grow") << "png buffer";
    QTest::newRow("storing thread cannot start") << "thread start";
    QTest::newRow("no memory for the copies") << "copies";
}

// Each case runs in a process of its own, whose address space is limited as with ulimit -v: a
// failure that ended the program ends that process.
void tst_UndoCommands::snapshotShortOfMemory()
{
    QFETCH(QString, which);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer maps far more address space than the limit leaves");
#endif
    if (!QFile::exists(QStringLiteral("/proc/self/statm")))
        QSKIP("this system does not tell a process's mapped memory in /proc");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess limited;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), dir.path());
    limited.setProcessEnvironment(environment);
    limited.setProcessChannelMode(QProcess::MergedChannels);
    limited.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(ShortOfMemoryArgument), which});
    QVERIFY(limited.waitForFinished(120000));
    const QByteArray output = limited.readAll();
    QVERIFY2(limited.exitStatus() == QProcess::NormalExit, output.constData());
    if (limited.exitCode() == NoLimit)
        QSKIP("the address space cannot be limited here");
    if (limited.exitCode() == LimitDidNotBite)
        QSKIP("the limit left enough memory here");
    QVERIFY2(limited.exitCode() == Passed, output.constData());
}

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], ShortOfMemoryArgument) == 0)
        return snapshotShortOfMemory(argc, argv);
    QTEST_MAIN_IMPL(tst_UndoCommands)
}
#include "tst_undocommands.moc"
