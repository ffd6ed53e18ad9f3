// The end-to-end test's helper: makes the test photograph, finds it on the screen to plan the
// mouse stroke over its object, and checks the files the program saved.
//
//   e2ephoto make PHOTO.jpg
//   e2ephoto locate MARKER_SIZE PLAN_FILE    (prints the stroke's screen points, one "x y" a line)
//   e2ephoto check PHOTO.jpg SAVED PLAN_FILE TOLERANCE
//   e2ephoto grab SHOT.png                   (the whole screen)
//   e2ephoto same SHOT1.png SHOT2.png        (whether two screen shots are equal, pixel for pixel)
//
// locate needs a real X display (QT_QPA_PLATFORM=xcb); it exits with 2 while the photograph
// cannot be found on the screen yet. Every command exits with 1 on a failure, after a message.

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QScreen>
#include <QTextStream>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const QSize PhotoSize(480, 320);
// Two solid blocks whose screen positions give the canvas' zoom and offset.
const QRect CyanBlock(20, 20, 24, 24);
const QRect YellowBlock(436, 276, 24, 24);
// The object to remove: a magenta disc, a colour the photograph has nowhere else.
const QPointF ObjectCentre(240, 160);
const double ObjectRadius = 14;

const std::map<std::string, std::string>& exifTags()
{
    static const std::map<std::string, std::string> tags = {
            {"Exif.Image.Make", "Norvane Test Camera"},
            {"Exif.Image.Model", "E2E-1"},
            {"Exif.Image.Artist", "End-to-end test"},
            {"Exif.Photo.DateTimeOriginal", "2024:05:06 07:08:09"},
    };
    return tags;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "e2ephoto: %s\n", qPrintable(message));
    return 1;
}

bool isMagenta(QRgb c)
{
    return qRed(c) > 190 && qGreen(c) < 90 && qBlue(c) > 190;
}

// A muted, textured background (no saturated colour), the cyan and yellow blocks and the disc.
QImage drawPhoto()
{
    QImage photo(PhotoSize, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = int((x * 7919u + y * 104729u) % 23) - 11;
            const int r = 120 + int(30 * std::sin(x / 11.0)) + grain;
            const int g = 115 + int(25 * std::sin((x + y) / 17.0)) + grain;
            const int b = 100 + int(30 * std::cos(y / 9.0)) + grain;
            const bool inDisc = std::hypot(x + 0.5 - ObjectCentre.x(), y + 0.5 - ObjectCentre.y())
                                <= ObjectRadius;
            QRgb colour = qRgb(r, g, b);
            if (inDisc)
                colour = qRgb(255, 0, 255);
            else if (CyanBlock.contains(x, y))
                colour = qRgb(0, 255, 255);
            else if (YellowBlock.contains(x, y))
                colour = qRgb(255, 255, 0);
            photo.setPixel(x, y, colour);
        }
    }
    return photo;
}

int make(const QString& fileName)
{
    if (!drawPhoto().save(fileName, "JPEG", 95))
        return fail("cannot write " + fileName);
    try {
        auto image = Exiv2::ImageFactory::open(fileName.toStdString());
        image->readMetadata();
        Exiv2::ExifData exif;
        for (const auto& tag : exifTags())
            exif[tag.first] = tag.second;
        image->setExifData(exif);
        image->writeMetadata();
    } catch (const std::exception& e) {
        return fail(QString("cannot write the Exif block: ") + e.what());
    }
    return 0;
}

// The median position of the screen pixels that `match` accepts; false when there are too few
// of them. The median ignores a few stray pixels of the same colour elsewhere on the screen.
bool findBlock(const QImage& screen, bool (*match)(QRgb), QPointF& centre)
{
    std::vector<int> xs, ys;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if (match(line[x])) {
                xs.push_back(x);
                ys.push_back(y);
            }
        }
    }
    if (xs.size() < 40)
        return false;
    std::nth_element(xs.begin(), xs.begin() + xs.size() / 2, xs.end());
    std::nth_element(ys.begin(), ys.begin() + ys.size() / 2, ys.end());
    centre = QPointF(xs[xs.size() / 2] + 0.5, ys[ys.size() / 2] + 0.5);
    return true;
}

