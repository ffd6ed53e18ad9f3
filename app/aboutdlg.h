#ifndef ABOUTDLG_H
#define ABOUTDLG_H

#include <QDialog>

// The program's name, version, picture and the addresses of the vendor's pages that the build
// gives (VendorLinks). The links open the web browser by themselves.
class AboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDlg(QWidget* parent);
};

#endif
