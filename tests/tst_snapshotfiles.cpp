#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

#include <sys/file.h>

#include "document.h"
#include "imagechangecommand.h"
#include "imagelayer.h"
#include "snapshotfiles.h"
#include "tempdiroverride.h"
#include "testsettings.h"

namespace {

// Run with this argument, the test binary stores one snapshot in the temporary folder, writes
// its file name to standard output and waits until its standard input closes.
const char WriterArgument[] = "--write-snapshot";

// Sets the file's time to `age` seconds ago (into the future when negative).
bool age(const QString& path, int seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                            QFileDevice::FileModificationTime);
}

// A file of a few bytes last written `seconds` ago.
bool writeFile(const QString& path, int seconds)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("pixels") != 6 || !file.flush())
        return false;
    file.close();
    return age(path, seconds);
}

int writeSnapshotAndWait(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QImage pixels(8, 8, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    Snapshot snapshot(pixels);
    Snapshot::finishStoring();
    if (snapshot.fileName().isEmpty())
        return 1;
    std::printf("%s\n", QFile::encodeName(snapshot.fileName()).constData());
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}

} // namespace

class tst_SnapshotFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void staleFilesGo_data();
    void staleFilesGo();
    void writerKeepsItsFilesWhileItRuns_data();
    void writerKeepsItsFilesWhileItRuns();
    void snapshotsOfThisProcessStay();

private:
    // Started before any file of a test is written, and running until the end.
    QProcess running;
    // A process id that no process has any more.
    qint64 endedPid = 0;
};

void tst_SnapshotFiles::initTestCase()
{
    isolateSettings();
    running.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    if (!running.waitForStarted() || !ended.waitForStarted())
        QSKIP("no helper processes can be started here");
    endedPid = ended.processId();
    QVERIFY(endedPid > 0);
    QVERIFY(ended.waitForFinished());
}

void tst_SnapshotFiles::cleanupTestCase()
{
    running.kill();
    running.waitForFinished();
}

void tst_SnapshotFiles::staleFilesGo_data()
{
    QTest::addColumn<QString>("name");   // %1: the id of `owner`; empty: no snapshot file
    QTest::addColumn<QString>("owner");  // "this", "ended" or "running"
    // The lock file named after the owner: "none", "held" (by the owner, as far as the clean-up
    // can tell) or "free".
    QTest::addColumn<QString>("lock");
    QTest::addColumn<int>("age");        // seconds since the file was written
    QTest::addColumn<bool>("kept");

    const QString snapshot = QStringLiteral("patchfill-%1-AbCdEf.png");
    QTest::newRow("this process") << snapshot << "this" << "held" << 0 << true;
    // The clock stepped forward after the file was written: by the times, its writer started
    // after it.
    QTest::newRow("this process, clock stepped forward")
            << snapshot << "this" << "held" << 3600 << true;
    QTest::newRow("running process, clock stepped forward")
            << snapshot << "running" << "held" << 3600 << true;
    QTest::newRow("ended process") << snapshot << "ended" << "free" << 0 << false;
    QTest::newRow("ended process, its lock file alone") << "" << "ended" << "free" << 0 << false;
    QTest::newRow("id used again after a crash") << snapshot << "running" << "free" << 0 << false;
    // A former process with this process's id: this one has written no snapshots here.
    QTest::newRow("id used again by this process") << snapshot << "this" << "none" << 3600 << false;
    QTest::newRow("id used again by this process, file from the future")
            << snapshot << "this" << "none" << -3600 << false;
    // Files of a version that took no lock go only when no process has their id.
    QTest::newRow("no lock file, ended process") << snapshot << "ended" << "none" << 0 << false;
    QTest::newRow("no lock file, running process") << snapshot << "running" << "none" << 0 << true;
    QTest::newRow("no lock file, id perhaps used again")
            << snapshot << "running" << "none" << 3600 << true;
    QTest::newRow("other suffix") << "patchfill-%1-AbCdEf.jpg" << "ended" << "none" << 0 << true;
    QTest::newRow("other program") << "patchwork-%1-AbCdEf.png" << "ended" << "none" << 0 << true;
    QTest::newRow("no process id") << "patchfill-x%1-AbCdEf.png" << "ended" << "none" << 0 << true;
    QTest::newRow("no random part") << "patchfill-%1.png" << "ended" << "none" << 0 << true;
}

