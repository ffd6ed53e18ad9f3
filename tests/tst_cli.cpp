/*
 * Runs the command-line filler as a child process and checks the files it writes, its exit codes
 * and its messages on stderr. The helpers build striped pictures holding a single-coloured object,
 * and masks written the way different tools write them; they compare results pixel by pixel or
 * byte by byte. runCli starts PATCHFILL_CLI with a list of arguments and collects the exit code
 * and both streams. fillAsTheWindowDoes repeats the window's path in-process, through Document,
 * the undo commands and savePicture, so its bytes can be set against the program's. All tests
 * write into the one temporary folder of the test object, so names such as picture.png are
 * rewritten by each test that needs them; the terminal tests go through script(1), and the signal
 * test reads /proc.
 */
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <exiv2/exiv2.hpp>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "document.h"
#include "donor.h"
#include "exiffixtures.h"
#include "fillprogress.h"
#include "imagechangecommand.h"
#include "imagelayer.h"
#include "patchfillworker.h"
#include "pngfixtures.h"
#include "picturefile.h"
#include "scribble.h"
#include "scribblechangecommand.h"
#include "scribbleimageaction.h"
#include "testsettings.h"

namespace {

constexpr QRgb ObjectColour = 0xFFFF00FF;
constexpr QRgb MarkRed = 0xFFFF0000;
// There are three colours on each side, picked by (x + 2y) / 4 modulo 3 in testPicture.
// donorFileReplacesTheAutomaticArea tells which side a filled pixel came from by the list that
// holds its colour.
const QRgb LeftColours[] = {0xFF204060, 0xFF8090A0, 0xFF30A050};
const QRgb RightColours[] = {0xFFD0C020, 0xFF602010, 0xFF10D0D0};

// Diagonal stripes, of one set of colours left of `split` and another right of it, with a
// magenta object: its colour occurs nowhere else, so a fill that replaced it leaves none.
QImage testPicture(const QSize& size, const QRect& object, int split = 1 << 30)
{
    // RGB32 makes every pixel of the picture opaque.
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // The default split of 2^30 lies beyond any picture here, so a picture made without
            // one uses the left colours throughout.
            const QRgb* colours = x < split ? LeftColours : RightColours;
            // The stripes are four pixels wide and move two pixels per row. At (0,0) the index is
            // 0, at (4,0) it is 1, and at (0,2) it is also 1, because 2y adds 4 there.
            picture.setPixel(x, y, colours[((x + 2 * y) / 4) % 3]);
        }
    // The object is painted last, over the stripes, with its edges inclusive: QRect(40, 24, 14,
    // 12) covers x 40 to 53 and y 24 to 35.
    for (int y = object.top(); y <= object.bottom(); ++y)
        for (int x = object.left(); x <= object.right(); ++x)
            picture.setPixel(x, y, ObjectColour);
    return picture;
}

enum MaskStyle { ProgramMask, BlackAndWhite, SoftGrey };

// A mask file marking `rect`: as the program saves it (opaque red on transparent), as other
// tools write them (white on black, grey values), or with a soft grey edge below the middle
// grey around `rect`, which must not count as marked.
QImage maskImage(const QSize& size, const QRect& rect, MaskStyle style, QRgb mark = MarkRed)
{
    // Only ProgramMask needs an alpha channel, so that its unmarked pixels can be transparent. The
    // other styles are grey images in which black means unmarked.
    QImage mask(size, style == ProgramMask ? QImage::Format_ARGB32 : QImage::Format_Grayscale8);
    // The fill is transparent black for the program's mask and black for the grey image.
    mask.fill(style == ProgramMask ? 0u : 0xFF000000u);
    if (style == SoftGrey) {
        // The grey ring reaches two pixels past rect on each side. The rectangle itself is painted
        // white over it below, which leaves grey 120 only in the ring; that is under the 127 that
        // plainMarks takes as marked.
        const QRect edge = rect.adjusted(-2, -2, 2, 2);
        for (int y = edge.top(); y <= edge.bottom(); ++y)
            for (int x = edge.left(); x <= edge.right(); ++x)
                mask.setPixel(x, y, qRgb(120, 120, 120));
    }
    // The mark colour counts only for ProgramMask; donor files pass DonorColor or green here.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            mask.setPixel(x, y, style == ProgramMask ? mark : qRgb(255, 255, 255));
    return mask;
}

