#ifndef STARTUP_H
#define STARTUP_H

#include <QString>
#include <QStringList>

class Application;
class QApplication;
class QTranslator;

// Makes the compiled-in style sheet, pictures and translations readable. Call before anything
// reads ":/".
void initResources();

// Lets every window take the scale the desktop gives its screen (2 at 192 dots per inch, 1.5 at
// 144, fractions kept), with pictures and icons drawn for it, unless the user has chosen a scale
// with QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS: then exactly that scale holds, not the product
// of both. A blank variable, or a QT_SCALE_FACTOR that is no positive number, chooses nothing, as
// Qt reads them. Call before the application object is made.
void followDesktopScale();

// Gives the application the names under which every preference is stored, and the project's
// version.
void nameApplication(Application& app);

// The locale names of the compiled-in translations in ":/translations" (ar, de, ..., nb_NO,
// pt_BR, ...), in the order of their file names. English has none: the program's texts are
// English.
QStringList translationLocales();

// The language the interface is shown in for the locale name `wanted` (a stored choice or the
// system locale): the translation of exactly that name; else the first translation of the same
// language, whatever its country or script (de_DE and de_AT get de, pt and pt_PT get pt_BR, nb
// and no get nb_NO, zh_TW gets zh); else "en", English. Start-up and the preferences both go
// through here, so that the preferences show the language that is in use.
QString interfaceLanguage(const QString& wanted);

// interfaceLanguage() of the stored "Settings/Locale", or of the system locale when none is
// stored.
QString currentInterfaceLanguage();

// Loads the translation of currentInterfaceLanguage() from ":/translations". Returns whether a
// file was loaded (false for English); the caller installs the translator.
bool loadTranslation(QTranslator& translator);

// Loads Qt's own catalogue ("qtbase") for currentInterfaceLanguage() from Qt's translations
// folder (Debian's qttranslations5-l10n). Returns whether one was loaded: false for English and
// for languages Qt has none for (Norwegian Bokmål, Serbian).
bool loadQtTranslation(QTranslator& translator);

// The style sheet ":/style.css", or an empty string when it cannot be read.
QString readStyleSheet();

// The program's dark theme, for every window of `app`: the style sheet readStyleSheet() gives,
// and columns of Qt's own file dialog that fit their contents (FileDialogColumns). Applying it
// again changes nothing more.
void applyTheme(QApplication& app);

// Everything between constructing the application and running its event loop: names, translator,
// main window, style sheet, showing the window and opening the picture named on the command line.
// `translator` must outlive the event loop. An option-like argument ends the program with exit
// status 1.
void startPatchfill(Application& app, QTranslator& translator);

#endif
