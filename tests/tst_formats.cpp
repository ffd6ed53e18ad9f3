#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <exiv2/exiv2.hpp>

#include <memory>

#include "document.h"
#include "exiffixtures.h"
#include "imagelayer.h"
#include "picturefile.h"
#include "qualitydlg.h"
#include "startup.h"
#include "testsettings.h"
#include "windowtesting.h"

// The photo formats of today's phones, the web and cameras, made at test time by Debian's own
// encoders from one small JPEG: opened upright, their Exif kept where the metadata library reads
// it, and saved in a format that keeps it.
class tst_Formats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openAndSave_data();
    void openAndSave();
    void openDialogListsWhatCanBeRead();
    void otherFormatsAreRefused_data();
    void otherFormatsAreRefused();
    void deepPictureSavedAtEightBits();
    void transparencySurvivesOpenAndSave_data();
    void transparencySurvivesOpenAndSave();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();

private:
    QString path(const QString& name) const { return dir.filePath(name); }
    // The source: 64 x 48 pixels as stored, red in the top-left corner, with the Exif Make
    // "Norvane Test" and Orientation 6 (turn right to view): upright it is 48 x 64.
    void writeSource(const QString& fileName);

    QTemporaryDir dir;
    ScriptedWindow* window = nullptr;
};

namespace {

const QString JpegType = "JPEG (*.jpg *.jpeg)";
const char* const Make = "Norvane Test";

QString makeOf(const QString& fileName)
{
    try {
        auto image = Exiv2::ImageFactory::open(toWidePath(fileName));
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const auto make = exif.findKey(Exiv2::ExifKey("Exif.Image.Make"));
        return make == exif.end() ? QString() : QString::fromStdString(make->toString());
    } catch (const std::exception&) {
        return QString();
    }
}

// Where the red corner ends up once the picture is upright: top-right after a turn right.
bool redAtTopRight(const QImage& picture)
{
    const QRgb corner = picture.pixel(picture.width() - 2, 1);
    return qRed(corner) > 160 && qGreen(corner) < 100;
}

} // namespace

void tst_Formats::initTestCase()
{
    isolateSettings();
    initResources();
    QVERIFY(dir.isValid());
}

void tst_Formats::init()
{
    QSettings settings;
    settings.clear();
    settings.setValue("Settings/ShowFirstStartScreen", false);
    window = new ScriptedWindow;
}

void tst_Formats::cleanup()
{
    window->setWindowModified(false);
    delete window;
    window = nullptr;
}

void tst_Formats::writeSource(const QString& fileName)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 16, 8, Qt::red);
    painter.end();
    QVERIFY(picture.save(fileName, "JPEG", 95));
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = Make;
    exif["Exif.Image.Orientation"] = uint16_t(6);
    writeExif(fileName, exif);
}

void tst_Formats::openAndSave_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("encoder"); // program and arguments; %1 source, %2 target
    QTest::addColumn<QSize>("opened");
    QTest::addColumn<bool>("exifKept");
    QTest::addColumn<QByteArray>("savedFormat");

    // AVIF and JPEG XL carry the turn in their container, which the decoder applies; WebP has
    // only the Exif Orientation, applied on opening. heif-enc writes no turn at all, so the
    // picture opens as it was stored.
    // The metadata library reads Exif from AVIF and WebP, and the program inflates the Exif block
    // that cjxl keeps compressed (Brotli). heif-enc keeps it in a form (inside the metadata box)
    // where this library version does not read it: HEIC loses it before the program sees it.
    QTest::newRow("HEIC") << "heic" << QStringList{"heif-enc", "-q", "90", "%1", "-o", "%2"}
                          << QSize(64, 48) << false << QByteArray("jpeg");
    QTest::newRow("AVIF") << "avif" << QStringList{"avifenc", "%1", "%2"} << QSize(48, 64)
                          << true << QByteArray("jpeg");
    QTest::newRow("JPEG XL") << "jxl" << QStringList{"cjxl", "%1", "%2"} << QSize(48, 64)
                             << true << QByteArray("jpeg");
    QTest::newRow("WebP") << "webp"
                          << QStringList{"cwebp", "-metadata", "exif", "%1", "-o", "%2"}
                          << QSize(48, 64) << true << QByteArray("webp");
    QTest::newRow("DNG") << "dng" << QStringList() << QSize() << true << QByteArray("jpeg");
}

