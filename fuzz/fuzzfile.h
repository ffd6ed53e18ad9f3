#ifndef FUZZFILE_H
#define FUZZFILE_H

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The code under test reads files by name, so every input goes through a file in a private
// folder that lives as long as the process. Set TMPDIR to a memory file system to spare the disk.
inline QString fuzzFolder()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir.path();
}

// Writes `data` to `name` in the private folder and returns the path.
inline QString writeInput(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = QDir(fuzzFolder()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size))
                   != static_cast<qint64>(size))
        std::abort();
    return path;
}

#endif
