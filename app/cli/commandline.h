#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <QStringList>

// Exit statuses of patchfill-cli besides 0 (every picture filled).
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitInterrupted = 130;

// Runs patchfill-cli with `arguments` (the program's name first): checks them, fills the pictures
// they name, telling the user on stderr how it goes, and returns the exit status. --help and
// --version end the process after printing. Needs a QCoreApplication whose application name and
// version are set. Catches SIGINT and SIGTERM for the rest of the process.
int runCommandLine(const QStringList& arguments);

#endif
