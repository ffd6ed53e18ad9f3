<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Patchfill Help</source>
        <translation>Guida di Patchfill</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommario</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>Apri...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Apri un file esistente</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>Salva maschera</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>Salva la maschera su disco</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>Carica maschera</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>Carica la maschera da disco</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>Salva l&apos;immagine</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Salva con nome...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>Salva l&apos;immagine con un nuovo nome</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>Chiudi questa immagine</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Esci dall&apos;applicazione</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copia negli appunti</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Copia l&apos;immagine negli appunti</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Incolla dagli appunti</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>Carica l&apos;immagine dagli appunti</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Cancella elenco</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Annulla l&apos;ultima azione</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>Ripeti l&apos;ultima azione annullata</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>Modifica le impostazioni generali del programma</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Cancella selezione</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>Cancella area sorgente</translation>
    </message>
    <message>
        <source>Patchfill</source>
        <translation>Patchfill</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>Avvia il ripristino</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>Dimensioni reali</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Adatta alla finestra</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Mostra le informazioni sull&apos;applicazione</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Condividi</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Metti «Mi piace» alla nostra pagina Facebook</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Seguici su Twitter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>Mostra la guida dell&apos;applicazione</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Benvenuto</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>Mostra la schermata di benvenuto dell&apos;applicazione</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomma</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>Cancella i segni</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Maschera</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>Area sorgente</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Pennello</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>Dipingi sopra l&apos;oggetto indesiderato</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>Linee guida</translation>
    </message>
    <message>
        <source>Place lines to guide the patchfilling process</source>
        <translation>Posiziona linee che guidano il riempimento</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>Cancella linee</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>Rimuovi tutte le linee guida</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Bacchetta magica</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>Seleziona un&apos;area dell&apos;immagine in base al colore.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>Lazo</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>Crea una selezione a mano libera</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>Lazo poligonale</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>Crea una selezione poligonale.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>Sposta immagine</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>File recenti</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Visualizza</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>Mostra originale</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>Dimensione
pennello</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolleranza</translation>
    </message>
    <message>
        <source>Patchfilling...</source>
        <translation>Riempimento in corso...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Apri immagine</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>Impossibile leggere il file %1.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>File caricato</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Salva con nome</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Immagini (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tutti i file (*)</translation>
    </message>
    <message>
        <source>File saved (edited at 8 bits per channel)</source>
        <translation>File salvato (modificato a 8 bit per canale)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>File salvato</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>Impossibile scrivere il file %1.</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>L&apos;immagine è stata modificata.
Salvare le modifiche?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>Impossibile leggere un&apos;immagine dagli appunti.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>Apri maschera</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>Le dimensioni della maschera non corrispondono a quelle dell&apos;immagine.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>Maschera vuota</translation>
    </message>
    <message>
        <source>The picture is too large: %1 megapixels (%2 x %3 pixels). Patchfill opens pictures of up to %4 megapixels.</source>
        <translation>L&apos;immagine è troppo grande: %1 megapixel (%2 × %3 pixel). Patchfill apre immagini fino a %4 megapixel.</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as %1 files. Save them as JPEG, PNG, BMP, TIFF or WebP.</source>
        <translation>Le immagini non possono essere salvate come file %1. Salvale come JPEG, PNG, BMP, TIFF o WebP.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 esiste già.
Vuoi sostituirlo?</translation>
    </message>
    <message>
        <source>The file %1 is damaged: the end of the picture is missing.</source>
        <translation>Il file %1 è danneggiato: manca la fine dell&apos;immagine.</translation>
    </message>
    <message>
        <source>Not enough memory to keep this step for undo. The picture is left as it was.</source>
        <translation>Memoria insufficiente per conservare questo passaggio per l&apos;annullamento. L&apos;immagine è rimasta com&apos;era.</translation>
    </message>
    <message>
        <source>The copy of the picture kept for this step can no longer be read: the step stays as it was.</source>
        <translation>La copia dell&apos;immagine conservata per questo passaggio non può più essere letta: il passaggio resta com&apos;era.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Filled in %1 s</source>
        <translation>Riempito in %1 s</translation>
    </message>
    <message>
        <source>Fill cancelled. The picture is unchanged.</source>
        <translation>Riempimento annullato. L&apos;immagine è invariata.</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard</source>
        <translation>Immagine copiata negli appunti</translation>
    </message>
    <message>
        <source>Remove Brush</source>
        <translation>Pennello di rimozione</translation>
    </message>
    <message>
        <source>Paint over a small object: it is removed when you release the button</source>
        <translation>Dipingi sopra un piccolo oggetto: viene rimosso quando rilasci il pulsante</translation>
    </message>
    <message>
        <source>A fill is running.
Stop it and close the window?</source>
        <translation>È in corso un riempimento.
Interromperlo e chiudere la finestra?</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Interrompi e chiudi</translation>
    </message>
    <message>
        <source>Keep Filling</source>
        <translation>Continua il riempimento</translation>
    </message>
    <message>
        <source>The picture could not be encoded in this format.</source>
        <translation>Impossibile codificare l&apos;immagine in questo formato.</translation>
    </message>
    <message>
        <source>Permission denied: the folder or the file is write-protected.</source>
        <translation>Permesso negato: la cartella o il file è protetto da scrittura.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Il disco è pieno.</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>Il disco è di sola lettura.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>La cartella non esiste.</translation>
    </message>
    <message>
        <source>Copying the picture to the clipboard...</source>
        <translation>Copia dell&apos;immagine negli appunti...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Strumenti</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>Qualità</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>Lingua dell&apos;applicazione</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>Mostra all&apos;avvio</translation>
    </message>
    <message>
        <source>View Tutorials</source>
        <translation>Guarda i tutorial</translation>
    </message>
    <message>
        <source>First Start Manual</source>
        <translation>Primi passi</translation>
    </message>
    <message>
        <source>Patchfill reconstructs selected area using surrounding pixels. You can control which pixels are used to fill the selection area.</source>
        <translation>Patchfill ricostruisce l&apos;area selezionata usando i pixel circostanti. Puoi scegliere quali pixel usare per riempire la selezione.</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>Removes unwanted objects from photographs.</source>
        <translation>Rimuove gli oggetti indesiderati dalle foto.</translation>
    </message>
</context>
</TS>
