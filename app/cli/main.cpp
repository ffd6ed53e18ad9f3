// patchfill-cli: fills marked objects of pictures from the command line, as the window program
// does when a mask file is loaded and Patchfill pressed, one picture or a whole folder at once.

#include <QCoreApplication>

#include "commandline.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("patchfill-cli");
    QCoreApplication::setApplicationVersion(PATCHFILL_VERSION);
    return runCommandLine(QCoreApplication::arguments());
}
