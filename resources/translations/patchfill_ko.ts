<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Patchfill Help</source>
        <translation>Patchfill 도움말</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>뒤로</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>목차</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>열기...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>기존 파일을 엽니다</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>마스크 저장</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>마스크를 디스크에 저장합니다</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>마스크 불러오기</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>디스크에서 마스크를 불러옵니다</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>이미지를 저장합니다</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>다른 이름으로 저장...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>이미지를 새 이름으로 저장합니다</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>이 이미지를 닫습니다</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>프로그램을 종료합니다</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>클립보드로 복사</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>이미지를 클립보드로 복사합니다</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>클립보드에서 붙여넣기</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>클립보드에서 이미지를 불러옵니다</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>목록 지우기</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>실행 취소</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>마지막 작업을 취소합니다</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>다시 실행</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>취소한 작업을 다시 실행합니다</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>환경 설정</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>프로그램의 일반 설정을 변경합니다</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>선택 해제</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>소스 영역 지우기</translation>
    </message>
    <message>
        <source>Patchfill</source>
        <translation>Patchfill</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>복원을 시작합니다</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>지우기</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>확대</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>실제 크기</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>축소</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>창에 맞추기</translation>
    </message>
    <message>
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>프로그램 정보를 표시합니다</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>공유</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Facebook에서 &apos;좋아요&apos;를 눌러 주세요</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Twitter에서 팔로우해 주세요</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>프로그램 도움말을 표시합니다</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>시작 화면</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>시작 화면을 표시합니다</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>지우개</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>표시한 부분을 지웁니다</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>마스크</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>소스 영역</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>브러시</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>원하지 않는 개체 위에 칠합니다</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>안내선</translation>
    </message>
    <message>
        <source>Place lines to guide the patchfilling process</source>
        <translation>채우기 과정을 안내할 선을 배치합니다</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>선 지우기</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>모든 안내선을 제거합니다</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>자동 선택</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>색상을 기준으로 이미지의 영역을 선택합니다.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>올가미</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>자유형 선택 영역을 만듭니다</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>다각형 올가미</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>다각형 선택 영역을 만듭니다.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>이미지 이동</translation>
    </message>
    <message>
        <source>File</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>최근 파일</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>View</source>
        <translation>보기</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>원본 보기</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>준비</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>브러시
크기</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>허용치</translation>
    </message>
    <message>
        <source>Patchfilling...</source>
        <translation>채우는 중...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>이미지 열기</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>%1 파일을 읽을 수 없습니다.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>파일을 불러왔습니다</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>다른 이름으로 저장</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>이미지 (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>모든 파일 (*)</translation>
    </message>
    <message>
        <source>File saved (edited at 8 bits per channel)</source>
        <translation>파일을 저장했습니다 (채널당 8비트로 편집됨)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>파일을 저장했습니다</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>%1 파일에 쓸 수 없습니다.</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>이미지가 수정되었습니다.
변경 사항을 저장하시겠습니까?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>No</source>
        <translation>아니요</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>클립보드에서 이미지를 읽을 수 없습니다.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>마스크 열기</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>마스크 크기가 이미지 크기와 다릅니다.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>빈 마스크</translation>
    </message>
    <message>
        <source>The picture is too large: %1 megapixels (%2 x %3 pixels). Patchfill opens pictures of up to %4 megapixels.</source>
        <translation>이미지가 너무 큽니다: %1메가픽셀(%2 × %3 픽셀). Patchfill은 최대 %4메가픽셀의 이미지를 열 수 있습니다.</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as %1 files. Save them as JPEG, PNG, BMP, TIFF or WebP.</source>
        <translation>이미지를 %1 파일로 저장할 수 없습니다. JPEG, PNG, BMP, TIFF 또는 WebP로 저장하세요.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1이(가) 이미 있습니다.
바꾸시겠습니까?</translation>
    </message>
    <message>
        <source>The file %1 is damaged: the end of the picture is missing.</source>
        <translation>파일 %1이(가) 손상되었습니다: 이미지의 끝부분이 없습니다.</translation>
    </message>
    <message>
        <source>Not enough memory to keep this step for undo. The picture is left as it was.</source>
        <translation>이 단계를 실행 취소용으로 보관할 메모리가 부족합니다. 이미지는 그대로 유지됩니다.</translation>
    </message>
    <message>
        <source>The copy of the picture kept for this step can no longer be read: the step stays as it was.</source>
        <translation>이 단계를 위해 보관한 이미지 사본을 더 이상 읽을 수 없습니다. 단계는 그대로 유지됩니다.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Filled in %1 s</source>
        <translation>%1초 만에 채웠습니다</translation>
    </message>
    <message>
        <source>Fill cancelled. The picture is unchanged.</source>
        <translation>채우기를 취소했습니다. 이미지는 변경되지 않았습니다.</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard</source>
        <translation>이미지를 클립보드에 복사했습니다</translation>
    </message>
    <message>
        <source>Remove Brush</source>
        <translation>제거 브러시</translation>
    </message>
    <message>
        <source>Paint over a small object: it is removed when you release the button</source>
        <translation>작은 개체 위에 칠합니다. 버튼을 놓으면 제거됩니다</translation>
    </message>
    <message>
        <source>A fill is running.
Stop it and close the window?</source>
        <translation>채우기가 진행 중입니다.
중지하고 창을 닫으시겠습니까?</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>중지하고 닫기</translation>
    </message>
    <message>
        <source>Keep Filling</source>
        <translation>계속 채우기</translation>
    </message>
    <message>
        <source>The picture could not be encoded in this format.</source>
        <translation>이 형식으로 그림을 인코딩할 수 없습니다.</translation>
    </message>
    <message>
        <source>Permission denied: the folder or the file is write-protected.</source>
        <translation>권한이 거부되었습니다. 폴더나 파일이 쓰기 금지되어 있습니다.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>디스크가 가득 찼습니다.</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>디스크가 읽기 전용입니다.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>폴더가 존재하지 않습니다.</translation>
    </message>
    <message>
        <source>Copying the picture to the clipboard...</source>
        <translation>그림을 클립보드에 복사하는 중...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>도구</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>품질</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>프로그램 언어</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>환경 설정</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>시작할 때 표시</translation>
    </message>
    <message>
        <source>View Tutorials</source>
        <translation>튜토리얼 보기</translation>
    </message>
    <message>
        <source>First Start Manual</source>
        <translation>시작하기</translation>
    </message>
    <message>
        <source>Patchfill reconstructs selected area using surrounding pixels. You can control which pixels are used to fill the selection area.</source>
        <translation>Patchfill은 선택한 영역을 주변 픽셀로 재구성합니다. 선택 영역을 채우는 데 사용할 픽셀을 지정할 수 있습니다.</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>Removes unwanted objects from photographs.</source>
        <translation>사진에서 원하지 않는 개체를 지웁니다.</translation>
    </message>
</context>
</TS>
