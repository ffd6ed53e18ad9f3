/*
 * Tests the program's dialogs with QtTest: the coupled slider and spin box, the quality, settings,
 * message, welcome and about dialogs, and the bundled pictures. Modal dialogs are driven by
 * execAnswered, which queues the simulated user actions so they run inside exec(). Stored
 * preferences are checked through QSettings; initTestCase calls isolateSettings once, and cleanup
 * clears everything after each test so no stored value carries over. Opening http and https
 * addresses is routed to the UrlCatcher member, so tests can compare the addresses the program
 * asked for. main sets the system locale to de_DE before the application exists, and the language
 * tests depend on that.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTranslator>
#include <QUrlQuery>
#include <QtTest>

#include <functional>

#include "aboutdlg.h"
#include "helpwindow.h"
#include "messagedlg.h"
#include "qualitydlg.h"
#include "settingsdlg.h"
#include "sliderspinbox.h"
#include "startup.h"
#include "testsettings.h"
#include "vendorlinks.h"
#include "welcomedlg.h"

using Interaction = std::function<void(SliderSpinBox&)>;
// Lets a std::function be stored in a QTest data column and fetched with QFETCH; without it the
// Interaction column would not compile.
Q_DECLARE_METATYPE(Interaction)

// Stands in for the web browser: remembers the addresses the program asks to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Every requested address in call order, duplicates kept; cleanup empties it after each test.
    QList<QUrl> opened;

public slots:
    // Must stay a slot named exactly "open", because QDesktopServices::setUrlHandler calls it by
    // that name through the meta-object system.
    void open(const QUrl& url) { opened << url; }
};

// QtTest runs the private slots in declaration order, each X_data filling rows for X; initTestCase
// runs once before all of them and cleanup after each.
class tst_Dialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void sliderSpinBoxCouplesItsControls_data();
    void sliderSpinBoxCouplesItsControls();

    void qualityIsStoredOnlyOnOk_data();
    void qualityIsStoredOnlyOnOk();
    void qualityStaysBetweenTenAndHundred();

    void languageListHasOneItemPerTranslation();
    void languageChoice_data();
    void languageChoice();

    void messageDialogReturnsTheButtonRole_data();
    void messageDialogReturnsTheButtonRole();

    void welcomeCheckBox_data();
    void welcomeCheckBox();
    void welcomeOpensVendorPages();
    void welcomePictureFollowsScreenResolution();

    void aboutLinksShowTheirAddresses();
    void aboutShowsTheProgramPicture();
    void aboutShowsTheProjectVersion();

    void picturesLoad_data();
    void picturesLoad();
    void disabledIconsAreDimmed_data();
    void disabledIconsAreDimmed();

private:
    // Shared by all tests; the URL handlers pointing at it are registered once in initTestCase.
    UrlCatcher browser;
};

namespace {

// Runs `answer` as soon as the modal event loop of `dialog.exec()` is running, then returns
// what exec() returned.
int execAnswered(QDialog& dialog, const std::function<void()>& answer)
{
    // Must be queued before exec(), since exec() blocks; the zero timeout fires only once exec's
    // own event loop is processing events. Using the dialog as context drops the call if the
    // dialog is destroyed first.
    QTimer::singleShot(0, &dialog, answer);
    return dialog.exec();
}

// Returns the first push button, in findChildren order, whose text equals the given text exactly,
// including any '&' shortcut marker text() returns; nullptr when none matches.
QPushButton* buttonWithText(QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Types over the spin box's text. The value follows each key (keyboard tracking), so no Return
// is needed; in a dialog Return would also press the default button.
void typeInto(QSpinBox* spinBox, const QString& text)
{
    // The spin box's own editor; key clicks go to it, not to the spin box.
    QLineEdit* edit = spinBox->findChild<QLineEdit*>();
    // Selecting first makes the typed text replace the current value; otherwise "80" would be
    // appended to "50".
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The first argument of each captured emission as an int, in emission order; empty when nothing
// was emitted.
QList<int> emittedValues(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.at(0).toInt();
    return values;
}

// The mean brightness of the visible pixels of a picture drawn at 32 x 32 pixels.
double meanBrightness(const QString& path)
{
    // The picture is drawn through QIcon so SVG and PNG files are measured the same way, at the
    // size used elsewhere in these tests.
    const QImage image =
        QIcon(path).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    double weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Each pixel's gray level is weighted by its alpha. Example: one opaque pixel of gray
            // 200 and one of gray 100 with alpha 128 give (200*255 + 100*128) / (255 + 128) =
            // 63800 / 383, about 166.6.
            sum += qGray(pixel) * qAlpha(pixel);
            weight += qAlpha(pixel);
        }
    }
    // A fully transparent picture has no weight and yields 0 instead of dividing by zero.
    return weight > 0 ? sum / weight : 0;
}

} // namespace

void tst_Dialogs::initTestCase()
{
    // Runs before any test touches QSettings.
    isolateSettings();
    QDesktopServices::setUrlHandler("https", &browser, "open");
    QDesktopServices::setUrlHandler("http", &browser, "open");
}

void tst_Dialogs::cleanup()
{
    // Removes every stored key, so a QVariant() "stored" value in the next test's data really
    // means nothing stored.
    QSettings().clear();
    browser.opened.clear();
}

// Each row applies one action to a box at 50 within 10..100, then expects both controls at "value"
// and exactly the "emitted" list of valueChanged arguments.
void tst_Dialogs::sliderSpinBoxCouplesItsControls_data()
{
    QTest::addColumn<Interaction>("interaction");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("emitted");

    QTest::newRow("slider dragged to 57")
        << Interaction([](SliderSpinBox& box) { box.slider->setValue(57); }) << 57
        << QList<int>{57};
    // End moves a slider to its maximum, 100.
    QTest::newRow("slider moved by key")
        << Interaction([](SliderSpinBox& box) { QTest::keyClick(box.slider, Qt::Key_End); })
        << 100 << QList<int>{100};
    QTest::newRow("80 typed in the spin box")
        << Interaction([](SliderSpinBox& box) { typeInto(box.spinBox, "80"); }) << 80
        << QList<int>{80};
    QTest::newRow("spin box stepped up")
        << Interaction([](SliderSpinBox& box) { QTest::keyClick(box.spinBox, Qt::Key_Up); })
        << 51 << QList<int>{51};
    // Setting the current value changes nothing, so no signal is expected.
    QTest::newRow("same value again")
        << Interaction([](SliderSpinBox& box) { box.spinBox->setValue(50); }) << 50
        << QList<int>{};
    // Out-of-range values are clamped: 500 becomes 100 and -3 becomes 10, and the clamped value is
    // what is emitted.
    QTest::newRow("slider beyond its range")
        << Interaction([](SliderSpinBox& box) { box.slider->setValue(500); }) << 100
        << QList<int>{100};
    QTest::newRow("spin box below its range")
        << Interaction([](SliderSpinBox& box) { box.spinBox->setValue(-3); }) << 10
        << QList<int>{10};
}

void tst_Dialogs::sliderSpinBoxCouplesItsControls()
{
    QFETCH(Interaction, interaction);
    QFETCH(int, value);
    QFETCH(QList<int>, emitted);

    QWidget window;
    auto* box = new SliderSpinBox(&window);
    // Both controls get the same range, so a value clamped by one is accepted by the other.
    box->slider->setRange(10, 100);
    box->spinBox->setRange(10, 100);
    box->slider->setValue(50);
    // The initial value is set before the spy exists, so its synchronisation is not counted in the
    // emissions.
    QCOMPARE(box->spinBox->value(), 50);
    // Shown and exposed so that key clicks reach the slider and the spin box.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy spy(box, &SliderSpinBox::valueChanged);
    interaction(*box);
    QCOMPARE(box->slider->value(), value);
    QCOMPARE(box->spinBox->value(), value);
    QCOMPARE(emittedValues(spy), emitted);
}

// "stored" is written to Settings/DefaultQuality before the dialog opens (invalid means nothing
// stored); "shown" is the value the dialog must start with; "typed" is entered unless empty; "ok"
// picks OK or Cancel; "storedAfter" is the expected stored value, invalid meaning still absent.
void tst_Dialogs::qualityIsStoredOnlyOnOk_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariant>("storedAfter");

    QTest::newRow("first time, OK with 60") << QVariant() << 85 << "60" << true << QVariant(60);
    // OK writes the shown value even when nothing was typed, so 85 becomes stored.
    QTest::newRow("first time, OK unchanged") << QVariant() << 85 << "" << true << QVariant(85);
    QTest::newRow("first time, Cancel") << QVariant() << 85 << "60" << false << QVariant();
    QTest::newRow("stored 60, OK with 95") << QVariant(60) << 60 << "95" << true << QVariant(95);
    QTest::newRow("stored 60, Cancel") << QVariant(60) << 60 << "95" << false << QVariant(60);
    // A hand-edited or old preferences file: JPEG files are never written with quality 5.
    QTest::newRow("stored 5, OK unchanged") << QVariant(5) << 10 << "" << true << QVariant(10);
    // Stored values outside 10..100 are clamped for display: -20 shows 10 and 1000 shows 100, and
    // OK then stores the clamped value.
    QTest::newRow("stored -20, OK unchanged") << QVariant(-20) << 10 << "" << true
                                              << QVariant(10);
    QTest::newRow("stored 1000, OK unchanged") << QVariant(1000) << 100 << "" << true
                                               << QVariant(100);
    // Text too large for an int is expected to read as the top of the range, while text that is
    // not a number falls back to the default 85.
    QTest::newRow("stored beyond int, OK unchanged") << QVariant("99999999999") << 100 << ""
                                                     << true << QVariant(100);
    QTest::newRow("stored text, OK unchanged") << QVariant("abc") << 85 << "" << true
                                               << QVariant(85);
    QTest::newRow("stored 10, OK unchanged") << QVariant(10) << 10 << "" << true << QVariant(10);
}

void tst_Dialogs::qualityIsStoredOnlyOnOk()
{
    QFETCH(QVariant, stored);
    QFETCH(int, shown);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QVariant, storedAfter);

    if (stored.isValid())
        QSettings().setValue("Settings/DefaultQuality", stored);
    // Save writes JPEG files with this quality without showing the dialog.
    QCOMPARE(QualityDlg::defaultQuality(), shown);

    QualityDlg dialog(nullptr);
    QCOMPARE(dialog.qualityBox->slider->value(), shown);
    QCOMPARE(dialog.qualityBox->spinBox->value(), shown);

    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QAbstractButton* pressed =
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    // Typing and clicking happen inside exec(), since the clicked button must end a running
    // dialog.
    const int result = execAnswered(dialog, [&] {
        if (!typed.isEmpty())
            typeInto(dialog.qualityBox->spinBox, typed);
        QTest::mouseClick(pressed, Qt::LeftButton);
    });
    QCOMPARE(result, ok ? int(QDialog::Accepted) : int(QDialog::Rejected));

    const QVariant after = QSettings().value("Settings/DefaultQuality");
    // Presence is compared separately because a missing value and a stored 0 would both read as 0.
    QCOMPARE(after.isValid(), storedAfter.isValid());
    if (storedAfter.isValid())
        QCOMPARE(after.toInt(), storedAfter.toInt());
    // With nothing stored after Cancel on a first run, both defaultQuality and a new dialog fall
    // back to 85.
    const int expected = storedAfter.isValid() ? storedAfter.toInt() : 85;
    QCOMPARE(QualityDlg::defaultQuality(), expected);
    QCOMPARE(QualityDlg(nullptr).qualityBox->slider->value(), expected);
}

void tst_Dialogs::qualityStaysBetweenTenAndHundred()
{
    QualityDlg dialog(nullptr);
    SliderSpinBox* box = dialog.qualityBox;
    // Example: asked 5 is kept as 10 and asked 150 as 100; 100 is already inside the range and
    // stays.
    const struct { int asked; int kept; } cases[] = {{5, 10}, {0, 10}, {150, 100}, {100, 100}};
    for (const auto& c : cases) {
        box->slider->setValue(c.asked);
        QCOMPARE(box->spinBox->value(), c.kept);
        // Moving to 50 first ensures the next setValue really changes the value, so the slider
        // check proves the coupling instead of repeating the previous state.
        box->spinBox->setValue(50);
        box->spinBox->setValue(c.asked);
        QCOMPARE(box->slider->value(), c.kept);
    }
}

void tst_Dialogs::languageListHasOneItemPerTranslation()
{
    SettingsDlg dialog(nullptr);
    QComboBox* box = dialog.languageBox;
    // Item data holds the translation codes in this order, English first; the rest of the order is
    // fixed by this list.
    const QStringList expected{"en", "ar", "de", "es", "fr", "it", "ja", "ko",
                               "nb_NO", "pt_BR", "ru", "sr", "tr", "zh"};
    QStringList data;
    QStringList names;
    for (int i = 0; i < box->count(); ++i) {
        data << box->itemData(i).toString();
        names << box->itemText(i);
    }
    QCOMPARE(data, expected);
    // Each language under its own name, as a list of languages writes it; the variant only
    // where the language has two written standards.
    const QStringList expectedNames{
            "English", "العربية", "Deutsch", "Español", "Français", "Italiano", "日本語",
            "한국어", "Norsk bokmål", "Português (Brasil)", "Русский", "Српски", "Türkçe",
            "简体中文"};
    QCOMPARE(names, expectedNames);
}

void tst_Dialogs::languageChoice_data()
{
    // "selected" is the item the dialog starts on, "chosen" an item picked before leaving (empty
    // for none), and "storedAfter" the expected Settings/Locale value, invalid meaning absent.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariant>("storedAfter");

    // The test runs with the system locale de_DE (see main). The selected language is the one
    // start-up shows: the translation of that name, else one of the same language, else English.
    QTest::newRow("nothing stored, system de_DE") << QVariant() << "de" << "" << true
                                                  << QVariant("de");
    QTest::newRow("stored pt_BR") << QVariant("pt_BR") << "pt_BR" << "" << true
                                  << QVariant("pt_BR");
    QTest::newRow("stored nb_NO") << QVariant("nb_NO") << "nb_NO" << "" << true
                                  << QVariant("nb_NO");
    // Example: stored de_DE selects "de"; Cancel leaves de_DE untouched, while in the next row OK
    // rewrites fr_CA as the selected "fr".
    QTest::newRow("stored with a country part") << QVariant("de_DE") << "de" << "" << false
                                                << QVariant("de_DE");
    QTest::newRow("stored with a country part, OK") << QVariant("fr_CA") << "fr" << "" << true
                                                    << QVariant("fr");
    QTest::newRow("stored pt alone") << QVariant("pt") << "pt_BR" << "" << false
                                     << QVariant("pt");
    QTest::newRow("stored nb alone") << QVariant("nb") << "nb_NO" << "" << true
                                     << QVariant("nb_NO");
    // Matching ignores letter case, so "PT_br" selects pt_BR.
    QTest::newRow("stored in other case") << QVariant("PT_br") << "pt_BR" << "" << false
                                          << QVariant("PT_br");
    QTest::newRow("stored English") << QVariant("en") << "en" << "" << true << QVariant("en");
    // A language with no translation selects English, and OK stores "en" in place of fi_FI.
    QTest::newRow("stored language without translation") << QVariant("fi_FI") << "en" << ""
                                                         << true << QVariant("en");
    QTest::newRow("Portuguese chosen, OK") << QVariant("de") << "de" << "pt_BR" << true
                                           << QVariant("pt_BR");
    QTest::newRow("Portuguese chosen, Cancel") << QVariant() << "de" << "pt_BR" << false
                                               << QVariant();
}

void tst_Dialogs::languageChoice()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, selected);
    QFETCH(QString, chosen);
    QFETCH(bool, ok);
    QFETCH(QVariant, storedAfter);

    // Guards the assumption set up in main; if the locale were not applied, the expected
    // selections would be wrong.
    QCOMPARE(QLocale::system().name(), QString("de_DE"));
    if (stored.isValid())
        QSettings().setValue("Settings/Locale", stored);

    SettingsDlg dialog(nullptr);
    QCOMPARE(dialog.languageBox->currentData().toString(), selected);
    // The very language start-up installs.
    QTranslator translator;
    // When loadTranslation returns false, English is taken as loaded, so the dialog's selection
    // must match the file start-up would load or English.
    const QString loaded = loadTranslation(translator)
                                   ? QFileInfo(translator.filePath()).completeBaseName()
                                   : QString("patchfill_en");
    QCOMPARE(loaded, "patchfill_" + selected);

    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QAbstractButton* pressed =
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    execAnswered(dialog, [&] {
        if (!chosen.isEmpty())
            dialog.languageBox->setCurrentIndex(dialog.languageBox->findData(chosen));
        QTest::mouseClick(pressed, Qt::LeftButton);
    });

    const QVariant after = QSettings().value("Settings/Locale");
    QCOMPARE(after.isValid(), storedAfter.isValid());
    // Comparing strings also covers the absent case, where both convert to an empty string.
    QCOMPARE(after.toString(), storedAfter.toString());
}

void tst_Dialogs::messageDialogReturnsTheButtonRole_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");

    // The expected results equal QDialogButtonBox::ButtonRole values: YesRole 5, NoRole 6,
    // RejectRole 1, AcceptRole 0. Esc and closing the window are expected to give 0.
    const QStringList savePrompt{"Yes", "No", "Cancel"};
    QTest::newRow("save prompt, Yes") << savePrompt << "Yes" << 5;
    QTest::newRow("save prompt, No") << savePrompt << "No" << 6;
    QTest::newRow("save prompt, Cancel") << savePrompt << "Cancel" << 1;
    QTest::newRow("save prompt, Esc") << savePrompt << "Esc" << 0;
    QTest::newRow("save prompt, window closed") << savePrompt << "close" << 0;
    QTest::newRow("error, OK") << QStringList{"OK"} << "OK" << 0;
    QTest::newRow("error, Esc") << QStringList{"OK"} << "Esc" << 0;
}

void tst_Dialogs::messageDialogReturnsTheButtonRole()
{
    QFETCH(QStringList, buttons);
    QFETCH(QString, answer);
    QFETCH(int, result);

    // Maps each button text to the role it is added with; rows use only these four texts.
    const QMap<QString, QDialogButtonBox::ButtonRole> roles{
        {"Yes", QDialogButtonBox::YesRole},
        {"No", QDialogButtonBox::NoRole},
        {"Cancel", QDialogButtonBox::RejectRole},
        {"OK", QDialogButtonBox::AcceptRole}};

    MessageDlg dialog(nullptr);
    dialog.label->setText("The image has been modified.\nDo you want to save your changes?");
    for (const QString& text : buttons)
        dialog.buttonBox->addButton(text, roles.value(text));

    QPushButton* button = buttonWithText(dialog, answer);
    // Esc and close are actions, not buttons, so only they may lack a matching button.
    QVERIFY(button || answer == "Esc" || answer == "close");
    const int returned = execAnswered(dialog, [&] {
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        else if (answer == "Esc")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    });
    QCOMPARE(returned, result);
    // Every way of leaving must also hide the dialog.
    QVERIFY(!dialog.isVisible());
}

void tst_Dialogs::welcomeCheckBox_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QVariant>("storedAfter");

    // With nothing stored the box starts checked; OK stores that state, while Esc and closing
    // store nothing.
    QTest::newRow("first start, OK") << QVariant() << false << "OK" << QVariant(true);
    QTest::newRow("unchecked, OK") << QVariant() << true << "OK" << QVariant(false);
    QTest::newRow("unchecked, Esc") << QVariant() << true << "Esc" << QVariant();
    QTest::newRow("unchecked, window closed") << QVariant() << true << "close" << QVariant();
    QTest::newRow("switched back on") << QVariant(false) << true << "OK" << QVariant(true);
}

void tst_Dialogs::welcomeCheckBox()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, toggle);
    QFETCH(QString, leave);
    QFETCH(QVariant, storedAfter);

    if (stored.isValid())
        QSettings().setValue("Settings/ShowFirstStartScreen", stored);

    WelcomeDlg dialog(nullptr);
    QPushButton* okButton = buttonWithText(dialog, "OK");
    QVERIFY(okButton);
    // Absent means checked, so only a stored false starts unchecked.
    const bool initiallyChecked = !stored.isValid() || stored.toBool();
    QCOMPARE(dialog.showOnStartupBox->isChecked(), initiallyChecked);
    bool checkedWhenLeft = initiallyChecked;
    execAnswered(dialog, [&] {
        if (toggle)
            QTest::mouseClick(dialog.showOnStartupBox, Qt::LeftButton);
        // Read before leaving, since the state after exec() would not show what the user left it
        // at.
        checkedWhenLeft = dialog.showOnStartupBox->isChecked();
        if (leave == "Esc")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (leave == "close")
            dialog.close();
        else
            QTest::mouseClick(okButton, Qt::LeftButton);
    });
    QVERIFY(!dialog.isVisible());
    QCOMPARE(checkedWhenLeft, toggle ? !initiallyChecked : initiallyChecked);

    const QVariant after = QSettings().value("Settings/ShowFirstStartScreen");
    QCOMPARE(after.isValid(), storedAfter.isValid());
    QCOMPARE(after.toBool(), storedAfter.toBool());
    // showOnStartup follows the same rule: true unless false is stored.
    QCOMPARE(WelcomeDlg::showOnStartup(), !storedAfter.isValid() || storedAfter.toBool());
}

void tst_Dialogs::welcomeOpensVendorPages()
{
    WelcomeDlg dialog(nullptr);
    dialog.show();
    QPushButton* tutorials = buttonWithText(dialog, "View Tutorials");
    QVERIFY(tutorials);
    QVERIFY(!tutorials->icon().isNull());
    // The tutorials are the manual, in the program's own help window: no browser is asked.
    QTest::mouseClick(tutorials, Qt::LeftButton);
    // The dialog must stay open while the help window shows.
    QVERIFY(dialog.isVisible());
    QVERIFY(browser.opened.isEmpty());
    // QPointer becomes null if the help window is destroyed, so the checks below cannot use a
    // dangling pointer.
    QPointer<HelpWindow> help = HelpWindow::instance();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    // The contents page, in the language an earlier test may have chosen.
    QCOMPARE(help->browser->source(), help->pageInLanguage(HelpWindow::HomePage));
    // Deleted so later tests do not find this help window still open.
    delete help;

    // The pages whose addresses the build gives; none by default.
    dialog.facebook();
    dialog.twitter();
    QList<QUrl> configured;
    // The expected list keeps the call order and skips empty addresses, which the dialog must not
    // open.
    for (const QUrl& url : {VendorLinks::facebook(), VendorLinks::twitter()})
        if (!url.isEmpty())
            configured << url;
    QCOMPARE(browser.opened, configured);
}

void tst_Dialogs::welcomePictureFollowsScreenResolution()
{
    const QImage picture(":/img/welcome.png");
    QVERIFY(!picture.isNull());
    // Both sides grow by the same factor, each truncated; the aspect ratio then decides.
    const qreal scale = QGuiApplication::primaryScreen()->logicalDotsPerInchX() / 96.0;
    const QSize expected =
        picture.size().scaled(int(picture.width() * scale), int(picture.height() * scale),
                              Qt::KeepAspectRatio);

    WelcomeDlg dialog(nullptr);
    const QLabel* shown = nullptr;
    // The last label holding a pixmap is taken as the picture shown.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            shown = label;
    QVERIFY(shown);
    QCOMPARE(shown->pixmap(Qt::ReturnByValue).size(), expected);
}

void tst_Dialogs::aboutLinksShowTheirAddresses()
{
    AboutDlg dialog(nullptr);
    QList<QUrl> targets;
    // Only labels that open external links count as address links.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->openExternalLinks())
            continue;
        QTextDocument html;
        html.setHtml(label->text());
        // The first character fragment of the first text block is expected to carry the link's
        // format.
        const QTextFragment link = html.begin().begin().fragment();
        const QString href = link.charFormat().anchorHref();
        // The visible text must be the address itself, so the user sees where the link leads.
        QCOMPARE(html.toPlainText(), href);
        // Each link is drawn in this fixed colour.
        QCOMPARE(link.charFormat().foreground().color(), QColor(0x30, 0x7A, 0xD3));
        targets << QUrl(href);
    }
    // The pages whose addresses the build gives, in their order; none by default.
    QList<QUrl> configured;
    for (const QUrl& url : {VendorLinks::home(), VendorLinks::support(), VendorLinks::share()})
        if (!url.isEmpty())
            configured << url;
    // Order matters: labels in findChildren order must match home, support, share, minus empty
    // addresses.
    QCOMPARE(targets, configured);
}

void tst_Dialogs::aboutShowsTheProgramPicture()
{
    const QImage picture(":/img/patchfill7-icon.png");
    QVERIFY(!picture.isNull());
    AboutDlg dialog(nullptr);
    bool found = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        found = found || label->pixmap(Qt::ReturnByValue).size() == picture.size();
    QVERIFY(found);
}

void tst_Dialogs::aboutShowsTheProjectVersion()
{
    // The project's version, as the build passes it to the program.
    const QString version(PATCHFILL_VERSION);
    // The version must look like three dot-separated numbers, for example "1.2.3"; the failure
    // message shows the actual string.
    QVERIFY2(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(version).hasMatch(),
             qPrintable(version));
    AboutDlg dialog(nullptr);
    // The first line of each label's text, whatever line break the rich text uses.
    static const QRegularExpression lineBreak("[\\n\\x{2028}\\x{2029}]");
    QStringList firstLines;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        QTextDocument html;
        html.setHtml(label->text());
        firstLines << html.toPlainText().split(lineBreak).first();
    }
    // On failure, every label's first line is printed, separated by " | ".
    QVERIFY2(firstLines.contains("Patchfill " + version), qPrintable(firstLines.join(" | ")));
}

void tst_Dialogs::picturesLoad_data()
{
    QTest::addColumn<QString>("path");
    // Each disabled variant is listed next to its normal picture; @2x files are the
    // high-resolution pictures.
    const char* names[] = {
        "open.svg", "save.svg", "save-disabled.svg", "undo.svg", "undo-disabled.svg",
        "redo.svg", "redo-disabled.svg", "preferences.svg", "clear.svg", "clear-disabled.svg",
        "run.svg", "run-disabled.svg", "zoom-in.svg", "zoom-in-disabled.svg",
        "normal-view.svg", "normal-view-disabled.svg", "zoom-out.svg", "zoom-out-disabled.svg",
        "zoom-to-fit.svg", "zoom-to-fit-disabled.svg", "information.svg", "facebook.svg",
        "twitter.svg", "help.svg", "eraser.svg", "red.svg", "green.svg", "marker.svg",
        "line.svg", "magic-wand.svg", "lasso.svg", "polygon.svg", "move.svg", "view-diff.svg",
        "view-diff-disabled.svg", "welcome.png", "welcome@2x.png", "patchfill7-icon.png",
        "patchfill7-icon@2x.png"};
    for (const char* name : names)
        QTest::newRow(name) << QString(":/img/") + name;
}

void tst_Dialogs::picturesLoad()
{
    QFETCH(QString, path);
    // Checks that the file both decodes as an image and draws through QIcon, as toolbars use it.
    QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    const QIcon icon(path);
    QVERIFY(!icon.isNull());
    const QImage drawn = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    bool somethingVisible = false;
    // Both loops stop at the first pixel with any opacity.
    for (int y = 0; y < drawn.height() && !somethingVisible; ++y)
        for (int x = 0; x < drawn.width() && !somethingVisible; ++x)
            somethingVisible = qAlpha(drawn.pixel(x, y)) > 0;
    QVERIFY2(somethingVisible, qPrintable(path + " draws nothing"));
}

void tst_Dialogs::disabledIconsAreDimmed_data()
{
    QTest::addColumn<QString>("name");
    // Every name here needs both NAME.svg and NAME-disabled.svg under ":/img/".
    for (const char* name : {"save", "undo", "redo", "clear", "run", "zoom-in", "normal-view",
                             "zoom-out", "zoom-to-fit", "view-diff"})
        QTest::newRow(name) << QString(name);
}

void tst_Dialogs::disabledIconsAreDimmed()
{
    QFETCH(QString, name);
    const double normal = meanBrightness(":/img/" + name + ".svg");
    const double disabled = meanBrightness(":/img/" + name + "-disabled.svg");
    // Clearly darker, yet still visible on the dark background (#2B2B2B).
    QVERIFY2(disabled < normal * 0.75, qPrintable(QString("%1 vs %2").arg(disabled).arg(normal)));
    // 0x2B is 43, so the disabled mean must exceed 73 to stand apart from the background.
    QVERIFY2(disabled > 0x2B + 30, qPrintable(QString::number(disabled)));
}

int main(int argc, char** argv)
{
    // A system language with a country part, for which no translation has that exact name.
    qputenv("LC_ALL", "de_DE.UTF-8");
    initResources();
    // QApplication sees only the program name, while the full arguments go to qExec, so
    // test-runner options stay with QtTest.
    int appArgc = 1;
    QApplication app(appArgc, argv);
    // The test object is created after QApplication, because its UrlCatcher member is a QObject.
    tst_Dialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
