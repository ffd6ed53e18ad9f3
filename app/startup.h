#ifndef STARTUP_H
#define STARTUP_H

#include <QString>

class Application;
class QTranslator;

// Makes the compiled-in style sheet, pictures and translations readable. Call before anything
// reads ":/".
void initResources();

// Gives the application the names under which every preference is stored.
void nameApplication(Application& app);

// Loads the translation of the stored "Settings/Locale" (the system locale when none is stored)
// from ":/translations". Returns whether a file was found; the caller installs the translator.
bool loadTranslation(QTranslator& translator);

// The style sheet ":/style.css", or an empty string when it cannot be read.
QString readStyleSheet();

// Everything between constructing the application and running its event loop: names, translator,
// main window, style sheet, showing the window and opening the picture named on the command line.
// `translator` must outlive the event loop. An option-like argument ends the program with exit
// status 1.
void startPatchfill(Application& app, QTranslator& translator);

#endif
