// Draws the raster pictures of the resources, so that they can be remade at any time:
//   scripts/draw-pictures.sh
// Writes into the folder given as the only argument.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// A quiet, dark, slightly grainy surface that tiles without visible seams: the noise is
// smoothed with wrap-around so the edges meet.
QImage drawTexture()
{
    const int size = 256;
    QRandomGenerator rng(7);
    QVector<int> noise(size * size);
    for (int& n : noise)
        n = int(rng.bounded(17)) - 8;
    QImage img(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += noise[((y + dy + size) % size) * size + (x + dx + size) % size];
            const int v = 38 + sum / 6;
            img.setPixel(x, y, qRgb(v, v, v + 1));
        }
    }
    return img;
}

// The stripe under the selected menu-bar entry: a bright line fading into the bar.
QImage drawMenubarItem()
{
    QImage img(16, 4, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 4);
    g.setColorAt(0, QColor(0x34, 0x34, 0x34));
    g.setColorAt(1, QColor(0xCE, 0xCE, 0xCE));
    p.fillRect(img.rect(), g);
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawpictures FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = drawTexture().save(dir.filePath("texture.jpg"), "JPG", 90);
    ok = drawMenubarItem().save(dir.filePath("menubar-item.png"), "PNG") && ok;
    return ok ? 0 : 1;
}
