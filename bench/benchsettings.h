#ifndef BENCHSETTINGS_H
#define BENCHSETTINGS_H

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// The window reads and writes its preferences: a benchmark that shows it keeps them in a folder
// of its own, removed at the end, and skips the first-start screen. Made right after the
// application object.
class BenchSettings
{
public:
    explicit BenchSettings(const QString& applicationName)
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QCoreApplication::setOrganizationName("PatchfillBench");
        QCoreApplication::setApplicationName(applicationName);
        QSettings().setValue("Settings/ShowFirstStartScreen", false);
    }

private:
    QTemporaryDir folder;
};

#endif