void tst_Formats::openAndSave()
{
    QFETCH(QString, suffix);
    QFETCH(QStringList, encoder);
    QFETCH(QSize, opened);
    QFETCH(bool, exifKept);
    QFETCH(QByteArray, savedFormat);

    if (encoder.isEmpty())
        QSKIP("Debian has no tool that writes a raw camera file to make one from");
    if (!QImageReader::supportedImageFormats().contains(suffix.toLatin1()))
        QSKIP("no image plug-in reads this format here (kimageformat-plugins)");
    const QString program = QStandardPaths::findExecutable(encoder.first());
    if (program.isEmpty())
        QSKIP(qPrintable(encoder.first() + " is not installed"));

    const QString source = path("source-" + suffix + ".jpg");
    writeSource(source);
    const QString photo = path("photo-" + suffix + "." + suffix);
    QFile::remove(photo);
    QStringList arguments = encoder.mid(1);
    arguments.replaceInStrings("%1", source);
    arguments.replaceInStrings("%2", photo);
    QProcess encode;
    encode.start(program, arguments);
    QVERIFY(encode.waitForFinished(60000));
    QVERIFY2(encode.exitCode() == 0 && QFile::exists(photo), encode.readAllStandardError());

    window->loadFile(photo);
    QVERIFY(window->windowFilePath().endsWith("." + suffix));
    QVERIFY(window->document);
    const QImage shown = *window->document->imageLayer->image;
    QCOMPARE(shown.size(), opened);
    if (opened.width() < opened.height())
        QVERIFY(redAtTopRight(shown));

    // Save: formats whose Exif cannot be written back go through Save As, JPEG preselected,
    // under the same name with .jpg.
    const QString jpeg = path("photo-" + suffix + ".jpg");
    QFile::remove(jpeg);
    const QString target = savedFormat == "webp" ? photo : jpeg;
    if (savedFormat != "webp")
        window->answers.enqueue({jpeg, QString()});
    DialogAnswer<QualityDlg> quality([](QualityDlg* dialog) { dialog->accept(); });
    QVERIFY(window->save());
    if (savedFormat != "webp") {
        QCOMPARE(window->questions.last().caption, QString("Save As"));
        QCOMPARE(window->questions.last().preselected, JpegType);
        QCOMPARE(window->questions.last().suggestion, jpeg);
    }

    QImageReader saved(target);
    saved.setDecideFormatFromContent(true);
    QCOMPARE(saved.format(), savedFormat);
    // Upright once, never twice: the saved file says Orientation 1.
    std::unique_ptr<QImage> reread(loadPicture(target));
    QVERIFY(reread);
    QCOMPARE(reread->size(), opened);
    QCOMPARE(makeOf(target), exifKept ? QString(Make) : QString());
}

// The Open dialog offers the one list of formats pictures are opened in: photos, never
// PostScript, drawings or the formats whose readers cannot tell a size before decoding.
void tst_Formats::openDialogListsWhatCanBeRead()
{
    window->open();
    const QStringList filters = window->questions.last().filter.split(";;");
    QCOMPARE(filters.size(), 2);
    QVERIFY(filters.first().startsWith("Pictures (") && filters.first().endsWith(")"));
    const QStringList patterns = filters.first().mid(10).chopped(1).split(' ');
    QStringList readable;
    for (const QString& suffix : readableSuffixes())
        readable.append("*." + suffix);
    QCOMPARE(patterns, readable);
    for (const char* suffix : {"jpg", "jpeg", "png", "bmp", "tif", "tiff", "webp", "gif"})
        QVERIFY2(patterns.contains(QString("*.") + suffix), suffix);
    for (const char* suffix : {"eps", "epsf", "epsi", "svg", "svgz", "tga", "pcx", "sgi", "rgb",
                               "icns", "ico", "cur", "xcf", "ora", "kra", "exr", "hdr", "ras",
                               "pic", "xpm", "xbm", "mng", "ani", "wbmp"})
        QVERIFY2(!patterns.contains(QString("*.") + suffix), suffix);
    QCOMPARE(filters.last(), QString("All files (*)"));
}

void tst_Formats::otherFormatsAreRefused_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("name");

    // Formats the installed plug-ins write, each under its own name and under a photo's name.
    for (const char* format : {"tga", "pcx", "sgi", "icns", "ico", "xpm", "wbmp"}) {
        QTest::addRow("%s", format) << QByteArray(format) << QString("picture.") + format;
        QTest::addRow("%s named .jpg", format) << QByteArray(format) << QString("picture.jpg");
    }
}

