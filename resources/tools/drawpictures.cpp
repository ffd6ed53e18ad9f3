// Draws the raster pictures of the resources, so that they can be remade at any time:
//   scripts/draw-pictures.sh
// Writes into the folder given as the only argument.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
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


// A calm evening coast in `r`: sky, sun, a far hill line and the sea. With `post` a mooring
// post stands in the water, the kind of object the program takes out of a photograph.
void drawCoast(QPainter& p, const QRectF& r, bool post)
{
    const qreal horizon = r.top() + r.height() * 0.58;
    const QRectF sky(r.left(), r.top(), r.width(), horizon - r.top());
    const QRectF sea(r.left(), horizon, r.width(), r.bottom() - horizon);

    QLinearGradient skyGradient(sky.topLeft(), sky.bottomLeft());
    skyGradient.setColorAt(0, QColor(0x2E, 0x45, 0x70));
    skyGradient.setColorAt(0.65, QColor(0xB8, 0x7E, 0x78));
    skyGradient.setColorAt(1, QColor(0xF0, 0xB2, 0x74));
    p.fillRect(sky, skyGradient);

    const QPointF sun(r.left() + r.width() * 0.7, horizon - r.height() * 0.08);
    const qreal sunRadius = r.height() * 0.1;
    QRadialGradient glow(sun, sunRadius * 3);
    glow.setColorAt(0, QColor(255, 226, 170, 150));
    glow.setColorAt(1, QColor(255, 226, 170, 0));
    p.fillRect(sky, glow);
    p.save();
    p.setClipRect(sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xE4, 0xB0));
    p.drawEllipse(sun, sunRadius, sunRadius);

    QPainterPath hills;
    hills.moveTo(r.left(), horizon);
    hills.lineTo(r.left(), horizon - r.height() * 0.1);
    hills.cubicTo(r.left() + r.width() * 0.15, horizon - r.height() * 0.2,
                  r.left() + r.width() * 0.3, horizon - r.height() * 0.05,
                  r.left() + r.width() * 0.45, horizon - r.height() * 0.09);
    hills.cubicTo(r.left() + r.width() * 0.55, horizon - r.height() * 0.12,
                  r.left() + r.width() * 0.6, horizon - r.height() * 0.02,
                  r.left() + r.width() * 0.66, horizon);
    hills.closeSubpath();
    p.setBrush(QColor(0x3A, 0x3A, 0x58));
    p.drawPath(hills);
    p.restore();

    QLinearGradient seaGradient(sea.topLeft(), sea.bottomLeft());
    seaGradient.setColorAt(0, QColor(0x4A, 0x5C, 0x7C));
    seaGradient.setColorAt(1, QColor(0x1A, 0x2A, 0x40));
    p.fillRect(sea, seaGradient);

    // The sun's path on the water.
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor(255, 220, 160, 170 - 25 * i), qMax(1.0, r.height() * 0.01),
                      Qt::SolidLine, Qt::RoundCap));
        const qreal y = horizon + sea.height() * (0.08 + 0.15 * i);
        const qreal half = sunRadius * (1.2 - 0.12 * i) * (i % 2 ? 0.7 : 1.0);
        p.drawLine(QPointF(sun.x() - half, y), QPointF(sun.x() + half, y));
    }

    if (post) {
        const qreal w = r.width() * 0.035;
        const QRectF postRect(r.left() + r.width() * 0.3, horizon - r.height() * 0.2, w,
                              r.height() * 0.45);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x22, 0x1A, 0x18));
        p.drawRoundedRect(postRect, w * 0.3, w * 0.3);
        p.setBrush(QColor(0xC8, 0x3A, 0x2A));
        p.drawRect(QRectF(postRect.left(), postRect.top() + w, w, w * 0.8));
    }
}

// The stroke with which the user marks an object: the mask colour, half transparent.
void drawMarkStroke(QPainter& p, const QPointF& from, const QPointF& to, qreal width)
{
    p.setPen(QPen(QColor(255, 0, 0, 130), width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

// A photograph with a thin light frame and a soft shadow.
// The coast in a tile of rounded corners over its soft shadow; with `marked`, an object on it is
// painted over as the marker does. The tile's frame is left to the caller.
void drawCoastTile(QPainter& p, const QRectF& r, qreal radius, int shadowAlpha,
                   const QPointF& shadowOffset, bool post, bool marked)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, shadowAlpha));
    p.drawRoundedRect(r.translated(shadowOffset), radius, radius);

    QPainterPath frame;
    frame.addRoundedRect(r, radius, radius);
    p.save();
    p.setClipPath(frame);
    drawCoast(p, r, post);
    if (marked) {
        const qreal x = r.left() + r.width() * 0.3175;
        drawMarkStroke(p, QPointF(x, r.top() + r.height() * 0.36),
                       QPointF(x, r.top() + r.height() * 0.84), r.width() * 0.09);
    }
    p.restore();
}

void drawPhoto(QPainter& p, const QRectF& r, bool post, bool marked)
{
    drawCoastTile(p, r, 6, 90, QPointF(3, 4), post, marked);
    p.setPen(QPen(QColor(0xD3, 0xD3, 0xD3), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 6, 6);
}

// The first-start picture: a photograph with a marked object, an arrow, and the same
// photograph without it. Transparent around the photographs so that the dialog's background
// shows through.
QImage drawWelcome(int density)
{
    QImage img(440 * density, 190 * density, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(density, density);
    drawPhoto(p, QRectF(8, 12, 180, 160), true, true);
    drawPhoto(p, QRectF(252, 12, 180, 160), false, false);

    QPainterPath arrow;
    arrow.moveTo(202, 92);
    arrow.lineTo(236, 92);
    arrow.moveTo(226, 82);
    arrow.lineTo(237, 92);
    arrow.lineTo(226, 102);
    p.setPen(QPen(QColor(0xD3, 0xD3, 0xD3), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// The program's picture for the About box: a rounded photograph tile from which an object
// has just been lifted, its outline still dashed on the water.
QImage drawAppPicture(int density)
{
    const int size = 128;
    QImage img(size * density, size * density, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(density, density);

    const QRectF tile(6, 6, size - 12, size - 12);
    drawCoastTile(p, tile, 22, 100, QPointF(2, 3), false, false);

    const QRectF patch(tile.left() + tile.width() * 0.2, tile.top() + tile.height() * 0.34,
                       tile.width() * 0.28, tile.height() * 0.5);
    QPen dashes(QColor(0xF2, 0xF2, 0xF2), 2, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
    dashes.setDashPattern({2.5, 2.5});
    p.setPen(dashes);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(patch, 6, 6);

    p.setPen(QPen(QColor(0xD3, 0xD3, 0xD3), 2.5));
    p.drawRoundedRect(tile, 22, 22);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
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
    // The pictures shown in dialogs come twice: as drawn for a screen at 100 %, and with twice
    // the pixels (the "@2x" name) for desktops scaled beyond it.
    for (int density : {1, 2}) {
        const QString suffix = density == 1 ? QString(".png") : QString("@2x.png");
        ok = drawWelcome(density).save(dir.filePath("welcome" + suffix), "PNG") && ok;
        ok = drawAppPicture(density).save(dir.filePath("patchfill7-icon" + suffix), "PNG") && ok;
    }
    return ok ? 0 : 1;
}
