#ifndef TEMPDIROVERRIDE_H
#define TEMPDIROVERRIDE_H

#include <QByteArray>
#include <QtGlobal>

// Points the default location of temporary files elsewhere for the lifetime of the object.
class TempDirOverride
{
public:
    explicit TempDirOverride(const QByteArray& path)
        : saved(qgetenv("TMPDIR")), had(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", path);
    }
    ~TempDirOverride()
    {
        if (had)
            qputenv("TMPDIR", saved);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray saved;
    bool had;
};

#endif
