#ifndef SNAPSHOTFILES_H
#define SNAPSHOTFILES_H

#include <QString>

// Undo snapshots kept on disk are temporary files named patchfill-<pid>-<six letters>.png in the
// temporary folder, <pid> being the process that wrote them. A process removes its own files as
// its undo history goes, at the latest when it ends normally; only a process that ends
// otherwise (a crash, a kill) leaves them behind, and the next start removes them with
// removeStaleSnapshots().
//
// Whether the writer of such files still runs is told by a lock, never by the clock, which may
// step while a process runs: before its first snapshot file in a folder, a process takes an
// advisory lock on patchfill-<pid>.lock there and holds it as long as it runs. The system
// releases the lock when the process ends, however it ends; the file itself is removed at a
// normal end.

// The QTemporaryFile name template of a snapshot file of this process, in the temporary
// folder as it is now. This process holds its lock in that folder from the first call on.
QString snapshotFileTemplate();

// Removes the snapshot files in `folder` (the temporary folder when empty) whose process is gone,
// together with its lock file. A process is gone when this process can take its lock itself.
// Files without a lock file come from a version that took none: their process is gone only when
// no process has its id any more, as an id used again cannot be told from the writer without a
// lock. Snapshot files that this process wrote are kept; others named after it are a former
// process's with the same id. Files of running processes, of other users and files whose names
// do not follow the pattern are never touched; where the system cannot tell whether a process
// runs, nothing is removed. Returns the number of snapshot files removed.
int removeStaleSnapshots(const QString& folder = QString());

#endif
