/*
 * Tests the conversions between Qt images and OpenCV matrices: 32-bit pixel words become
 * three-channel matrices in blue, green, red byte order with alpha dropped, matrices go back into
 * images as opaque words, and paired mask and donor rasters become one-channel label matrices.
 * patterned() builds varied input images, and wordByWord() reads their low three bytes into the
 * matrix each colour conversion is compared against. Cases cover padded scan lines, reuse of a
 * matrix that already fits, writes confined to a rectangle, one-column guidance, empty rasters and
 * labels limited to bounding rectangles.
 */
#include <QImage>
#include <QtTest>

#include <opencv2/core.hpp>

#include <vector>

#include "matfixtures.h"
#include "rasterconversion.h"
#include "testsettings.h"

namespace {

// A picture of the given format whose every word differs, alpha included.
QImage patterned(int width, int height, QImage::Format format)
{
    // Each byte of a word comes from its own mix of x and y, so a swapped byte, row or column
    // shows up; the terms are not masked, so a sum above 255 carries into the byte above.
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0x01000000u * quint32(7 * x + y) + 0x10000u * quint32(3 * x + 11 * y)
                    + 0x100u * quint32(x ^ y) + quint32(5 * x + 2 * y + 1);
    }
    return image;
}

// The colour raster read word by word: blue, green, red from the low bytes up.
cv::Mat wordByWord(const QImage& image)
{
    // Channels 0, 1 and 2 take bytes 0, 1 and 2 of the word; byte 3, alpha, is left out whatever
    // the format.
    cv::Mat expected(image.height(), image.width(), CV_8UC3);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            expected.at<cv::Vec3b>(y, x) = cv::Vec3b(line[x] & 0xFF, (line[x] >> 8) & 0xFF, (line[x] >> 16) & 0xFF);
    }
    return expected;
}

} // namespace

class tst_RasterConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }
    void imageToMatReadsWords_data();
    void imageToMatReadsWords();
    void imageToMatReusesAFittingMatrix();
    void guidanceOfOneColourPerRowIsAColumn_data();
    void guidanceOfOneColourPerRowIsAColumn();
    void matToImageWritesOpaqueWords();
    void matToImageWithinARectangle_data();
    void matToImageWithinARectangle();
    void emptyRasters();
    void labelsFromMarks_data();
    void labelsFromMarks();
    void labelsWithinBounds_data();
    void labelsWithinBounds();
};

void tst_RasterConversion::imageToMatReadsWords_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("padding");   // extra bytes at the end of every scan line

    QTest::newRow("RGB32") << 64 << 40 << int(QImage::Format_RGB32) << 0;
    QTest::newRow("ARGB32, odd width") << 37 << 5 << int(QImage::Format_ARGB32) << 0;
    QTest::newRow("one pixel") << 1 << 1 << int(QImage::Format_ARGB32) << 0;
    QTest::newRow("one column") << 1 << 9 << int(QImage::Format_RGB32) << 0;
    // With 12 bytes of padding a 13-pixel line is 64 bytes long, so reading the lines back to back
    // would slip three words per line and pick up padding.
    QTest::newRow("scan lines with padding") << 13 << 7 << int(QImage::Format_ARGB32) << 12;
}

void tst_RasterConversion::imageToMatReadsWords()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, format);
    QFETCH(int, padding);

    const QImage source = patterned(width, height, QImage::Format(format));
    const int stride = 4 * width + padding;
    // Every byte starts as 0xAB, so padding that leaked into the matrix would show in the
    // comparison.
    std::vector<uchar> buffer(std::size_t(stride) * height, 0xAB);
    QImage image(buffer.data(), width, height, stride, QImage::Format(format));
    // Only 4 * width bytes of each line are copied, which leaves the padding as 0xAB.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), source.constScanLine(y), 4 * width);

    cv::Mat colour;
    imageToMat(image, colour);
    QVERIFY(sameMat(colour, wordByWord(image)));

    // Back again: the same words with alpha 255, and nothing beyond the matrix touched.
    QImage back(width + 2, height + 1, QImage::Format_ARGB32);
    // The fill marks the two extra columns and the extra row, which lie outside the matrix and
    // must keep it.
    back.fill(0x12345678u);
    matToImage(colour, back);
    for (int y = 0; y < height + 1; ++y) {
        for (int x = 0; x < width + 2; ++x) {
            // Inside the matrix each word is the source word with alpha set to 0xFF, e.g.
            // 0x7A112233 comes back as 0xFF112233.
            const quint32 expected = x < width && y < height
                    ? (reinterpret_cast<const quint32*>(image.constScanLine(y))[x] | 0xFF000000u)
                    : 0x12345678u;
            QCOMPARE(reinterpret_cast<const quint32*>(back.constScanLine(y))[x], expected);
        }
    }
}

