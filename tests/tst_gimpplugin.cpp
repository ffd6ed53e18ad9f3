// The GIMP plug-in as GIMP runs it: gimp-console-2.10 in batch mode with a private profile whose
// plug-in path holds the build's plug-in. Script-Fu opens a picture, selects with a mask file,
// calls plug-in-patchfill with a seed and exports the layer; patchfill-cli fills the same files
// with the same seed, and every pixel must agree. The layer fill itself, without GIMP, is
// checked here too.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdint>

#include "fillprogress.h"
#include "layerfill.h"
#include "testsettings.h"

namespace {

const QSize PictureSize(200, 150);
// The object: a filled rectangle, with a column selected just half (128) right of it, which
// counts, and one selected just under half (127) beyond, which does not.
const QRect Object(80, 50, 41, 41);
const int HalfColumn = 121;
const int UnderHalfColumn = 122;

// A repeatable scramble of a pixel's position, for texture.
quint32 noise(int x, int y, int salt)
{
    quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u ^ quint32(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Diagonal stripes with grain, a magenta object, and, with `alpha`, opacity from 80 to 255
// varying over the picture (never 0, where colours may be dropped on export).
QImage testPicture(bool alpha)
{
    QImage picture(PictureSize, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QRgb stripes[] = {0xFF305070, 0xFF90A0B0, 0xFF40B060, 0xFFC0B030};
    for (int y = 0; y < PictureSize.height(); ++y)
        for (int x = 0; x < PictureSize.width(); ++x) {
            const QRgb s = stripes[((x + 2 * y) / 6) % 4];
            const int g = int(noise(x, y, 1) % 25) - 12;
            const int a = alpha ? 80 + int(noise(x, y, 2) % 176) : 255;
            picture.setPixel(x, y, qRgba(qBound(0, qRed(s) + g, 255),
                                         qBound(0, qGreen(s) + g, 255),
                                         qBound(0, qBlue(s) + g, 255), a));
        }
    for (int y = Object.top(); y <= Object.bottom(); ++y)
        for (int x = Object.left(); x <= Object.right(); ++x)
            picture.setPixel(x, y, qRgba(255, 0, 255, qAlpha(picture.pixel(x, y))));
    return picture;
}

// A 16-bit picture whose values are not those of any 8-bit picture: the fill reads it at 8 bits,
// and the pixels it leaves must keep all sixteen.
QImage sixteenBitPicture()
{
    QImage picture(PictureSize, QImage::Format_RGBX64);
    const QImage base = testPicture(false);
    for (int y = 0; y < PictureSize.height(); ++y) {
        auto* line = reinterpret_cast<QRgba64*>(picture.scanLine(y));
        for (int x = 0; x < PictureSize.width(); ++x) {
            const QRgb p = base.pixel(x, y);
            const auto wide = [&](int v, int salt) {
                return quint16(qBound(0, v * 257 + int(noise(x, y, salt) % 101) - 50, 65535));
            };
            line[x] = QRgba64::fromRgba64(wide(qRed(p), 3), wide(qGreen(p), 4),
                                          wide(qBlue(p), 5), 65535);
        }
    }
    return picture;
}

// A marks file both programs read alike: white, with the coverage as its alpha. GIMP selects by
// a layer's alpha without changing its values; patchfill-cli marks white pixels more than half
// opaque.
QImage marksFile(const QRect& rect, bool withEdges)
{
    QImage marks(PictureSize, QImage::Format_ARGB32);
    marks.fill(0x00FFFFFFu);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            marks.setPixel(x, y, 0xFFFFFFFFu);
        if (withEdges) {
            marks.setPixel(HalfColumn, y, qRgba(255, 255, 255, 128));
            marks.setPixel(UnderHalfColumn, y, qRgba(255, 255, 255, 127));
        }
    }
    return marks;
}

// Script-Fu that every batch command starts with: opening a picture with a selection from a
// marks file, and exporting a layer as PNG.
const char SchemeFunctions[] = R"scheme(
(define (pf-select image marks)
  (let ((m (car (gimp-file-load-layer RUN-NONINTERACTIVE image marks))))
    (gimp-image-insert-layer image m 0 -1)
    (gimp-image-select-item image CHANNEL-OP-REPLACE m)
    (gimp-image-remove-layer image m)))
(define (pf-open picture marks)
  (let* ((image (car (gimp-file-load RUN-NONINTERACTIVE picture picture)))
         (layer (car (gimp-image-get-active-layer image))))
    (pf-select image marks)
    (list image layer)))
(define (pf-save image layer out)
  (file-png-save2 RUN-NONINTERACTIVE image layer out out 0 9 0 0 0 0 0 0 1))
)scheme";

// What makes the plug-in refuse to fill, set up on an opened picture with a selection, and a
// phrase of the message it must show (not words of the case's name, which the log holds too).
struct Refusal {
    const char* name;
    const char* setup;
    const char* message;
};
const Refusal Refusals[] = {
    {"no selection", "(gimp-selection-none image)", "Nothing is selected"},
    {"whole layer selected", "(gimp-selection-all image)", "covers the whole layer"},
    {"indexed image",
     "(gimp-image-convert-indexed image CONVERT-DITHER-NONE CONVERT-PALETTE-GENERATE 255 FALSE "
     "FALSE \"\")",
     "Image > Mode > RGB"},
    {"transparent layer",
     "(set! layer (car (gimp-layer-new image 200 150 RGBA-IMAGE \"empty\" 100 LAYER-MODE-NORMAL)))"
     " (gimp-image-insert-layer image layer 0 0) (gimp-drawable-fill layer FILL-TRANSPARENT)",
     "all of it is transparent"},
    {"layer group",
     "(set! layer (car (gimp-layer-group-new image))) (gimp-image-insert-layer image layer 0 0)",
     "no pixels of its own"},
    {"pixels locked", "(gimp-item-set-lock-content layer TRUE)",
     "pixels of the active layer are locked"},
    {"pixels locked by the group",
     "(let ((group (car (gimp-layer-group-new image)))) (gimp-image-insert-layer image group 0 0)"
     " (gimp-image-reorder-item image layer group 0) (gimp-item-set-lock-content group TRUE))",
     "pixels of the active layer are locked"},
    {"floating selection",
     "(gimp-edit-copy layer) (set! layer (car (gimp-edit-paste layer FALSE)))",
     "Anchor it"},
};

struct Files {
    QString picture, marks, donor, guides;
    // Script-Fu run once the selection is made, before the fill.
    QString setup = QString();
};

} // namespace

class tst_GimpPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsCommandLine_data();
    void sameAsCommandLine();
    void sixteenBitLayer();
    void refusals_data();
    void refusals();
    void layerFillProblems_data();
    void layerFillProblems();
    void copyMarkedColoursKeepsTheRest();

private:
    QString path(const QString& name) const { return dir.filePath(name); }
    static bool plugInBuilt()
    {
        return QFile::exists(QString(PATCHFILL_GIMP_PLUG_INS) + "/patchfill-gimp/patchfill-gimp");
    }
    // Skips a test that needs GIMP where it is not installed; fails it where GIMP is but the
    // plug-in was not built.
    void requireGimp() const;
    // Runs gimp-console with each command; returns what it wrote on both outputs.
    QString runGimp(const QStringList& commands);
    QImage runCli(const Files& files, int seed, const QString& output);
    // The Script-Fu that fills `files` with `seed` and exports the layer as `output`.
    QString fillCommand(const Files& files, int seed, const QString& output) const;

