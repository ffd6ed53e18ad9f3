<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Patchfill Help</source>
        <translation>Patchfill-Hilfe</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>Öffnen...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Eine vorhandene Datei öffnen</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>Maske speichern</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>Die Maske in einer Datei speichern</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>Maske laden</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>Die Maske aus einer Datei laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>Das Bild speichern</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>Das Bild unter einem neuen Namen speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>Dieses Bild schließen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Das Programm beenden</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Das Bild in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>Das Bild aus der Zwischenablage laden</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Den letzten Schritt rückgängig machen</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>Den zuletzt rückgängig gemachten Schritt wiederholen</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>Ändert die allgemeinen Programmeinstellungen</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>Quellbereich aufheben</translation>
    </message>
    <message>
        <source>Patchfill</source>
        <translation>Patchfill</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>Wiederherstellung starten</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>In Fenster einpassen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über Patchfill</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Informationen über das Programm anzeigen</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Geben Sie uns ein „Gefällt mir“ auf Facebook</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Folgen Sie uns auf Twitter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>Die Hilfe zum Programm anzeigen</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>Den Willkommensbildschirm anzeigen</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Radiergummi</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>Markierungen wegradieren</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Maske</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>Quellbereich</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Pinsel</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>Unerwünschtes Objekt übermalen</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>Hilfslinien</translation>
    </message>
    <message>
        <source>Place lines to guide the patchfilling process</source>
        <translation>Linien setzen, an denen sich das Füllen orientiert</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>Linien entfernen</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>Alle Hilfslinien entfernen</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Zauberstab</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>Wählt einen Bildbereich anhand seiner Farbe aus.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>Lasso</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>Erstellt eine Freihandauswahl</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>Polygon-Lasso</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>Erstellt eine polygonale Auswahl.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>Bild verschieben</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>Original anzeigen</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>Pinsel-
größe</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Toleranz</translation>
    </message>
    <message>
        <source>Patchfilling...</source>
        <translation>Wird gefüllt...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>Die Datei %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Datei geladen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>File saved (edited at 8 bits per channel)</source>
        <translation>Datei gespeichert (mit 8 Bit je Kanal bearbeitet)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Datei gespeichert</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>Das Bild wurde geändert.
Möchten Sie die Änderungen speichern?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>Aus der Zwischenablage kann kein Bild gelesen werden.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>Maske öffnen</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>Die Größe der Maske stimmt nicht mit der Bildgröße überein.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>Leere Maske</translation>
    </message>
    <message>
        <source>The picture is too large: %1 megapixels (%2 x %3 pixels). Patchfill opens pictures of up to %4 megapixels.</source>
        <translation>Das Bild ist zu groß: %1 Megapixel (%2 × %3 Pixel). Patchfill öffnet Bilder mit bis zu %4 Megapixeln.</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as %1 files. Save them as JPEG, PNG, BMP, TIFF or WebP.</source>
        <translation>Bilder können nicht als %1-Dateien gespeichert werden. Speichern Sie sie als JPEG, PNG, BMP, TIFF oder WebP.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>The file %1 is damaged: the end of the picture is missing.</source>
        <translation>Die Datei %1 ist beschädigt: Das Ende des Bildes fehlt.</translation>
    </message>
    <message>
        <source>Not enough memory to keep this step for undo. The picture is left as it was.</source>
        <translation>Nicht genug Speicher, um diesen Schritt zum Rückgängigmachen aufzubewahren. Das Bild bleibt unverändert.</translation>
    </message>
    <message>
        <source>The copy of the picture kept for this step can no longer be read: the step stays as it was.</source>
        <translation>Die für diesen Schritt aufbewahrte Kopie des Bildes kann nicht mehr gelesen werden: Der Schritt bleibt, wie er war.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Filled in %1 s</source>
        <translation>In %1 s gefüllt</translation>
    </message>
    <message>
        <source>Fill cancelled. The picture is unchanged.</source>
        <translation>Füllen abgebrochen. Das Bild ist unverändert.</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard</source>
        <translation>Bild in die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>Remove Brush</source>
        <translation>Entfernen-Pinsel</translation>
    </message>
    <message>
        <source>Paint over a small object: it is removed when you release the button</source>
        <translation>Kleines Objekt übermalen: Es wird entfernt, sobald Sie die Maustaste loslassen</translation>
    </message>
    <message>
        <source>A fill is running.
Stop it and close the window?</source>
        <translation>Ein Füllvorgang läuft.
Möchten Sie ihn abbrechen und das Fenster schließen?</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Abbrechen und schließen</translation>
    </message>
    <message>
        <source>Keep Filling</source>
        <translation>Weiter füllen</translation>
    </message>
    <message>
        <source>The picture could not be encoded in this format.</source>
        <translation>Das Bild konnte nicht in diesem Format kodiert werden.</translation>
    </message>
    <message>
        <source>Permission denied: the folder or the file is write-protected.</source>
        <translation>Zugriff verweigert: Der Ordner oder die Datei ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>Der Datenträger ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Der Ordner existiert nicht.</translation>
    </message>
    <message>
        <source>Copying the picture to the clipboard...</source>
        <translation>Bild wird in die Zwischenablage kopiert...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>Programmsprache</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>Beim Start anzeigen</translation>
    </message>
    <message>
        <source>View Tutorials</source>
        <translation>Anleitungen ansehen</translation>
    </message>
    <message>
        <source>First Start Manual</source>
        <translation>Erste Schritte</translation>
    </message>
    <message>
        <source>Patchfill reconstructs selected area using surrounding pixels. You can control which pixels are used to fill the selection area.</source>
        <translation>Patchfill rekonstruiert den ausgewählten Bereich aus den umliegenden Pixeln. Sie können festlegen, welche Pixel zum Füllen der Auswahl verwendet werden.</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>Removes unwanted objects from photographs.</source>
        <translation>Entfernt unerwünschte Objekte aus Fotos.</translation>
    </message>
</context>
</TS>
