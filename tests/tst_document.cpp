#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QtTest>

#include "document.h"
#include "donor.h"
#include "guidelayer.h"
#include "hugepageimage.h"
#include "imagelayer.h"
#include "scribble.h"
#include "testsettings.h"

namespace {

// Records, when it is destroyed, whether the layer it refers to was already gone.
class ProbeCommand : public QUndoCommand
{
public:
    ProbeCommand(Layer* layer, bool* layerGoneAtDestruction)
        : layer(layer), gone(layerGoneAtDestruction) {}
    ~ProbeCommand() override { *gone = layer.isNull(); }
    void redo() override {}
    void undo() override {}

private:
    QPointer<Layer> layer;
    bool* gone;
};

} // namespace

class tst_Document : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }
    void tinyPictureGivesFourLayersOfItsSize();
    void pictureLayerKeepsTheVeryImage();
    void resetImage_data();
    void resetImage();
    void hugePageImage_data();
    void hugePageImage();
    void hugePageImageRefusesWhatIsNoImage();
    void zeroedHugePageImage_data();
    void zeroedHugePageImage();
    void clearImage_data();
    void clearImage();
    void commandsOutliveTheirLayers();
};

void tst_Document::tinyPictureGivesFourLayersOfItsSize()
{
    auto* picture = new QImage(1, 1, QImage::Format_RGB32);
    picture->fill(0xFF123456);
    Document doc(picture);

    const QList<Layer*> overlays = {doc.mask, doc.donor, doc.guideLayer};
    for (Layer* layer : overlays) {
        QVERIFY(layer->image);
        QCOMPARE(layer->image->size(), QSize(1, 1));
        QCOMPARE(layer->image->format(), QImage::Format_ARGB32);
    }
    QCOMPARE(doc.imageLayer->image->size(), QSize(1, 1));
    QVERIFY(doc.mask->bounds.isNull());
    QVERIFY(doc.donor->bounds.isNull());
    QCOMPARE(doc.mask->bounds, QRect(QPoint(0, 0), QPoint(-1, -1)));
    QCOMPARE(doc.mask->image->pixel(0, 0), 0u);
    QCOMPARE(doc.donor->image->pixel(0, 0), 0u);

    QVERIFY(doc.imageLayer->visible);
    QVERIFY(doc.mask->visible);
    QVERIFY(!doc.donor->visible);
    QVERIFY(doc.guideLayer->visible);
    QCOMPARE(doc.imageLayer->opacity, 100);
    QCOMPARE(doc.mask->opacity, 50);
    QCOMPARE(doc.donor->opacity, 50);
    QCOMPARE(doc.guideLayer->opacity, 20);
    QCOMPARE(doc.donor->mask, doc.mask);
    QCOMPARE(doc.undoStack.count(), 0);
    for (Layer* layer : overlays + QList<Layer*>{doc.imageLayer})
        QVERIFY(!layer->canvas);
}

void tst_Document::pictureLayerKeepsTheVeryImage()
{
    auto* picture = new QImage(3, 2, QImage::Format_ARGB32);
    picture->fill(0x80FF0000);
    Document doc(picture);
    QCOMPARE(doc.imageLayer->image, picture);
    QCOMPARE(picture->format(), QImage::Format_ARGB32);
    QCOMPARE(picture->pixel(2, 1), 0x80FF0000u);
    QCOMPARE(doc.mask->image->size(), QSize(3, 2));
    QCOMPARE(doc.guideLayer->image->size(), QSize(3, 2));
}

void tst_Document::resetImage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("newSize");
    QTest::addColumn<bool>("sameObject");

    QTest::newRow("same size and format") << QSize(4, 3) << QImage::Format_ARGB32 << QSize(4, 3) << true;
    QTest::newRow("other width") << QSize(4, 3) << QImage::Format_ARGB32 << QSize(5, 3) << false;
    QTest::newRow("other height") << QSize(4, 3) << QImage::Format_ARGB32 << QSize(4, 2) << false;
    QTest::newRow("premultiplied") << QSize(4, 3) << QImage::Format_ARGB32_Premultiplied << QSize(4, 3) << false;
    QTest::newRow("no alpha") << QSize(4, 3) << QImage::Format_RGB32 << QSize(4, 3) << false;
    // Rasters of 4 MB and more take the huge-page path of the allocator.
    QTest::newRow("picture-sized, same size")
            << QSize(1201, 1001) << QImage::Format_ARGB32 << QSize(1201, 1001) << true;
    QTest::newRow("picture-sized, from small") << QSize(4, 3) << QImage::Format_ARGB32
                                               << QSize(1201, 1001) << false;
}

void tst_Document::resetImage()
{
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    QFETCH(QSize, newSize);
    QFETCH(bool, sameObject);

    Layer layer;
    layer.image = new QImage(size, format);
    layer.image->fill(0xFFFFFFFF);
    layer.bounds = QRect(1, 1, 2, 2);
    // The freed address may well be reused, so the object is recognised by a text it carries.
    layer.image->setText("identity", "old raster");

    layer.resetImage(newSize);

    QCOMPARE(layer.image->text("identity") == "old raster", sameObject);
    QCOMPARE(layer.image->size(), newSize);
    QCOMPARE(layer.image->format(), QImage::Format_ARGB32);
    QVERIFY(layer.bounds.isNull());
    for (int y = 0; y < newSize.height(); ++y)
        for (int x = 0; x < newSize.width(); ++x)
            QCOMPARE(layer.image->pixel(x, y), 0u);
}

