<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Patchfill Help</source>
        <translation>Patchfill ヘルプ</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>目次</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>開く...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>既存のファイルを開きます</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>マスクを保存</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>マスクをディスクに保存します</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>マスクを読み込む</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>マスクをディスクから読み込みます</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>画像を保存します</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>名前を付けて保存...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>画像に新しい名前を付けて保存します</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>この画像を閉じます</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>アプリケーションを終了します</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>クリップボードにコピー</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>画像をクリップボードにコピーします</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>クリップボードから貼り付け</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>クリップボードから画像を読み込みます</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>リストをクリア</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>直前の操作を取り消します</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>取り消した操作をやり直します</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>プログラムの全般的な設定を変更します</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>選択を解除</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>コピー元を解除</translation>
    </message>
    <message>
        <source>Patchfill</source>
        <translation>Patchfill</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>修復を開始します</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>消去</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>ズームイン</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>原寸表示</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>ズームアウト</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>ウィンドウに合わせる</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>アプリケーションのバージョン情報を表示します</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>シェア</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Facebook で「いいね！」をお願いします</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Twitter でフォローしてください</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>アプリケーションのヘルプを表示します</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>ようこそ</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>ようこそ画面を表示します</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>マーキングを消します</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>マスク</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>コピー元</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>ブラシ</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>不要なオブジェクトの上を塗ります</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>ガイド線</translation>
    </message>
    <message>
        <source>Place lines to guide the patchfilling process</source>
        <translation>塗りつぶしを誘導する線を配置します</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>線を消去</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>すべてのガイド線を削除します</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>自動選択</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>色に基づいて画像の領域を選択します。</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>なげなわ</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>フリーハンドで選択範囲を作成します</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>多角形選択</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>多角形の選択範囲を作成します。</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>画像を移動</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近使ったファイル</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>View</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>元画像を表示</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>ブラシ
サイズ</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>許容値</translation>
    </message>
    <message>
        <source>Patchfilling...</source>
        <translation>塗りつぶし中...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>画像を開く</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>ファイル %1 を読み込めません。</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>ファイルを読み込みました</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>名前を付けて保存</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>画像 (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>File saved (edited at 8 bits per channel)</source>
        <translation>ファイルを保存しました (チャンネルあたり 8 ビットで編集)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>ファイルを保存しました</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>ファイル %1 に書き込めません。</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>画像は変更されています。
変更を保存しますか？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>クリップボードから画像を読み込めません。</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>マスクを開く</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>マスクのサイズが画像のサイズと一致しません。</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>マスクが空です</translation>
    </message>
    <message>
        <source>The picture is too large: %1 megapixels (%2 x %3 pixels). Patchfill opens pictures of up to %4 megapixels.</source>
        <translation>画像が大きすぎます: %1 メガピクセル (%2 × %3 ピクセル)。Patchfill で開ける画像は %4 メガピクセルまでです。</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as %1 files. Save them as JPEG, PNG, BMP, TIFF or WebP.</source>
        <translation>画像を %1 ファイルとして保存することはできません。JPEG、PNG、BMP、TIFF、WebP のいずれかで保存してください。</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 は既に存在します。
置き換えますか?</translation>
    </message>
    <message>
        <source>The file %1 is damaged: the end of the picture is missing.</source>
        <translation>ファイル %1 は破損しています: 画像の終わりの部分がありません。</translation>
    </message>
    <message>
        <source>Not enough memory to keep this step for undo. The picture is left as it was.</source>
        <translation>この操作を元に戻すためのメモリが足りません。画像は元のままです。</translation>
    </message>
    <message>
        <source>The copy of the picture kept for this step can no longer be read: the step stays as it was.</source>
        <translation>この操作のために保存した画像のコピーを読み込めなくなりました。操作はそのままです。</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Filled in %1 s</source>
        <translation>%1 秒で塗りつぶしました</translation>
    </message>
    <message>
        <source>Fill cancelled. The picture is unchanged.</source>
        <translation>塗りつぶしをキャンセルしました。画像は変更されていません。</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard</source>
        <translation>画像をクリップボードにコピーしました</translation>
    </message>
    <message>
        <source>Remove Brush</source>
        <translation>除去ブラシ</translation>
    </message>
    <message>
        <source>Paint over a small object: it is removed when you release the button</source>
        <translation>小さなオブジェクトの上を塗ります。ボタンを放すと除去されます</translation>
    </message>
    <message>
        <source>A fill is running.
Stop it and close the window?</source>
        <translation>塗りつぶしを実行中です。
中止してウィンドウを閉じますか?</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>中止して閉じる</translation>
    </message>
    <message>
        <source>Keep Filling</source>
        <translation>塗りつぶしを続ける</translation>
    </message>
    <message>
        <source>The picture could not be encoded in this format.</source>
        <translation>この形式で画像をエンコードできませんでした。</translation>
    </message>
    <message>
        <source>Permission denied: the folder or the file is write-protected.</source>
        <translation>アクセスが拒否されました。フォルダーまたはファイルが書き込み禁止です。</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>ディスクがいっぱいです。</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>ディスクは読み取り専用です。</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>フォルダーが存在しません。</translation>
    </message>
    <message>
        <source>Copying the picture to the clipboard...</source>
        <translation>画像をクリップボードにコピー中...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>ツール</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>画質</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>表示言語</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>起動時に表示する</translation>
    </message>
    <message>
        <source>View Tutorials</source>
        <translation>チュートリアルを見る</translation>
    </message>
    <message>
        <source>First Start Manual</source>
        <translation>はじめに</translation>
    </message>
    <message>
        <source>Patchfill reconstructs selected area using surrounding pixels. You can control which pixels are used to fill the selection area.</source>
        <translation>Patchfill は選択した領域を周囲のピクセルから再構成します。選択範囲の塗りつぶしにどのピクセルを使うかを指定できます。</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>Removes unwanted objects from photographs.</source>
        <translation>写真から不要な物を取り除きます。</translation>
    </message>
</context>
</TS>
