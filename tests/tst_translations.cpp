/*
 * Checks the program's translations against their Qt Linguist sources and against the program's
 * code. initTestCase parses every .ts file once into the sources table. Each data-driven test then
 * takes one language code and either compares that language's messages with the compiled .qm file
 * loaded from the resources, or checks them against rules on contexts, place markers, line breaks
 * and scripts. The last test runs lupdate over the app folder into a temporary .ts file and checks
 * that every collected text has a compiled translation in every language. Messages are compared by
 * keyOf, which joins context, source and comment.
 */
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include "startup.h"
#include "testsettings.h"

namespace {

// Each code needs a patchfill_<code>.ts in the source tree and a patchfill_<code>.qm under
// :/translations; the data functions make one row per code.
const QStringList languageCodes = {"ar", "de", "es", "fr", "it", "ja", "ko",
                                   "nb_NO", "pt_BR", "ru", "sr", "tr", "zh"};

// The contexts whose texts the program shows translated: one per class that calls tr().
const QStringList translatedContexts = {"AboutDlg", "HelpWindow", "MainWindow", "QualityDlg",
                                        "SettingsDlg", "WelcomeDlg"};

// One message element of a .ts file, with the context taken from the name of the enclosing
// context.
struct Message
{
    QString context;
    QString source;
    QString comment;
    QString translation;
    QString type; // the translation's type attribute: empty when finished
};

// For example, context "MainWindow" and source "Edit" give "MainWindow | Edit", and a comment
// "menu" makes it "MainWindow | Edit | menu", so the same source with different comments counts as
// different texts.
QString keyOf(const Message& m)
{
    return m.context + " | " + m.source + (m.comment.isEmpty() ? QString() : " | " + m.comment);
}

// Reads the messages of a Qt Linguist .ts file. Returns false with a reason when the file
// cannot be opened or is not well-formed.
bool readTs(const QString& path, QVector<Message>& messages, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + ": " + file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            // Only a name read outside a message is taken as the context name.
            if (name == QLatin1String("name") && !inMessage) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                // Resetting the whole message keeps a comment or type of the previous message from
                // carrying over to one that lacks them.
                current = Message{context, {}, {}, {}, {}};
                inMessage = true;
            } else if (name == QLatin1String("source") && inMessage) {
                current.source = xml.readElementText();
            } else if (name == QLatin1String("comment") && inMessage) {
                current.comment = xml.readElementText();
            } else if (name == QLatin1String("translation") && inMessage) {
                // The attribute must be read before readElementText, which moves the reader past
                // the element.
                current.type = xml.attributes().value("type").toString();
                // With IncludeChildElements, text inside child elements is joined instead of
                // stopping the reader with an error.
                current.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // A message is stored only at its end tag, so its source, comment and translation are
            // all known by then.
            messages.append(current);
            inMessage = false;
        }
    }
    // Messages read before the error stay appended, but the caller gets false.
    if (xml.hasError()) {
        error = QString("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

QString tsPath(const QString& code)
{
    // Points into the source tree, not the resources, so the test reads the .ts files as they are
    // checked in.
    return QString(PATCHFILL_SOURCE_DIR) + "/resources/translations/patchfill_" + code + ".ts";
}

QString translate(const QTranslator& translator, const Message& m)
{
    // The byte array is kept in a variable so that its pointer stays valid during the call; an
    // empty comment is passed as nullptr, as for a text with no comment. A text without a
    // translation comes back empty.
    const QByteArray comment = m.comment.toUtf8();
    return translator.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData(),
                                m.comment.isEmpty() ? nullptr : comment.constData());
}

QSet<QString> placeMarkers(const QString& text)
{
    // "%L2" counts as "%2"; for example, "%1 of %L2" gives {"%1", "%2"}. Being a set, it ignores
    // order and repeats, so a translation may reorder markers.
    static const QRegularExpression marker("%L?\\d+");
    QSet<QString> markers;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        markers.insert(it.next().captured().remove('L'));
    return markers;
}

} // namespace

