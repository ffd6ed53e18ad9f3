#include "application.h"

#include <QFileOpenEvent>

#include "mainwindow.h"

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::event(QEvent* e)
{
    if (e->type() == QEvent::FileOpen) {
        // Without a window (before it exists, or after it closed) there is nowhere to open it.
        if (mainWindow)
            mainWindow->loadFile(static_cast<QFileOpenEvent*>(e)->file());
        return true;
    }
    return QApplication::event(e);
}
