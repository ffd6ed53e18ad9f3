#ifndef BENCHPICTURES_H
#define BENCHPICTURES_H

#include <QImage>
#include <QRandomGenerator>
#include <QString>

// A picture of `size` as a camera gives it: the photo at `photoPath` scaled to that size, or
// smooth gradients without one, with a little per-pixel noise on top, which is what makes a
// camera's pictures compress poorly. Null when the photo cannot be read.
inline QImage cameraPicture(const QSize& size, const QString& photoPath = QString())
{
    QImage picture;
    if (!photoPath.isEmpty()) {
        if (!picture.load(photoPath))
            return QImage();
        picture = picture.convertToFormat(QImage::Format_RGB32)
                          .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        picture = QImage(size, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                row[x] = qRgb(x * 255 / picture.width(), y * 255 / picture.height(),
                              (x + y) % 256);
        }
    }
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int n = int(random.bounded(7)) - 3;
            const QRgb p = row[x];
            row[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255),
                          qBound(0, qBlue(p) + n, 255));
        }
    }
    return picture;
}

#endif