// Each test reads the parsed .ts files from sources or loads compiled translators from the
// resources; initTestCase must run first.
class tst_Translations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void compiledFileMatchesItsSource_data();
    void compiledFileMatchesItsSource();
    void knownTranslations_data();
    void knownTranslations();
    void everyLanguageHasEveryText_data();
    void everyLanguageHasEveryText();
    void markersAndLineBreaksKept_data();
    void markersAndLineBreaksKept();
    void writtenInTheLanguagesScript_data();
    void writtenInTheLanguagesScript();
    void everyTextOfTheCodeIsTranslated();

private:
    // Filled by initTestCase; value() returns an empty list for a code that is not there.
    QHash<QString, QVector<Message>> sources; // language code -> messages of its .ts file
};

void tst_Translations::initTestCase()
{
    // Settings and resources are set up before any translator is loaded from :/translations.
    isolateSettings();
    initResources();
    for (const QString& code : languageCodes) {
        QString error;
        // sources[code] creates the entry that readTs fills; the first unreadable file stops
        // initTestCase and so fails the whole run.
        QVERIFY2(readTs(tsPath(code), sources[code], error), qPrintable(error));
    }
}

void tst_Translations::compiledFileMatchesItsSource_data()
{
    QTest::addColumn<QString>("code");
    // Each row is named after its code; two other tests reuse this data function.
    for (const QString& code : languageCodes)
        QTest::newRow(qPrintable(code)) << code;
}

// Each compiled file loads from the resources, names its own language and translates every text
// of its source exactly as written there; a sample of texts of each context must differ from the
// English source in every language.
void tst_Translations::compiledFileMatchesItsSource()
{
    QFETCH(QString, code);
    QTranslator translator;
    QVERIFY(translator.load("patchfill_" + code, ":/translations"));
    // QTranslator::load falls back to shorter names, so "nb_NO" could load a patchfill_nb.qm;
    // comparing the file name rules that out.
    QCOMPARE(QFileInfo(translator.filePath()).fileName(), "patchfill_" + code + ".qm");
    // Only the language is compared, not the country, so nb_NO matches Norwegian Bokmål.
    QCOMPARE(QLocale(translator.language()).language(), QLocale(code).language());

    const QVector<Message>& messages = sources.value(code);
    QVERIFY(!messages.isEmpty());
    QStringList problems;
    for (const Message& m : messages) {
        const QString compiled = translate(translator, m);
        // An unfinished translation, left out by the compiler, translates to an empty string and
        // is reported here as well.
        if (compiled != m.translation)
            problems << keyOf(m) + ": compiled \"" + compiled + "\", source file \""
                            + m.translation + '"';
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

    // Each sample text must come back non-empty and unlike the English, which catches a
    // translation copied from the source.
    const QVector<QPair<const char*, const char*>> sample = {
        {"MainWindow", "Open..."},
        {"MainWindow", "Ready"},
        {"MainWindow", "Cannot read file %1."},
        {"MainWindow", "The image has been modified.\nDo you want to save your changes?"},
        {"QualityDlg", "Quality"},
        {"SettingsDlg", "Application Language"},
        {"WelcomeDlg", "Show this on startup"},
    };
    for (const auto& [context, source] : sample) {
        // No comment is passed, so each sample must be a text without a comment.
        const QString text = translator.translate(context, source);
        QVERIFY2(!text.isEmpty() && text != QString::fromUtf8(source),
                 qPrintable(QString(context) + " | " + source));
    }
}

void tst_Translations::knownTranslations_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    QTest::newRow("de tool name") << "de" << "MainWindow" << "Magic Wand" << "Zauberstab";
    QTest::newRow("de label with line break")
        << "de" << "MainWindow" << "Marker\nSize" << "Pinsel-\ngröße";
    QTest::newRow("de dialog title") << "de" << "SettingsDlg" << "Preferences" << "Einstellungen";
    QTest::newRow("fr save prompt")
        << "fr" << "MainWindow" << "The image has been modified.\nDo you want to save your changes?"
        << QString::fromUtf8("L'image a été modifiée.\nVoulez-vous enregistrer les "
                             "modifications\u00a0?");
    QTest::newRow("fr button of a dialog") << "fr" << "QualityDlg" << "Cancel" << "Annuler";
    QTest::newRow("ja message with file name")
        << "ja" << "MainWindow" << "Cannot read file %1."
        << QString::fromUtf8("ファイル %1 を読み込めません。");
    QTest::newRow("ja check box") << "ja" << "WelcomeDlg" << "Show this on startup"
                                  << QString::fromUtf8("起動時に表示する");
    QTest::newRow("pt_BR action opening a dialog")
        << "pt_BR" << "MainWindow" << "Save As..." << "Salvar como...";
    // The source keeps its trailing blank; the lookup matches only the exact source text.
    QTest::newRow("ru source with trailing blank")
        << "ru" << "MainWindow" << "Show the application's Welcome "
        << QString::fromUtf8("Показать окно приветствия");
    QTest::newRow("sr in Cyrillic") << "sr" << "MainWindow" << "Eraser"
                                    << QString::fromUtf8("Гумица");
    QTest::newRow("zh simplified") << "zh" << "MainWindow" << "Mask" << QString::fromUtf8("蒙版");
    QTest::newRow("nb_NO button") << "nb_NO" << "WelcomeDlg" << "View Tutorials"
                                  << "Se veiledninger";
    QTest::newRow("ar form label") << "ar" << "SettingsDlg" << "Application Language"
                                   << QString::fromUtf8("لغة التطبيق");
    QTest::newRow("tr menu title") << "tr" << "MainWindow" << "Edit" << QString::fromUtf8("Düzen");
}

