// Times the writing of a PNG file of 9, 24 and 48 megapixels by Qt's PNG writer (at the level a
// save at the default JPEG quality 85 gives it), by OpenCV's cv::imwrite at its default settings
// (when the bench was built with OpenCV's image codecs) and by encodePng(), the writer of saved
// pictures, at the same level. Each file is written into a temporary folder, without flushing to
// the disk; the two encoders are also timed into memory alone (no size printed for those). The writers take turns run by run, so that the machine's other load hits them alike;
// every figure printed is the median of the runs, with its ratio to OpenCV's.
// Usage: bench_pngwrite [runs] [photo...]. Every photo (any picture file) is scaled to each size
// and given a little per-pixel noise, as a camera picture has; a generated picture is timed too.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#ifdef HAVE_OPENCV_IMGCODECS
#include <opencv2/imgcodecs.hpp>
#endif

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "benchpictures.h"
#include "pngwriter.h"

namespace {

const int Quality = 85;

struct Writer
{
    const char* name;
    std::function<bool(const QString&)> write;
    std::vector<double> seconds;
    qint64 bytes = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void timeWriters(const QString& caseName, const QImage& picture, int runs, const QString& folder)
{
#ifdef HAVE_OPENCV_IMGCODECS
    // OpenCV is handed the picture as its programs hold one: BGR, three bytes a pixel.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888).rgbSwapped();
    const cv::Mat bgr(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                      size_t(rgb.bytesPerLine()));
#endif
    std::vector<Writer> writers;
    writers.push_back({"Qt", [&](const QString& file) {
                           QImageWriter writer(file, "png");
                           writer.setQuality(Quality);
                           return writer.write(picture);
                       }, {}});
#ifdef HAVE_OPENCV_IMGCODECS
    writers.push_back({"OpenCV", [&](const QString& file) {
                           return cv::imwrite(QFile::encodeName(file).toStdString(), bgr);
                       }, {}});
    writers.push_back({"cv::imencode", [&](const QString&) {
                           std::vector<uchar> png;
                           return cv::imencode(".png", bgr, png) && !png.empty();
                       }, {}});
#endif
    writers.push_back({"encodePng, in memory", [&](const QString&) {
                           return !encodePng(picture, pngLevelForQuality(Quality)).isEmpty();
                       }, {}});
    writers.push_back({"encodePng", [&](const QString& file) {
                           const QByteArray png = encodePng(picture, pngLevelForQuality(Quality));
                           QFile out(file);
                           return !png.isEmpty() && out.open(QIODevice::WriteOnly)
                                  && out.write(png) == png.size();
                       }, {}});
    for (int run = 0; run < runs; ++run) {
        for (Writer& writer : writers) {
            const QString file = folder + "/out.png";
            QFile::remove(file);
            QElapsedTimer timer;
            timer.start();
            const bool ok = writer.write(file);
            writer.seconds.push_back(timer.nsecsElapsed() / 1e9);
            if (!ok)
                std::printf("  %s failed\n", writer.name);
            writer.bytes = QFileInfo::exists(file) ? QFileInfo(file).size() : 0;
        }
    }
    const double reference = median(writers.size() > 2 ? writers[1].seconds : writers[0].seconds);
    for (const Writer& writer : writers)
        std::printf("%-28s %5.1f MP  %-20s %7.3f s  %5.2fx  %6.1f MB\n", qPrintable(caseName),
                    picture.width() * double(picture.height()) / 1e6, writer.name,
                    median(writer.seconds), median(writer.seconds) / reference,
                    writer.bytes / 1e6);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int runs = args.isEmpty() ? 3 : std::max(1, args.takeFirst().toInt());
    QStringList photos = args;
    photos.prepend(QString());   // the generated picture
    QTemporaryDir folder;
    const QList<QSize> sizes = {{3672, 2448}, {6000, 4000}, {8000, 6000}};
    std::printf("Median of %d runs; ratio to %s\n", runs,
#ifdef HAVE_OPENCV_IMGCODECS
                "OpenCV"
#else
                "Qt"
#endif
    );
    for (const QSize& size : sizes) {
        for (const QString& photo : photos) {
            const QImage picture = cameraPicture(size, photo);
            if (picture.isNull()) {
                std::printf("cannot read %s\n", qPrintable(photo));
                continue;
            }
            const QString name = photo.isEmpty() ? QString("generated")
                                                 : QFileInfo(photo).fileName();
            timeWriters(name, picture, runs, folder.path());
        }
    }
    return 0;
}
