#ifndef APPLICATION_H
#define APPLICATION_H

#include <QApplication>
#include <QPointer>

class MainWindow;

// The program's application object. Besides QApplication's work it opens the files that the
// operating system asks the running program to open, and it quits when the system asks the
// program to end (SIGTERM at a logout, SIGHUP, SIGINT): the event loop returns as after the last
// window, so that main() tears the window down normally.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);

    // Set by the start-up right after the window is created; null before, and again once the
    // window has closed (it deletes itself).
    QPointer<MainWindow> mainWindow;

protected:
    bool event(QEvent* e) override;

private:
    void quitOnTermination();
};

#endif
