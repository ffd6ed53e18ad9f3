#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>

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
    void unreadableSnapshotChangesNothing();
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
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 8);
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
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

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
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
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
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 42);
    for (int i = 0; i < 21; ++i)
        doc.undoStack.undo();
    doc.undoStack.redo();
    QCOMPARE(openFiles(), before);
}

void tst_UndoCommands::unreadableSnapshotChangesNothing()
{
    const QImage original = noise(QSize(30, 30), QImage::Format_RGB32, 50);
    const QImage result = noise(QSize(30, 30), QImage::Format_RGB32, 51);
    Document doc(new QImage(original));

    // The file of the old pixels no longer holds a picture: undo leaves the picture as it is.
    auto* command = new ImageChangeCommand(doc.imageLayer, QRect(4, 4, 10, 10), result);
    Snapshot::finishStoring();
    QVERIFY(!command->before->fileName().isEmpty());
    doc.undoStack.push(command);
    const QImage filled = *doc.imageLayer->image;
    QFile spoiled(command->before->fileName());
    QVERIFY(spoiled.open(QIODevice::WriteOnly | QIODevice::Truncate));
    spoiled.write("not a picture");
    spoiled.close();
    doc.undoStack.undo();
    QCOMPARE(*doc.imageLayer->image, filled);

    // An empty rectangle snapshots nothing and applies as nothing.
    doc.undoStack.push(new ImageChangeCommand(doc.imageLayer, QRect(), result));
    doc.undoStack.undo();
    doc.undoStack.redo();
    QCOMPARE(*doc.imageLayer->image, filled);
}

QTEST_MAIN(tst_UndoCommands)
#include "tst_undocommands.moc"
