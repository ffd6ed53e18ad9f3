<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>HelpWindow</name>
    <message>
        <source>Patchfill Help</source>
        <translation>Ajuda do Patchfill</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Conteúdo</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>Abrir...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Abrir um arquivo existente</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>Salvar máscara</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>Salvar a máscara no disco</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>Carregar máscara</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>Carregar a máscara do disco</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>Salvar a imagem</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Salvar como...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>Salvar a imagem com um novo nome</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>Fechar esta imagem</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Sair do aplicativo</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copiar para a área de transferência</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Copiar a imagem para a área de transferência</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Colar da área de transferência</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>Carregar a imagem da área de transferência</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Limpar lista</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Desfazer a última ação</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>Refazer a última ação desfeita</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>Altera as configurações gerais do programa</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Limpar seleção</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>Limpar área de origem</translation>
    </message>
    <message>
        <source>Patchfill</source>
        <translation>Patchfill</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>Iniciar a restauração</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>Tamanho real</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Reduzir</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Ajustar à janela</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Mostrar informações sobre o aplicativo</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartilhar</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Curta nossa página no Facebook</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Siga-nos no Twitter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>Mostrar a ajuda do aplicativo</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Boas-vindas</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>Mostrar a tela de boas-vindas do aplicativo</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borracha</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>Apagar as marcações</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Máscara</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>Área de origem</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Pincel</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>Pintar sobre o objeto indesejado</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>Linhas-guia</translation>
    </message>
    <message>
        <source>Place lines to guide the patchfilling process</source>
        <translation>Posicionar linhas para guiar o preenchimento</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>Limpar linhas</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>Remover todas as linhas-guia</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Varinha mágica</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>Seleciona uma área da imagem com base na cor.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>Laço</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>Cria uma seleção à mão livre</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>Laço poligonal</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>Cria uma seleção poligonal.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>Mover imagem</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Arquivos recentes</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Exibir</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>Ver original</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>Tamanho do
pincel</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerância</translation>
    </message>
    <message>
        <source>Patchfilling...</source>
        <translation>Preenchendo...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Abrir imagem</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>Não foi possível ler o arquivo %1.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Arquivo carregado</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Salvar como</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Imagens (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>File saved (edited at 8 bits per channel)</source>
        <translation>Arquivo salvo (editado com 8 bits por canal)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Arquivo salvo</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>Não foi possível gravar o arquivo %1.</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>A imagem foi modificada.
Deseja salvar as alterações?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>Não foi possível ler uma imagem da área de transferência.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>Abrir máscara</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>O tamanho da máscara é diferente do tamanho da imagem.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>Máscara vazia</translation>
    </message>
    <message>
        <source>The picture is too large: %1 megapixels (%2 x %3 pixels). Patchfill opens pictures of up to %4 megapixels.</source>
        <translation>A imagem é grande demais: %1 megapixels (%2 × %3 pixels). O Patchfill abre imagens de até %4 megapixels.</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as %1 files. Save them as JPEG, PNG, BMP, TIFF or WebP.</source>
        <translation>Imagens não podem ser salvas como arquivos %1. Salve-as como JPEG, PNG, BMP, TIFF ou WebP.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 já existe.
Deseja substituí-lo?</translation>
    </message>
    <message>
        <source>The file %1 is damaged: the end of the picture is missing.</source>
        <translation>O arquivo %1 está danificado: o final da imagem está faltando.</translation>
    </message>
    <message>
        <source>Not enough memory to keep this step for undo. The picture is left as it was.</source>
        <translation>Memória insuficiente para guardar esta etapa para desfazer. A imagem foi mantida como estava.</translation>
    </message>
    <message>
        <source>The copy of the picture kept for this step can no longer be read: the step stays as it was.</source>
        <translation>A cópia da imagem guardada para esta etapa não pode mais ser lida: a etapa fica como estava.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Filled in %1 s</source>
        <translation>Preenchido em %1 s</translation>
    </message>
    <message>
        <source>Fill cancelled. The picture is unchanged.</source>
        <translation>Preenchimento cancelado. A imagem não foi alterada.</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard</source>
        <translation>Imagem copiada para a área de transferência</translation>
    </message>
    <message>
        <source>Remove Brush</source>
        <translation>Pincel de remoção</translation>
    </message>
    <message>
        <source>Paint over a small object: it is removed when you release the button</source>
        <translation>Pintar sobre um objeto pequeno: ele é removido ao soltar o botão</translation>
    </message>
    <message>
        <source>A fill is running.
Stop it and close the window?</source>
        <translation>Um preenchimento está em andamento.
Deseja interrompê-lo e fechar a janela?</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Interromper e fechar</translation>
    </message>
    <message>
        <source>Keep Filling</source>
        <translation>Continuar preenchendo</translation>
    </message>
    <message>
        <source>The picture could not be encoded in this format.</source>
        <translation>Não foi possível codificar a imagem neste formato.</translation>
    </message>
    <message>
        <source>Permission denied: the folder or the file is write-protected.</source>
        <translation>Permissão negada: a pasta ou o arquivo está protegido contra gravação.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>O disco está cheio.</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>O disco é somente leitura.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>A pasta não existe.</translation>
    </message>
    <message>
        <source>Copying the picture to the clipboard...</source>
        <translation>Copiando a imagem para a área de transferência...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Ferramentas</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>Qualidade</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>Idioma do aplicativo</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>Mostrar ao iniciar</translation>
    </message>
    <message>
        <source>View Tutorials</source>
        <translation>Ver tutoriais</translation>
    </message>
    <message>
        <source>First Start Manual</source>
        <translation>Primeiros passos</translation>
    </message>
    <message>
        <source>Patchfill reconstructs selected area using surrounding pixels. You can control which pixels are used to fill the selection area.</source>
        <translation>O Patchfill reconstrói a área selecionada usando os pixels ao redor. Você pode controlar quais pixels são usados para preencher a seleção.</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>Removes unwanted objects from photographs.</source>
        <translation>Remove objetos indesejados de fotografias.</translation>
    </message>
</context>
</TS>