// The match is on the whole QRgb, alpha included, and rect's edges are inclusive and must lie
// inside the image.
bool hasColour(const QImage& image, const QRect& rect, QRgb colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

// The rectangle of the pixels that differ; null when none does.
QRect changedRect(const QImage& a, const QImage& b)
{
    // Uniting a null QRect with a rectangle gives that rectangle. So the first differing pixel
    // starts the bounds, and each later one widens them.
    QRect changed;
    // Only a's size is walked, so b must be at least as large.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty array, which is why the
    // callers check for non-empty bytes before comparing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // This fails when the file cannot be opened or when fewer bytes are written than given.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The stroke a mask or donor file makes, worked out the plain way: the whole file brought to
// 32 bits, the rectangle of the pixels of exactly `colour` with the file's pixels in it, or
// else the file as a grey mask (marked where opaque enough and lighter than the middle).
ScribbleImageAction* plainMarks(const QString& fileName, QRgb colour)
{
    QImage file(fileName);
    // Grey, palette, 1-bit and 16-bit files are brought to ARGB32 first, so that colorBounds and
    // pixel() compare full 32-bit values.
    if (file.format() != QImage::Format_ARGB32 && file.format() != QImage::Format_RGB32)
        file = file.convertToFormat(QImage::Format_ARGB32);
    // An invalid rectangle means no pixel has exactly this colour, as with white-on-black or grey
    // masks; those fall through to the grey reading below.
    QRect marked = colorBounds(file, file.rect(), colour);
    if (!marked.isValid()) {
        QImage grey(file.size(), QImage::Format_ARGB32);
        for (int y = 0; y < file.height(); ++y)
            for (int x = 0; x < file.width(); ++x) {
                const QRgb p = file.pixel(x, y);
                // Both the alpha and the grey must pass 127. A pixel of alpha 128 and grey 128
                // marks; the soft edge's grey 120 does not, and neither does a transparent white
                // pixel.
                grey.setPixel(x, y, qAlpha(p) > 127 && qGray(p) > 127 ? colour : 0u);
            }
        file = grey;
        marked = colorBounds(file, file.rect(), colour);
    }
    // The action holds only the pixels of the marked rectangle, placed by that rectangle in the
    // picture. It is returned with new, for the caller to hand on to a command.
    return new ScribbleImageAction(file.copy(marked), marked);
}

// The file the window writes for the same fill: the picture opened and the marks loaded as
// strokes, the fill applied by its undo step and the picture saved in the format it was read in.
bool fillAsTheWindowDoes(const QString& picture, const QString& mask, const QString& donor,
                         quint64 seed, int quality, const QString& output)
{
    // A null picture means the file could not be read, and the comparison fails.
    QImage* loaded = loadPicture(picture);
    if (!loaded)
        return false;
    // The format as read is kept apart from any conversion, because savePicture is told it and the
    // file it writes depends on it.
    const QImage::Format readFormat = loaded->format();
    // Only formats other than RGB32 and ARGB32 are converted, and they become RGB32; translucent
    // ARGB32 pictures keep their alpha.
    if (readFormat != QImage::Format_RGB32 && readFormat != QImage::Format_ARGB32)
        *loaded = loaded->convertToFormat(QImage::Format_RGB32);
    Exiv2::ExifData exifData;
    // The Exif read here goes into savePicture, so this file carries the same metadata as the
    // program's.
    readPictureMetadata(picture, exifData);
    Document document(loaded);
    // An empty donor path means the automatic area, and no donor stroke is pushed.
    if (!donor.isEmpty())
        document.undoStack.push(
                new ScribbleChangeCommand(document.donor, plainMarks(donor, DonorColor)));
    // The strokes go through the undo stack as the window's edits do, rather than being set on the
    // layers directly.
    document.undoStack.push(new ScribbleChangeCommand(document.mask, plainMarks(mask, MaskColor)));
    FillProgress progress;
    // Nothing ever sets this, so the fill always runs to its end.
    const std::atomic<bool> cancelled{false};
    // patchfill-cli gives a single fill every core.
    const std::unique_ptr<QImage> result(
            fillPicture(fillRequest(document), progress, cancelled, seed, QThread::idealThreadCount()));
    // A null result counts as a failed fill.
    if (!result)
        return false;
    // The undo step covers the mask's bounding rectangle, with a snapshot of the picture there
    // taken before the fill result goes in.
    const QRect rect = document.mask->bounds;
    document.undoStack.push(new ImageChangeCommand(
            document.imageLayer, rect,
            ImageChangeCommand::makeSnapshot(*document.imageLayer->image, rect), *result));
    // The picture is written in the format it was read in, with the given quality and Exif, as the
    // window would save it.
    return savePicture(*document.imageLayer->image, readFormat, output, quality, exifData);
}

// The system's reason for `error` as the program words it after a line: " (Permission denied)".
QString reason(int error)
{
    // The text comes from strerror in the current locale, so an expected message matches what the
    // system says on the machine the test runs on, for example for ENOENT.
    return QString(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
}

// The exit code stays -1, with empty out and err, when the process does not end in time or is
// ended by a signal.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList& arguments, const QString& workingDirectory = QString())
{
    // The program's name and arguments go straight to the process with no shell between, so names
    // with spaces, quotes or line breaks arrive whole.
    QProcess process;
    // An empty working directory leaves the child in the test's own.
    process.setWorkingDirectory(workingDirectory);
    process.start(PATCHFILL_CLI, arguments);
    CliRun run;
    // After three minutes, or on an abnormal end, the run is reported with its default values, and
    // the tests' exit code checks fail.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString exifValue(const Exiv2::ExifData& data, const char* key)
{
    // A missing key gives an empty string, so the comparison fails and shows the empty value.
    const auto pos = data.findKey(Exiv2::ExifKey(key));
    return pos == data.end() ? QString() : QString::fromStdString(pos->toString());
}

} // namespace

// QtTest runs these slots in the order they are declared, one after another, sharing the folder
// below and the files earlier tests left in it.
class tst_Cli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void sameSeedSameFile();
    void changesOnlyTheMaskRectangle_data();
    void changesOnlyTheMaskRectangle();
    void changesOnlyMarkedPixelsKeepingAlpha();
    void sameFileAsTheWindowWrites_data();
    void sameFileAsTheWindowWrites();
    void donorFileReplacesTheAutomaticArea_data();
    void donorFileReplacesTheAutomaticArea();
    void guidesChangeTheFill();
    void keepsExifAndReadsUpright();
    void keepsTheColourProfile_data();
    void keepsTheColourProfile();
    void fileNamesAreOnlyFileNames();
    void failuresLeaveNoOutput_data();
    void failuresLeaveNoOutput();
    void guidesFileIsChecked_data();
    void guidesFileIsChecked();
    void usageErrors_data();
    void usageErrors();
    void helpAndVersion();
    void batchPairsPicturesWithTheirMasks();
    void batchGivesEveryResultItsOwnName_data();
    void batchGivesEveryResultItsOwnName();
    void batchRefusesToOverwriteItsPictures();
    void batchNamesPicturesWhoseNamesCannotBeRead();
    void batchFolderProblems_data();
    void batchFolderProblems();
    void interruptionLeavesNothingBehind();
    void progressBarsOnlyOnATerminal();
    void messagesStayOneLineEach();
    void progressBarsFitTheirLine();
    void progressPercent_data();
    void progressPercent();

private:
    // Names are joined to the shared folder, and most tests hand the program these absolute paths.
    QString path(const QString& name) const { return dir.filePath(name); }
    // picture.png (96 x 64, object at `object`) and mask.png marking it as the program does.
    void writePair(const QString& picture = "picture.png", const QString& mask = "mask.png");

    // The folder lives as long as the test object, so its files stay from test to test and go when
    // the tests end.
    QTemporaryDir dir;
    const QSize size{96, 64};
    // The object lies well inside the 96 x 64 picture, at x 40 to 53 and y 24 to 35.
    const QRect object{40, 24, 14, 12};
};

void tst_Cli::initTestCase()
{
    isolateSettings();
    // Without the folder, every path() would point nowhere useful.
    QVERIFY(dir.isValid());
    // Every test here runs this program, so none can work without it.
    QVERIFY(QFileInfo(PATCHFILL_CLI).isExecutable());
}

// A failing QVERIFY returns only from this helper. The test that called it is marked failed but
// goes on to its next line.
void tst_Cli::writePair(const QString& picture, const QString& mask)
{
    QVERIFY(testPicture(size, object).save(path(picture)));
    QVERIFY(maskImage(size, object, ProgramMask).save(path(mask)));
}

void tst_Cli::sameSeedSameFile()
{
    writePair();
    // Two runs from the same files and seed write two names, and the two files must match byte for
    // byte.
    for (const char* name : {"first.png", "second.png"}) {
        const CliRun run = runCli({"--seed", "42", path("picture.png"), path("mask.png"),
                                   path(name)});
        QCOMPARE(run.exitCode, 0);
        // Silent on success when stderr is not a terminal.
        QCOMPARE(run.err, QString());
    }
    const QByteArray first = fileBytes(path("first.png"));
    // Two empty arrays would also compare equal, so a first file that was never written is caught
    // here.
    QVERIFY(!first.isEmpty());
    QCOMPARE(fileBytes(path("second.png")), first);
}

void tst_Cli::changesOnlyTheMaskRectangle_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<int>("style");
    QTest::newRow("program's mask file") << QSize(96, 64) << int(ProgramMask);
    QTest::newRow("black and white mask") << QSize(96, 64) << int(BlackAndWhite);
    QTest::newRow("grey mask with a soft edge") << QSize(96, 64) << int(SoftGrey);
    // Two levels, odd sizes: the coarse solution is carried up next to the hole.
    QTest::newRow("two levels, odd size") << QSize(301, 211) << int(ProgramMask);
}

void tst_Cli::changesOnlyTheMaskRectangle()
{
    QFETCH(QSize, pictureSize);
    QFETCH(int, style);
    // The hole is used only by the 301 x 211 row; the 96 x 64 rows mark the object.
    const QRect hole(123, 87, 21, 15);
    // Only pictures wider than 200 take the hole, and only the odd-size row has one.
    const QRect rect = pictureSize.width() > 200 ? hole : object;
    const QImage picture = testPicture(pictureSize, rect);
    QVERIFY(picture.save(path("in.png")));
    QVERIFY(maskImage(pictureSize, rect, MaskStyle(style)).save(path("in-mask.png")));
    // The old output is removed so that a file left by an earlier row cannot pass for this run's
    // result.
    QFile::remove(path("out.png"));

    const CliRun run = runCli({"--seed", "1", path("in.png"), path("in-mask.png"),
                               path("out.png")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QImage result(path("out.png"));
    QCOMPARE(result.size(), pictureSize);
    // No magenta may remain inside the marked rectangle.
    QVERIFY(!hasColour(result, rect, ObjectColour));
    const QRect changed = changedRect(picture, result);
    // A fill that changed nothing would leave the changed rectangle null.
    QVERIFY(!changed.isNull());
    // Every differing pixel must lie inside the marked rectangle, so nothing outside it was
    // touched, not even under the grey ring of the SoftGrey mask.
    QVERIFY2(rect.contains(changed), qPrintable(QString("changed %1,%2 %3x%4")
                                                        .arg(changed.x()).arg(changed.y())
                                                        .arg(changed.width())
                                                        .arg(changed.height())));
}

// A translucent picture whose mask marks a triangle: the pixels of the mask's rectangle beside
// the triangle, and everything outside it, come back bit for bit, alpha included, and the
// rebuilt pixels keep their alpha.
void tst_Cli::changesOnlyMarkedPixelsKeepingAlpha()
{
    const QSize size(96, 64);
    QImage picture = testPicture(size, object).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            // The alpha varies as (29x + 13y) modulo 256: 29 at (1,0), 13 at (0,1) and 5 at (9,0),
            // where 261 wraps.
            picture.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), (x * 29 + y * 13) % 256));
        }
    QVERIFY(picture.save(path("translucent.png")));
    QImage mask(size, QImage::Format_ARGB32);
    // The mask is transparent everywhere except the triangle below.
    mask.fill(0);
    for (int y = object.top(); y <= object.bottom(); ++y)
        for (int x = object.left(); x <= object.right(); ++x)
            if (x - object.left() <= y - object.top())
                mask.setPixel(x, y, MarkRed);
    QVERIFY(mask.save(path("translucent-mask.png")));

    const CliRun run = runCli({"--seed", "2", path("translucent.png"),
                               path("translucent-mask.png"), path("translucent-out.png")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The result is converted to ARGB32 so that pixel() values compare directly with the ARGB32
    // picture.
    const QImage result = QImage(path("translucent-out.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(result.size(), size);
    int rebuilt = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Unmarked pixels must come back exactly, including the magenta of the object above
            // the diagonal.
            if (mask.pixel(x, y) != MarkRed) {
                QCOMPARE(result.pixel(x, y), picture.pixel(x, y));
            } else {
                // A marked pixel may change its colour but must keep its alpha.
                QCOMPARE(qAlpha(result.pixel(x, y)), qAlpha(picture.pixel(x, y)));
                rebuilt += result.pixel(x, y) != picture.pixel(x, y);
            }
        }
    }
    // At least one marked pixel has to differ, which shows the fill ran.
    QVERIFY(rebuilt > 0);
}

void tst_Cli::sameFileAsTheWindowWrites_data()
{
    QTest::addColumn<QImage>("maskFile");
    QTest::addColumn<QImage::Format>("readAs");
    QTest::addColumn<QImage>("donorFile");  // null: the automatic area

    const QSize size(96, 64);
    const QRect hole(40, 24, 14, 12);
    // These three masks, all of the same hole, are the bases that the rows below convert to other
    // formats.
    const QImage red = maskImage(size, hole, ProgramMask);
    const QImage white = maskImage(size, hole, BlackAndWhite);
    const QImage soft = maskImage(size, hole, SoftGrey);
    const QImage none;

    QTest::newRow("program's mask") << red << QImage::Format_ARGB32 << none;
    // RGB32 drops the transparency, so unmarked pixels become opaque black. Two pixels of other
    // colours are added, one inside the hole and one five rows below it, and neither is the mark
    // colour.
    QImage mixed = red.convertToFormat(QImage::Format_RGB32);
    mixed.setPixel(hole.left() + 3, hole.top() + 2, 0xFF0000FF);
    mixed.setPixel(hole.right(), hole.bottom() + 5, 0xFFFFFFFF);
    QTest::newRow("other colours beside the mark colour") << mixed << QImage::Format_RGB32 << none;
    QTest::newRow("grey, soft edge") << soft << QImage::Format_Grayscale8 << none;
    // ThresholdDither gives a hard black-and-white 1-bit file with no dithered grey.
    QTest::newRow("black and white, 1 bit")
            << white.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)
            << QImage::Format_Mono << none;
    // A palette of greys alone is written as a grey file.
    QImage palette = soft.convertToFormat(QImage::Format_Indexed8);
    // Adding one colour that no pixel uses keeps the saved file a palette file instead of a grey
    // one.
    palette.setColorTable(palette.colorTable() << 0xFF0000FF);
    QTest::newRow("palette without the mark colour") << palette << QImage::Format_Indexed8 << none;
    // The red mask as a palette holds the mark colour in its pixels.
    QTest::newRow("palette holding the mark colour")
            << red.convertToFormat(QImage::Format_Indexed8) << QImage::Format_Indexed8 << none;
    QImage unused = white.convertToFormat(QImage::Format_Indexed8);
    // Here MarkRed is in the table but no pixel uses it, so the file must be read as a
    // white-on-black mask.
    unused.setColorTable(unused.colorTable() << MarkRed);
    QTest::newRow("palette holding the mark colour unused")
            << unused << QImage::Format_Indexed8 << none;
    // Both 16-bit rows test that files deeper than 8 bits are read as the plain way reads them.
    QTest::newRow("16 bits, mark colour") << red.convertToFormat(QImage::Format_RGBA64)
                                          << QImage::Format_RGBA64 << none;
    QTest::newRow("16-bit grey") << soft.convertToFormat(QImage::Format_Grayscale16)
                                 << QImage::Format_Grayscale16 << none;

    // The donor rectangle covers x 64 to 91 and y 8 to 55, to the right of the hole and clear of
    // it.
    const QRect donorRect(64, 8, 28, 48);
    QTest::newRow("grey donor") << red << QImage::Format_ARGB32
                                << maskImage(size, donorRect, SoftGrey);
    // This row pairs a soft grey mask with a DonorColor donor turned into a palette.
    QTest::newRow("palette donor")
            << soft << QImage::Format_Grayscale8
            << maskImage(size, donorRect, ProgramMask, DonorColor)
                       .convertToFormat(QImage::Format_Indexed8);
}