void tst_Translations::knownTranslations()
{
    QFETCH(QString, code);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QTranslator translator;
    QVERIFY(translator.load("patchfill_" + code, ":/translations"));
    // Looked up without a comment, so each row must name a text that has none.
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()),
             expected);
}

void tst_Translations::everyLanguageHasEveryText_data()
{
    compiledFileMatchesItsSource_data();
}

// Every language holds the same texts, each once, only in the translated contexts, and every
// translation is finished: the compiler leaves unfinished ones out, and the program would show
// English there.
void tst_Translations::everyLanguageHasEveryText()
{
    QFETCH(QString, code);
    QSet<QString> all;
    // The union over all languages: a text that any one language has is expected in every
    // language.
    for (const QVector<Message>& messages : qAsConst(sources))
        for (const Message& m : messages)
            all.insert(keyOf(m));

    QSet<QString> own;
    QStringList problems;
    for (const Message& m : sources.value(code)) {
        // A duplicate key is reported once for each extra copy.
        if (own.contains(keyOf(m)))
            problems << "twice: " + keyOf(m);
        own.insert(keyOf(m));
        if (!translatedContexts.contains(m.context))
            problems << "unknown context: " + keyOf(m);
        // Any type, such as unfinished or vanished, is reported by name.
        if (!m.type.isEmpty())
            problems << m.type + ": " + keyOf(m);
        if (m.translation.trimmed().isEmpty())
            problems << "empty: " + keyOf(m);
    }
    // Texts that other languages have but this one lacks.
    for (const QString& key : all - own)
        problems << "missing: " + key;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

    QSet<QString> contexts;
    for (const Message& m : sources.value(code))
        contexts.insert(m.context);
    // Together with the unknown-context check above, this makes the set of contexts equal
    // translatedContexts exactly: none extra and none absent.
    QCOMPARE(contexts, QSet<QString>(translatedContexts.begin(), translatedContexts.end()));
}

void tst_Translations::markersAndLineBreaksKept_data()
{
    compiledFileMatchesItsSource_data();
}