// A damaged file's reader may name a format value that is none; an empty size is no image either.
void tst_Document::hugePageImageRefusesWhatIsNoImage()
{
    QVERIFY(::hugePageImage(QSize(64, 48), QImage::Format_Invalid).isNull());
    QVERIFY(::hugePageImage(QSize(64, 48), QImage::Format(QImage::NImageFormats)).isNull());
    QVERIFY(::hugePageImage(QSize(64, 48), QImage::Format(-7)).isNull());
    QVERIFY(::hugePageImage(QSize(64, 48), QImage::Format(123456)).isNull());
    QVERIFY(::hugePageImage(QSize(0, 48), QImage::Format_ARGB32).isNull());
}

void tst_Document::zeroedHugePageImage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("small") << QSize(7, 5);
    QTest::newRow("picture-sized") << QSize(1201, 1001);
}

// Transparent from the start, also in memory that an image before it had written on and freed.
void tst_Document::zeroedHugePageImage()
{
    QFETCH(QSize, size);
    for (int round = 0; round < 3; ++round) {
        {
            QImage used = ::hugePageImage(size, QImage::Format_ARGB32);
            used.fill(0xFFFFFFFF);
        }
        const QImage image = ::hugePageImage(size, QImage::Format_ARGB32, true);
        QCOMPARE(image.size(), size);
        QImage clear(size, QImage::Format_ARGB32);
        clear.fill(0);
        QCOMPARE(image, clear);
    }
}

void tst_Document::clearImage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QPoint>>("marked");   // pixels that are not 0 before

    QTest::newRow("already clear") << QSize(1201, 1001) << QList<QPoint>();
    QTest::newRow("first and last pixel") << QSize(1201, 1001) << QList<QPoint>{{0, 0}, {1200, 1000}};
    // 7 x 5 pixels are less than a page; 1201 pixels a row end in the middle of one.
    QTest::newRow("smaller than a page") << QSize(7, 5) << QList<QPoint>{{6, 4}};
    QTest::newRow("last pixel of a page, first of the next")
            << QSize(1201, 1001) << QList<QPoint>{{1023, 0}, {1024, 0}, {3, 500}};
}

// Every pixel ends up 0, a copy made before keeps its pixels, and an image that was clear
// already is left sharing its pixels with its copies.
void tst_Document::clearImage()
{
    QFETCH(QSize, size);
    QFETCH(QList<QPoint>, marked);

    QImage image = ::hugePageImage(size, QImage::Format_ARGB32);
    image.fill(0);
    for (const QPoint& p : marked)
        image.setPixel(p, 0x80FF0000);
    const QImage before = image;

    ::clearImage(image);

    QImage clear(size, QImage::Format_ARGB32);
    clear.fill(0);
    QCOMPARE(image, clear);
    QCOMPARE(image.constBits() == before.constBits(), marked.isEmpty());
    for (const QPoint& p : marked)
        QCOMPARE(before.pixel(p), 0x80FF0000u);
}

void tst_Document::hugePageImage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");

    QTest::newRow("small, odd width") << QSize(7, 5) << QImage::Format_ARGB32;
    QTest::newRow("picture-sized, odd width") << QSize(1201, 1001) << QImage::Format_ARGB32;
    QTest::newRow("picture-sized, no alpha") << QSize(1100, 1000) << QImage::Format_RGB32;
    QTest::newRow("grey, rows padded") << QSize(2049, 2050) << QImage::Format_Grayscale8;
    QTest::newRow("black and white, rows padded") << QSize(4099, 1001) << QImage::Format_Mono;
}

// The image is laid out as QImage lays out its own, is painted on in place, and a copy stays
// as it was when the image is written to afterwards.
void tst_Document::hugePageImage()
{
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);

    QImage image = ::hugePageImage(size, format);
    const QImage plain(size, format);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), format);
    QCOMPARE(image.bytesPerLine(), plain.bytesPerLine());
    const uchar* const block = image.constBits();

    if (format == QImage::Format_Mono)
        image.setColorTable({0xFF000000, 0xFFFFFFFF});
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.fillRect(QRect(1, 2, size.width() - 2, size.height() - 3), Qt::white);
    }
    QImage expected(size, format);
    if (format == QImage::Format_Mono)
        expected.setColorTable(image.colorTable());
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.fillRect(QRect(1, 2, size.width() - 2, size.height() - 3), Qt::white);
    }
    QCOMPARE(image, expected);
    // Painted in place, not into a copy made on the first write.
    QCOMPARE(image.constBits(), block);

    const QImage copy = image;
    image.fill(Qt::white);
    QCOMPARE(copy, expected);
    QVERIFY(image != copy);
}

void tst_Document::commandsOutliveTheirLayers()
{
    bool maskGone = false;
    bool pictureGone = false;
    {
        Document doc(new QImage(8, 8, QImage::Format_RGB32));
        doc.undoStack.push(new ProbeCommand(doc.mask, &maskGone));
        doc.undoStack.push(new ProbeCommand(doc.imageLayer, &pictureGone));
        doc.undoStack.undo(); // an undone command is still owned by the stack
    }
    QVERIFY(maskGone);
    QVERIFY(pictureGone);
}

QTEST_MAIN(tst_Document)
#include "tst_document.moc"
