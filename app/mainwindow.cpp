#include "mainwindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QSettings>

#include "document.h"
#include "mainview.h"

MainWindow::MainWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    view = new MainView(this);
    setCentralWidget(view);
    readSettings();
}

MainWindow::~MainWindow()
{
    delete document;
}

void MainWindow::loadFile(const QString& fileName)
{
    delete document;
    document = nullptr;
    setWindowFilePath(QString());

    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    auto* picture = new QImage(reader.read());
    if (picture->isNull()) {
        delete picture;
        QMessageBox::warning(this, QString(), tr("Cannot read file %1.").arg(fileName));
        return;
    }
    setWindowFilePath(QFileInfo(fileName).canonicalFilePath());
    setImage(picture);
}

void MainWindow::setImage(QImage* image)
{
    imageFormat = image->format();
    if (imageFormat != QImage::Format_RGB32 && imageFormat != QImage::Format_ARGB32) {
        auto* converted = new QImage(image->convertToFormat(QImage::Format_RGB32));
        delete image;
        image = converted;
    }
    delete document;
    document = new Document(image);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    writeSettings();
    event->accept();
}

void MainWindow::readSettings()
{
    QSettings settings;
    settings.beginGroup("Settings");
    restoreGeometry(settings.value("MainWindowGeometry").toByteArray());
    settings.endGroup();
}

void MainWindow::writeSettings()
{
    QSettings settings;
    settings.beginGroup("Settings");
    settings.setValue("MainWindowGeometry", saveGeometry());
    settings.endGroup();
}
