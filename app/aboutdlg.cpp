/*
 * Builds the about box: a heading with the program's name and version, a row of links for each
 * vendor page the build gives, and a picture chosen by the screen's pixel density. The picture
 * stands beside the text, with an OK button below, and the dialog keeps its contents' size.
 */
#include "aboutdlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

#include "vendorlinks.h"

namespace {

// A label whose only content is a link showing its own address.
QLabel* linkLabel(const QUrl& address)
{
    // Escaped so that an address holding & or < stays valid inside both the href and the shown
    // text, which %1 fills alike.
    const QString escaped = address.toString().toHtmlEscaped();
    auto* label =
        new QLabel(QString("<a style=\"color: #307AD3;\" href=\"%1\">%1</a>").arg(escaped));
    label->setTextFormat(Qt::RichText);
    // A click hands the address to the system's browser instead of only emitting linkActivated.
    label->setOpenExternalLinks(true);
    return label;
}

} // namespace

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent)
{
    auto* heading = new QLabel(
            QString("<b>Patchfill %1</b><br>%2")
                    .arg(PATCHFILL_VERSION, tr("Removes unwanted objects from photographs.")));
    heading->setTextFormat(Qt::RichText);

    // Only the pages whose addresses the build gives.
    auto* links = new QFormLayout;
    const QList<QPair<QString, QUrl>> pages{{"Web", VendorLinks::home()},
                                            {"Support", VendorLinks::support()},
                                            {"Share", VendorLinks::share()}};
    for (const auto& page : pages) {
        // An empty address means the build gives none for that page, so its row is left out; with
        // all three empty the form shows nothing.
        if (!page.second.isEmpty())
            links->addRow(page.first, linkLabel(page.second));
    }

    auto* picture = new QLabel;
    // A desktop scaled beyond 1 gets the drawing of twice the pixels, shown at the same size.
    const bool dense = qApp->devicePixelRatio() > 1;
    QPixmap programPicture(dense ? ":/img/patchfill7-icon@2x.png" : ":/img/patchfill7-icon.png");
    // With ratio 2, a drawing twice as wide in pixels takes the same logical width as the plain
    // one.
    programPicture.setDevicePixelRatio(dense ? 2 : 1);
    picture->setPixmap(programPicture);

    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* textColumn = new QVBoxLayout;
    textColumn->addWidget(heading);
    textColumn->addLayout(links);
    textColumn->addSpacing(25);

    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(picture);

    auto* upper = new QHBoxLayout;
    upper->addLayout(pictureColumn);
    upper->addLayout(textColumn);

    auto* lower = new QHBoxLayout;
    lower->addWidget(buttonBox);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addLayout(lower);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Drops the title bar's "?" button, which platforms add to dialogs, since there is no help to
    // show.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}