// Mask and donor files of every kind make the very strokes the plain reading makes, and the fill
// goes into the picture as the window's undo step puts it there: the written file is the same.
void tst_Cli::sameFileAsTheWindowWrites()
{
    QFETCH(QImage, maskFile);
    QFETCH(QImage::Format, readAs);
    QFETCH(QImage, donorFile);

    QVERIFY(testPicture(QSize(96, 64), QRect(40, 24, 14, 12)).save(path("same.png")));
    QVERIFY(maskFile.save(path("same-mask.png")));
    // Reading the saved file back checks its format, so each row tests the kind of file it names
    // and not what the writer made of it.
    QCOMPARE(QImage(path("same-mask.png")).format(), readAs);
    // The seed and quality must match the ones given to fillAsTheWindowDoes below.
    QStringList arguments{"--seed", "5", "--quality", "90"};
    QString donor;
    if (!donorFile.isNull()) {
        donor = path("same-donor.png");
        QVERIFY(donorFile.save(donor));
        arguments << "--donor" << donor;
    }
    // The files are appended after the options, in the list that is passed.
    const CliRun run = runCli(arguments << path("same.png") << path("same-mask.png")
                                        << path("same-out.png"));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    // The in-process fill uses the same seed, quality and donor; rows without a donor pass an
    // empty string.
    QVERIFY(fillAsTheWindowDoes(path("same.png"), path("same-mask.png"), donor, 5, 90,
                                path("window-out.png")));
    const QByteArray written = fileBytes(path("same-out.png"));
    QVERIFY(!written.isEmpty());
    // Byte equality covers the pixels, the format and the metadata at once.
    QCOMPARE(written, fileBytes(path("window-out.png")));
}

void tst_Cli::donorFileReplacesTheAutomaticArea_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("green donor") << int(ProgramMask);
    QTest::newRow("black and white donor") << int(BlackAndWhite);
}

void tst_Cli::donorFileReplacesTheAutomaticArea()
{
    QFETCH(int, style);
    // The object sits among the left colours; the donor lies wholly on the right.
    const QRect hole(20, 24, 10, 10);
    const QRect donorRect(64, 8, 28, 48);
    // With a split of 60, columns below 60 take the left colours and the rest the right, so the
    // hole at x 20 to 29 sits among the left colours.
    const QImage picture = testPicture(size, hole, 60);
    QVERIFY(picture.save(path("split.png")));
    QVERIFY(maskImage(size, hole, ProgramMask).save(path("split-mask.png")));
    // The donor is marked in opaque green for the green row, or white on black; either must be
    // read as marks.
    QVERIFY(maskImage(size, donorRect, MaskStyle(style), 0xFF00FF00).save(path("donor.png")));

    const CliRun run = runCli({"--seed", "3", "--donor", path("donor.png"), path("split.png"),
                               path("split-mask.png"), path("split-out.png")});
    QCOMPARE(run.exitCode, 0);
    const QImage result(path("split-out.png"));
    // Every filled pixel must be one of the right-hand colours, which appear only around the donor
    // area. A left stripe colour or magenta fails the test.
    for (int y = hole.top(); y <= hole.bottom(); ++y)
        for (int x = hole.left(); x <= hole.right(); ++x) {
            const QRgb c = result.pixel(x, y);
            QVERIFY2(std::find(std::begin(RightColours), std::end(RightColours), c)
                             != std::end(RightColours),
                     qPrintable(QString("pixel %1,%2 is %3").arg(x).arg(y).arg(c, 8, 16)));
        }
}

void tst_Cli::guidesChangeTheFill()
{
    // Noise: no candidate matches exactly, so the guidance term takes part in every choice.
    QImage noise(size, QImage::Format_RGB32);
    // A fixed seed makes the noise, and with it both fills, the same on every run.
    QRandomGenerator random(11);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000);
    QVERIFY(noise.save(path("picture.png")));
    QVERIFY(maskImage(size, object, ProgramMask).save(path("mask.png")));
    // These are two lines of four numbers each, crossing the object.
    QVERIFY(writeText(path("guides.json"), "[[0, 30, 95, 30], [47, 0, 47, 63]]"));
    const CliRun plain = runCli({"--seed", "9", path("picture.png"), path("mask.png"),
                                 path("plain.png")});
    const CliRun guided = runCli({"--seed", "9", "--guides", path("guides.json"),
                                  path("picture.png"), path("mask.png"), path("guided.png")});
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(guided.exitCode, 0);
    // Both runs use the same seed, so any difference comes from the guides.
    QVERIFY(QImage(path("plain.png")) != QImage(path("guided.png")));
}

