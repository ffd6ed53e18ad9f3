/*
 * Builds the first-start dialog: a picture and sentence from imageWidget, a button that opens the
 * manual while the dialog stays open, and a check box whose state is stored under
 * ShowFirstStartScreen only when OK is pressed. showOnStartup reads that key with true as its
 * default, so the screen keeps appearing until an uncheck is confirmed. The facebook and twitter
 * slots open their addresses only when VendorLinks returns a non-empty one.
 */
#include "welcomedlg.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>

#include "helpwindow.h"
#include "preferencekeys.h"
#include "vendorlinks.h"

WelcomeDlg::WelcomeDlg(QWidget* parent) : QDialog(parent)
{
    showOnStartupBox = new QCheckBox(tr("Show this on startup"), this);
    // Shows the stored choice, so OK without touching the box keeps it as it was.
    showOnStartupBox->setChecked(showOnStartup());

    auto* tutorialsButton = new QPushButton(QIcon(":/img/help.svg"), tr("View Tutorials"));
    connect(tutorialsButton, &QPushButton::clicked, this, &WelcomeDlg::tutorials);

    auto* upper = new QVBoxLayout;
    upper->addWidget(imageWidget());
    upper->addWidget(tutorialsButton);

    auto* okButton = new QPushButton("OK");
    connect(okButton, &QPushButton::clicked, this, &WelcomeDlg::accepted);

    auto* lower = new QHBoxLayout;
    lower->addWidget(showOnStartupBox);
    lower->addStretch();
    lower->addWidget(okButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addLayout(lower);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setWindowTitle(tr("First Start Manual"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

bool WelcomeDlg::showOnStartup()
{
    return QSettings().value(PreferenceKeys::ShowFirstStartScreen, true).toBool();
}

void WelcomeDlg::facebook()
{
    if (!VendorLinks::facebook().isEmpty())
        QDesktopServices::openUrl(VendorLinks::facebook());
}

void WelcomeDlg::tutorials()
{
    HelpWindow::showManual();
}

void WelcomeDlg::twitter()
{
    if (!VendorLinks::twitter().isEmpty())
        QDesktopServices::openUrl(VendorLinks::twitter());
}

void WelcomeDlg::accepted()
{
    QSettings().setValue(PreferenceKeys::ShowFirstStartScreen, showOnStartupBox->isChecked());
    accept();
}

QWidget* WelcomeDlg::imageWidget()
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);

    // The picture is drawn for 96 dots per inch and grows with the screen's resolution. A
    // desktop scaled beyond 1 gets the drawing of twice the pixels (its file name makes it
    // twice as dense), shown at the same size.
    QPixmap picture(qApp->devicePixelRatio() > 1 ? ":/img/welcome@2x.png" : ":/img/welcome.png");
    // Without a screen (all of them unplugged) it stays at its own size.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!picture.isNull() && screen) {
        // Logical dots per inch over 96: at 144 the scale is 1.5, so a picture 400 pixels wide
        // becomes 600.
        const qreal scale = screen->logicalDotsPerInchX() / 96.0;
        // Kept and restored after scaling so the @2x drawing keeps its doubled density: 1200
        // pixels at ratio 2 show as 600 logical ones.
        const qreal density = picture.devicePixelRatio();
        // FastTransformation takes the nearest pixels, with no smoothing.
        picture = picture.scaled(int(picture.width() * scale), int(picture.height() * scale),
                                 Qt::KeepAspectRatio, Qt::FastTransformation);
        picture.setDevicePixelRatio(density);
    }
    auto* pictureLabel = new QLabel;
    pictureLabel->setPixmap(picture);
    pictureLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(pictureLabel);

    auto* text = new QLabel(tr("Patchfill reconstructs selected area using surrounding pixels. "
                               "You can control which pixels are used to fill the selection "
                               "area."));
    // Wraps the sentence instead of laying it out on one long line.
    text->setWordWrap(true);
    layout->addWidget(text);
    return widget;
}

// Changes only the box; nothing is stored until OK.
void WelcomeDlg::setShowOnStartup(bool val)
{
    showOnStartupBox->setChecked(val);
}