void tst_SnapshotFiles::staleFilesGo()
{
    QFETCH(QString, name);
    QFETCH(QString, owner);
    QFETCH(QString, lock);
    QFETCH(int, age);
    QFETCH(bool, kept);

    const qint64 pid = owner == "this"      ? QCoreApplication::applicationPid()
                       : owner == "running" ? running.processId()
                                            : endedPid;
    QVERIFY(pid > 0);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString lockPath = dir.filePath(QStringLiteral("patchfill-%1.lock").arg(pid));
    QFile lockFile(lockPath);
    if (lock == "held" && owner == "this") {
        // As before this process's first snapshot file there.
        TempDirOverride tmp(QFile::encodeName(dir.path()));
        snapshotFileTemplate();
        QVERIFY(QFile::exists(lockPath));
    } else if (lock == "held") {
        // This process holds it in the owner's stead: a lock of another open file conflicts.
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        QCOMPARE(::flock(lockFile.handle(), LOCK_EX | LOCK_NB), 0);
    } else if (lock == "free") {
        QVERIFY(writeFile(lockPath, age));
    }
    const QString file = name.isEmpty() ? QString() : dir.filePath(name.arg(pid));
    if (!file.isEmpty())
        QVERIFY(writeFile(file, age));

    QCOMPARE(removeStaleSnapshots(dir.path()), kept || file.isEmpty() ? 0 : 1);
    if (!file.isEmpty())
        QCOMPARE(QFile::exists(file), kept);
    QCOMPARE(QFile::exists(lockPath), lock == "held");
}

void tst_SnapshotFiles::writerKeepsItsFilesWhileItRuns_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("killed") << true;
    QTest::newRow("ended normally") << false;
}

// Another process writes a snapshot file; the clock steps forward a day before the clean-up.
void tst_SnapshotFiles::writerKeepsItsFilesWhileItRuns()
{
    QFETCH(bool, killed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), dir.path());
    writer.setProcessEnvironment(environment);
    writer.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(WriterArgument)});
    QVERIFY(writer.waitForStarted());
    while (!writer.canReadLine())
        QVERIFY2(writer.waitForReadyRead(), qPrintable(writer.errorString()));
    const QString file = QFile::decodeName(writer.readLine().trimmed());
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QVERIFY(age(file, 24 * 3600));

    QCOMPARE(removeStaleSnapshots(dir.path()), 0);
    QVERIFY(QFile::exists(file));

    if (killed) {
        writer.kill();
    } else {
        writer.closeWriteChannel();
    }
    QVERIFY(writer.waitForFinished());
    QCOMPARE(writer.exitStatus() == QProcess::NormalExit, !killed);
    QCOMPARE(removeStaleSnapshots(dir.path()), killed ? 1 : 0);
    // Its lock file went as well: at its normal end, or with its files.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// The start-up call goes to the temporary folder, where this process's own snapshots are.
void tst_SnapshotFiles::snapshotsOfThisProcessStay()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TempDirOverride tmp(QFile::encodeName(dir.path()));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    Document doc(new QImage(picture));
    picture.fill(Qt::yellow);
    doc.undoStack.push(new ImageChangeCommand(doc.imageLayer, QRect(5, 5, 10, 10), picture));
    Snapshot::finishStoring();
    const QStringList pngFiles{QStringLiteral("*.png")};
    const QStringList snapshots = QDir(dir.path()).entryList(pngFiles, QDir::Files);
    QCOMPARE(snapshots.size(), 2);
    const QString stale = dir.filePath(QStringLiteral("patchfill-%1-AbCdEf.png").arg(endedPid));
    QVERIFY(writeFile(stale, 0));

    QCOMPARE(removeStaleSnapshots(), 1);
    QVERIFY(!QFile::exists(stale));
    QCOMPARE(QDir(dir.path()).entryList(pngFiles, QDir::Files), snapshots);
    doc.undoStack.undo();
    QCOMPARE(doc.imageLayer->image->pixel(6, 6), QColor(Qt::darkGreen).rgb());
}

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], WriterArgument) == 0)
        return writeSnapshotAndWait(argc, argv);
    QTEST_MAIN_IMPL(tst_SnapshotFiles)
}

#include "tst_snapshotfiles.moc"
