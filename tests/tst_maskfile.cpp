// The one reader of mask and donor files: which pixels mark for each caller, and the reasons a
// file is refused, checked on small files written in code.

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "maskfile.h"
#include "pngfixtures.h"
#include "scribbleaction.h"

namespace {

const QSize PictureSize(40, 30);
const QRect Marked(8, 5, 12, 9);

// Transparent with an opaque rectangle of `colour`, as Save Mask writes marks.
QImage colourMarks(QRgb colour, const QSize& size = PictureSize)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(Marked, QColor::fromRgba(colour));
    return image;
}

// Black with a white rectangle, one byte a pixel, as other tools write masks.
QImage whiteMarks()
{
    QImage image(PictureSize, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter(&image).fillRect(Marked, Qt::white);
    return image;
}

const MaskMarks WindowMask{MaskColor, false};
const MaskMarks CommandLineMask{MaskColor, true};
const MaskMarks CommandLineDonor{DonorColor, true};

} // namespace

Q_DECLARE_METATYPE(MaskMarks)
Q_DECLARE_METATYPE(MaskFile::Problem)

class tst_MaskFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reads_data();
    void reads();

private:
    QTemporaryDir dir;
    QString write(const QString& name, const QImage& image);
    QString write(const QString& name, const QByteArray& data);
};

void tst_MaskFile::initTestCase()
{
    QVERIFY(dir.isValid());
}

QString tst_MaskFile::write(const QString& name, const QImage& image)
{
    const QString path = dir.filePath(name);
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString tst_MaskFile::write(const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void tst_MaskFile::reads_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<MaskMarks>("marks");
    QTest::addColumn<MaskFile::Problem>("problem");
    // OtherSize and TooLarge: the size the messages name.
    QTest::addColumn<QSize>("fileSize");
    // A stroke: what the file's marks become on the layer, the marked rectangle only.
    QTest::addColumn<QImage>("stroke");

    const QImage red = colourMarks(MaskColor);
    const QString redFile = write("red.png", red);
    const QString whiteFile = write("white.png", whiteMarks());
    const QImage whiteAsRed = colourMarks(MaskColor).copy(Marked);
    QTest::newRow("red marks, window") << redFile << WindowMask << MaskFile::NoProblem
                                       << QSize() << red.copy(Marked);
    QTest::newRow("red marks, command line") << redFile << CommandLineMask << MaskFile::NoProblem
                                             << QSize() << red.copy(Marked);
    QTest::newRow("white marks, window") << whiteFile << WindowMask << MaskFile::NoMarks
                                         << QSize() << QImage();
    QTest::newRow("white marks, command line") << whiteFile << CommandLineMask
                                               << MaskFile::NoProblem << QSize() << whiteAsRed;
    QTest::newRow("white marks, command-line donor")
            << whiteFile << CommandLineDonor << MaskFile::NoProblem
            << QSize() << colourMarks(DonorColor).copy(Marked);
    // A file with the mark colour is never read as grey, whatever else it holds.
    QImage redOnWhite = colourMarks(MaskColor);
    QPainter(&redOnWhite).fillRect(0, 25, 40, 5, Qt::white);
    QTest::newRow("red beside white, command line")
            << write("red-on-white.png", redOnWhite) << CommandLineMask << MaskFile::NoProblem
            << QSize() << redOnWhite.copy(Marked);
    QTest::newRow("green marks, window") << write("green.png", colourMarks(DonorColor))
                                         << WindowMask << MaskFile::NoMarks << QSize() << QImage();

    QImage clear(PictureSize, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QString clearFile = write("clear.png", clear);
    QTest::newRow("transparent, window") << clearFile << WindowMask << MaskFile::NoMarks
                                         << QSize() << QImage();
    QTest::newRow("transparent, command line") << clearFile << CommandLineMask
                                               << MaskFile::NoMarks << QSize() << QImage();

    const QSize other(PictureSize.width(), PictureSize.height() + 1);
    const QString otherFile = write("other.png", colourMarks(MaskColor, other));
    QTest::newRow("other size, window") << otherFile << WindowMask << MaskFile::OtherSize
                                        << other << QImage();
    QTest::newRow("other size, command line") << otherFile << CommandLineMask
                                              << MaskFile::OtherSize << other << QImage();
    // Refused by the size it declares, before any decoding.
    const QString hugeFile = write("huge.png", blackPng(20000, 20000, 0));
    QTest::newRow("declares a huge size") << hugeFile << CommandLineMask << MaskFile::TooLarge
                                          << QSize(20000, 20000) << QImage();
    QTest::newRow("declares a huge size, window") << hugeFile << WindowMask
                                                  << MaskFile::TooLarge
                                                  << QSize(20000, 20000) << QImage();

    QTest::newRow("missing") << dir.filePath("none.png") << CommandLineMask
                             << MaskFile::Unreadable << QSize() << QImage();
    const QString textFile = write("notes.png", QByteArray("not a picture\n"));
    QTest::newRow("not a picture, window") << textFile << WindowMask << MaskFile::Unreadable
                                           << QSize() << QImage();
    QTest::newRow("not a picture, command line") << textFile << CommandLineMask
                                                 << MaskFile::Unreadable << QSize() << QImage();
    // Declares the picture's size, but its pixels end early.
    QTest::newRow("cut short") << write("short.png", blackPng(40, 30, 0)) << CommandLineMask
                               << MaskFile::Unreadable << QSize() << QImage();
}

void tst_MaskFile::reads()
{
    QFETCH(QString, file);
    QFETCH(MaskMarks, marks);
    QFETCH(MaskFile::Problem, problem);
    QFETCH(QSize, fileSize);
    QFETCH(QImage, stroke);

    const MaskFile read = readMaskFile(file, PictureSize, marks);
    QCOMPARE(read.problem, problem);
    switch (problem) {
    case MaskFile::NoProblem:
        QCOMPARE(read.bounds, Marked);
        QCOMPARE(read.image.convertToFormat(QImage::Format_ARGB32), stroke);
        break;
    case MaskFile::OtherSize:
    case MaskFile::TooLarge:
        QCOMPARE(read.fileSize, fileSize);
        QVERIFY(read.image.isNull());
        break;
    default:
        QVERIFY(read.image.isNull());
        QVERIFY(read.bounds.isNull());
    }
}

QTEST_MAIN(tst_MaskFile)
#include "tst_maskfile.moc"
