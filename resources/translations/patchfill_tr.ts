<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr" sourcelanguage="en">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Patchfill Help</source>
        <translation>Patchfill Yardımı</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Geri</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>İçindekiler</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>Aç...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Var olan bir dosyayı aç</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>Maskeyi Kaydet</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>Maskeyi diske kaydet</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>Maske Yükle</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>Maskeyi diskten yükle</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>Resmi kaydet</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Farklı Kaydet...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>Resmi yeni bir adla kaydet</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>Bu resmi kapat</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Çıkış</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Uygulamadan çık</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Panoya Kopyala</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Resmi panoya kopyala</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Panodan Yapıştır</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>Resmi panodan yükle</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Listeyi Temizle</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Geri Al</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Son işlemi geri al</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Yinele</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>Geri alınan işlemi yinele</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Tercihler</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>Genel program ayarlarını değiştirir</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Seçimi Temizle</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>Kaynak Alanı Temizle</translation>
    </message>
    <message>
        <source>Patchfill</source>
        <translation>Patchfill</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>Onarımı başlat</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Sil</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Yakınlaştır</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>Gerçek Boyut</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Uzaklaştır</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Pencereye Sığdır</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Hakkında</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Uygulama hakkındaki bilgileri göster</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Paylaş</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Bizi Facebook&apos;ta beğenin</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Bizi Twitter&apos;da takip edin</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Yardım</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>Uygulamanın yardımını göster</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Hoş Geldiniz</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>Hoş geldiniz ekranını göster</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Silgi</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>İşaretleri sil</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Maske</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>Kaynak Alan</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Fırça</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>İstenmeyen nesnenin üzerini boya</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>Kılavuz Çizgileri</translation>
    </message>
    <message>
        <source>Place lines to guide the patchfilling process</source>
        <translation>Doldurma işlemini yönlendirecek çizgiler yerleştir</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>Çizgileri Temizle</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>Tüm kılavuz çizgilerini kaldır</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Sihirli Değnek</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>Resmin bir alanını rengine göre seçer.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>Kement</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>Serbest el seçimi oluşturur</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>Çokgen Kement</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>Çokgen seçim oluşturur.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>Resmi Taşı</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Dosya</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Son Kullanılan Dosyalar</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Düzen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Görünüm</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>Orijinali Göster</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Hazır</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>Fırça
Boyutu</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerans</translation>
    </message>
    <message>
        <source>Patchfilling...</source>
        <translation>Dolduruluyor...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Resim Aç</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>%1 dosyası okunamıyor.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Dosya yüklendi</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Farklı Kaydet</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Resimler (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tüm dosyalar (*)</translation>
    </message>
    <message>
        <source>File saved (edited at 8 bits per channel)</source>
        <translation>Dosya kaydedildi (kanal başına 8 bit ile düzenlendi)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Dosya kaydedildi</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>%1 dosyasına yazılamıyor.</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>Resim değiştirildi.
Değişiklikleri kaydetmek istiyor musunuz?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Evet</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Hayır</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>Panodan resim okunamıyor.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>Maske Aç</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>Maske boyutu resim boyutuyla aynı değil.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>Boş maske</translation>
    </message>
    <message>
        <source>The picture is too large: %1 megapixels (%2 x %3 pixels). Patchfill opens pictures of up to %4 megapixels.</source>
        <translation>Resim çok büyük: %1 megapiksel (%2 × %3 piksel). Patchfill en fazla %4 megapiksellik resimleri açar.</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as %1 files. Save them as JPEG, PNG, BMP, TIFF or WebP.</source>
        <translation>Resimler %1 dosyası olarak kaydedilemez. JPEG, PNG, BMP, TIFF veya WebP olarak kaydedin.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 zaten var.
Değiştirmek istiyor musunuz?</translation>
    </message>
    <message>
        <source>The file %1 is damaged: the end of the picture is missing.</source>
        <translation>%1 dosyası hasarlı: resmin sonu eksik.</translation>
    </message>
    <message>
        <source>Not enough memory to keep this step for undo. The picture is left as it was.</source>
        <translation>Bu adımı geri almak üzere saklamak için yeterli bellek yok. Resim olduğu gibi bırakıldı.</translation>
    </message>
    <message>
        <source>The copy of the picture kept for this step can no longer be read: the step stays as it was.</source>
        <translation>Bu adım için saklanan resim kopyası artık okunamıyor: adım olduğu gibi kalıyor.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Aç</translation>
    </message>
    <message>
        <source>Filled in %1 s</source>
        <translation>%1 saniyede dolduruldu</translation>
    </message>
    <message>
        <source>Fill cancelled. The picture is unchanged.</source>
        <translation>Doldurma iptal edildi. Resim değiştirilmedi.</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard</source>
        <translation>Resim panoya kopyalandı</translation>
    </message>
    <message>
        <source>Remove Brush</source>
        <translation>Kaldırma Fırçası</translation>
    </message>
    <message>
        <source>Paint over a small object: it is removed when you release the button</source>
        <translation>Küçük bir nesnenin üzerini boya: düğmeyi bıraktığında kaldırılır</translation>
    </message>
    <message>
        <source>A fill is running.
Stop it and close the window?</source>
        <translation>Bir doldurma işlemi sürüyor.
Durdurup pencereyi kapatmak istiyor musunuz?</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Durdur ve kapat</translation>
    </message>
    <message>
        <source>Keep Filling</source>
        <translation>Doldurmaya devam et</translation>
    </message>
    <message>
        <source>The picture could not be encoded in this format.</source>
        <translation>Resim bu biçimde kodlanamadı.</translation>
    </message>
    <message>
        <source>Permission denied: the folder or the file is write-protected.</source>
        <translation>İzin reddedildi: klasör veya dosya yazmaya karşı korumalı.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Disk dolu.</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>Disk salt okunur.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Klasör mevcut değil.</translation>
    </message>
    <message>
        <source>Copying the picture to the clipboard...</source>
        <translation>Resim panoya kopyalanıyor...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Araçlar</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>Kalite</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>Uygulama Dili</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Tercihler</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>Başlangıçta göster</translation>
    </message>
    <message>
        <source>View Tutorials</source>
        <translation>Eğitimleri Görüntüle</translation>
    </message>
    <message>
        <source>First Start Manual</source>
        <translation>İlk Adımlar</translation>
    </message>
    <message>
        <source>Patchfill reconstructs selected area using surrounding pixels. You can control which pixels are used to fill the selection area.</source>
        <translation>Patchfill seçili alanı çevredeki piksellerden yeniden oluşturur. Seçimi doldurmak için hangi piksellerin kullanılacağını belirleyebilirsiniz.</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>Removes unwanted objects from photographs.</source>
        <translation>Fotoğraflardaki istenmeyen nesneleri kaldırır.</translation>
    </message>
</context>
</TS>
