#include "picturemessages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSize>
#include <QString>

#include <cmath>

#include "picturefile.h"

QString pictureTooLargeMessage(const QSize& size)
{
    // Rounded up, so that a picture just over the limit does not read as being at it.
    const double pixels = double(size.width()) * size.height();
    const double megapixels = std::ceil(pixels / 1e5) / 10;
    const QLocale locale;
    return QCoreApplication::translate("MainWindow",
                                       "The picture is too large: %1 megapixels (%2 x %3 "
                                       "pixels). Patchfill opens pictures of up to %4 "
                                       "megapixels.")
            .arg(locale.toString(megapixels, 'f', 1), locale.toString(size.width()),
                 locale.toString(size.height()), locale.toString(MaxPicturePixels / 1000000));
}
