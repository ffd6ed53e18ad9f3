#include "snapshotfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

enum class Writer { Gone, Running, Unknown };

QString lockFileName(qint64 pid)
{
    return QStringLiteral("patchfill-%1.lock").arg(pid);
}

// The same folder under another name (a link, a trailing slash) is the same folder.
QString folderKey(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

#ifdef Q_OS_UNIX
// A lock that a clean-up of another process holds is given back within moments: it only
// removes a few files meanwhile.
const int LockAttempts = 20;
const std::chrono::milliseconds LockRetryDelay(5);

// Whether `fd` is still the file named `path`: a lock on a file that was removed or replaced
// since it was opened guards nothing.
bool isFileAt(int fd, const QByteArray& path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Creates or opens the lock file at `path` and locks it for this process; the descriptor, or -1
// when the lock cannot be had.
int lockOwnFile(const QByteArray& path)
{
    for (int attempt = 1;; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && isFileAt(fd, path))
            return fd;
        ::close(fd);
        if (attempt == LockAttempts)
            return -1;
        std::this_thread::sleep_for(LockRetryDelay);
    }
}
#endif

void releaseOwnLocks();

// The locks of this process, one in each folder that it has written snapshot files to. A folder
// where the lock could not be had is listed all the same: this process may have files there.
class OwnLocks
{
public:
    OwnLocks() { std::atexit(releaseOwnLocks); }

    // Takes this process's lock in `folder` unless it has tried before.
    void take(const QString& folder)
    {
        const QString key = folderKey(folder);
        std::lock_guard<std::mutex> guard(mutex);
        if (locks.count(key))
            return;
        Lock& lock = locks[key];
#ifdef Q_OS_UNIX
        lock.path = QFile::encodeName(
                QDir(folder).filePath(lockFileName(QCoreApplication::applicationPid())));
        if (!released)
            lock.fd = lockOwnFile(lock.path);
#endif
    }

    // Calls removeFormer() unless this process has tried to take its lock in `folder`, and
    // takes none meanwhile: until then no snapshot file there is this process's.
    template <typename Remove>
    void unlessTaken(const QString& folder, Remove removeFormer)
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (!locks.count(folderKey(folder)))
            removeFormer();
    }

    // At a normal end: each lock file is removed while still locked, so that no clean-up
    // takes it for a dead process's.
    void release()
    {
        std::lock_guard<std::mutex> guard(mutex);
        released = true;
#ifdef Q_OS_UNIX
        for (auto& entry : locks) {
            Lock& lock = entry.second;
            if (lock.fd < 0)
                continue;
            if (isFileAt(lock.fd, lock.path))
                ::unlink(lock.path.constData());
            ::close(lock.fd);
            lock.fd = -1;
        }
#endif
    }

private:
    struct Lock {
        QByteArray path;
        int fd = -1;
    };
    std::mutex mutex;
    std::map<QString, Lock> locks;
    bool released = false;
};

OwnLocks& ownLocks()
{
    // Never deleted: the storing thread may ask for a file name while the program's statics go.
    static OwnLocks* const locks = new OwnLocks;
    return *locks;
}

void releaseOwnLocks()
{
    ownLocks().release();
}

// Whether the writer of files named after `pid` still runs, for files that have no lock file.
// It is gone when no process has that id and when the process has ended but not been collected
// (a zombie). A process that has the id is taken for the writer: without a lock, an id used
// again cannot be told from it.
Writer processState(qint64 pid)
{
#if defined(Q_OS_LINUX)
    if (QFileInfo::exists(QStringLiteral("/proc/self/stat"))) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)) ? Writer::Unknown
                                                                          : Writer::Gone;
        // The command name (field 2) is in parentheses and may hold spaces and parentheses
        // itself: the state (field 3) follows the last one.
        const QByteArray line = stat.readAll();
        return line.mid(line.lastIndexOf(')') + 2).startsWith('Z') ? Writer::Gone
                                                                   : Writer::Running;
    }