    QTemporaryDir dir;
    QString gimp;
    QString gimpLog;   // of the one run that fills every case, in initTestCase()
};

void tst_GimpPlugin::requireGimp() const
{
    if (gimp.isEmpty())
        QSKIP("gimp-console-2.10 is not installed (Debian package gimp): the plug-in cannot "
              "be run");
    if (!plugInBuilt())
        QFAIL("GIMP is installed but the plug-in was not built: install libgimp2.0-dev and "
              "configure again");
}

void tst_GimpPlugin::initTestCase()
{
    isolateSettings();
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(path("profile")));
    QVERIFY(QDir().mkpath(path("home")));
    // The plug-in is found through the private profile only, beside GIMP's own.
    QFile gimprc(path("profile/gimprc"));
    QVERIFY(gimprc.open(QIODevice::WriteOnly));
    gimprc.write(QString("(plug-in-path \"${gimp_plug_in_dir}/plug-ins:%1\")\n")
                         .arg(PATCHFILL_GIMP_PLUG_INS)
                         .toUtf8());
    gimprc.close();

    QVERIFY(testPicture(false).save(path("rgb.png")));
    QVERIFY(testPicture(true).save(path("rgba.png")));
    QVERIFY(testPicture(false).convertToFormat(QImage::Format_Grayscale8).save(path("grey.png")));
    QVERIFY(sixteenBitPicture().save(path("rgb16.png")));
    QVERIFY(marksFile(Object, true).save(path("marks.png")));
    // A donor area far from the object, on the left: not the automatic area around it.
    QVERIFY(marksFile(QRect(5, 60, 50, 60), false).save(path("donor.png")));
    QFile guides(path("guides.json"));
    QVERIFY(guides.open(QIODevice::WriteOnly));
    guides.write("[[0, 40, 199, 100], [100, 0, 110, 149]]");
    guides.close();

    gimp = QStandardPaths::findExecutable("gimp-console-2.10");
    if (gimp.isEmpty() || !plugInBuilt())
        return;   // the tests that need GIMP say why they do not run

    // One GIMP run for every fill: starting GIMP takes longer than a fill of this size.
    QStringList commands;
    for (const char* row :
         {"rgb", "rgba", "grey", "donor", "guides", "rgb16", "offset", "feathering"}) {
        const QString name(row);
        Files files{path(name == "rgba" || name == "grey" || name == "rgb16" ? name + ".png"
                                                                              : "rgb.png"),
                    path("marks.png"), name == "donor" ? path("donor.png") : QString(),
                    name == "guides" ? path("guides.json") : QString()};
        // The canvas grows around the layer, which keeps its size but no longer starts at the
        // image's corner; the selection moves with it.
        if (name == "offset")
            files.setup = "(gimp-image-resize image 230 180 17 11)";
        // A script that feathers its selections calls the plug-in: the selection it works
        // through must stay the marked pixels, with no edge blended into the rest.
        if (name == "feathering")
            files.setup = "(gimp-context-set-feather TRUE) "
                          "(gimp-context-set-feather-radius 12 12)";
        commands << fillCommand(files, 1000 + commands.size(), path("gimp-" + name + ".png"));
    }
    for (const Refusal& refusal : Refusals) {
        commands << QString(SchemeFunctions)
                        + QString("(gimp-message \"patchfill-case %1\")\n"
                                  "(let* ((opened (pf-open \"%2\" \"%3\")) (image (car opened)) "
                                  "(layer (cadr opened)))\n  %4\n"
                                  "  (plug-in-patchfill RUN-NONINTERACTIVE image layer 1)\n"
                                  "  (pf-save image layer \"%5\"))\n")
                                  .arg(refusal.name, path("rgb.png"), path("marks.png"),
                                       refusal.setup,
                                       path(QString("refused-%1.png").arg(refusal.name)));
    }
    gimpLog = runGimp(commands);
}