// %1 appears in a translation exactly when it appears in the source; line breaks are kept, and a
// text announcing a dialog with "..." still does so.
void tst_Translations::markersAndLineBreaksKept()
{
    QFETCH(QString, code);
    QStringList problems;
    for (const Message& m : sources.value(code)) {
        // Sets are compared, so "%1 %1" and "%1" count as equal, while a dropped or added marker
        // does not.
        if (placeMarkers(m.translation) != placeMarkers(m.source))
            problems << "place markers: " + keyOf(m) + " -> " + m.translation;
        if (m.translation.count('\n') != m.source.count('\n'))
            problems << "line breaks: " + keyOf(m) + " -> " + m.translation;
        // Either three dots or the single ellipsis character U+2026 keeps the mark.
        if (m.source.endsWith("...") && !m.translation.endsWith("...")
            && !m.translation.endsWith(QChar(0x2026)))
            problems << "ellipsis: " + keyOf(m) + " -> " + m.translation;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void tst_Translations::writtenInTheLanguagesScript_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QList<int>>("scripts");
    QTest::addColumn<QString>("forbidden");

    // Only zh has forbidden characters; an empty string rules out nothing.
    QTest::newRow("ar") << "ar" << QList<int>{QChar::Script_Arabic} << QString();
    QTest::newRow("ja") << "ja"
                        << QList<int>{QChar::Script_Han, QChar::Script_Hiragana,
                                      QChar::Script_Katakana}
                        << QString();
    QTest::newRow("ko") << "ko" << QList<int>{QChar::Script_Hangul} << QString();
    QTest::newRow("ru") << "ru" << QList<int>{QChar::Script_Cyrillic} << QString();
    QTest::newRow("sr") << "sr" << QList<int>{QChar::Script_Cyrillic} << QString();
    // Common characters whose simplified form differs: none of them may appear in traditional form.
    QTest::newRow("zh") << "zh" << QList<int>{QChar::Script_Han}
                        << QString::fromUtf8("開關圖層選擇儲檔畫筆從貼複製說設線區處範為");
}

// Apart from the product, brand and file format names, every letter of a translation belongs to the script
// of its language: Serbian in Cyrillic, Chinese in simplified characters, no English left over.
void tst_Translations::writtenInTheLanguagesScript()
{
    QFETCH(QString, code);
    QFETCH(QList<int>, scripts);
    QFETCH(QString, forbidden);
    // Names are removed before checking, so "PNG" in a Russian text is not taken for English.
    static const QRegularExpression names("Patchfill|Facebook|Twitter|JPEG|PNG|BMP|TIFF|WebP");
    QStringList problems;
    for (const Message& m : sources.value(code)) {
        const QString text = QString(m.translation).remove(names);
        for (const QChar c : text) {
            // Common characters, such as digits and punctuation, and inherited ones, such as
            // combining marks, fit any script.
            const bool neutral = c.script() == QChar::Script_Common
                                 || c.script() == QChar::Script_Inherited;
            // Non-letters are checked only against the forbidden characters.
            if ((c.isLetter() && !neutral && !scripts.contains(c.script()))
                || forbidden.contains(c)) {
                problems << QString("'%1' in %2 -> %3").arg(c).arg(keyOf(m), m.translation);
                // Only the first offending character of each message is reported.
                break;
            }
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

// Whatever the program's code passes to tr() in the translated contexts must have a translation in
// every compiled file: lupdate collects the texts from the sources as they are now.
void tst_Translations::everyTextOfTheCodeIsTranslated()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString codeTs = dir.filePath("code.ts");
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // -no-obsolete and "-locations none" keep out texts that are no longer in the code and
    // location data that the check does not need.
    lupdate.start(LUPDATE_EXECUTABLE, {"-silent", "-no-obsolete", "-locations", "none",
                                       QString(PATCHFILL_SOURCE_DIR) + "/app", "-ts", codeTs});
    // waitForFinished takes milliseconds: two minutes.
    QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
    // With merged channels, the failure message shows lupdate's output, errors included.
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAll().constData());

    QVector<Message> all;
    QString error;
    QVERIFY2(readTs(codeTs, all, error), qPrintable(error));
    QVector<Message> used;
    for (const Message& m : qAsConst(all))
        if (translatedContexts.contains(m.context))
            used.append(m);
    // The main window alone translates dozens of texts: finding none means lupdate read nothing.
    QVERIFY2(!used.isEmpty(), "lupdate found no translated text in app/");

    QStringList missing;
    for (const QString& code : languageCodes) {
        QTranslator translator;
        QVERIFY(translator.load("patchfill_" + code, ":/translations"));
        for (const Message& m : qAsConst(used))
            if (translate(translator, m).isEmpty())
                missing << code + ": " + keyOf(m);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
}

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_Translations)
#include "tst_translations.moc"