void tst_Cli::keepsExifAndReadsUpright()
{
    // Stored on its side (Orientation 6): upright it is 96 x 64, as the mask is.
    const QImage upright = testPicture(size, object);
    // Turned by -90 degrees, the stored picture is 64 x 96, and quality 95 keeps the JPEG close to
    // the stripes.
    QVERIFY(upright.transformed(QTransform().rotate(-90)).save(path("camera.jpg"), "JPEG", 95));
    Exiv2::ExifData camera;
    camera["Exif.Image.Make"] = "TestCamera";
    camera["Exif.Image.Orientation"] = uint16_t(6);
    camera["Exif.Photo.DateTimeOriginal"] = "2024:05:01 10:20:30";
    writeExif(path("camera.jpg"), camera);
    QVERIFY(maskImage(size, object, ProgramMask).save(path("camera-mask.png")));

    // There is no seed, because only the size, the turn and the tags are checked, not exact
    // pixels.
    const CliRun run = runCli({"--quality", "90", path("camera.jpg"), path("camera-mask.png"),
                               path("camera-out.jpg")});
    QCOMPARE(run.exitCode, 0);
    QImageReader reader(path("camera-out.jpg"));
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    // The output's stored size is 96 x 64, the upright size.
    QCOMPARE(reader.size(), size);
    // Upright, not merely of the upright size: closer to the picture than to it turned over.
    const QImage result = reader.read();
    // The distance sums grey differences outside the object, where only JPEG's losses change the
    // pixels.
    auto distance = [&](const QImage& reference) {
        qint64 sum = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (!object.contains(x, y))
                    sum += qAbs(qGray(result.pixel(x, y)) - qGray(reference.pixel(x, y)));
        return sum;
    };
    // mirrored(true, true) turns the picture by half a turn. The result must be less than half as
    // far from upright as from that.
    QVERIFY(distance(upright) * 2 < distance(upright.mirrored(true, true)));
    const Exiv2::ExifData exif = exifOf(path("camera-out.jpg"));
    QCOMPARE(exifValue(exif, "Exif.Image.Make"), QString("TestCamera"));
    QCOMPARE(exifValue(exif, "Exif.Photo.DateTimeOriginal"), QString("2024:05:01 10:20:30"));
    // The pixels are written upright, so the orientation tag reads 1 instead of the camera's 6.
    QCOMPARE(exifValue(exif, "Exif.Image.Orientation"), QString("1"));
    // The Software tag names the program that wrote the file.
    QCOMPARE(exifValue(exif, "Exif.Image.Software"), QString("Patchfill"));
}

void tst_Cli::keepsTheColourProfile_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("withProfile");
    // Three formats, each with and without a profile, make six rows.
    for (const char* suffix : {"jpg", "png", "tif"}) {
        QTest::newRow(qPrintable(QString("%1 with a profile").arg(suffix))) << suffix << true;
        QTest::newRow(qPrintable(QString("%1 without one").arg(suffix))) << suffix << false;
    }
}

// A filled photo keeps the colour profile its file came with, byte for byte, and a photo without
// one does not gain one.
void tst_Cli::keepsTheColourProfile()
{
    QFETCH(QString, suffix);
    QFETCH(bool, withProfile);
    QImage picture = testPicture(size, object);
    // AdobeRgb is one of Qt's built-in colour spaces and carries an ICC profile.
    if (withProfile)
        picture.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const QString input = path("profiled-in." + suffix);
    QVERIFY(picture.save(input));
    // The profile is read back from the saved input, as the writer encoded it, and the output must
    // equal those bytes.
    const QByteArray profile = QImage(input).colorSpace().iccProfile();
    // The row means something only if the writer really stored a profile, or really stored none.
    QCOMPARE(profile.isEmpty(), !withProfile);
    QVERIFY(maskImage(size, object, ProgramMask).save(path("profiled-mask.png")));

    const QString output = path("profiled-out." + suffix);
    const CliRun run = runCli({"--seed", "3", input, path("profiled-mask.png"), output});
    QCOMPARE(run.exitCode, 0);
    const QImage result(output);
    QVERIFY(!result.isNull());
    // The bytes must be equal, and an empty profile must stay empty.
    QCOMPARE(result.colorSpace().iccProfile(), profile);
    if (withProfile)
        QCOMPARE(result.colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
}

void tst_Cli::fileNamesAreOnlyFileNames()
{
    // Names a shell would act on, and one that looks like an option (after "--").
    const QString picture = "-a picture; touch pwned $(touch pwned2) 'x'.png";
    // This name holds a double quote and a line break.
    const QString mask = "m\"ask\n.png";
    const QString output = "out `touch pwned3` & *.png";
    writePair(picture, mask);
    // The names are relative and the program runs in the temporary folder; "--" ends the options,
    // so the name that starts with "-a" is a file.
    const CliRun run = runCli({"--seed", "2", "--", picture, mask, output}, dir.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QImage(path(output)).size() == size);
    // None of the commands in the names ran, neither in the temporary folder nor in the test's own
    // working directory.
    for (const char* stray : {"pwned", "pwned2", "pwned3"})
        QVERIFY(!QFile::exists(path(stray)) && !QFile::exists(stray));
}

void tst_Cli::failuresLeaveNoOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // outputExists says whether out.png is written before the run, and so whether the run must
    // leave it unchanged.
    QTest::addColumn<bool>("outputExists");

    const QString picture = "picture.png";
    const QString mask = "mask.png";
    // A file that cannot be opened says why, and is not called broken.
    QTest::newRow("missing picture") << QStringList{"nothing.png", mask, "out.png"}
                                     << "nothing.png: cannot read the picture" + reason(ENOENT)
                                     << false;
    // text.png holds plain text under a picture's name.
    QTest::newRow("picture that is not a picture")
            << QStringList{"text.png", mask, "out.png"} << "text.png: cannot read the picture"
            << true;
    // Refused by the size it declares, before anything is decoded; the megapixels are rounded
    // up, so that a picture just over the limit does not read as being at it.
    QTest::newRow("picture that claims a huge size")
            << QStringList{"huge-mask.png", mask, "out.png"}
            << "huge-mask.png: the picture is too large (40000x40000 pixels, 1600.0 megapixels; "
               "the limit is 200 megapixels)"
            << true;
    // 20000 x 10001 pixels is 200.02 megapixels, shown rounded up as 200.1; 20000 x 10000 would be
    // exactly the limit.
    QTest::newRow("picture one row over the limit")
            << QStringList{"over-limit.png", mask, "out.png"}
            << "over-limit.png: the picture is too large (20000x10001 pixels, 200.1 megapixels; "
               "the limit is 200 megapixels)"
            << false;
    QTest::newRow("missing mask") << QStringList{picture, "nomask.png", "out.png"}
                                  << "nomask.png: cannot read the mask" + reason(ENOENT) << false;
    // small-mask.png is 40 x 30, set against the 96 x 64 picture.
    QTest::newRow("mask of another size")
            << QStringList{picture, "small-mask.png", "out.png"}
            << "small-mask.png: the mask is 40x30 pixels, the picture 96x64" << true;
    // Refused by the size it declares, before 1.6 gigapixels are decoded.
    QTest::newRow("mask that claims a huge size")
            << QStringList{picture, "huge-mask.png", "out.png"}
            << "huge-mask.png: the mask is too large (40000x40000 pixels, 1600.0 megapixels; "
               "the limit is 200 megapixels)"
            << false;
    QTest::newRow("donor that claims a huge size")
            << QStringList{"--donor", "huge-mask.png", picture, mask, "out.png"}
            << "huge-mask.png: the donor is too large (40000x40000 pixels, 1600.0 megapixels; "
               "the limit is 200 megapixels)"
            << true;
    // empty-mask.png is fully transparent, so nothing is marked.
    QTest::newRow("empty mask") << QStringList{picture, "empty-mask.png", "out.png"}
                                << "empty-mask.png: the mask is empty" << true;
    QTest::newRow("donor of another size")
            << QStringList{"--donor", "small-mask.png", picture, mask, "out.png"}
            << "small-mask.png: the donor is 40x30 pixels, the picture 96x64" << false;
    QTest::newRow("empty donor") << QStringList{"--donor", "empty-mask.png", picture, mask, "out.png"}
                                 << "empty-mask.png: the donor is empty" << false;
    // The missing folder is never created.
    QTest::newRow("output in a missing folder")
            << QStringList{picture, mask, "missing/out.png"}
            << "missing/out.png: the folder does not exist" << false;
    QTest::newRow("output of an unknown type") << QStringList{picture, mask, "out.xyz"}
                                               << "out.xyz: cannot write pictures of this type"
                                               << false;
    // A result would lose its Exif data in a format the metadata library cannot write.
    QTest::newRow("output of a type without written Exif")
            << QStringList{picture, mask, "out.heic"} << "out.heic: cannot write pictures of this type"
            << false;
    // The test makes folder.png a folder, so a picture's name cannot be written there.
    QTest::newRow("output is a folder") << QStringList{picture, mask, "folder.png"}
                                        << "folder.png: is a folder" << false;
    // Found only when the result is written, after the fill; the system says why.
    QTest::newRow("output where no file can be made")
            << QStringList{picture, mask, "/proc/patchfill-test.png"}
            << "/proc/patchfill-test.png: cannot write the file" + reason(ENOENT) << false;
    // text.png serves as the guides file here: plain text, not JSON.
    QTest::newRow("bad guides file")
            << QStringList{"--guides", "text.png", picture, mask, "out.png"}
            << "text.png: not valid JSON" << true;
}