QString tst_GimpPlugin::fillCommand(const Files& files, int seed, const QString& output) const
{
    QString command = SchemeFunctions;
    command += QString("(let* ((opened (pf-open \"%1\" \"%2\")) (image (car opened)) "
                       "(layer (cadr opened)))\n")
                       .arg(files.picture, files.marks);
    if (!files.donor.isEmpty()) {
        // The donor file's area as a channel named Donor; the selection is the object's again.
        command += QString("  (pf-select image \"%1\")\n"
                           "  (gimp-item-set-name (car (gimp-selection-save image)) \"Donor\")\n"
                           "  (pf-select image \"%2\")\n")
                           .arg(files.donor, files.marks);
    }
    if (!files.guides.isEmpty()) {
        // The lines of guides.json, as a path whose strokes end where they do.
        command += "  (let ((v (car (gimp-vectors-new image \"Guides\"))))\n"
                   "    (gimp-image-insert-vectors image v 0 -1)\n"
                   "    (gimp-vectors-stroke-new-from-points v 0 12 "
                   "(vector 0 40 0 40 0 40 199 100 199 100 199 100) FALSE)\n"
                   "    (gimp-vectors-stroke-new-from-points v 0 18 "
                   "(vector 100 0 100 0 100 0 105 70 105 70 105 70 110 149 110 149 110 149) "
                   "FALSE))\n";
    }
    command += "  " + files.setup + "\n";
    // What is exported is the active drawable after the fill: the layer still, not a channel
    // the plug-in's work made active, which the user's next step would then change.
    command += QString("  (gimp-image-set-active-layer image layer)\n"
                       "  (plug-in-patchfill RUN-NONINTERACTIVE image layer %1)\n"
                       "  (pf-save image (car (gimp-image-get-active-drawable image)) \"%2\"))\n")
                       .arg(seed)
                       .arg(output);
    return command;
}