bool isCyan(QRgb c)
{
    return qRed(c) < 60 && qGreen(c) > 200 && qBlue(c) > 200;
}

bool isYellow(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 60;
}

QPointF centreOf(const QRect& r)
{
    return QPointF(r.x() + r.width() / 2.0, r.y() + r.height() / 2.0);
}

// Writes the bounds the stroke's mask can have at most (picture pixels: left top right bottom)
// to the plan file, and prints the stroke's screen points: a zig-zag whose passes, one marker
// width apart at most, cover the disc whatever the zoom.
int locate(int markerSize, const QString& planName)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return fail("no screen");
    const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    QPointF cyan, yellow;
    if (!findBlock(shot, isCyan, cyan) || !findBlock(shot, isYellow, yellow))
        return 2;
    const QPointF c1 = centreOf(CyanBlock), c2 = centreOf(YellowBlock);
    const double zoomX = (yellow.x() - cyan.x()) / (c2.x() - c1.x());
    const double zoomY = (yellow.y() - cyan.y()) / (c2.y() - c1.y());
    if (zoomX <= 0 || std::abs(zoomX - zoomY) > 0.03 * zoomX)
        return 2;
    const double zoom = (zoomX + zoomY) / 2;
    const QPointF offset = cyan - c1 * zoom;

    // The marker's width in picture pixels, as the marker tool computes it.
    const int width = int(float(markerSize) / float(zoom));
    if (width < 6)
        return fail(QString("zoom %1 makes the marker too thin").arg(zoom));
    const double reach = ObjectRadius + 3;
    const double pass = std::max(2.0, width * 0.6);
    std::vector<QPointF> points;
    bool leftToRight = true;
    for (double y = ObjectCentre.y() - reach + width / 4.0;; y += pass) {
        const double yy = std::min(y, ObjectCentre.y() + reach - width / 4.0);
        const double x0 = ObjectCentre.x() - reach, x1 = ObjectCentre.x() + reach;
        points.emplace_back(leftToRight ? x0 : x1, yy);
        points.emplace_back(leftToRight ? x1 : x0, yy);
        leftToRight = !leftToRight;
        if (yy >= ObjectCentre.y() + reach - width / 4.0)
            break;
    }

    // Screen positions are whole pixels: allow for the rounding, then the stroke's own margin.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    QTextStream out(stdout);
    for (const QPointF& p : points) {
        const QPointF s = p * zoom + offset;
        out << int(std::lround(s.x())) << ' ' << int(std::lround(s.y())) << '\n';
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const double margin = width / 2 + 2 + 2 / zoom + 2;
    QFile plan(planName);
    if (!plan.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail("cannot write " + planName);
    QTextStream(&plan) << int(std::floor(left - margin)) << ' ' << int(std::floor(top - margin))
                       << ' ' << int(std::ceil(right + margin)) << ' '
                       << int(std::ceil(bottom + margin)) << '\n';
    std::fprintf(stderr, "e2ephoto: zoom %.4f, offset %.1f %.1f, marker %d picture pixels\n",
                 zoom, offset.x(), offset.y(), width);
    return 0;
}

bool readPlan(const QString& name, QRect& bounds)
{
    QFile plan(name);
    if (!plan.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    int l, t, r, b;
    QTextStream in(&plan);
    in >> l >> t >> r >> b;
    bounds = QRect(QPoint(l, t), QPoint(r, b));
    return in.status() == QTextStream::Ok;
}

int check(const QString& photoName, const QString& savedName, const QString& planName,
          int tolerance)
{
    const QImage photo = QImage(photoName).convertToFormat(QImage::Format_RGB32);
    const QImage saved = QImage(savedName).convertToFormat(QImage::Format_RGB32);
    QRect bounds;
    if (photo.isNull() || saved.isNull() || !readPlan(planName, bounds))
        return fail("cannot read " + photoName + ", " + savedName + " or " + planName);
    if (saved.size() != photo.size())
        return fail(QString("%1 is %2x%3, the photograph %4x%5")
                            .arg(savedName)
                            .arg(saved.width())
                            .arg(saved.height())
                            .arg(photo.width())
                            .arg(photo.height()));

    // Outside the mask's bounds nothing may change. A JPEG is compared with a tolerance, and
    // not within two of its 16-pixel blocks of the bounds, where the new pixels bleed out.
    const QRect spared = tolerance > 0 ? bounds.adjusted(-32, -32, 32, 32) : bounds;
    long differing = 0, compared = 0;
    double total = 0;
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            if (spared.contains(x, y))
                continue;
            const QRgb a = photo.pixel(x, y), b = saved.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            total += d;
            ++compared;
            if (d > tolerance)
                ++differing;
        }
    }
    const double mean = compared ? total / compared : 0;
    std::fprintf(stderr, "e2ephoto: %s: %ld of %ld pixels outside %d,%d %dx%d differ by more "
                         "than %d; mean difference %.2f\n",
                 qPrintable(savedName), differing, compared, spared.x(), spared.y(),
                 spared.width(), spared.height(), tolerance, mean);
    // A JPEG saved again may miss the tolerance in a few spots, never on average.
    if (tolerance == 0 ? differing > 0 : (differing > compared / 1000 || mean > 2.0))
        return fail("pixels outside the mask's bounds changed");

    // The object is gone: no magenta left where the disc was, and the disc's pixels changed.
    long magenta = 0, disc = 0;
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            if (std::hypot(x + 0.5 - ObjectCentre.x(), y + 0.5 - ObjectCentre.y())
                > ObjectRadius - 1)
                continue;
            ++disc;
            if (isMagenta(saved.pixel(x, y)))
                ++magenta;
        }
    }
    if (magenta > 0)
        return fail(QString("%1 of %2 pixels of the object are still there").arg(magenta).arg(disc));

    try {
        auto image = Exiv2::ImageFactory::open(savedName.toStdString());
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        for (const auto& tag : exifTags()) {
            auto it = exif.findKey(Exiv2::ExifKey(tag.first));
            if (it == exif.end() || it->toString() != tag.second)
                return fail(QString("%1 lost %2").arg(savedName, tag.first.c_str()));
        }
        auto software = exif.findKey(Exiv2::ExifKey("Exif.Image.Software"));
        if (software == exif.end() || software->toString() != "Patchfill")
            return fail(savedName + " does not name the program as its Software");
    } catch (const std::exception& e) {
        return fail(QString("cannot read the Exif block of %1: %2").arg(savedName, e.what()));
    }
    return 0;
}

