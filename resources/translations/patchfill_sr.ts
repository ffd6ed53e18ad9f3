<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sr" sourcelanguage="en">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Patchfill Help</source>
        <translation>Помоћ за Patchfill</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Садржај</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>Отвори...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Отвори постојећу датотеку</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>Сачувај маску</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>Сачувај маску на диск</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>Учитај маску</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>Учитај маску са диска</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сачувај</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>Сачувај слику</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Сачувај као...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>Сачувај слику под новим именом</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Затвори</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>Затвори ову слику</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Изађи</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Изађи из програма</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Копирај у оставу</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Копирај слику у оставу</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Налепи из оставе</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>Учитај слику из оставе</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Очисти списак</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Опозови</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Опозови последњу радњу</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Понови</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>Понови последњу опозвану радњу</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Подешавања</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>Мења општа подешавања програма</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Поништи избор</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>Очисти изворну област</translation>
    </message>
    <message>
        <source>Patchfill</source>
        <translation>Patchfill</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>Покрени обнављање</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Уклони</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увећај</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>Стварна величина</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Умањи</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Уклопи у прозор</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О програму</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Прикажи податке о програму</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Подели</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Лајкујте нас на Фејсбуку</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Твитер</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Пратите нас на Твитеру</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Помоћ</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>Прикажи помоћ за програм</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Добродошлица</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>Прикажи екран добродошлице</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Гумица</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>Обриши ознаке</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Маска</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>Изворна област</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Четкица</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>Пребоји нежељени објекат</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>Линије вођице</translation>
    </message>
    <message>
        <source>Place lines to guide the patchfilling process</source>
        <translation>Постави линије које усмеравају попуњавање</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>Уклони линије</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>Уклони све линије вођице</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Чаробни штапић</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>Бира област слике на основу њене боје.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>Ласо</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>Прави избор слободном руком</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>Полигонални ласо</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>Прави полигонални избор.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>Помери слику</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Датотека</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Недавне датотеке</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Уређивање</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Приказ</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>Прикажи оригинал</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Спремно</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>Величина
четкице</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Толеранција</translation>
    </message>
    <message>
        <source>Patchfilling...</source>
        <translation>Попуњавање...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Откажи</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Отвори слику</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>Није могуће прочитати датотеку %1.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Датотека је учитана</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сачувај као</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Слике (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Све датотеке (*)</translation>
    </message>
    <message>
        <source>File saved (edited at 8 bits per channel)</source>
        <translation>Датотека је сачувана (уређена са 8 бита по каналу)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Датотека је сачувана</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>Није могуће уписати датотеку %1.</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>Слика је измењена.
Да ли желите да сачувате измене?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Не</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>Није могуће прочитати слику из оставе.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>Отвори маску</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>Величина маске се не поклапа са величином слике.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>Празна маска</translation>
    </message>
    <message>
        <source>The picture is too large: %1 megapixels (%2 x %3 pixels). Patchfill opens pictures of up to %4 megapixels.</source>
        <translation>Слика је превелика: %1 мегапиксела (%2 × %3 пиксела). Patchfill отвара слике до %4 мегапиксела.</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as %1 files. Save them as JPEG, PNG, BMP, TIFF or WebP.</source>
        <translation>Слике се не могу сачувати као %1 датотеке. Сачувајте их као JPEG, PNG, BMP, TIFF или WebP.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 већ постоји.
Да ли желите да је замените?</translation>
    </message>
    <message>
        <source>The file %1 is damaged: the end of the picture is missing.</source>
        <translation>Датотека %1 је оштећена: недостаје крај слике.</translation>
    </message>
    <message>
        <source>Not enough memory to keep this step for undo. The picture is left as it was.</source>
        <translation>Нема довољно меморије да се овај корак сачува за поништавање. Слика је остала непромењена.</translation>
    </message>
    <message>
        <source>The copy of the picture kept for this step can no longer be read: the step stays as it was.</source>
        <translation>Копија слике сачувана за овај корак више не може да се прочита: корак остаје какав је био.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Отвори</translation>
    </message>
    <message>
        <source>Filled in %1 s</source>
        <translation>Попуњено за %1 с</translation>
    </message>
    <message>
        <source>Fill cancelled. The picture is unchanged.</source>
        <translation>Попуњавање је отказано. Слика је непромењена.</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard</source>
        <translation>Слика је копирана у оставу</translation>
    </message>
    <message>
        <source>Remove Brush</source>
        <translation>Четкица за уклањање</translation>
    </message>
    <message>
        <source>Paint over a small object: it is removed when you release the button</source>
        <translation>Пребоји мали објекат: уклања се чим отпустиш дугме</translation>
    </message>
    <message>
        <source>A fill is running.
Stop it and close the window?</source>
        <translation>Попуњавање је у току.
Да ли желите да га зауставите и затворите прозор?</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Заустави и затвори</translation>
    </message>
    <message>
        <source>Keep Filling</source>
        <translation>Настави попуњавање</translation>
    </message>
    <message>
        <source>The picture could not be encoded in this format.</source>
        <translation>Слика не може да се кодира у овом формату.</translation>
    </message>
    <message>
        <source>Permission denied: the folder or the file is write-protected.</source>
        <translation>Приступ је одбијен: фасцикла или датотека је заштићена од уписа.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Диск је пун.</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>Диск је само за читање.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Фасцикла не постоји.</translation>
    </message>
    <message>
        <source>Copying the picture to the clipboard...</source>
        <translation>Копирање слике у оставу...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Алатке</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>Квалитет</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Откажи</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>Језик програма</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Откажи</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Подешавања</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>Прикажи при покретању</translation>
    </message>
    <message>
        <source>View Tutorials</source>
        <translation>Погледај упутства</translation>
    </message>
    <message>
        <source>First Start Manual</source>
        <translation>Први кораци</translation>
    </message>
    <message>
        <source>Patchfill reconstructs selected area using surrounding pixels. You can control which pixels are used to fill the selection area.</source>
        <translation>Patchfill обнавља изабрану област помоћу околних пиксела. Можете одредити који пиксели се користе за попуњавање изабране области.</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>Removes unwanted objects from photographs.</source>
        <translation>Уклања нежељене објекте са фотографија.</translation>
    </message>
</context>
</TS>
