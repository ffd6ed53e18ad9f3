#ifndef TESTSETTINGS_H
#define TESTSETTINGS_H

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// Points every QSettings of this test binary at a private folder that disappears with the
// process, so that no test reads or writes the user's real preferences, whatever names the
// code under test gives the application.
inline void isolateSettings()
{
    QStandardPaths::setTestModeEnabled(true);
    static QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QCoreApplication::setOrganizationName("PatchfillTests");
    QCoreApplication::setApplicationName(QCoreApplication::applicationName() + "-tests");
}

#endif
