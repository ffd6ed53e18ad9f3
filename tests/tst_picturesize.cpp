#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

#include "picturefile.h"
#include "picturemessages.h"
#include "pngfixtures.h"
#include "startup.h"
#include "testsettings.h"

// Pictures over the size limit: the loader tells that refusal apart from an unreadable file,
// and the window's message gives the size and the limit in the user's language.
class tst_PictureSize : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void loaderReportsTheRefusedSize_data();
    void loaderReportsTheRefusedSize();
    void tooLargeMessage_data();
    void tooLargeMessage();

private:
    QTemporaryDir dir;
};

void tst_PictureSize::initTestCase()
{
    isolateSettings();
    initResources();
    QVERIFY(dir.isValid());
}

void tst_PictureSize::cleanup()
{
    QSettings().clear();
    QLocale::setDefault(QLocale::system());
}

void tst_PictureSize::loaderReportsTheRefusedSize_data()
{
    QTest::addColumn<QByteArray>("contents");  // empty: no file at all
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QSize>("refusedSize");

    QByteArray small;
    {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QBuffer buffer(&small);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    // The files declare their size but hold almost no pixels: refused before decoding, they
    // cost nothing; decoded, they would fail or take gigabytes.
    QTest::newRow("small picture") << small << true << QSize();
    QTest::newRow("20000 x 20000 declared") << blackPng(20000, 20000, 1) << false
                                            << QSize(20000, 20000);
    QTest::newRow("one row over the limit") << blackPng(20000, 10001, 1) << false
                                            << QSize(20000, 10001);
    QTest::newRow("missing file") << QByteArray() << false << QSize();
    QTest::newRow("not a picture") << QByteArray("no picture at all") << false << QSize();
}

void tst_PictureSize::loaderReportsTheRefusedSize()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, opens);
    QFETCH(QSize, refusedSize);

    const QString path = dir.filePath(QTest::currentDataTag() + QString(".png"));
    if (!contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), qint64(contents.size()));
    }

    // A size left from an earlier call must not survive a call that refuses nothing.
    QSize refused(7, 7);
    std::unique_ptr<QImage> picture(loadPicture(path, &refused));
    QCOMPARE(bool(picture), opens);
    QCOMPARE(refused, refusedSize);
    // Without the out parameter the result is the same.
    std::unique_ptr<QImage> again(loadPicture(path));
    QCOMPARE(bool(again), opens);
}

void tst_PictureSize::tooLargeMessage_data()
{
    QTest::addColumn<QString>("language");      // stored as the interface language
    QTest::addColumn<QString>("numberLocale");  // the default locale, which writes the numbers
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("expected");

    QTest::newRow("English") << "en" << "en_US" << QSize(20000, 20000)
                             << "The picture is too large: 400.0 megapixels (20,000 x 20,000 "
                                "pixels). Patchfill opens pictures of up to 200 megapixels.";
    // 200.02 megapixels must not read as 200.0, which is what is allowed.
    QTest::newRow("just over the limit")
            << "en" << "en_US" << QSize(20000, 10001)
            << "The picture is too large: 200.1 megapixels (20,000 x 10,001 pixels). Patchfill "
               "opens pictures of up to 200 megapixels.";
    QTest::newRow("German") << "de" << "de_DE" << QSize(30000, 12345)
                            << QString::fromUtf8("Das Bild ist zu groß: 370,4 Megapixel "
                                                 "(30.000 × 12.345 Pixel). Patchfill öffnet "
                                                 "Bilder mit bis zu 200 Megapixeln.");
    QTest::newRow("Arabic") << "ar" << "ar_EG" << QSize(20000, 20000)
                            << QString::fromUtf8("الصورة كبيرة جدًا: ٤٠٠٫٠ ميغابكسل "
                                                 "(٢٠٬٠٠٠ × ٢٠٬٠٠٠ بكسل). يفتح Patchfill "
                                                 "الصور التي لا يتجاوز حجمها ٢٠٠ ميغابكسل.");
    QTest::newRow("German words, English numbers")
            << "de_AT" << "en_US" << QSize(20000, 20000)
            << QString::fromUtf8("Das Bild ist zu groß: 400.0 Megapixel (20,000 × 20,000 "
                                 "Pixel). Patchfill öffnet Bilder mit bis zu 200 Megapixeln.");
}

void tst_PictureSize::tooLargeMessage()
{
    QFETCH(QString, language);
    QFETCH(QString, numberLocale);
    QFETCH(QSize, size);
    QFETCH(QString, expected);

    // The translation installed as start-up installs it.
    QSettings().setValue("Settings/Locale", language);
    QTranslator translator;
    if (loadTranslation(translator))
        QCoreApplication::installTranslator(&translator);
    QLocale::setDefault(QLocale(numberLocale));

    const QString message = pictureTooLargeMessage(size);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(message, expected);
}

QTEST_GUILESS_MAIN(tst_PictureSize)
#include "tst_picturesize.moc"
