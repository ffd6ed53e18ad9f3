#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "document.h"
#include "imagechangecommand.h"
#include "imagelayer.h"
#include "snapshotfiles.h"
#include "tempdiroverride.h"
#include "testsettings.h"

namespace {

// A file of a few bytes last written `age` seconds ago.
bool writeFile(const QString& path, int age)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("pixels") != 6 || !file.flush())
        return false;
    return file.setFileTime(QDateTime::currentDateTime().addSecs(-age),
                            QFileDevice::FileModificationTime);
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
    QTest::addColumn<QString>("name");   // %1: the id of `owner`
    QTest::addColumn<QString>("owner");  // "this", "ended" or "running"
    QTest::addColumn<int>("age");        // seconds since the file was written
    QTest::addColumn<bool>("kept");

    const QString snapshot = QStringLiteral("patchfill-%1-AbCdEf.png");
    QTest::newRow("this process") << snapshot << "this" << 0 << true;
    QTest::newRow("running process") << snapshot << "running" << 0 << true;
    QTest::newRow("ended process") << snapshot << "ended" << 0 << false;
    QTest::newRow("id used again by a later process") << snapshot << "running" << 3600 << false;
    QTest::newRow("id used again by this process") << snapshot << "this" << 3600 << false;
    QTest::newRow("other suffix") << "patchfill-%1-AbCdEf.jpg" << "ended" << 0 << true;
    QTest::newRow("other program") << "patchwork-%1-AbCdEf.png" << "ended" << 0 << true;
    QTest::newRow("no process id") << "patchfill-x%1-AbCdEf.png" << "ended" << 0 << true;
    QTest::newRow("no random part") << "patchfill-%1.png" << "ended" << 0 << true;
}

void tst_SnapshotFiles::staleFilesGo()
{
    QFETCH(QString, name);
    QFETCH(QString, owner);
    QFETCH(int, age);
    QFETCH(bool, kept);

    const qint64 pid = owner == "this"      ? QCoreApplication::applicationPid()
                       : owner == "running" ? running.processId()
                                            : endedPid;
    QVERIFY(pid > 0);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(name.arg(pid));
    QVERIFY(writeFile(file, age));

    QCOMPARE(removeStaleSnapshots(dir.path()), kept ? 0 : 1);
    QCOMPARE(QFile::exists(file), kept);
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
    const QStringList snapshots = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(snapshots.size(), 2);
    const QString stale = dir.filePath(QStringLiteral("patchfill-%1-AbCdEf.png").arg(endedPid));
    QVERIFY(writeFile(stale, 0));

    QCOMPARE(removeStaleSnapshots(), 1);
    QVERIFY(!QFile::exists(stale));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), snapshots);
    doc.undoStack.undo();
    QCOMPARE(doc.imageLayer->image->pixel(6, 6), QColor(Qt::darkGreen).rgb());
}

QTEST_MAIN(tst_SnapshotFiles)
#include "tst_snapshotfiles.moc"