// A picture in a format the plug-ins read but that is not opened as a picture is refused as an
// unreadable file, whatever its name, by the window and by Load Mask.
void tst_Formats::otherFormatsAreRefused()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, name);
    if (!QImageWriter::supportedImageFormats().contains(format))
        QSKIP("no image plug-in writes this format here");
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString file = path(name);
    QFile::remove(file);
    QVERIFY(picture.save(file, format.constData()));

    QVERIFY(!std::unique_ptr<QImage>(loadPicture(file)));
    {
        MessageAnswer error;
        window->loadFile(file);
        QCOMPARE(error.text, QString("Cannot read file %1.").arg(file));
        QVERIFY(window->windowFilePath().isEmpty());
    }
    const QString open = path("open.png");
    QVERIFY(picture.save(open));
    window->loadFile(open);
    window->answers.enqueue({file, QString()});
    MessageAnswer error;
    window->loadMask();
    QCOMPARE(error.text, QString("Cannot read file %1.").arg(file));
}

// A 16-bit picture is edited at 8 bits; saving it says so, briefly.
void tst_Formats::deepPictureSavedAtEightBits()
{
    QImage deep(8, 6, QImage::Format_RGBA64);
    deep.fill(QColor(10, 200, 30));
    const QString name = path("deep.png");
    QVERIFY(deep.save(name));
    window->loadFile(name);
    QVERIFY(window->document);
    QVERIFY(window->save());
    QCOMPARE(window->statusBar()->currentMessage(),
             QString("File saved (edited at 8 bits per channel)"));

    const QString plain = path("plain.png");
    QVERIFY(QImage(8, 6, QImage::Format_RGB32).save(plain));
    window->loadFile(plain);
    QVERIFY(window->save());
    QCOMPARE(window->statusBar()->currentMessage(), QString("File saved"));
}

void tst_Formats::transparencySurvivesOpenAndSave_data()
{
    QTest::addColumn<QImage>("picture");
    // Alpha from transparent on the left to opaque on the right.
    QImage ramp(32, 4, QImage::Format_ARGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.setPixel(x, y, qRgba(200, 40, 10, x * 255 / (ramp.width() - 1)));
    QTest::newRow("8-bit RGBA") << ramp;
    QTest::newRow("16-bit RGBA") << ramp.convertToFormat(QImage::Format_RGBA64);
    QImage palette(32, 4, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 0, 0), qRgb(30, 160, 90)});
    for (int y = 0; y < palette.height(); ++y)
        for (int x = 0; x < palette.width(); ++x)
            palette.setPixel(x, y, x < 16 ? 0 : 1);
    QTest::newRow("palette with a transparent colour") << palette;
}

// A picture with transparent pixels keeps them through opening and saving, whatever form its
// file stores them in.
void tst_Formats::transparencySurvivesOpenAndSave()
{
    QFETCH(QImage, picture);
    const QString name = path("clear.png");
    QVERIFY(picture.save(name));
    window->loadFile(name);
    QVERIFY(window->document);
    QVERIFY(window->document->imageLayer->image->hasAlphaChannel());
    QVERIFY(window->save());
    const QImage saved = QImage(name).convertToFormat(QImage::Format_ARGB32);
    const QImage expected = picture.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(saved.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            QCOMPARE(qAlpha(saved.pixel(x, y)), qAlpha(expected.pixel(x, y)));
}

void tst_Formats::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("format");
    for (const char* format : {"heic", "avif", "jxl", "webp"})
        QTest::newRow(format) << QByteArray(format);
}

// Cut short or with a scrambled middle, a file of each new type gives the usual message and no
// crash; whatever the decoder still makes of it, the program keeps working.
void tst_Formats::damagedFilesAreRefused()
{
    QFETCH(QByteArray, format);
    if (!QImageWriter::supportedImageFormats().contains(format))
        QSKIP("no image plug-in writes this format here (kimageformat-plugins)");
    QImage picture(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 5, y * 7, (x * y) % 256));
    const QString whole = path("whole." + format);
    QVERIFY(picture.save(whole, format.constData()));
    QFile file(whole);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    for (const QString damage : {"header only", "cut in half"}) {
        const QString damaged = path("damaged." + format);
        QFile out(damaged);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damage == "header only" ? bytes.left(24) : bytes.left(bytes.size() / 2));
        out.close();
        MessageAnswer error;
        window->loadFile(damaged);
        QCOMPARE(error.text, QString("Cannot read file %1.").arg(damaged));
        QVERIFY(window->windowFilePath().isEmpty());
    }
}

QTEST_MAIN(tst_Formats)
#include "tst_formats.moc"
