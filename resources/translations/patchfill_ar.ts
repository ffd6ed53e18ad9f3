<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Patchfill Help</source>
        <translation>مساعدة Patchfill</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>المحتويات</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>فتح...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>فتح ملف موجود</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>حفظ القناع</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>حفظ القناع على القرص</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>تحميل القناع</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>تحميل القناع من القرص</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>حفظ الصورة</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>حفظ باسم...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>حفظ الصورة باسم جديد</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>إغلاق هذه الصورة</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>الخروج من التطبيق</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>نسخ إلى الحافظة</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>نسخ الصورة إلى الحافظة</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>لصق من الحافظة</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>تحميل الصورة من الحافظة</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>مسح القائمة</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>تراجع</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>التراجع عن آخر إجراء</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>إعادة</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>إعادة الإجراء الذي تم التراجع عنه</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>التفضيلات</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>تغيير الإعدادات العامة للبرنامج</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>مسح التحديد</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>مسح منطقة المصدر</translation>
    </message>
    <message>
        <source>Patchfill</source>
        <translation>Patchfill</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>بدء عملية الترميم</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>تكبير</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>الحجم الفعلي</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>تصغير</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>ملاءمة للنافذة</translation>
    </message>
    <message>
        <source>About</source>
        <translation>حول</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>عرض نافذة «حول» الخاصة بالتطبيق</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>مشاركة</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>أعجب بصفحتنا على فيسبوك</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>تويتر</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>تابعنا على تويتر</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>مساعدة</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>عرض مساعدة التطبيق</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>ترحيب</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>عرض شاشة الترحيب</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>الممحاة</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>محو العلامات</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>قناع</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>منطقة المصدر</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>فرشاة</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>الطلاء فوق الكائن غير المرغوب فيه</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>خطوط إرشادية</translation>
    </message>
    <message>
        <source>Place lines to guide the patchfilling process</source>
        <translation>وضع خطوط لتوجيه عملية التعبئة</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>مسح الخطوط</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>إزالة كل الخطوط الإرشادية</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>العصا السحرية</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>يتيح لك تحديد منطقة من الصورة بناءً على لونها.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>اللاسو</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>ينشئ تحديدًا حرًا باليد</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>اللاسو المضلع</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>ينشئ تحديدًا مضلعًا.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>تحريك الصورة</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ملف</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>الملفات الأخيرة</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تحرير</translation>
    </message>
    <message>
        <source>View</source>
        <translation>عرض</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>عرض الأصل</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>جاهز</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>حجم
الفرشاة</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>التفاوت</translation>
    </message>
    <message>
        <source>Patchfilling...</source>
        <translation>جارٍ التعبئة...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>فتح صورة</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>تعذرت قراءة الملف %1.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>تم تحميل الملف</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>حفظ باسم</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>الصور (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>كل الملفات (*)</translation>
    </message>
    <message>
        <source>File saved (edited at 8 bits per channel)</source>
        <translation>تم حفظ الملف (عُدّل بعمق 8 بت لكل قناة)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>تم حفظ الملف</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>تعذرت كتابة الملف %1.</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>تم تعديل الصورة.
هل تريد حفظ التغييرات؟</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>نعم</translation>
    </message>
    <message>
        <source>No</source>
        <translation>لا</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>تعذرت قراءة صورة من الحافظة.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>فتح قناع</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>حجم القناع لا يساوي حجم الصورة.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>القناع فارغ</translation>
    </message>
    <message>
        <source>The picture is too large: %1 megapixels (%2 x %3 pixels). Patchfill opens pictures of up to %4 megapixels.</source>
        <translation>الصورة كبيرة جدًا: %1 ميغابكسل (%2 × %3 بكسل). يفتح Patchfill الصور التي لا يتجاوز حجمها %4 ميغابكسل.</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as %1 files. Save them as JPEG, PNG, BMP, TIFF or WebP.</source>
        <translation>لا يمكن حفظ الصور كملفات %1. احفظها بصيغة JPEG أو PNG أو BMP أو TIFF أو WebP.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>الملف %1 موجود بالفعل.
هل تريد استبداله؟</translation>
    </message>
    <message>
        <source>The file %1 is damaged: the end of the picture is missing.</source>
        <translation>الملف %1 تالف: نهاية الصورة مفقودة.</translation>
    </message>
    <message>
        <source>Not enough memory to keep this step for undo. The picture is left as it was.</source>
        <translation>لا توجد ذاكرة كافية للاحتفاظ بهذه الخطوة للتراجع. تُركت الصورة كما كانت.</translation>
    </message>
    <message>
        <source>The copy of the picture kept for this step can no longer be read: the step stays as it was.</source>
        <translation>لم يعد من الممكن قراءة نسخة الصورة المحفوظة لهذه الخطوة: تبقى الخطوة كما كانت.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>فتح</translation>
    </message>
    <message>
        <source>Filled in %1 s</source>
        <translation>تمت التعبئة في %1 ثانية</translation>
    </message>
    <message>
        <source>Fill cancelled. The picture is unchanged.</source>
        <translation>أُلغيت التعبئة. لم تتغير الصورة.</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard</source>
        <translation>نُسخت الصورة إلى الحافظة</translation>
    </message>
    <message>
        <source>Remove Brush</source>
        <translation>فرشاة الإزالة</translation>
    </message>
    <message>
        <source>Paint over a small object: it is removed when you release the button</source>
        <translation>الطلاء فوق كائن صغير: يُزال عندما تحرر الزر</translation>
    </message>
    <message>
        <source>A fill is running.
Stop it and close the window?</source>
        <translation>عملية ملء قيد التشغيل.
هل تريد إيقافها وإغلاق النافذة؟</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>إيقاف وإغلاق</translation>
    </message>
    <message>
        <source>Keep Filling</source>
        <translation>متابعة الملء</translation>
    </message>
    <message>
        <source>The picture could not be encoded in this format.</source>
        <translation>تعذّر ترميز الصورة بهذا التنسيق.</translation>
    </message>
    <message>
        <source>Permission denied: the folder or the file is write-protected.</source>
        <translation>تم رفض الإذن: المجلد أو الملف محمي من الكتابة.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>القرص ممتلئ.</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>القرص للقراءة فقط.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>المجلد غير موجود.</translation>
    </message>
    <message>
        <source>Copying the picture to the clipboard...</source>
        <translation>جارٍ نسخ الصورة إلى الحافظة...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>أدوات</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>الجودة</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>لغة التطبيق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>التفضيلات</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>العرض عند بدء التشغيل</translation>
    </message>
    <message>
        <source>View Tutorials</source>
        <translation>عرض الدروس التعليمية</translation>
    </message>
    <message>
        <source>First Start Manual</source>
        <translation>دليل البدء</translation>
    </message>
    <message>
        <source>Patchfill reconstructs selected area using surrounding pixels. You can control which pixels are used to fill the selection area.</source>
        <translation>يعيد Patchfill بناء المنطقة المحددة باستخدام وحدات البكسل المحيطة. يمكنك التحكم في وحدات البكسل المستخدمة لتعبئة منطقة التحديد.</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>Removes unwanted objects from photographs.</source>
        <translation>يزيل الأشياء غير المرغوب فيها من الصور.</translation>
    </message>
</context>
</TS>
