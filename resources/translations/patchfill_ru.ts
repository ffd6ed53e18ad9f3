<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Patchfill Help</source>
        <translation>Справка Patchfill</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Содержание</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>Открыть...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Открыть существующий файл</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>Сохранить маску</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>Сохранить маску на диск</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>Загрузить маску</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>Загрузить маску с диска</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>Сохранить изображение</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Сохранить как...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>Сохранить изображение под новым именем</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>Закрыть это изображение</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Выйти из программы</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Копировать в буфер обмена</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Копировать изображение в буфер обмена</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Вставить из буфера обмена</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>Загрузить изображение из буфера обмена</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Очистить список</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Отменить последнее действие</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>Повторить отменённое действие</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>Изменяет общие настройки программы</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Снять выделение</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>Очистить источник</translation>
    </message>
    <message>
        <source>Patchfill</source>
        <translation>Patchfill</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>Начать восстановление</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>Реальный размер</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>По размеру окна</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Показать сведения о программе</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Поделиться</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Поставьте нам «Нравится» в Facebook</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Читайте нас в Twitter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>Показать справку по программе</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Приветствие</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>Показать окно приветствия</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>Стереть пометки</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Маска</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>Источник</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Кисть</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>Закрасить ненужный объект</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>Направляющие</translation>
    </message>
    <message>
        <source>Place lines to guide the patchfilling process</source>
        <translation>Провести линии, которые направляют заполнение</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>Удалить линии</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>Удалить все направляющие</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Волшебная палочка</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>Выделяет область изображения по её цвету.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>Лассо</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>Создаёт выделение произвольной формы</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>Прямолинейное лассо</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>Создаёт многоугольное выделение.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>Переместить изображение</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Последние файлы</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>Показать оригинал</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>Размер
кисти</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Допуск</translation>
    </message>
    <message>
        <source>Patchfilling...</source>
        <translation>Заполнение...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Открыть изображение</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>Не удаётся прочитать файл %1.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Файл загружен</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Изображения (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>File saved (edited at 8 bits per channel)</source>
        <translation>Файл сохранён (изменён с глубиной 8 бит на канал)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Файл сохранён</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>Не удаётся записать файл %1.</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>Изображение было изменено.
Сохранить изменения?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>Не удаётся прочитать изображение из буфера обмена.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>Открыть маску</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>Размер маски не совпадает с размером изображения.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>Пустая маска</translation>
    </message>
    <message>
        <source>The picture is too large: %1 megapixels (%2 x %3 pixels). Patchfill opens pictures of up to %4 megapixels.</source>
        <translation>Изображение слишком большое: %1 Мп (%2 × %3 пикс.). Patchfill открывает изображения размером не более %4 Мп.</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as %1 files. Save them as JPEG, PNG, BMP, TIFF or WebP.</source>
        <translation>Изображения нельзя сохранять как файлы %1. Сохраните их в формате JPEG, PNG, BMP, TIFF или WebP.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 уже существует.
Заменить его?</translation>
    </message>
    <message>
        <source>The file %1 is damaged: the end of the picture is missing.</source>
        <translation>Файл %1 повреждён: конец изображения отсутствует.</translation>
    </message>
    <message>
        <source>Not enough memory to keep this step for undo. The picture is left as it was.</source>
        <translation>Недостаточно памяти, чтобы сохранить этот шаг для отмены. Изображение оставлено без изменений.</translation>
    </message>
    <message>
        <source>The copy of the picture kept for this step can no longer be read: the step stays as it was.</source>
        <translation>Копию изображения, сохранённую для этого шага, больше нельзя прочитать: шаг остаётся как был.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Filled in %1 s</source>
        <translation>Заполнено за %1 с</translation>
    </message>
    <message>
        <source>Fill cancelled. The picture is unchanged.</source>
        <translation>Заполнение отменено. Изображение не изменилось.</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard</source>
        <translation>Изображение скопировано в буфер обмена</translation>
    </message>
    <message>
        <source>Remove Brush</source>
        <translation>Кисть удаления</translation>
    </message>
    <message>
        <source>Paint over a small object: it is removed when you release the button</source>
        <translation>Закрасить небольшой объект: он удаляется, как только вы отпустите кнопку</translation>
    </message>
    <message>
        <source>A fill is running.
Stop it and close the window?</source>
        <translation>Идёт заполнение.
Остановить его и закрыть окно?</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Остановить и закрыть</translation>
    </message>
    <message>
        <source>Keep Filling</source>
        <translation>Продолжить заполнение</translation>
    </message>
    <message>
        <source>The picture could not be encoded in this format.</source>
        <translation>Не удалось закодировать изображение в этом формате.</translation>
    </message>
    <message>
        <source>Permission denied: the folder or the file is write-protected.</source>
        <translation>Доступ запрещён: папка или файл защищены от записи.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Диск заполнен.</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>Диск доступен только для чтения.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Папка не существует.</translation>
    </message>
    <message>
        <source>Copying the picture to the clipboard...</source>
        <translation>Копирование изображения в буфер обмена...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Инструменты</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>Качество</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>Язык программы</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>Показывать при запуске</translation>
    </message>
    <message>
        <source>View Tutorials</source>
        <translation>Смотреть уроки</translation>
    </message>
    <message>
        <source>First Start Manual</source>
        <translation>Первый запуск</translation>
    </message>
    <message>
        <source>Patchfill reconstructs selected area using surrounding pixels. You can control which pixels are used to fill the selection area.</source>
        <translation>Patchfill восстанавливает выделенную область по окружающим пикселям. Вы можете указать, какие пиксели используются для заполнения выделенной области.</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>Removes unwanted objects from photographs.</source>
        <translation>Удаляет ненужные объекты с фотографий.</translation>
    </message>
</context>
</TS>