void tst_Cli::failuresLeaveNoOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(bool, outputExists);

    // picture.png and mask.png are the good inputs; the files below are what the rows break things
    // with.
    writePair();
    QVERIFY(writeText(path("text.png"), "not a picture"));
    QVERIFY(maskImage(QSize(40, 30), QRect(5, 5, 4, 4), ProgramMask).save(path("small-mask.png")));
    // This PNG declares 40000 x 40000 pixels, and the rows pass it as a picture, a mask or a
    // donor.
    QVERIFY(writeText(path("huge-mask.png"), blackPng(40000, 40000, 1)));
    QVERIFY(writeText(path("over-limit.png"), blackPng(20000, 10001, 1)));
    QImage empty(size, QImage::Format_ARGB32);
    empty.fill(0);
    QVERIFY(empty.save(path("empty-mask.png")));
    // A folder named like a picture, for the row whose output is a folder.
    QVERIFY(QDir(dir.path()).mkpath("folder.png"));
    // Removing it lets each row start with or without out.png, as its outputExists says.
    QFile::remove(path("out.png"));
    // An output that already exists stays as it was.
    if (outputExists)
        QVERIFY(writeText(path("out.png"), "earlier result"));
    // The folder's entries are listed before the run. They must be the same afterwards, so a
    // failure leaves no output and no partial or temporary file.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // Relative names are joined to the folder, while options and absolute paths such as the one
    // under /proc stay as they are.
    for (QString& argument : arguments)
        if (!argument.startsWith("-") && !argument.startsWith("/"))
            argument = path(argument);
    // The expected message starts with the file's full path, as the program was given it.
    if (!message.startsWith("/"))
        message = path(message);
    const CliRun run = runCli(arguments);
    // 1 means a file failed; usage errors use 2.
    QCOMPARE(run.exitCode, 1);
    // One line, naming the file.
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    // Exactly one line break means the whole message is on one line.
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (outputExists)
        QCOMPARE(fileBytes(path("out.png")), QByteArray("earlier result"));
}

void tst_Cli::guidesFileIsChecked_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");   // empty when the file is accepted

    // Fractional coordinates are accepted.
    QTest::newRow("two lines") << QByteArray("[[0, 10, 95, 12], [47.4, 0, 47.6, 63]]") << "";
    QTest::newRow("no lines") << QByteArray(" [ ] ") << "";
    // Coordinates outside the picture are accepted while they stay within a million pixels.
    QTest::newRow("lines outside the picture") << QByteArray("[[-500, 3, 900000, 3]]") << "";
    QTest::newRow("object") << QByteArray("{\"lines\": []}")
                            << "the guides must be a JSON array of lines";
    QTest::newRow("bare numbers") << QByteArray("[1, 2, 3, 4]")
                                  << "guide line 1 is not an array of four numbers";
    QTest::newRow("three numbers") << QByteArray("[[0, 1, 2, 3], [1, 2, 3]]")
                                   << "guide line 2 is not an array of four numbers";
    QTest::newRow("five numbers") << QByteArray("[[1, 2, 3, 4, 5]]")
                                  << "guide line 1 is not an array of four numbers";
    QTest::newRow("string") << QByteArray("[[1, 2, \"3\", 4]]")
                            << "guide line 1 is not an array of four numbers";
    QTest::newRow("null") << QByteArray("[[1, 2, null, 4]]")
                          << "guide line 1 is not an array of four numbers";
    // 4e9 lies beyond the million-pixel bound that the message names.
    QTest::newRow("far away") << QByteArray("[[1, 2, 3, 4e9]]")
                              << "guide line 1 has a coordinate beyond a million pixels";
    QTest::newRow("cut short") << QByteArray("[[1, 2, 3, 4]") << "not valid JSON";
    QTest::newRow("empty file") << QByteArray("") << "not valid JSON";
}

void tst_Cli::guidesFileIsChecked()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    writePair();
    QVERIFY(writeText(path("lines.json"), json));
    // Removing the old result lets the refused rows prove that no file was written.
    QFile::remove(path("guided.png"));
    const CliRun run = runCli({"--guides", path("lines.json"), path("picture.png"),
                               path("mask.png"), path("guided.png")});
    if (message.isEmpty()) {
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFile::exists(path("guided.png")));
    } else {
        QCOMPARE(run.exitCode, 1);
        // The message follows the guides file's path and a colon.
        QVERIFY2(run.err.startsWith(path("lines.json") + ": " + message), qPrintable(run.err));
        QVERIFY(!QFile::exists(path("guided.png")));
    }
}

void tst_Cli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no files") << QStringList() << "expected PICTURE MASK OUTPUT";
    QTest::newRow("two files") << QStringList{"a.png", "b.png"} << "expected PICTURE MASK OUTPUT";
    // Only the option's name has to appear in the message.
    QTest::newRow("unknown option") << QStringList{"--colour", "a", "b", "c"} << "colour";
    QTest::newRow("quality too high") << QStringList{"--quality", "101", "a", "b", "c.jpg"}
                                      << "--quality takes a number from 0 to 100";
    QTest::newRow("quality not a number") << QStringList{"--quality", "high", "a", "b", "c.jpg"}
                                          << "--quality takes a number from 0 to 100";
    QTest::newRow("negative seed") << QStringList{"--seed", "-1", "a", "b", "c"}
                                   << "--seed takes a whole number";
    // -j 0 is below its range of 1 to 1024.
    QTest::newRow("no jobs") << QStringList{"-j", "0", "--batch", "a", "--output", "b"}
                             << "-j takes a number from 1 to 1024";
    QTest::newRow("batch with files") << QStringList{"--batch", "a", "--output", "b", "c"}
                                      << "--batch takes no PICTURE MASK OUTPUT";
    QTest::newRow("batch without output") << QStringList{"--batch", "a"}
                                          << "--batch needs --output FOLDER";
    // --guides, like --donor, is refused in a batch because it belongs to one picture.
    QTest::newRow("batch with guides")
            << QStringList{"--batch", "a", "--output", "b", "--guides", "g.json"}
            << "--donor and --guides belong to one picture";
    QTest::newRow("output folder without batch") << QStringList{"--output", "o", "a", "b", "c"}
                                                 << "--output goes with --batch";
}

void tst_Cli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = runCli(arguments);
    // Every usage error exits with 2, apart from the 1 of a file that fails.
    QCOMPARE(run.exitCode, 2);
    // The message is prefixed with the program's name and points to --help.
    QVERIFY2(run.err.startsWith("patchfill-cli: ") && run.err.contains(message),
             qPrintable(run.err));
    QVERIFY(run.err.contains("--help"));
}