void tst_RasterConversion::imageToMatReusesAFittingMatrix()
{
    const QImage image = patterned(10, 6, QImage::Format_RGB32);

    // A part of a larger matrix of the right size and type is written in place.
    cv::Mat big(20, 30, CV_8UC3, cv::Scalar(1, 2, 3));
    // The region starts at column 5, row 4 and is 10 x 6, the image's size, sharing big's rows of
    // 30 pixels.
    cv::Mat part = big(cv::Rect(5, 4, 10, 6));
    const uchar* data = part.data;
    imageToMat(image, part);
    // An unchanged data pointer shows the region was filled in place, not replaced by a new
    // allocation.
    QCOMPARE(part.data, data);
    QVERIFY(sameMat(part, wordByWord(image)));
    // Row 3 lies just above the region and column 15 just right of it; both keep (1, 2, 3), so no
    // write strayed past the region.
    QCOMPARE(big.at<cv::Vec3b>(3, 5), cv::Vec3b(1, 2, 3));
    QCOMPARE(big.at<cv::Vec3b>(4, 15), cv::Vec3b(1, 2, 3));

    // One of another type or size is made anew.
    cv::Mat other(6, 10, CV_8UC1, cv::Scalar(0));
    imageToMat(image, other);
    QVERIFY(sameMat(other, wordByWord(image)));
    cv::Mat smaller(3, 10, CV_8UC3, cv::Scalar(0));
    imageToMat(image, smaller);
    QVERIFY(sameMat(smaller, wordByWord(image)));
}

void tst_RasterConversion::matToImageWritesOpaqueWords()
{
    cv::Mat colour(3, 5, CV_8UC3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            colour.at<cv::Vec3b>(y, x) = cv::Vec3b(10 * x, 20 * y, 7 * x + y);
    }
    QImage image(5, 3, QImage::Format_ARGB32);
    image.fill(0u);
    const QImage shared = image;   // the image is detached, not written behind a copy's back
    matToImage(colour, image);
    // Blue 10x, green 20y, red 7x + y at (4, 2) give blue 40, green 40, red 30, so the word is
    // 0xFF1E2828.
    QCOMPARE(image.pixel(4, 2), 0xFF000000u | (quint32(7 * 4 + 2) << 16) | (quint32(40) << 8) | 40u);
    QCOMPARE(image.pixel(0, 0), 0xFF000000u);
    QCOMPARE(shared.pixel(4, 2), 0u);
}

void tst_RasterConversion::matToImageWithinARectangle_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("written");   // what the call may change

    QTest::newRow("inside") << QRect(1, 1, 3, 2) << QRect(1, 1, 3, 2);
    // Cut to the 6 x 4 image, x 3 to 7 and y 1 to 5 leave x 3 to 5 and y 1 to 3.
    QTest::newRow("over the right and bottom edges") << QRect(3, 1, 5, 5) << QRect(3, 1, 3, 3);
    QTest::newRow("over the left and top edges") << QRect(-2, -1, 4, 3) << QRect(0, 0, 2, 2);
    // A null QRect contains no point, so in the check below every pixel must keep its fill.
    QTest::newRow("outside") << QRect(7, 0, 2, 2) << QRect();
    QTest::newRow("empty") << QRect(2, 2, 0, 0) << QRect();
}