QString tst_GimpPlugin::runGimp(const QStringList& commands)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("GIMP2_DIRECTORY", path("profile"));
    env.insert("HOME", path("home"));
    env.insert("XDG_CONFIG_HOME", path("home/.config"));
    env.insert("XDG_CACHE_HOME", path("home/.cache"));
    env.remove("DISPLAY");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{"-i", "-d", "-f", "--batch-interpreter", "plug-in-script-fu-eval"};
    for (const QString& command : commands)
        arguments << "-b" << command;
    arguments << "-b" << "(gimp-quit 0)";
    process.start(gimp, arguments);
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromLocal8Bit(process.readAll());
}

QImage tst_GimpPlugin::runCli(const Files& files, int seed, const QString& output)
{
    QStringList arguments{"--seed", QString::number(seed)};
    if (!files.donor.isEmpty())
        arguments << "--donor" << files.donor;
    if (!files.guides.isEmpty())
        arguments << "--guides" << files.guides;
    arguments << files.picture << files.marks << output;
    QProcess process;
    process.start(PATCHFILL_CLI, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        qWarning() << "patchfill-cli failed:" << process.readAllStandardError();
    return QImage(output);
}

void tst_GimpPlugin::sameAsCommandLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("donor");
    QTest::addColumn<QString>("guides");
    QTest::addColumn<int>("seed");
    QTest::newRow("RGB layer") << "rgb" << "rgb.png" << "" << "" << 1000;
    QTest::newRow("RGBA layer") << "rgba" << "rgba.png" << "" << "" << 1001;
    QTest::newRow("grey layer") << "grey" << "grey.png" << "" << "" << 1002;
    QTest::newRow("Donor channel") << "donor" << "rgb.png" << "donor.png" << "" << 1003;
    QTest::newRow("Guides path") << "guides" << "rgb.png" << "" << "guides.json" << 1004;
    QTest::newRow("layer off the image's corner") << "offset" << "rgb.png" << "" << "" << 1006;
    QTest::newRow("script feathering its selections")
            << "feathering" << "rgb.png" << "" << "" << 1007;
}