#endif
#ifdef Q_OS_UNIX
    if (::kill(pid_t(pid), 0) == 0 || errno == EPERM)
        return Writer::Running;
    return errno == ESRCH ? Writer::Gone : Writer::Unknown;
#else
    Q_UNUSED(pid)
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

#ifdef Q_OS_UNIX
enum class Lock { Missing, Held, Taken, Unknown };

// Tries to lock the lock file at `path` for this process. Taken (the descriptor in `fd`) means
// that its owner has ended; Held that it runs.
Lock takeLockFile(const QByteArray& path, int& fd)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT ? Lock::Missing : Lock::Unknown;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::getuid())
        return Lock::Unknown;
    fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return Lock::Unknown;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        return error == EWOULDBLOCK ? Lock::Held : Lock::Unknown;
    }
    // Removed or replaced meanwhile, by its owner at its end or by another clean-up: what it
    // guards now is decided next time.
    if (!isFileAt(fd, path)) {
        ::close(fd);
        fd = -1;
        return Lock::Unknown;
    }
    return Lock::Taken;
}
#endif

// Removes `files`, the snapshot files named after `pid` in `dir`, and the lock file of `pid`,
// when their writer is gone. `former` says that `pid` is this process's and that the files are
// a former process's with the same id. Returns the number of files removed.
int removeIfGone(const QDir& dir, qint64 pid, const QStringList& files, bool former)
{
#ifdef Q_OS_UNIX
    const QByteArray lockPath = QFile::encodeName(dir.filePath(lockFileName(pid)));
    int fd = -1;
    const Lock lock = takeLockFile(lockPath, fd);
    const Writer writer = lock == Lock::Taken     ? Writer::Gone
                          : lock == Lock::Held    ? Writer::Running
                          : lock == Lock::Unknown ? Writer::Unknown
                          : former                ? Writer::Gone
                                                  : processState(pid);
    int removed = 0;
    if (writer == Writer::Gone) {
        for (const QString& file : files)
            removed += QFile::remove(file) ? 1 : 0;
    }
    if (fd >= 0) {
        // Still locked while it goes, so that its id's next process makes a fresh one.
        ::unlink(lockPath.constData());
        ::close(fd);
    }
    return removed;
#else
    Q_UNUSED(dir)
    Q_UNUSED(pid)
    Q_UNUSED(files)
    Q_UNUSED(former)
    return 0;
#endif
}

} // namespace

QString snapshotFileTemplate()
{
    const QString folder = QDir::tempPath();
    ownLocks().take(folder);
    return QDir(folder).filePath(
            QStringLiteral("patchfill-%1-XXXXXX.png").arg(QCoreApplication::applicationPid()));
}

int removeStaleSnapshots(const QString& folder)
{
    static const QRegularExpression snapshotName(
            QStringLiteral("^patchfill-([0-9]{1,9})-[A-Za-z0-9]{6}\\.png$"));
    static const QRegularExpression lockName(QStringLiteral("^patchfill-([0-9]{1,9})\\.lock$"));
    const QDir dir(folder.isEmpty() ? QDir::tempPath() : folder);

    // This user's snapshot files by the id in their names; an id with a lock file alone is
    // listed without files, so that the lock file of a process gone goes too.
    QMap<qint64, QStringList> files;
    const QFileInfoList entries =
            dir.entryInfoList({QStringLiteral("patchfill-*.png"), QStringLiteral("patchfill-*.lock")},
                              QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        QRegularExpressionMatch match = snapshotName.match(entry.fileName());
        const bool snapshot = match.hasMatch();
        if (!snapshot)
            match = lockName.match(entry.fileName());
        const qint64 pid = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        if (pid <= 0 || !ownedByThisUser(entry))
            continue;
        QStringList& named = files[pid];
        if (snapshot)
            named.append(entry.filePath());
    }

    int removed = 0;
    const qint64 self = QCoreApplication::applicationPid();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key() == self) {
            ownLocks().unlessTaken(dir.path(), [&] {
                removed += removeIfGone(dir, it.key(), it.value(), true);
            });
        } else {
            removed += removeIfGone(dir, it.key(), it.value(), false);
        }
    }
    return removed;
}