// Inside the rectangle the image gets what the whole conversion writes there; outside it, and
// in a copy made before, it keeps its pixels.
void tst_RasterConversion::matToImageWithinARectangle()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, written);

    cv::Mat colour(4, 6, CV_8UC3);
    for (int y = 0; y < colour.rows; ++y) {
        for (int x = 0; x < colour.cols; ++x)
            colour.at<cv::Vec3b>(y, x) = cv::Vec3b(10 * x, 20 * y, 7 * x + y);
    }
    QImage whole(6, 4, QImage::Format_ARGB32);
    // whole is what a conversion of the full matrix writes at each pixel.
    matToImage(colour, whole);
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(0x11223344u);
    const QImage before = image;

    matToImage(colour, image, rect);

    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), written.contains(x, y) ? whole.pixel(x, y) : 0x11223344u);
    }
    QCOMPARE(before.pixel(3, 1), 0x11223344u);
}

void tst_RasterConversion::guidanceOfOneColourPerRowIsAColumn_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("odd");   // a pixel of another colour than its row, or (-1, -1)
    QTest::addColumn<bool>("column");

    QTest::newRow("one colour per row") << 40 << QPoint(-1, -1) << true;
    QTest::newRow("one column already") << 1 << QPoint(-1, -1) << true;
    QTest::newRow("last pixel of a row differs") << 40 << QPoint(39, 11) << false;
    QTest::newRow("first pixel of the last row differs") << 40 << QPoint(0, 19) << false;
}

// Alpha never counts: it is dropped as imageToMat drops it.
void tst_RasterConversion::guidanceOfOneColourPerRowIsAColumn()
{
    QFETCH(int, width);
    QFETCH(QPoint, odd);
    QFETCH(bool, column);

    QImage image(width, 20, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0x01000000u * quint32(x) + 0x00010203u * quint32(7 * y + 1);
    }
    if (odd.x() >= 0)
        image.setPixel(odd, image.pixel(odd) ^ 0x00000100u);

    // The 3 x 3 matrix of 9s must be replaced either way: by a 20 x 1 column when every row is one
    // colour, otherwise by the full 40 x 20 conversion.
    cv::Mat guidance(3, 3, CV_8UC3, cv::Scalar::all(9));
    guidanceToMat(image, guidance);
    const cv::Mat whole = wordByWord(image);
    QVERIFY(sameMat(guidance, column ? cv::Mat(whole.col(0).clone()) : whole));
}

void tst_RasterConversion::emptyRasters()
{
    cv::Mat colour(4, 4, CV_8UC3, cv::Scalar(9, 9, 9));
    // A zero-width image and a null image both leave the matrix empty, though it held a 4 x 4
    // raster before.
    imageToMat(QImage(0, 7, QImage::Format_RGB32), colour);
    QVERIFY(colour.empty());
    imageToMat(QImage(), colour);
    QVERIFY(colour.empty());
    guidanceToMat(QImage(5, 0, QImage::Format_ARGB32), colour);
    QVERIFY(colour.empty());

    cv::Mat labels;
    maskToMat(QImage(5, 0, QImage::Format_ARGB32), QImage(5, 0, QImage::Format_ARGB32), labels);
    QVERIFY(labels.empty());

    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(0x11223344u);
    matToImage(cv::Mat(), image);
    QCOMPARE(image.pixel(1, 1), 0x11223344u);
}

void tst_RasterConversion::labelsFromMarks_data()
{
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<quint32>("donor");
    QTest::addColumn<int>("label");

    // Only exact opaque red on the mask marks Target and exact opaque green on the donor marks
    // Source; one alpha step or one low bit off makes no mark.
    QTest::newRow("mask") << 0xFFFF0000u << 0u << int(Target);
    QTest::newRow("mask wins over donor") << 0xFFFF0000u << 0xFF00FF00u << int(Target);
    QTest::newRow("donor") << 0u << 0xFF00FF00u << int(Source);
    QTest::newRow("translucent red is no mark") << 0xFEFF0000u << 0u << int(Context);
    QTest::newRow("translucent red over donor") << 0x80FF0000u << 0xFF00FF00u << int(Source);
    QTest::newRow("other colours") << 0xFFFF0001u << 0xFF00FF01u << int(Context);
    QTest::newRow("nothing") << 0u << 0u << int(Context);
}

