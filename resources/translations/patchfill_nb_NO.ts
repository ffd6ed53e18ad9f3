<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO" sourcelanguage="en">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Patchfill Help</source>
        <translation>Patchfill-hjelp</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Tilbake</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Innhold</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>Åpne...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Åpne en eksisterende fil</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>Lagre maske</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>Lagre masken på disken</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>Last inn maske</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>Last inn masken fra disken</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Lagre</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>Lagre bildet</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Lagre som...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>Lagre bildet med et nytt navn</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Lukk</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>Lukk dette bildet</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Avslutt</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Avslutt programmet</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Kopier til utklippstavlen</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Kopier bildet til utklippstavlen</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Lim inn fra utklippstavlen</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>Last inn bildet fra utklippstavlen</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Tøm listen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Angre</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Angre den siste handlingen</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Gjør om</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>Gjør om den sist angrede handlingen</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Innstillinger</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>Endrer de generelle innstillingene for programmet</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Fjern markering</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>Fjern kildeområde</translation>
    </message>
    <message>
        <source>Patchfill</source>
        <translation>Patchfill</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>Start restaureringen</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Fjern</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom inn</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>Faktisk størrelse</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom ut</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Tilpass til vinduet</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Om</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Vis informasjon om programmet</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Lik oss på Facebook</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Følg oss på Twitter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hjelp</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>Vis hjelpen for programmet</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Velkommen</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>Vis velkomstskjermen</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Viskelær</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>Visk ut markeringer</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Maske</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>Kildeområde</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Pensel</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>Mal over uønsket objekt</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>Hjelpelinjer</translation>
    </message>
    <message>
        <source>Place lines to guide the patchfilling process</source>
        <translation>Plasser linjer som styrer utfyllingen</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>Fjern linjer</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>Fjern alle hjelpelinjer</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Tryllestav</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>Markerer et område av bildet ut fra fargen.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>Lasso</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>Lager en frihåndsmarkering</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>Polygonlasso</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>Lager en mangekantet markering.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>Flytt bildet</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fil</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Nylige filer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Rediger</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Vis</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>Vis originalen</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Klar</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>Pensel-
størrelse</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Toleranse</translation>
    </message>
    <message>
        <source>Patchfilling...</source>
        <translation>Fyller ut...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Åpne bilde</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>Kan ikke lese filen %1.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Filen er lastet inn</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Lagre som</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle filer (*)</translation>
    </message>
    <message>
        <source>File saved (edited at 8 bits per channel)</source>
        <translation>Filen er lagret (redigert med 8 biter per kanal)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Filen er lagret</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>Kan ikke skrive filen %1.</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>Bildet er endret.
Vil du lagre endringene?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nei</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>Kan ikke lese et bilde fra utklippstavlen.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>Åpne maske</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>Masken har ikke samme størrelse som bildet.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>Tom maske</translation>
    </message>
    <message>
        <source>The picture is too large: %1 megapixels (%2 x %3 pixels). Patchfill opens pictures of up to %4 megapixels.</source>
        <translation>Bildet er for stort: %1 megapiksler (%2 × %3 piksler). Patchfill åpner bilder på opptil %4 megapiksler.</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as %1 files. Save them as JPEG, PNG, BMP, TIFF or WebP.</source>
        <translation>Bilder kan ikke lagres som %1-filer. Lagre dem som JPEG, PNG, BMP, TIFF eller WebP.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 finnes allerede.
Vil du erstatte den?</translation>
    </message>
    <message>
        <source>The file %1 is damaged: the end of the picture is missing.</source>
        <translation>Filen %1 er skadet: slutten av bildet mangler.</translation>
    </message>
    <message>
        <source>Not enough memory to keep this step for undo. The picture is left as it was.</source>
        <translation>Ikke nok minne til å ta vare på dette trinnet for angring. Bildet er uendret.</translation>
    </message>
    <message>
        <source>The copy of the picture kept for this step can no longer be read: the step stays as it was.</source>
        <translation>Kopien av bildet som ble tatt vare på for dette trinnet, kan ikke lenger leses: trinnet forblir som det var.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Åpne</translation>
    </message>
    <message>
        <source>Filled in %1 s</source>
        <translation>Fylt ut på %1 s</translation>
    </message>
    <message>
        <source>Fill cancelled. The picture is unchanged.</source>
        <translation>Utfyllingen ble avbrutt. Bildet er uendret.</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard</source>
        <translation>Bildet er kopiert til utklippstavlen</translation>
    </message>
    <message>
        <source>Remove Brush</source>
        <translation>Fjerningspensel</translation>
    </message>
    <message>
        <source>Paint over a small object: it is removed when you release the button</source>
        <translation>Mal over et lite objekt: det fjernes når du slipper knappen</translation>
    </message>
    <message>
        <source>A fill is running.
Stop it and close the window?</source>
        <translation>En utfylling pågår.
Vil du stoppe den og lukke vinduet?</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Stopp og lukk</translation>
    </message>
    <message>
        <source>Keep Filling</source>
        <translation>Fortsett utfyllingen</translation>
    </message>
    <message>
        <source>The picture could not be encoded in this format.</source>
        <translation>Bildet kunne ikke kodes i dette formatet.</translation>
    </message>
    <message>
        <source>Permission denied: the folder or the file is write-protected.</source>
        <translation>Ingen tilgang: mappen eller filen er skrivebeskyttet.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Disken er full.</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>Disken er skrivebeskyttet.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Mappen finnes ikke.</translation>
    </message>
    <message>
        <source>Copying the picture to the clipboard...</source>
        <translation>Kopierer bildet til utklippstavlen...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Verktøy</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>Kvalitet</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>Programspråk</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Innstillinger</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>Vis ved oppstart</translation>
    </message>
    <message>
        <source>View Tutorials</source>
        <translation>Se veiledninger</translation>
    </message>
    <message>
        <source>First Start Manual</source>
        <translation>Kom i gang</translation>
    </message>
    <message>
        <source>Patchfill reconstructs selected area using surrounding pixels. You can control which pixels are used to fill the selection area.</source>
        <translation>Patchfill gjenskaper det markerte området ut fra pikslene rundt. Du kan bestemme hvilke piksler som brukes til å fylle markeringen.</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>Removes unwanted objects from photographs.</source>
        <translation>Fjerner uønskede objekter fra bilder.</translation>
    </message>
</context>
</TS>
