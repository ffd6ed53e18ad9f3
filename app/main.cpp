#include <QTranslator>

#include "application.h"
#include "mainwindow.h"
#include "snapshotfiles.h"
#include "startup.h"

int main(int argc, char** argv)
{
    initResources();
    followDesktopScale();
    Application app(argc, argv);
    // Undo snapshots that a run which did not end normally left in the temporary folder.
    removeStaleSnapshots();
    QTranslator translator;
    startPatchfill(app, translator);
    const int status = app.exec();
    // After a quit that the system asked for the window is still there: deleting it removes its
    // undo snapshots (and waits for a fill), as closing it does.
    delete app.mainWindow.data();
    return status;
}