void tst_Cli::helpAndVersion()
{
    const CliRun help = runCli({"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("PICTURE MASK OUTPUT"));
    for (const char* option : {"--batch", "--output", "--donor", "--guides", "--seed",
                               "--quality", "--jobs", "--quiet"})
        QVERIFY2(help.out.contains(option), option);
    const CliRun version = runCli({"--version"});
    QCOMPARE(version.exitCode, 0);
    // The version is exactly one line: the name and three numbers joined by dots.
    QVERIFY(QRegularExpression("^patchfill-cli \\d+\\.\\d+\\.\\d+\n$").match(version.out).hasMatch());
}

void tst_Cli::batchPairsPicturesWithTheirMasks()
{
    QTemporaryDir in;
    QTemporaryDir out;
    const QImage picture = testPicture(size, object);
    const QImage mask = maskImage(size, object, ProgramMask);
    // Paired: the mask is named as Save Mask names it (the name without its last suffix).
    QVERIFY(picture.save(in.filePath("beach.jpg"), "JPEG"));
    QVERIFY(mask.save(in.filePath("beach-mask.png")));
    // Only the last suffix is dropped, so a.b.png pairs with a.b-mask.png.
    QVERIFY(picture.save(in.filePath("a.b.png")));
    QVERIFY(mask.save(in.filePath("a.b-mask.png")));
    // An upper-case suffix still pairs with a lower-case -mask.png file.
    QVERIFY(picture.save(in.filePath("UPPER.PNG"), "PNG"));
    QVERIFY(mask.save(in.filePath("UPPER-mask.png")));
    // Every readable type; one whose Exif cannot be written back comes out as JPEG.
    QVERIFY(picture.save(in.filePath("sea.webp"), "WEBP", 95));
    QVERIFY(mask.save(in.filePath("sea-mask.png")));
    // The names are listed as QDir::Name sorts them, case-sensitively, with upper-case letters
    // first.
    QStringList expected{"UPPER.PNG", "a.b.png", "beach.jpg", "sea.webp"};
    // HEIC is tested only where a plug-in writes it. Its result, phone.jpg, goes in name order
    // between beach.jpg and sea.webp.
    if (QImageWriter::supportedImageFormats().contains("heic")) {
        QVERIFY(picture.save(in.filePath("phone.heic"), "HEIC", 95));
        QVERIFY(mask.save(in.filePath("phone-mask.png")));
        expected.insert(3, "phone.jpg");
    }
    // Paired but failing: the mask has another size.
    QVERIFY(picture.save(in.filePath("broken.png")));
    QVERIFY(maskImage(QSize(10, 10), QRect(2, 2, 3, 3), ProgramMask)
                    .save(in.filePath("broken-mask.png")));
    // Not paired.
    QVERIFY(picture.save(in.filePath("lonely.png")));
    // A mask named with an underscore is not taken as other.png's mask.
    QVERIFY(picture.save(in.filePath("other.png")));
    QVERIFY(mask.save(in.filePath("other_mask.png")));
    // notes.txt holds a PNG, but neither it nor notes-mask.png shows up in the messages or the
    // results.
    QVERIFY(picture.save(in.filePath("notes.txt"), "PNG"));
    QVERIFY(mask.save(in.filePath("notes-mask.png")));

    const QString output = out.filePath("filled");
    // Two jobs run at a time, yet the messages are expected in the order checked below.
    const CliRun run = runCli({"-j", "2", "--seed", "4", "--batch", in.path(), "--output", output});
    // The run exits with 1 because broken.png failed.
    QCOMPARE(run.exitCode, 1);
    // Every line names its files the same way: the folder as given and the file's name. Pictures
    // without a mask are named as skipped, and a last line counts what became of the pictures.
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    // The five lines are three skipped pictures, one failure and the summary.
    QVERIFY2(lines.size() == 5, qPrintable(run.err));
    QCOMPARE(lines[0], in.filePath("lonely.png") + ": skipped, no mask file "
                               + in.filePath("lonely-mask.png"));
    QCOMPARE(lines[1], in.filePath("other.png") + ": skipped, no mask file "
                               + in.filePath("other-mask.png"));
    // A mask misnamed is a picture without a mask of its own.
    QCOMPARE(lines[2], in.filePath("other_mask.png") + ": skipped, no mask file "
                               + in.filePath("other_mask-mask.png"));
    // The failure names the mask file, which has the wrong size.
    QVERIFY2(lines[3].startsWith(in.filePath("broken-mask.png") + ": the mask is 10x10 pixels"),
             qPrintable(run.err));
    // The summary reads 4 filled, or 5 where HEIC is written.
    QCOMPARE(lines[4], QString("%1 filled, 3 skipped, 1 failed").arg(expected.size()));
    const QStringList written = QDir(output).entryList(QDir::Files, QDir::Name);
    QCOMPARE(written, expected);
    for (const QString& name : written) {
        const QImage filled(QDir(output).filePath(name));
        QCOMPARE(filled.size(), size);
        QVERIFY(!hasColour(filled, object, ObjectColour));
    }

    // Once nothing fails, the run succeeds.
    QVERIFY(QFile::remove(in.filePath("broken-mask.png")));
    // The output folder already holds the first run's results. With --quiet and every pair good,
    // nothing is written to stderr, not even the summary.
    const CliRun again = runCli({"--quiet", "--batch", in.path(), "--output", output});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.err, QString());

    // A folder without any pair is an error.
    QTemporaryDir bare;
    QVERIFY(picture.save(QDir(bare.path()).filePath("alone.png")));
    const CliRun nothing = runCli({"--batch", bare.path(), "--output", output});
    QCOMPARE(nothing.exitCode, 1);
    const QStringList nothingLines = nothing.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(nothingLines.size(), 2);
    QCOMPARE(nothingLines[0], QDir(bare.path()).filePath("alone.png")
                                      + ": skipped, no mask file "
                                      + QDir(bare.path()).filePath("alone-mask.png"));
    // The last line names the folder as given and says it held no pair.
    QVERIFY(nothingLines[1].startsWith(bare.path() + ": no picture with its mask beside it"));
}

void tst_Cli::batchGivesEveryResultItsOwnName_data()
{
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QStringList>("results");   // for each picture; empty when not written
    QTest::addColumn<QString>("blocked");       // a folder in the way in the output folder
    QTest::addColumn<int>("exitCode");

    // A camera's or phone's pair: the picture written under its own name gets it, whether it
    // comes before or after the other by name.
    QTest::newRow("photo and its HEIC") << QStringList{"beach.heic", "beach.jpg"}
                                        << QStringList{"beach-heic.jpg", "beach.jpg"} << "" << 0;
    QTest::newRow("photo and a PPM") << QStringList{"beach.jpg", "beach.ppm"}
                                     << QStringList{"beach.jpg", "beach-ppm.jpg"} << "" << 0;
    // beach-ppm.jpg is itself a picture whose result takes that name, so the PPM's result gets
    // beach-ppm-2.jpg.
    QTest::newRow("other name taken by a picture")
            << QStringList{"beach-ppm.jpg", "beach.jpg", "beach.ppm"}
            << QStringList{"beach-ppm.jpg", "beach.jpg", "beach-ppm-2.jpg"} << "" << 0;
    // Both come out as JPEG. The first by name, beach.pgm, gets beach.jpg, and the PPM gets
    // beach-ppm.jpg.
    QTest::newRow("two types written as JPEG") << QStringList{"beach.pgm", "beach.ppm"}
                                               << QStringList{"beach.jpg", "beach-ppm.jpg"}
                                               << "" << 0;
    // The two names differ only in the case of the suffix, yet the second result still gets its
    // own name.
    QTest::newRow("one type in two cases") << QStringList{"beach.PPM", "beach.ppm"}
                                           << QStringList{"beach.jpg", "beach-ppm.jpg"} << ""
                                           << 0;
    // The results may be copied to a disk that ignores case.
    QTest::newRow("names differing in case only") << QStringList{"Beach.png", "beach.png"}
                                                  << QStringList{"Beach.png", "beach-png.png"}
                                                  << "" << 0;
    // A folder stands where the PPM's result would go. That picture fails with no other name
    // tried, and the run exits with 1.
    QTest::newRow("other name cannot be written")
            << QStringList{"beach.jpg", "beach.ppm"} << QStringList{"beach.jpg", ""}
            << "beach-ppm.jpg" << 1;
}

// Each picture has a grey square of its own in a corner, so that each result shows which
// picture it was filled from.
void tst_Cli::batchGivesEveryResultItsOwnName()
{
    QFETCH(QStringList, pictures);
    QFETCH(QStringList, results);
    QFETCH(QString, blocked);
    QFETCH(int, exitCode);

    QTemporaryDir in;
    QTemporaryDir out;
    const QRect square(0, 0, 16, 16);
    // The greys are 40, 120 and 200 for the first three pictures, 80 apart, far more than the 20
    // that JPEG's losses are allowed below.
    auto greyOf = [](int i) { return 40 + 80 * i; };
    for (int i = 0; i < pictures.size(); ++i) {
        // The writer's format comes from the suffix in lower case, so beach.PPM is written as ppm.
        const QByteArray format = QFileInfo(pictures[i]).suffix().toLower().toLatin1();
        // The whole row is skipped where any of its types has no writer.
        if (!QImageWriter::supportedImageFormats().contains(format))
            QSKIP(qPrintable("no image plug-in writes " + format + " here"));
        QImage picture = testPicture(size, object);
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                picture.setPixel(x, y, qRgb(greyOf(i), greyOf(i), greyOf(i)));
        QVERIFY(picture.save(in.filePath(pictures[i]), format, 95));
        // completeBaseName drops only the last suffix, as the program's pairing does.
        const QString mask = QFileInfo(pictures[i]).completeBaseName() + "-mask.png";
        QVERIFY(maskImage(size, object, ProgramMask).save(in.filePath(mask)));
    }
    if (!blocked.isEmpty())
        QVERIFY(QDir(out.path()).mkdir(blocked));

    const CliRun run = runCli({"--quiet", "--seed", "3", "--batch", in.path(), "--output",
                               out.path()});
    QCOMPARE(run.exitCode, exitCode);
    // With --quiet, stderr stays empty on success, but a failure is still reported.
    if (blocked.isEmpty())
        QCOMPARE(run.err, QString());
    else
        QVERIFY2(run.err.startsWith(out.filePath(blocked) + ": is a folder"), qPrintable(run.err));

    QStringList expected;
    for (const QString& result : results)
        if (!result.isEmpty())
            expected.append(result);
    expected.sort();
    // Only files are listed, so the blocking folder is not counted.
    QStringList written = QDir(out.path()).entryList(QDir::Files);
    written.sort();
    QCOMPARE(written, expected);
    for (int i = 0; i < pictures.size(); ++i) {
        if (results[i].isEmpty())
            continue;
        const QImage filled(out.filePath(results[i]));
        QCOMPARE(filled.size(), size);
        // The centre of QRect(0, 0, 16, 16) is (7, 7), inside the grey square and away from the
        // object.
        const int grey = qGray(filled.pixel(square.center()));
        QVERIFY2(qAbs(grey - greyOf(i)) < 20, qPrintable(QString("%1 from %2: grey %3")
                                                                 .arg(results[i], pictures[i])
                                                                 .arg(grey)));
    }
}

void tst_Cli::batchRefusesToOverwriteItsPictures()
{
    QTemporaryDir in;
    QVERIFY(testPicture(size, object).save(in.filePath("beach.png")));
    QVERIFY(maskImage(size, object, ProgramMask).save(in.filePath("beach-mask.png")));
    const QByteArray original = fileBytes(in.filePath("beach.png"));
    // The trailing "/." names the pictures' folder another way, and it must still be refused.
    const CliRun run = runCli({"--batch", in.path(), "--output", in.path() + "/."});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("the output folder must not be the folder of the pictures"));
    // The picture must be untouched after the refusal.
    QCOMPARE(fileBytes(in.filePath("beach.png")), original);
}

