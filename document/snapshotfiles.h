#ifndef SNAPSHOTFILES_H
#define SNAPSHOTFILES_H

#include <QString>

// Undo snapshots kept on disk are temporary files named patchfill-<pid>-<six letters>.png in the
// temporary folder, <pid> being the process that wrote them. A process removes its own files as
// its undo history goes, at the latest when it ends normally; only a process that ends
// otherwise (a crash, a kill) leaves them behind, and the next start removes them with
// removeStaleSnapshots().

// The QTemporaryFile name template of a snapshot file of this process, in the temporary
// folder as it is now.
QString snapshotFileTemplate();

// Removes the snapshot files in `folder` (the temporary folder when empty) whose process is gone.
// A process is gone when no process has its id, and also when the process that has it now
// started after the file was last written, for ids are used again. Files of running processes,
// of other users and files whose names do not follow the pattern are never touched; where the
// system cannot tell whether a process runs, nothing is removed. Returns the number of files
// removed.
int removeStaleSnapshots(const QString& folder = QString());

#endif
