#include <QTranslator>

#include "application.h"
#include "snapshotfiles.h"
#include "startup.h"

int main(int argc, char** argv)
{
    initResources();
    Application app(argc, argv);
    // Undo snapshots that a run which did not end normally left in the temporary folder.
    removeStaleSnapshots();
    QTranslator translator;
    startPatchfill(app, translator);
    return app.exec();
}