void tst_GimpPlugin::sameAsCommandLine()
{
    QFETCH(QString, name);
    QFETCH(QString, picture);
    QFETCH(QString, donor);
    QFETCH(QString, guides);
    QFETCH(int, seed);
    requireGimp();
    const QImage plugIn(path("gimp-" + name + ".png"));
    if (plugIn.isNull())
        QFAIL(qPrintable("GIMP wrote no picture; it said:\n" + gimpLog));
    const Files files{path(picture), path("marks.png"), donor.isEmpty() ? "" : path(donor),
                      guides.isEmpty() ? "" : path(guides)};
    const QImage cli = runCli(files, seed, path("cli-" + name + ".png"));
    QVERIFY(!cli.isNull());

    // The same pixels, in the format each program writes this kind of picture in.
    const bool grey = name == "grey";
    const QImage::Format format = grey ? QImage::Format_Grayscale8 : QImage::Format_ARGB32;
    QCOMPARE(plugIn.convertToFormat(format), cli.convertToFormat(format));

    // A fill that did nothing would compare equal as well: the object must be gone, and the
    // column selected just under half left alone, alpha included.
    const QImage original = QImage(path(picture)).convertToFormat(QImage::Format_ARGB32);
    const QImage filled = plugIn.convertToFormat(QImage::Format_ARGB32);
    int changed = 0;
    for (int y = 0; y < PictureSize.height(); ++y)
        for (int x = 0; x < PictureSize.width(); ++x) {
            const bool marked = (Object.contains(x, y) || x == HalfColumn)
                    && y >= Object.top() && y <= Object.bottom();
            if (!marked)
                QCOMPARE(filled.pixel(x, y), original.pixel(x, y));
            else
                QCOMPARE(qAlpha(filled.pixel(x, y)), qAlpha(original.pixel(x, y)));
            changed += filled.pixel(x, y) != original.pixel(x, y);
        }
    QVERIFY2(changed > Object.width() * Object.height() / 2, qPrintable(QString::number(changed)));
}

void tst_GimpPlugin::sixteenBitLayer()
{
    requireGimp();
    const QImage plugIn(path("gimp-rgb16.png"));
    if (plugIn.isNull())
        QFAIL(qPrintable("GIMP wrote no picture; it said:\n" + gimpLog));
    QVERIFY(plugIn.depth() == 64);
    const QImage original(path("rgb16.png"));
    QVERIFY2(plugIn.pixel(Object.center()) != original.pixel(Object.center()),
             qPrintable("the object is still there; GIMP said:\n" + gimpLog));
    const QImage cli = runCli(Files{path("rgb16.png"), path("marks.png"), "", ""}, 1005,
                              path("cli-rgb16.png"));
    QVERIFY(!cli.isNull());
    const QImage filled = plugIn.convertToFormat(QImage::Format_RGBA64);
    const QImage unfilled = original.convertToFormat(QImage::Format_RGBA64);
    for (int y = 0; y < PictureSize.height(); ++y) {
        const auto* out = reinterpret_cast<const QRgba64*>(filled.constScanLine(y));
        const auto* in = reinterpret_cast<const QRgba64*>(unfilled.constScanLine(y));
        for (int x = 0; x < PictureSize.width(); ++x) {
            const bool marked = (Object.contains(x, y) || x == HalfColumn)
                    && y >= Object.top() && y <= Object.bottom();
            if (!marked) {
                // All sixteen bits of every pixel the fill leaves.
                QCOMPARE(quint64(out[x]), quint64(in[x]));
            } else {
                // The filled 8-bit colour, widened exactly.
                const QRgb c = cli.pixel(x, y);
                QCOMPARE(out[x].red(), quint16(qRed(c) * 257));
                QCOMPARE(out[x].green(), quint16(qGreen(c) * 257));
                QCOMPARE(out[x].blue(), quint16(qBlue(c) * 257));
            }
        }
    }
}

void tst_GimpPlugin::refusals_data()
{
    QTest::addColumn<QString>("message");
    for (const Refusal& refusal : Refusals)
        QTest::newRow(refusal.name) << QString(refusal.message);
}

