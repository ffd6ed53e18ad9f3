#include <QTranslator>

#include "application.h"
#include "startup.h"

int main(int argc, char** argv)
{
    initResources();
    Application app(argc, argv);
    QTranslator translator;
    startPatchfill(app, translator);
    return app.exec();
}