void tst_Cli::batchNamesPicturesWhoseNamesCannotBeRead()
{
    // The test runs only where the replacement character encodes as these UTF-8 bytes, that is,
    // where file names are taken as UTF-8.
    if (QFile::encodeName(QString(QChar(0xFFFD))) != QByteArray("\xEF\xBF\xBD"))
        QSKIP("file names are read as UTF-8 only in a UTF-8 locale");
    QTemporaryDir in;
    QTemporaryDir out;
    writePair();
    const QByteArray picture = fileBytes(path("picture.png"));
    const QByteArray mask = fileBytes(path("mask.png"));
    // A picture and its mask under names with a Latin-1 byte, as an old camera or a copy from
    // another system leaves them, and one well-named pair. Qt cannot remove such files.
    const QList<QByteArray> badNames{QFile::encodeName(in.path()) + "/caf\xE9.png",
                                     QFile::encodeName(in.path()) + "/caf\xE9-mask.png"};
    // The raw names are removed through the system call when the test leaves by any way, skip and
    // failure included, because QFile cannot name them.
    const auto removeBadNames = qScopeGuard([&badNames] {
        for (const QByteArray& file : badNames)
            ::unlink(file.constData());
    });
    for (const QByteArray& file : badNames) {
        // With O_EXCL a name that is already there fails, and any failure here skips the test
        // instead of writing into something else.
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            QSKIP("the temporary folder does not take such names");
        // The mask's name gets the mask's bytes, and the picture's name the picture's.
        const QByteArray& bytes = file.contains("-mask") ? mask : picture;
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    QVERIFY(QFile::copy(path("picture.png"), in.filePath("beach.png")));
    QVERIFY(QFile::copy(path("mask.png"), in.filePath("beach-mask.png")));

    // Neither filled nor lost without a word: the picture is named as well as it can be, and
    // counted.
    const CliRun run = runCli({"--batch", in.path(), "--output", out.path()});
    // A skipped picture is not a failure, so the run exits with 0.
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 2, qPrintable(run.err));
    // The byte that cannot be read is shown as the replacement character, and only the picture is
    // named; its mask is not named on its own.
    QCOMPARE(lines[0], in.filePath(QString("caf") + QChar(0xFFFD) + ".png")
                               + ": skipped, the name is not valid in the system's encoding of "
                                 "file names");
    QCOMPARE(lines[1], QString("1 filled, 1 skipped, 0 failed"));
    // Only the well-named pair is filled.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"beach.png"});
}

void tst_Cli::batchFolderProblems_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message"); // "@" stands for the temporary folder
    QTest::newRow("output is a file") << "in" << "file" << "@/file: not a folder";
    // The folder path runs through a regular file, so creating the folder fails with ENOTDIR.
    QTest::newRow("output inside a file")
            << "in" << "file/out" << "@/file/out: cannot create the folder" + reason(ENOTDIR);
    // Not a folder without pictures.
    QTest::newRow("folder that cannot be listed")
            << "locked" << "out" << "@/locked: cannot read the folder" + reason(EACCES);
}

void tst_Cli::batchFolderProblems()
{
    QFETCH(QString, folder);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkpath("in"));
    QVERIFY(testPicture(size, object).save(work.filePath("in/beach.png")));
    QVERIFY(maskImage(size, object, ProgramMask).save(work.filePath("in/beach-mask.png")));
    QVERIFY(writeText(work.filePath("file"), "not a folder"));
    QVERIFY(QDir(work.path()).mkpath("locked"));
    // The owner keeps only write permission, with no read and no search.
    QVERIFY(QFile::setPermissions(work.filePath("locked"), QFileDevice::WriteOwner));
    // Restoring the permissions when the test ends lets the folder be listed and removed along
    // with work.
    const auto unlock = qScopeGuard([&work] {
        QFile::setPermissions(work.filePath("locked"), QFileDevice::ReadOwner
                                                               | QFileDevice::WriteOwner
                                                               | QFileDevice::ExeOwner);
    });
    // A user who reads every folder whatever its permissions, such as root, would not see the
    // failure.
    if (folder == "locked" && QDir(work.filePath("locked")).isReadable())
        QSKIP("this user reads every folder");

    const CliRun run = runCli({"--batch", work.filePath(folder), "--output", work.filePath(output)});
    QCOMPARE(run.exitCode, 1);
    // The whole of stderr is that one line, with no summary after a folder problem.
    QCOMPARE(run.err, message.replace("@", work.path()) + "\n");
}

namespace {

// Whether the process `pid` has a handler for SIGTERM, as the system tells in /proc.
bool catchesTerm(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    // This is also false once the process has gone.
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // The SigCgt line holds the mask of caught signals in hexadecimal.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const quint64 caught = line.mid(7).trimmed().toULongLong(&ok, 16);
            // Signal n is bit n - 1 of the mask, so SIGTERM, which is 15 on Linux, is bit 14.
            return ok && (caught & (quint64(1) << (SIGTERM - 1)));
        }
    }
    // No SigCgt line counts as not caught, so the wait goes on.
    return false;
}

} // namespace

