<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Patchfill Help</source>
        <translation>Patchfill 帮助</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>后退</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>目录</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>打开...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>打开现有文件</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>保存蒙版</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>将蒙版保存到磁盘</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>载入蒙版</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>从磁盘载入蒙版</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>保存图像</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>另存为...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>以新名称保存图像</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>关闭此图像</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>退出应用程序</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>复制到剪贴板</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>将图像复制到剪贴板</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>从剪贴板粘贴</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>从剪贴板载入图像</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>清除列表</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>撤销上一步操作</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>重做上一步撤销的操作</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>首选项</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>更改程序的常规设置</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>清除选区</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>清除源区域</translation>
    </message>
    <message>
        <source>Patchfill</source>
        <translation>Patchfill</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>开始修复</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>消除</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>实际像素</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>显示应用程序的“关于”对话框</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>分享</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>在 Facebook 上为我们点赞</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>在 Twitter 上关注我们</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>显示应用程序帮助</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>欢迎</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>显示欢迎界面</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>擦除标记</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>蒙版</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>源区域</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>画笔</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>涂抹不需要的对象</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>参考线</translation>
    </message>
    <message>
        <source>Place lines to guide the patchfilling process</source>
        <translation>放置用于引导填充过程的线条</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>清除线条</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>删除所有参考线</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>魔棒</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>根据颜色选择图像中的区域。</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>套索</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>创建手绘选区</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>多边形套索</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>创建多边形选区。</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>移动图像</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近打开的文件</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>查看原图</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>画笔
大小</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Patchfilling...</source>
        <translation>正在填充...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>打开图像</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>无法读取文件 %1。</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>文件已载入</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>图片 (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>File saved (edited at 8 bits per channel)</source>
        <translation>文件已保存（以每通道 8 位编辑）</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>文件已保存</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>无法写入文件 %1。</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>图像已修改。
是否保存更改？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>无法从剪贴板读取图像。</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>打开蒙版</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>蒙版尺寸与图像尺寸不一致。</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>蒙版为空</translation>
    </message>
    <message>
        <source>The picture is too large: %1 megapixels (%2 x %3 pixels). Patchfill opens pictures of up to %4 megapixels.</source>
        <translation>图像过大：%1 百万像素（%2 × %3 像素）。Patchfill 最多只能打开 %4 百万像素的图像。</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as %1 files. Save them as JPEG, PNG, BMP, TIFF or WebP.</source>
        <translation>无法将图片保存为 %1 文件。请保存为 JPEG、PNG、BMP、TIFF 或 WebP。</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
要替换它吗?</translation>
    </message>
    <message>
        <source>The file %1 is damaged: the end of the picture is missing.</source>
        <translation>文件 %1 已损坏:图片的末尾部分缺失。</translation>
    </message>
    <message>
        <source>Not enough memory to keep this step for undo. The picture is left as it was.</source>
        <translation>内存不足,无法保留此步骤以供撤销。图片保持原样。</translation>
    </message>
    <message>
        <source>The copy of the picture kept for this step can no longer be read: the step stays as it was.</source>
        <translation>为此步骤保存的图片副本已无法读取:此步骤保持原样。</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Filled in %1 s</source>
        <translation>填充完成，用时 %1 秒</translation>
    </message>
    <message>
        <source>Fill cancelled. The picture is unchanged.</source>
        <translation>已取消填充。图片未更改。</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard</source>
        <translation>图片已复制到剪贴板</translation>
    </message>
    <message>
        <source>Remove Brush</source>
        <translation>移除画笔</translation>
    </message>
    <message>
        <source>Paint over a small object: it is removed when you release the button</source>
        <translation>涂抹小对象：松开按钮即可移除</translation>
    </message>
    <message>
        <source>A fill is running.
Stop it and close the window?</source>
        <translation>正在进行填充。
要停止填充并关闭窗口吗?</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>停止并关闭</translation>
    </message>
    <message>
        <source>Keep Filling</source>
        <translation>继续填充</translation>
    </message>
    <message>
        <source>The picture could not be encoded in this format.</source>
        <translation>无法以此格式编码图片。</translation>
    </message>
    <message>
        <source>Permission denied: the folder or the file is write-protected.</source>
        <translation>权限被拒绝:文件夹或文件受写保护。</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>磁盘已满。</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>磁盘为只读。</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>文件夹不存在。</translation>
    </message>
    <message>
        <source>Copying the picture to the clipboard...</source>
        <translation>正在将图片复制到剪贴板...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>品质</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>界面语言</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>首选项</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>启动时显示</translation>
    </message>
    <message>
        <source>View Tutorials</source>
        <translation>查看教程</translation>
    </message>
    <message>
        <source>First Start Manual</source>
        <translation>入门指南</translation>
    </message>
    <message>
        <source>Patchfill reconstructs selected area using surrounding pixels. You can control which pixels are used to fill the selection area.</source>
        <translation>Patchfill 利用周围的像素重建选定区域。您可以控制使用哪些像素来填充选区。</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>Removes unwanted objects from photographs.</source>
        <translation>从照片中去除不需要的物体。</translation>
    </message>
</context>
</TS>
