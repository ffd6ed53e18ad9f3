#ifndef WELCOMEDLG_H
#define WELCOMEDLG_H

#include <QDialog>

class QCheckBox;

// The first-start screen: a picture, a sentence on what the program does, a way to the
// manual, and the choice whether the screen appears at the next start.
class WelcomeDlg : public QDialog
{
    Q_OBJECT

public:
    explicit WelcomeDlg(QWidget* parent);

    // Whether the screen is to open when the program starts; true until the user unchecks the
    // box and confirms with OK.
    static bool showOnStartup();

    QCheckBox* showOnStartupBox = nullptr;

public slots:
    // Open the vendor's page on that network, when the build gives its address (VendorLinks).
    void facebook();
    // Opens the manual in the help window; the dialog stays open.
    void tutorials();
    void twitter();
    // Stores the check box, then closes the dialog as accepted. Esc and the close box store
    // nothing.
    void accepted();
    // A new widget without parent: the welcome picture, scaled to the screen's resolution, and
    // the sentence below it.
    QWidget* imageWidget();
    void setShowOnStartup(bool val);
};

#endif