void tst_Cli::interruptionLeavesNothingBehind()
{
    // Large enough that the fill is still running when the signal comes.
    QTemporaryDir work;
    // The 3000 x 2000 picture of noise gets a 2000 x 1200 hole below.
    const QSize large(3000, 2000);
    QImage noise(large, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000);
    QVERIFY(noise.save(work.filePath("big.bmp")));
    QVERIFY(maskImage(large, QRect(500, 400, 2000, 1200), BlackAndWhite)
                    .save(work.filePath("big-mask.png")));
    // The folder's files are listed before the run, to compare after the interruption.
    const QStringList before = QDir(work.path()).entryList(QDir::Files);

    QProcess process;
    process.start(PATCHFILL_CLI, {work.filePath("big.bmp"), work.filePath("big-mask.png"),
                                  work.filePath("big-out.png")});
    QVERIFY(process.waitForStarted());
    // Signals are caught once the program has set itself up, which a loaded machine or a
    // sanitizer's start can delay past any fixed wait.
    QVERIFY(QTest::qWaitFor([&process] { return catchesTerm(process.processId()); }, 60000));
    // One more second lets the fill begin before the signal comes.
    QThread::msleep(1000);
    // On Unix, terminate() sends SIGTERM.
    process.terminate();
    QVERIFY(process.waitForFinished(60000));
    // The program ends by itself on the signal, a normal exit with code 130, rather than being
    // killed by it.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()),
             work.filePath("big.bmp") + ": cancelled\n");
    // Neither big-out.png nor any partial file is left.
    QCOMPARE(QDir(work.path()).entryList(QDir::Files), before);

    // A batch names what the interruption left undone as cancelled, not as failed: the picture
    // being filled and the one not started.
    QVERIFY(QFile::copy(work.filePath("big.bmp"), work.filePath("big2.bmp")));
    QVERIFY(QFile::copy(work.filePath("big-mask.png"), work.filePath("big2-mask.png")));
    QTemporaryDir out;
    QProcess batch;
    // With one job, big2.bmp has not started when the signal comes, so the two pictures reach two
    // different states.
    batch.start(PATCHFILL_CLI, {"-j", "1", "--batch", work.path(), "--output", out.path()});
    QVERIFY(batch.waitForStarted());
    QVERIFY(QTest::qWaitFor([&batch] { return catchesTerm(batch.processId()); }, 60000));
    QThread::msleep(1000);
    batch.terminate();
    QVERIFY(batch.waitForFinished(60000));
    QCOMPARE(batch.exitCode(), 130);
    const QStringList lines =
            QString::fromLocal8Bit(batch.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    // Each picture is named as cancelled, in name order, and the summary counts them apart from
    // failures.
    QCOMPARE(lines, QStringList({work.filePath("big.bmp") + ": cancelled",
                                 work.filePath("big2.bmp") + ": cancelled",
                                 "0 filled, 0 skipped, 0 failed, 2 cancelled"}));
    // Nothing is written to the output folder.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
}

void tst_Cli::progressBarsOnlyOnATerminal()
{
    // script(1) gives the program a terminal.
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        QSKIP("script(1) is needed to run the program on a terminal");
    writePair();
    auto onTerminal = [&](const QStringList& options) {
        QStringList command{PATCHFILL_CLI};
        command << options << path("picture.png") << path("mask.png") << path("tty.png");
        // The command line is quoted for script's shell; the names here are plain.
        QProcess process;
        // -q keeps script quiet, -e returns the command's exit code and -c runs the command.
        // /dev/null takes the record of the session that script would keep.
        process.start(script, {"-qec", "'" + command.join("' '") + "'", "/dev/null"});
        process.waitForFinished(60000);
        // Whatever the program wrote to the terminal, bars and the done line included, comes
        // through script's standard output.
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    };
    const QString shown = onTerminal({});
    // The bar names the picture, and the done line names the output.
    QVERIFY2(shown.contains("picture.png") && shown.contains("done: " + path("tty.png")),
             qPrintable(shown));
    // --quiet writes nothing, even on a terminal.
    QVERIFY(onTerminal({"--quiet"}).trimmed().isEmpty());
}

void tst_Cli::messagesStayOneLineEach()
{
    // A line break, a tab or an escape in a file's name would split a message over several
    // lines or be obeyed by the terminal: each is shown as "?".
    QTemporaryDir in;
    QTemporaryDir out;
    writePair();
    // This picture's name holds a line break, and its 10 x 10 mask fails on size.
    QVERIFY(QFile::copy(path("picture.png"), in.filePath("two\nlines.png")));
    QVERIFY(maskImage(QSize(10, 10), QRect(2, 2, 3, 3), ProgramMask)
                    .save(in.filePath("two\nlines-mask.png"), "PNG"));
    // This name holds a tab and an escape sequence, and it has no mask.
    QVERIFY(QFile::copy(path("picture.png"), in.filePath("tab\there\x1b[2J.png")));

    const CliRun run = runCli({"--batch", in.path(), "--output", out.path()});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 3, qPrintable(run.err));
    // Each control character becomes "?", while the rest of the escape sequence stays as text.
    QCOMPARE(lines[0], in.filePath("tab?here?[2J.png") + ": skipped, no mask file "
                               + in.filePath("tab?here?[2J-mask.png"));
    QVERIFY2(lines[1].startsWith(in.filePath("two?lines-mask.png") + ": the mask is 10x10"),
             qPrintable(run.err));
    // The summary counts the unpaired picture as skipped and the wrong-sized mask as failed.
    QCOMPARE(lines[2], QString("0 filled, 1 skipped, 1 failed"));
}

void tst_Cli::progressBarsFitTheirLine()
{
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        QSKIP("script(1) is needed to run the program on a terminal");
    // A bar is redrawn by moving the cursor up one line per bar, so it must take one line of the
    // terminal: a name of wide characters (two columns each) is cut short by its columns, and a
    // line break in a name is not written.
    QTemporaryDir work;
    const QSize large(1000, 700);
    QImage noise(large, QImage::Format_RGB32);
    QRandomGenerator random(8);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000);
    QVERIFY(maskImage(large, QRect(350, 250, 300, 200), BlackAndWhite)
                    .save(work.filePath("mask.png")));
    // These are twenty characters, each two columns wide on a terminal.
    const QString wide = QString::fromUtf8("東京タワーの夜景と家族旅行の写真二〇二四");
    struct Case {
        QString name;
        QString shown; // the name as the bar shows it, in 32 columns
    };
    // Each shown name fills exactly 32 columns: two?lines.png is 13 characters followed by 19
    // spaces.
    const Case cases[] = {
            // 14 characters of two columns and "...", 31 columns, and a space.
            {wide + ".png", wide.left(14) + "... "},
            {"two\nlines.png", "two?lines.png" + QString(19, ' ')},
    };
    for (const Case& c : cases) {
        const QString picture = work.filePath(c.name);
        // The same noise is saved under each case's name, and the mask is shared.
        QVERIFY(noise.save(picture, "PNG"));
        const QString command = "'" + QStringList{PATCHFILL_CLI, picture, work.filePath("mask.png"),
                                                  work.filePath("out.png")}
                                              .join("' '")
                                + "'";
        QProcess process;
        process.start(script, {"-qec", command, "/dev/null"});
        QVERIFY(process.waitForFinished(120000));
        const QString shown = QString::fromUtf8(process.readAllStandardOutput());
        // Every line that is redrawn: a bar, or the word for reading or saving the picture.
        int bars = 0;
        for (QString line : shown.split('\n')) {
            // Cursor-up and clear escapes and carriage returns are stripped, which leaves each
            // redraw as the text it showed.
            line.remove(QRegularExpression("\x1b\\[[0-9]*[AJ]|\r"));
            // The final done line and empty lines are not bars.
            if (line.contains("done: ") || line.isEmpty())
                continue;
            QVERIFY2(line.startsWith(c.shown + " [") || line == c.shown + " reading"
                             || line == c.shown + " saving",
                     qPrintable(shown));
            ++bars;
        }
        // At least one redrawn line must appear, or the checks above would prove nothing.
        QVERIFY2(bars > 0, qPrintable(shown));
    }
}

void tst_Cli::progressPercent_data()
{
    QTest::addColumn<int>("levelPercent");
    QTest::addColumn<int>("levelIndex");
    QTest::addColumn<int>("levelCount");
    QTest::addColumn<int>("percent");
    // At the start of three levels, the fill is at 0.
    QTest::newRow("start") << 0 << 0 << 3 << 0;
    // Halfway through a single level is 50.
    QTest::newRow("half of one level") << 50 << 0 << 1 << 50;
    // Level 1 of 4 at 0 percent means one level of four done: 25.
    QTest::newRow("second of four levels begins") << 0 << 1 << 4 << 25;
    // (1 + 0.10) / 3 is 36.67 percent, which is rounded down to 36.
    QTest::newRow("thirds round down") << 10 << 1 << 3 << 36;
    // (2 + 1.00) / 3 would be 100, but the expected value is 99: a level's end is not the end of
    // the fill.
    QTest::newRow("last level's end is not the fill's") << 100 << 2 << 3 << 99;
}

void tst_Cli::progressPercent()
{
    QFETCH(int, levelPercent);
    QFETCH(int, levelIndex);
    QFETCH(int, levelCount);
    QFETCH(int, percent);
    FillProgress progress;
    // The three counters are set with store(), as the fill's threads would set them.
    progress.levelPercent.store(levelPercent);
    progress.levelIndex.store(levelIndex);
    progress.levelCount.store(levelCount);
    QCOMPARE(overallPercent(progress), percent);
}

// The test runs with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
