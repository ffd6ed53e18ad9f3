#ifndef BENCHPICTURES_H
#define BENCHPICTURES_H

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

// Photographs the speed benchmarks fill besides their generated pictures, because a camera's
// detail and noise cost the fill more than generated texture does. They come from two Debian
// packages, read where the packages install them: plasma-workspace-wallpapers (the photographed
// wallpapers only, not the drawn ones; the largest file of each) and opencv-doc (its sample
// photographs). `perPackage` is how many are taken from each, the most detailed first.
// Returns (name, path) pairs; a package that is not installed adds its name to `missing`.
inline std::vector<std::pair<QString, QString>> packagedPhotographs(int perPackage,
                                                                    QStringList* missing = nullptr)
{
    std::vector<std::pair<QString, QString>> photos;
    const QString wallpapers = "/usr/share/wallpapers";
    const QStringList photographed = {"EveningGlow", "Path",        "OneStandsOut", "FallenLeaf",
                                      "ColdRipple",  "ColorfulCups", "BytheWater",  "Kite"};
    int taken = 0;
    for (const QString& name : photographed) {
        if (taken >= perPackage)
            break;
        const QFileInfoList files = QDir(wallpapers + "/" + name + "/contents/images")
                                            .entryInfoList({"*.jpg", "*.png"}, QDir::Files,
                                                           QDir::Size);
        if (!files.isEmpty()) {
            photos.emplace_back(name, files.first().absoluteFilePath());
            ++taken;
        }
    }
    if (taken == 0 && perPackage > 0 && missing)
        *missing << "plasma-workspace-wallpapers";
    const QString samples = "/usr/share/doc/opencv-doc/examples/data";
    const QStringList sampled = {"building.jpg", "aero3.jpg",  "home.jpg",   "messi5.jpg",
                                 "fruits.jpg",   "baboon.jpg", "butterfly.jpg"};
    taken = 0;
    for (const QString& name : sampled) {
        if (taken >= perPackage)
            break;
        const QString path = samples + "/" + name;
        if (QFileInfo::exists(path)) {
            photos.emplace_back(QFileInfo(name).completeBaseName(), path);
            ++taken;
        }
    }
    if (taken == 0 && perPackage > 0 && missing)
        *missing << "opencv-doc";
    return photos;
}

// The size of about `megapixels` million pixels with the shape of `shape`, both sides even.
inline QSize sizeOfMegapixels(const QSize& shape, double megapixels)
{
    const double aspect = double(shape.width()) / std::max(1, shape.height());
    const int width = 2 * qRound(std::sqrt(megapixels * 1e6 * aspect) / 2);
    return {width, 2 * qRound(width / aspect / 2)};
}

#endif
