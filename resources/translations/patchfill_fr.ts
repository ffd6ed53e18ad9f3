<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Patchfill Help</source>
        <translation>Aide de Patchfill</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>Ouvrir...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Ouvrir un fichier existant</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>Enregistrer le masque</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>Enregistrer le masque sur le disque</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>Charger un masque</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>Charger le masque depuis le disque</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>Enregistrer l&apos;image</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Enregistrer sous...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>Enregistrer l&apos;image sous un nouveau nom</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>Fermer cette image</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Quitter l&apos;application</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Copier l&apos;image dans le presse-papiers</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Coller depuis le presse-papiers</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>Charger l&apos;image depuis le presse-papiers</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Effacer la liste</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Annuler la dernière action</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>Rétablir la dernière action annulée</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>Modifie les réglages généraux du programme</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Effacer la sélection</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>Effacer la zone source</translation>
    </message>
    <message>
        <source>Patchfill</source>
        <translation>Patchfill</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>Lancer la restauration</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Afficher la boîte « À propos » de l&apos;application</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Aimez notre page Facebook</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Suivez-nous sur Twitter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>Afficher l&apos;aide de l&apos;application</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Bienvenue</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>Afficher l&apos;écran de bienvenue de l&apos;application</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomme</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>Effacer les marquages</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Masque</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>Zone source</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Pinceau</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>Peindre sur l&apos;objet indésirable</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>Lignes guides</translation>
    </message>
    <message>
        <source>Place lines to guide the patchfilling process</source>
        <translation>Placer des lignes pour guider le remplissage</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>Effacer les lignes</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>Supprimer toutes les lignes guides</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Baguette magique</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>Sélectionne une zone de l&apos;image d&apos;après sa couleur.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>Lasso</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>Crée une sélection à main levée</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>Lasso polygonal</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>Crée une sélection polygonale.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>Déplacer l&apos;image</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>Voir l&apos;original</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>Taille du
pinceau</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolérance</translation>
    </message>
    <message>
        <source>Patchfilling...</source>
        <translation>Remplissage en cours...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>Impossible de lire le fichier %1.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Fichier chargé</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>File saved (edited at 8 bits per channel)</source>
        <translation>Fichier enregistré (retouché en 8 bits par canal)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Fichier enregistré</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>Impossible d&apos;écrire le fichier %1.</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>L&apos;image a été modifiée.
Voulez-vous enregistrer les modifications ?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>Impossible de lire une image depuis le presse-papiers.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>Ouvrir un masque</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>La taille du masque ne correspond pas à celle de l&apos;image.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>Masque vide</translation>
    </message>
    <message>
        <source>The picture is too large: %1 megapixels (%2 x %3 pixels). Patchfill opens pictures of up to %4 megapixels.</source>
        <translation>L&apos;image est trop grande : %1 mégapixels (%2 × %3 pixels). Patchfill ouvre les images d&apos;au plus %4 mégapixels.</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as %1 files. Save them as JPEG, PNG, BMP, TIFF or WebP.</source>
        <translation>Les images ne peuvent pas être enregistrées en fichiers %1. Enregistrez-les en JPEG, PNG, BMP, TIFF ou WebP.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existe déjà.
Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>The file %1 is damaged: the end of the picture is missing.</source>
        <translation>Le fichier %1 est endommagé : la fin de l&apos;image manque.</translation>
    </message>
    <message>
        <source>Not enough memory to keep this step for undo. The picture is left as it was.</source>
        <translation>Mémoire insuffisante pour conserver cette étape en vue de l&apos;annulation. L&apos;image est restée telle quelle.</translation>
    </message>
    <message>
        <source>The copy of the picture kept for this step can no longer be read: the step stays as it was.</source>
        <translation>La copie de l&apos;image conservée pour cette étape ne peut plus être lue : l&apos;étape reste telle quelle.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Filled in %1 s</source>
        <translation>Rempli en %1 s</translation>
    </message>
    <message>
        <source>Fill cancelled. The picture is unchanged.</source>
        <translation>Remplissage annulé. L&apos;image est inchangée.</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard</source>
        <translation>Image copiée dans le presse-papiers</translation>
    </message>
    <message>
        <source>Remove Brush</source>
        <translation>Pinceau de suppression</translation>
    </message>
    <message>
        <source>Paint over a small object: it is removed when you release the button</source>
        <translation>Peindre sur un petit objet : il est supprimé dès que vous relâchez le bouton</translation>
    </message>
    <message>
        <source>A fill is running.
Stop it and close the window?</source>
        <translation>Un remplissage est en cours.
Voulez-vous l&apos;arrêter et fermer la fenêtre ?</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Arrêter et fermer</translation>
    </message>
    <message>
        <source>Keep Filling</source>
        <translation>Continuer le remplissage</translation>
    </message>
    <message>
        <source>The picture could not be encoded in this format.</source>
        <translation>L&apos;image n&apos;a pas pu être encodée dans ce format.</translation>
    </message>
    <message>
        <source>Permission denied: the folder or the file is write-protected.</source>
        <translation>Permission refusée : le dossier ou le fichier est protégé en écriture.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Le disque est plein.</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>Le disque est en lecture seule.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Le dossier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Copying the picture to the clipboard...</source>
        <translation>Copie de l&apos;image dans le presse-papiers...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>Langue de l&apos;application</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>Afficher au démarrage</translation>
    </message>
    <message>
        <source>View Tutorials</source>
        <translation>Voir les tutoriels</translation>
    </message>
    <message>
        <source>First Start Manual</source>
        <translation>Premiers pas</translation>
    </message>
    <message>
        <source>Patchfill reconstructs selected area using surrounding pixels. You can control which pixels are used to fill the selection area.</source>
        <translation>Patchfill reconstruit la zone sélectionnée à partir des pixels environnants. Vous pouvez choisir les pixels utilisés pour remplir la sélection.</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>Removes unwanted objects from photographs.</source>
        <translation>Supprime les objets indésirables des photos.</translation>
    </message>
</context>
</TS>
