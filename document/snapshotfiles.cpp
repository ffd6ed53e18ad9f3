#include "snapshotfiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace {

enum class Writer { Gone, Running, Unknown };

// The file's writer may have started up to this much after the file's time and still be its
// writer: the system's start, which process start times count from, is known to a second only.
const qint64 StartSlackMs = 2000;

#ifdef Q_OS_LINUX
// When the system started, in seconds since the epoch; 0 when that cannot be read.
qint64 bootTime()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // Files in /proc report no size: read them whole, never line by line up to atEnd().
    for (const QByteArray& line : stat.readAll().split('\n')) {
        if (line.startsWith("btime "))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

// Whether the writer of a file named after `pid` and last written at `written` still runs. It is
// gone when no process has that id, when the process has ended but not been collected (a
// zombie) and when the process started after the file was written: the id was used again.
Writer writerOf(qint64 pid, const QDateTime& written)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)) ? Writer::Unknown
                                                                      : Writer::Gone;
    // The command name (field 2) is in parentheses and may hold spaces and parentheses itself:
    // the fields are counted from the last one, field 3 (the state) first.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.value(0) == "Z")
        return Writer::Gone;
    bool ok = false;
    const qint64 startTicks = fields.value(19).toLongLong(&ok);  // field 22
    const qint64 boot = bootTime();
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ok || boot <= 0 || ticksPerSecond <= 0)
        return Writer::Unknown;
    const qint64 startedMs = boot * 1000 + startTicks * 1000 / ticksPerSecond;
    return startedMs > written.toMSecsSinceEpoch() + StartSlackMs ? Writer::Gone
                                                                  : Writer::Running;
}
#endif

// Whether the writer of a file named after `pid` and last written at `written` still runs.
Writer processState(qint64 pid, const QDateTime& written)
{
#if defined(Q_OS_LINUX)
    if (QFileInfo::exists(QStringLiteral("/proc/self/stat")))
        return writerOf(pid, written);
#endif
#ifdef Q_OS_UNIX
    Q_UNUSED(written)
    // Without /proc an id in use cannot be told from an id used again: it counts as running.
    if (::kill(pid_t(pid), 0) == 0 || errno == EPERM)
        return Writer::Running;
    return errno == ESRCH ? Writer::Gone : Writer::Unknown;
#else
    Q_UNUSED(pid)
    Q_UNUSED(written)
    return Writer::Unknown;
#endif
}

bool ownedByThisUser(const QFileInfo& file)
{
#ifdef Q_OS_UNIX
    return file.ownerId() == uint(::getuid());
#else
    Q_UNUSED(file)
    return true;
#endif
}

} // namespace

QString snapshotFileTemplate()
{
    return QDir(QDir::tempPath())
            .filePath(QStringLiteral("patchfill-%1-XXXXXX.png")
                              .arg(QCoreApplication::applicationPid()));
}

int removeStaleSnapshots(const QString& folder)
{
    static const QRegularExpression name(
            QStringLiteral("^patchfill-([0-9]{1,9})-[A-Za-z0-9]{6}\\.png$"));
    const QDir dir(folder.isEmpty() ? QDir::tempPath() : folder);
    int removed = 0;
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("patchfill-*.png")},
                                                  QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& file : files) {
        const QRegularExpressionMatch match = name.match(file.fileName());
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        if (pid <= 0 || !ownedByThisUser(file))
            continue;
        if (processState(pid, file.lastModified()) == Writer::Gone
            && QFile::remove(file.filePath()))
            ++removed;
    }
    return removed;
}