void tst_GimpPlugin::refusals()
{
    QFETCH(QString, message);
    requireGimp();
    // What GIMP said while running this case: from its marker to the next case's.
    const QString marker = QString("patchfill-case ") + QTest::currentDataTag();
    const int start = gimpLog.indexOf(marker);
    QVERIFY2(start >= 0, qPrintable(gimpLog));
    const int end = gimpLog.indexOf("patchfill-case ", start + marker.size());
    const QString log = gimpLog.mid(start, end < 0 ? -1 : end - start);
    // The procedure fails: GIMP's console shows the message, and the layer is never exported.
    QVERIFY2(log.contains(message), qPrintable(log));
    QVERIFY2(log.contains("execution error"), qPrintable(log));
    QVERIFY2(!QFile::exists(path(QString("refused-%1.png").arg(QTest::currentDataTag()))),
             qPrintable(log));
}

void tst_GimpPlugin::layerFillProblems_data()
{
    QTest::addColumn<QByteArray>("selection");
    QTest::addColumn<QByteArray>("donor");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QRect>("bounds");
    // A 4 x 2 layer; rows of the coverage are four bytes.
    QTest::newRow("nothing at half") << QByteArray("\x7f\x00\x00\x00\x00\x00\x10\x00", 8)
                                     << QByteArray() << int(LayerFill::NoSelection) << QRect();
    QTest::newRow("every pixel") << QByteArray(8, '\x80') << QByteArray()
                                 << int(LayerFill::WholeLayerSelected) << QRect();
    QTest::newRow("donor under half") << QByteArray("\x00\xff\x00\x00\x00\x00\x00\x00", 8)
                                      << QByteArray(8, '\x7f') << int(LayerFill::EmptyDonor)
                                      << QRect();
    QTest::newRow("transparent layer")
            << QByteArray(8, '\x00') << QByteArray() << int(LayerFill::EmptyLayer) << QRect();
    QTest::newRow("half counts") << QByteArray("\x00\x80\x7f\x00\x00\x00\xff\x00", 8)
                                 << QByteArray() << int(LayerFill::NoProblem)
                                 << QRect(1, 0, 2, 2);
}

void tst_GimpPlugin::layerFillProblems()
{
    QFETCH(QByteArray, selection);
    QFETCH(QByteArray, donor);
    QFETCH(int, problem);
    QFETCH(QRect, bounds);
    // Grey and alpha; the transparent row has alpha 0 throughout.
    LayerPixels layer{4, 2, 2, std::vector<std::uint8_t>(16, 100)};
    if (QByteArray(QTest::currentDataTag()) == "transparent layer")
        layer.bytes.assign(16, 0);
    const LayerFill fill(layer, Coverage(selection.begin(), selection.end()),
                         Coverage(donor.begin(), donor.end()), {});
    QCOMPARE(int(fill.problem()), problem);
    if (problem == LayerFill::NoProblem) {
        QCOMPARE(fill.bounds(), bounds);
        QCOMPARE(fill.marked(), Coverage({255, 0, 0, 255}));
    } else {
        QVERIFY(!LayerFill::message(fill.problem()).isEmpty());
    }
}

void tst_GimpPlugin::copyMarkedColoursKeepsTheRest()
{
    // Two pixels of 16-bit RGBA (8 bytes each): only the first is marked, and only its colour
    // (6 bytes) is taken; its alpha and all of the second pixel stay.
    std::uint8_t layer[16], filled[16];
    for (int i = 0; i < 16; ++i) {
        layer[i] = std::uint8_t(i);
        filled[i] = std::uint8_t(100 + i);
    }
    const std::uint8_t marked[2] = {255, 0};
    copyMarkedColours(layer, filled, marked, 2, 8, 6);
    const std::uint8_t expected[16] = {100, 101, 102, 103, 104, 105, 6, 7,
                                       8, 9, 10, 11, 12, 13, 14, 15};
    QVERIFY(std::equal(layer, layer + 16, expected));
}

QTEST_GUILESS_MAIN(tst_GimpPlugin)
#include "tst_gimpplugin.moc"