void tst_RasterConversion::labelsFromMarks()
{
    QFETCH(quint32, mask);
    QFETCH(quint32, donor);
    QFETCH(int, label);

    // The pixel under test at (2, 1) of a picture that is unmarked elsewhere.
    QImage maskImage(5, 3, QImage::Format_ARGB32);
    QImage donorImage(5, 3, QImage::Format_ARGB32);
    maskImage.fill(0u);
    donorImage.fill(0u);
    maskImage.setPixel(2, 1, mask);
    donorImage.setPixel(2, 1, donor);

    cv::Mat labels;
    maskToMat(maskImage, donorImage, labels);
    QCOMPARE(labels.type(), CV_8UC1);
    QCOMPARE(labels.size(), cv::Size(5, 3));
    QCOMPARE(int(labels.at<uchar>(1, 2)), label);
    // Every other pixel is unmarked, so the count is 0 for Context and 1 otherwise, which holds
    // only while Context is the zero label.
    QCOMPARE(cv::countNonZero(labels), label == Context ? 0 : 1);
}

void tst_RasterConversion::labelsWithinBounds_data()
{
    QTest::addColumn<QRect>("mask");    // the marked rectangle of each raster
    QTest::addColumn<QRect>("donor");

    const QRect none;
    // A null QRect has top 0 and bottom -1, so the fill loops below mark nothing for it.
    QTest::newRow("mask only") << QRect(3, 2, 10, 6) << none;
    QTest::newRow("donor only") << none << QRect(0, 0, 40, 5);
    QTest::newRow("mask inside the donor") << QRect(10, 8, 6, 6) << QRect(5, 5, 20, 20);
    // The mask covers the whole 40 x 30 picture and the donor its bottom right quarter, so the
    // bounds reach every edge.
    QTest::newRow("overlapping at the corners")
            << QRect(QPoint(0, 0), QPoint(39, 29)) << QRect(QPoint(20, 15), QPoint(39, 29));
    QTest::newRow("neither") << none << none;
}

// Rasters that are transparent outside their bounds give the labels the whole rasters give,
// even into a matrix that held other labels.
void tst_RasterConversion::labelsWithinBounds()
{
    QFETCH(QRect, mask);
    QFETCH(QRect, donor);

    const QSize size(40, 30);
    QImage maskImage(size, QImage::Format_ARGB32);
    QImage donorImage(size, QImage::Format_ARGB32);
    maskImage.fill(0u);
    donorImage.fill(0u);
    // Marks of every kind inside the rectangles, on their edges and corners too.
    for (int y = mask.top(); y <= mask.bottom(); ++y)
        for (int x = mask.left(); x <= mask.right(); ++x)
            maskImage.setPixel(x, y, (x + y) % 3 ? 0xFFFF0000u : 0x80FF0000u);
    // The mask's half-alpha red where (x + y) % 3 is 0 and the donor's 0xFF00FF01 where (x * y) %
    // 4 is 0 are no marks, so the rectangles also hold unmarked pixels, e.g. at (0, 0) of each.
    for (int y = donor.top(); y <= donor.bottom(); ++y)
        for (int x = donor.left(); x <= donor.right(); ++x)
            donorImage.setPixel(x, y, (x * y) % 4 ? 0xFF00FF00u : 0xFF00FF01u);

    cv::Mat whole;
    maskToMat(maskImage, donorImage, whole);
    // Prefilled with Target, every pixel, inside the bounds or not, must be written to the label
    // whole has.
    cv::Mat labels(size.height(), size.width(), CV_8UC1, cv::Scalar(Target));
    const uchar* const data = labels.data;
    maskToMat(maskImage, mask, donorImage, donor, labels);
    QCOMPARE(labels.data, data);
    // labels != whole is 255 wherever the two differ, so a count of zero means they agree
    // everywhere.
    QCOMPARE(cv::countNonZero(labels != whole), 0);
}

QTEST_GUILESS_MAIN(tst_RasterConversion)
#include "tst_rasterconversion.moc"
