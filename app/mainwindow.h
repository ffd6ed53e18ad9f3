#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QImage>
#include <QMainWindow>

class Document;
class MainView;

// The program's only window: the canvas and, while a picture is open, its document.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the window without showing it and restores the stored geometry. The window deletes
    // itself when it closes.
    MainWindow();
    ~MainWindow() override;

    // Opens the picture file `fileName`, replacing the open one; shows an error when it cannot be
    // read.
    void loadFile(const QString& fileName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void readSettings();
    void writeSettings();
    void setImage(QImage* image);

    MainView* view = nullptr;
    Document* document = nullptr;
    QImage::Format imageFormat = QImage::Format_Invalid;
};

#endif
