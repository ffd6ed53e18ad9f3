#include "application.h"

#include <QFileOpenEvent>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "mainwindow.h"

namespace {

#ifdef Q_OS_UNIX
// The signal handler's end and the event loop's end of a socket pair: a handler may do no more
// than write a byte, and the loop quits when it reads one.
int terminationSockets[2] = {-1, -1};

void announceTermination(int)
{
    const char byte = 1;
    const ssize_t written = ::write(terminationSockets[0], &byte, 1);
    Q_UNUSED(written)
}
#endif

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    quitOnTermination();
}

void Application::quitOnTermination()
{
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationSockets) != 0)
        return;
    auto* notifier = new QSocketNotifier(terminationSockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [notifier] {
        notifier->setEnabled(false);
        char byte;
        const ssize_t read = ::read(terminationSockets[1], &byte, 1);
        Q_UNUSED(read)
        quit();
    });
    struct sigaction action = {};
    action.sa_handler = announceTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
#endif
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