int grab(const QString& shotName)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return fail("no screen");
    if (!screen->grabWindow(0).toImage().save(shotName, "PNG"))
        return fail(QString("cannot write %1").arg(shotName));
    return 0;
}

int same(const QString& firstName, const QString& secondName)
{
    const QImage first = QImage(firstName).convertToFormat(QImage::Format_RGB32);
    const QImage second = QImage(secondName).convertToFormat(QImage::Format_RGB32);
    if (first.isNull() || first.size() != second.size())
        return fail("the screen shots cannot be compared");
    int differing = 0;
    QRect where;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            if (first.pixel(x, y) != second.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    if (differing > 0)
        return fail(QString("%1 pixels differ, from (%2, %3) to (%4, %5)")
                            .arg(differing)
                            .arg(where.left())
                            .arg(where.top())
                            .arg(where.right())
                            .arg(where.bottom()));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == "make" && args.size() == 2)
        return make(args[1]);
    if (command == "locate" && args.size() == 3)
        return locate(args[1].toInt(), args[2]);
    if (command == "check" && args.size() == 5)
        return check(args[1], args[2], args[3], args[4].toInt());
    if (command == "grab" && args.size() == 2)
        return grab(args[1]);
    if (command == "same" && args.size() == 3)
        return same(args[1], args[2]);
    return fail("usage: make PHOTO | locate MARKER_SIZE PLAN | check PHOTO SAVED PLAN TOLERANCE"
                " | grab SHOT | same SHOT1 SHOT2");
}
