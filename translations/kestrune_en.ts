<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Assessment</name>
    <message>
        <source>GoSub/Return</source>
        <translation>GoSub/Return</translation>
    </message>
    <message>
        <source>GoTo</source>
        <translation>GoTo</translation>
    </message>
    <message>
        <source>On Error Resume Next</source>
        <translation>On Error Resume Next</translation>
    </message>
    <message>
        <source>On Error GoTo</source>
        <translation>On Error GoTo</translation>
    </message>
    <message>
        <source>型のない変数</source>
        <translation>Variables without a type</translation>
    </message>
    <message>
        <source>Variant の変数</source>
        <translation>Variant variables</translation>
    </message>
    <message>
        <source>As Object</source>
        <translation>As Object</translation>
    </message>
    <message>
        <source>CreateObject</source>
        <translation>CreateObject</translation>
    </message>
    <message>
        <source>フォームの既定のインスタンス</source>
        <translation>A form&apos;s default instance</translation>
    </message>
    <message>
        <source>DefInt などの型の既定</source>
        <translation>DefInt-style default types</translation>
    </message>
    <message>
        <source>Option Base 1</source>
        <translation>Option Base 1</translation>
    </message>
    <message>
        <source>固定長文字列 (String * n)</source>
        <translation>Fixed-length strings (String * n)</translation>
    </message>
    <message>
        <source>VarPtr/StrPtr/ObjPtr/AddressOf</source>
        <translation>VarPtr/StrPtr/ObjPtr/AddressOf</translation>
    </message>
    <message>
        <source>CopyMemory などの Declare</source>
        <translation>Declares of CopyMemory and the like</translation>
    </message>
    <message>
        <source>DDE (LinkMode, LinkTopic, ...)</source>
        <translation>DDE (LinkMode, LinkTopic, ...)</translation>
    </message>
    <message>
        <source>Data コントロール</source>
        <translation>The Data control</translation>
    </message>
    <message>
        <source>DAO/RDO の参照</source>
        <translation>References to DAO/RDO</translation>
    </message>
    <message>
        <source>Printer オブジェクト</source>
        <translation>The Printer object</translation>
    </message>
</context>
<context>
    <name>BackgroundJob</name>
    <message>
        <source>種類の分からない例外</source>
        <translation>an exception of unknown kind</translation>
    </message>
</context>
<context>
    <name>BarChart</name>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>BusyState</name>
    <message>
        <source>処理中です。中止しますか？</source>
        <translation>Still working. Stop it?</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Not enough memory</translation>
    </message>
</context>
<context>
    <name>CallTrees</name>
    <message>
        <source>逆引きツリーはノード数の上限 %1 で打ち切られました</source>
        <translation>Caller trees were cut at the node limit of %1</translation>
    </message>
    <message>
        <source>呼出ツリーはノード数の上限 %1 で打ち切られました</source>
        <translation>Call trees were cut at the node limit of %1</translation>
    </message>
</context>
<context>
    <name>ColourStrip</name>
    <message>
        <source>ページ</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>プロジェクト</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>モジュール</source>
        <translation>Items</translation>
    </message>
    <message>
        <source>ページの色: ツリーとHTMLレポートの地の色 (クリックで変更)</source>
        <translation>Page colour: the background of the tree and of the HTML report (click to change)</translation>
    </message>
    <message>
        <source>プロジェクトの色: ツリーのプロジェクトとHTMLレポートの見出し (クリックで変更)</source>
        <translation>Project colour: the project in the tree and the HTML report&apos;s header (click to change)</translation>
    </message>
    <message>
        <source>フォルダの色: ツリーのフォルダとHTMLレポートのフォルダ行 (クリックで変更)</source>
        <translation>Folder colour: the folders in the tree and the HTML report&apos;s folder bars (click to change)</translation>
    </message>
    <message>
        <source>モジュールの色: フォルダのすぐ下の項目とHTMLレポートの項目行 (クリックで変更)</source>
        <translation>Item colour: the items right under a folder and the HTML report&apos;s item bars (click to change)</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>プロジェクトを開く</source>
        <translation>Open a project</translation>
    </message>
    <message>
        <source>テキスト保存(&amp;S)</source>
        <translation>&amp;Save as Text...</translation>
    </message>
    <message>
        <source>テキストで保存</source>
        <translation>Save the report as text</translation>
    </message>
    <message>
        <source>HTMLで保存</source>
        <translation>Save the report as HTML</translation>
    </message>
    <message>
        <source>一覧CSVをコードページ932で保存</source>
        <translation>Save the List CSV in Code Page 932</translation>
    </message>
    <message>
        <source>再読込(&amp;R)</source>
        <translation>&amp;Reload</translation>
    </message>
    <message>
        <source>再読込</source>
        <translation>Reload the project</translation>
    </message>
    <message>
        <source>終了(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>全展開(&amp;E)</source>
        <translation>&amp;Expand All</translation>
    </message>
    <message>
        <source>ツリーをすべて開く</source>
        <translation>Open every node of the tree</translation>
    </message>
    <message>
        <source>全圧縮(&amp;C)</source>
        <translation>&amp;Collapse All</translation>
    </message>
    <message>
        <source>ツリーをすべて閉じる</source>
        <translation>Close every node of the tree</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>ジャンプや一覧で移る前の場所に戻る</source>
        <translation>Go back to where you were before a jump or a click in the list</translation>
    </message>
    <message>
        <source>進む</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>戻る前の場所に進む</source>
        <translation>Go forward again to where you went back from</translation>
    </message>
    <message>
        <source>エディタで開く</source>
        <translation>Open in Editor</translation>
    </message>
    <message>
        <source>エディタの指定...</source>
        <translation>Choose Editor...</translation>
    </message>
    <message>
        <source>未使用のみ表示</source>
        <translation>Unused Procedures Only</translation>
    </message>
    <message>
        <source>ソース表示</source>
        <translation>Show Source</translation>
    </message>
    <message>
        <source>選んだノードのソースを右に表示する</source>
        <translation>Show the selected node&apos;s source on the right</translation>
    </message>
    <message>
        <source>定数(&amp;C)</source>
        <translation>&amp;Constants</translation>
    </message>
    <message>
        <source>API(&amp;A)</source>
        <translation>&amp;API Declarations</translation>
    </message>
    <message>
        <source>定義型(&amp;T)</source>
        <translation>User-Defined &amp;Types</translation>
    </message>
    <message>
        <source>列挙型(&amp;E)</source>
        <translation>&amp;Enumerations</translation>
    </message>
    <message>
        <source>変数(&amp;D)</source>
        <translation>Module-Level Variables (&amp;Dim)</translation>
    </message>
    <message>
        <source>呼出ツリー作成</source>
        <translation>Build Call Trees</translation>
    </message>
    <message>
        <source>逆引きツリー作成</source>
        <translation>Build Caller Trees</translation>
    </message>
    <message>
        <source>説明書(&amp;M)</source>
        <translation>&amp;Manual</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About Kestrune</translation>
    </message>
    <message>
        <source>932 (シフトJIS)</source>
        <translation>932 (Shift JIS)</translation>
    </message>
    <message>
        <source>自動判定</source>
        <translation>Detect Automatically</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>Windows-1252 (西欧)</source>
        <translation>Windows-1252 (Western European)</translation>
    </message>
    <message>
        <source>GBK (936 簡体字中国語)</source>
        <translation>GBK (936 Simplified Chinese)</translation>
    </message>
    <message>
        <source>Big5 (950 繁体字中国語)</source>
        <translation>Big5 (950 Traditional Chinese)</translation>
    </message>
    <message>
        <source>EUC-KR/UHC (949 韓国語)</source>
        <translation>EUC-KR/UHC (949 Korean)</translation>
    </message>
    <message>
        <source>レポートをUTF-8で保存</source>
        <translation>Save Reports in UTF-8</translation>
    </message>
    <message>
        <source>文字列一致</source>
        <translation>Text Match</translation>
    </message>
    <message>
        <source>字句解析</source>
        <translation>Read as Code</translation>
    </message>
    <message>
        <source>ジャンプ(&amp;J)</source>
        <translation>&amp;Jump to Procedure</translation>
    </message>
    <message>
        <source>呼出関係図(&amp;G)</source>
        <translation>Call &amp;Graph</translation>
    </message>
    <message>
        <source>参照の検索(&amp;R)</source>
        <translation>Find &amp;References</translation>
    </message>
    <message>
        <source>未使用の宣言のみ表示</source>
        <translation>Unused Declarations Only</translation>
    </message>
    <message>
        <source>ツリーを未使用の宣言に絞る(&amp;U)</source>
        <translation>Tree: &amp;Unused Declarations Only</translation>
    </message>
    <message>
        <source>呼出ツリーも検索</source>
        <translation>Search Call Trees Too</translation>
    </message>
    <message>
        <source>HTML保存(&amp;H)</source>
        <translation>Save as &amp;HTML...</translation>
    </message>
    <message>
        <source>Web レポート保存(&amp;W)</source>
        <translation>Save as &amp;Web Report...</translation>
    </message>
    <message>
        <source>一覧CSV保存(&amp;V)</source>
        <translation>Save the List as CS&amp;V...</translation>
    </message>
    <message>
        <source>定義へ移動(&amp;D)</source>
        <translation>Go to &amp;Definition</translation>
    </message>
    <message>
        <source>プロジェクトの概要(&amp;P)...</source>
        <translation>&amp;Project Overview...</translation>
    </message>
</context>
<context>
    <name>CrossReference</name>
    <message>
        <source>未使用</source>
        <translation>Unused</translation>
    </message>
    <message>
        <source>未使用(間接)</source>
        <translation>Unused (indirectly)</translation>
    </message>
    <message>
        <source>要確認</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>要確認の %1 から呼ばれます</source>
        <translation>Called from %1, which needs review</translation>
    </message>
    <message>
        <source>型の分からないオブジェクトのメンバーとして名前が出ます (%1:%2)</source>
        <translation>Named as a member of an object of unknown type (%1:%2)</translation>
    </message>
    <message>
        <source>名前が文字列で CallByName などに渡されます (%1:%2)</source>
        <translation>Its name is passed as a string to CallByName or the like (%1:%2)</translation>
    </message>
    <message>
        <source>既定のメンバーです (%1:%2)</source>
        <translation>A default member (%1:%2)</translation>
    </message>
    <message>
        <source>インスタンスがプロジェクトの外のコードに渡されます (%1:%2)</source>
        <translation>An instance is handed to code outside the project (%1:%2)</translation>
    </message>
</context>
<context>
    <name>DeclarationScanner</name>
    <message>
        <source>宣言の語が足りません: %1</source>
        <translation>Declaration with too few words: %1</translation>
    </message>
    <message>
        <source>宣言の名前がありません: %1</source>
        <translation>Declaration without a name: %1</translation>
    </message>
    <message>
        <source>宣言の名前が長すぎます (%1 文字、上限 %2 文字): %3</source>
        <translation>Declared name too long (%1 characters, at most %2): %3</translation>
    </message>
    <message>
        <source>キーが重複しています: %1</source>
        <translation>Duplicate key: %1</translation>
    </message>
</context>
<context>
    <name>EditorLauncher</name>
    <message>
        <source>このファイルを開くプログラムがありません: %1</source>
        <translation>No program to open this file: %1</translation>
    </message>
    <message>
        <source>エディタのコマンドが正しくありません: %1</source>
        <translation>The editor command is not valid: %1</translation>
    </message>
    <message>
        <source>エディタを起動できません: %1</source>
        <translation>Cannot start the editor: %1</translation>
    </message>
    <message>
        <source>引用符 %1 が閉じていません (%2 文字目)</source>
        <translation>The quote %1 is not closed (character %2)</translation>
    </message>
    <message>
        <source>エディタのコマンドが正しくありません (%1): %2</source>
        <translation>The editor command is not valid (%1): %2</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>未使用 %1/%2件</source>
        <translation>Unused %1/%2</translation>
    </message>
    <message>
        <source>一致 %1/%2件</source>
        <translation>Matches %1/%2</translation>
    </message>
    <message>
        <source>呼出は文字列一致で判定しています。行頭の呼出や名前の一部の一致で誤ることがあります（表示 &gt; 呼出の判定 &gt; 字句解析）。</source>
        <translation>Calls are found by text match. A call at the start of a line, or a name matching part of another, can mislead it (View &gt; Call reading &gt; Read as code).</translation>
    </message>
    <message>
        <source>見つかりません: %1</source>
        <translation>Not found: %1</translation>
    </message>
    <message>
        <source>先頭から検索しました</source>
        <translation>Searched again from the top</translation>
    </message>
    <message>
        <source>この読込では参照を調べていません。再読込すると表示されます</source>
        <translation>This load did not look for references. Reload to see them</translation>
    </message>
    <message>
        <source>未使用の宣言 %1 件</source>
        <translation>%1 unused declarations</translation>
    </message>
    <message>
        <source>呼出ツリーを検索中...</source>
        <translation>Searching the call trees...</translation>
    </message>
    <message>
        <source>呼出ツリーを検索中...   %1/%2</source>
        <translation>Searching the call trees...   %1/%2</translation>
    </message>
    <message>
        <source>検索を中止しました</source>
        <translation>Search stopped</translation>
    </message>
    <message>
        <source>未使用 %1/%2件、要確認 %3 件</source>
        <translation>Unused %1/%2, review %3</translation>
    </message>
</context>
<context>
    <name>GroupFile</name>
    <message>
        <source>VBプロジェクトグループファイルではありません (VBGROUP の行がありません)</source>
        <translation>Not a VB project group file (no VBGROUP line)</translation>
    </message>
    <message>
        <source>プロジェクトの指定が正しくありません: %1</source>
        <translation>The project is not given correctly: %1</translation>
    </message>
</context>
<context>
    <name>ManualOpener</name>
    <message>
        <source>説明書が見つかりません。man kestrune でも読めます</source>
        <translation>The manual was not found. man kestrune has it too</translation>
    </message>
    <message>
        <source>ブラウザーで開けませんでした: %1</source>
        <translation>Could not open it in a browser: %1</translation>
    </message>
</context>
<context>
    <name>MetricColumns</name>
    <message>
        <source>行数</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>実行行</source>
        <translation>Code Lines</translation>
    </message>
    <message>
        <source>コメント行</source>
        <translation>Comment Lines</translation>
    </message>
    <message>
        <source>複雑度</source>
        <translation>Complexity</translation>
    </message>
    <message>
        <source>複雑度2</source>
        <translation>Complexity 2</translation>
    </message>
    <message>
        <source>ネスト</source>
        <translation>Nesting</translation>
    </message>
    <message>
        <source>引数</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>GoTo/GoSub</source>
        <translation>GoTo/GoSub</translation>
    </message>
    <message>
        <source>On Error Resume Next</source>
        <translation>On Error Resume Next</translation>
    </message>
</context>
<context>
    <name>ProcedureListModel</name>
    <message>
        <source>プロシージャ</source>
        <translation>Procedure</translation>
    </message>
    <message>
        <source>モジュール</source>
        <translation>Member</translation>
    </message>
    <message>
        <source>スコープ</source>
        <translation>Scope</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>呼出元</source>
        <translation>Callers</translation>
    </message>
    <message>
        <source>呼出先</source>
        <translation>Callees</translation>
    </message>
    <message>
        <source>状態</source>
        <translation>State</translation>
    </message>
    <message>
        <source>宣言</source>
        <translation>Declaration</translation>
    </message>
    <message>
        <source>宣言文</source>
        <translation>Statement</translation>
    </message>
    <message>
        <source>クリックでその場所を表示します</source>
        <translation>Click to show that place</translation>
    </message>
    <message>
        <source>要確認の理由</source>
        <translation>Reason to Review</translation>
    </message>
</context>
<context>
    <name>ProjectLoad</name>
    <message>
        <source>プロジェクトが二度指定されています: %1</source>
        <translation>The project is listed twice: %1</translation>
    </message>
</context>
<context>
    <name>ProjectLoader</name>
    <message>
        <source>ツリー作成中...   %1/%2(%3)</source>
        <translation>Building trees...   %1/%2(%3)</translation>
    </message>
    <message>
        <source>メモリが足りないため、プロジェクトを読み込めませんでした</source>
        <translation>Not enough memory: the project could not be loaded</translation>
    </message>
    <message>
        <source>プロジェクトを読み込めませんでした: %1</source>
        <translation>The project could not be loaded: %1</translation>
    </message>
</context>
<context>
    <name>ProjectReader</name>
    <message>
        <source>メンバーファイルがテキストではありません: %1</source>
        <translation>Member file is not text: %1</translation>
    </message>
    <message>
        <source>メンバーファイルがフォルダーです: %1</source>
        <translation>Member file is a folder: %1</translation>
    </message>
    <message>
        <source>メンバーファイルが通常のファイルではありません (デバイスやパイプは読みません): %1</source>
        <translation>Member file is not a regular file (devices and pipes are not read): %1</translation>
    </message>
    <message>
        <source>メンバーファイルが大きすぎます (%1 バイト、上限 %2 バイト): %3</source>
        <translation>Member file too large (%1 bytes, at most %2 bytes): %3</translation>
    </message>
    <message>
        <source>メンバーファイルを開けません (%1): %2</source>
        <translation>Cannot open member file (%1): %2</translation>
    </message>
    <message>
        <source>参照設定の形式が正しくありません: %1</source>
        <translation>Malformed reference: %1</translation>
    </message>
    <message>
        <source>コントロールの形式が正しくありません: %1</source>
        <translation>Malformed control: %1</translation>
    </message>
    <message>
        <source>メンバーファイルの指定がありません: %1</source>
        <translation>No member file given: %1</translation>
    </message>
    <message>
        <source>キーが重複しています: %1</source>
        <translation>Duplicate key: %1</translation>
    </message>
    <message>
        <source>メンバーファイルのパスに NUL 文字があります: %1</source>
        <translation>NUL character in a member file path: %1</translation>
    </message>
    <message>
        <source>絶対パスのメンバーファイルは読めません: %1</source>
        <translation>A member file with an absolute path cannot be read: %1</translation>
    </message>
    <message>
        <source>文字コードとして正しくないバイトがあります</source>
        <translation>Bytes that are not valid in the encoding</translation>
    </message>
    <message>
        <source>プロジェクトファイルが指定されていません</source>
        <translation>No project file given</translation>
    </message>
    <message>
        <source>プロジェクトファイルがありません: %1</source>
        <translation>No such project file: %1</translation>
    </message>
    <message>
        <source>VBプロジェクトファイル(*.vbp)ではありません: %1</source>
        <translation>Not a VB project file (*.vbp): %1</translation>
    </message>
    <message>
        <source>大きすぎます (%1 バイト)</source>
        <translation>too large (%1 bytes)</translation>
    </message>
    <message>
        <source>プロジェクトファイルを開けません: %1</source>
        <translation>Cannot open the project file: %1</translation>
    </message>
    <message>
        <source>VBプロジェクトファイルではありません (テキストではありません)</source>
        <translation>Not a VB project file (not text)</translation>
    </message>
    <message>
        <source>文字コード %1 として読みました</source>
        <translation>Read as %1</translation>
    </message>
    <message>
        <source>プロジェクトファイルがフォルダーです: %1</source>
        <translation>The project file is a folder: %1</translation>
    </message>
    <message>
        <source>プロジェクトファイルが通常のファイルではありません (デバイスやパイプは読みません): %1</source>
        <translation>The project file is not a regular file (devices and pipes are not read): %1</translation>
    </message>
    <message>
        <source>プロジェクトグループファイルを開けません: %1</source>
        <translation>Cannot open the project group file: %1</translation>
    </message>
    <message>
        <source>VBプロジェクトグループファイルではありません (テキストではありません)</source>
        <translation>Not a VB project group file (not text)</translation>
    </message>
    <message>
        <source>私用領域の文字 (U+%1) があります。文字コードが違うかもしれません。自動判定か別の文字コードを試してください</source>
        <translation>A private-use character (U+%1) was read: the encoding may be wrong. Try auto-detection or another encoding</translation>
    </message>
</context>
<context>
    <name>ProjectTree</name>
    <message>
        <source>ルートは既にあります: %1</source>
        <translation>There is a root already: %1</translation>
    </message>
    <message>
        <source>親ノードがありません: %1</source>
        <translation>No parent node: %1</translation>
    </message>
    <message>
        <source>キーが重複しています: %1</source>
        <translation>Duplicate key: %1</translation>
    </message>
</context>
<context>
    <name>ProjectTreeModel</name>
    <message>
        <source>%1 (なし)</source>
        <translation>%1 (missing)</translation>
    </message>
</context>
<context>
    <name>QtPromptBox</name>
    <message>
        <source>ヘルプ → 説明書 (F1)、%1</source>
        <translation>Help → Manual (F1), %1</translation>
    </message>
    <message>
        <source>%1
%2
バージョン %3</source>
        <translation>%1
%2
Version %3</translation>
    </message>
    <message>
        <source>%1 のバージョン情報</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>Qt %1</source>
        <translation>Qt %1</translation>
    </message>
    <message>
        <source>Qt %1 (ビルド時は Qt %2)</source>
        <translation>Qt %1 (built with Qt %2)</translation>
    </message>
    <message>
        <source>説明書: %1</source>
        <translation>Manual: %1</translation>
    </message>
    <message>
        <source>ライセンス: MIT ライセンス</source>
        <translation>Licence: the MIT licence</translation>
    </message>
    <message>
        <source>ライブラリのライセンス...</source>
        <translation>Libraries&apos; Licences...</translation>
    </message>
    <message>
        <source>ライブラリのライセンス</source>
        <translation>Libraries&apos; Licences</translation>
    </message>
    <message>
        <source>使っているライブラリのライセンス: THIRD-PARTY-NOTICES が見つかりません</source>
        <translation>Licences of the libraries used: THIRD-PARTY-NOTICES was not found</translation>
    </message>
    <message>
        <source>使っているライブラリのライセンス: 「ライブラリのライセンス...」で表示します (%1)</source>
        <translation>Licences of the libraries used: shown by "Libraries&apos; Licences..." (%1)</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>ファイルがありません</source>
        <translation>the file is missing</translation>
    </message>
    <message>
        <source>読み取る権限がありません</source>
        <translation>no permission to read it</translation>
    </message>
    <message>
        <source>ほかのプログラムが使っています</source>
        <translation>another program is using it</translation>
    </message>
    <message>
        <source>名前が長すぎます</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>ファイル名が正しくありません</source>
        <translation>not a valid file name</translation>
    </message>
</context>
<context>
    <name>ReportCommands</name>
    <message>
        <source>テキスト保存中...</source>
        <translation>Saving the text report...</translation>
    </message>
    <message>
        <source>テキスト保存しました</source>
        <translation>Text report saved</translation>
    </message>
    <message>
        <source>HTML保存中...</source>
        <translation>Saving the HTML report...</translation>
    </message>
    <message>
        <source>HTML保存しました</source>
        <translation>HTML report saved</translation>
    </message>
    <message>
        <source>Web レポート(*.html)|*.html</source>
        <translation>Web report(*.html)|*.html</translation>
    </message>
    <message>
        <source>Web レポート保存中...</source>
        <translation>Saving the web report...</translation>
    </message>
    <message>
        <source>Web レポート保存しました</source>
        <translation>Web report saved</translation>
    </message>
    <message>
        <source>一覧CSV保存中...</source>
        <translation>Saving the list as CSV...</translation>
    </message>
    <message>
        <source>一覧CSV保存しました</source>
        <translation>List saved as CSV</translation>
    </message>
    <message>
        <source>レポートは %1 (%2 バイト) になり、上限の %3 を超えるため保存できません。
小さくするには、表示メニューの「呼出ツリーの深さ」を浅くして再読込するか、レポートに要らないノードのチェックを外してください。</source>
        <translation>The report would be %1 (%2 bytes), over the limit of %3, so it cannot be saved.
To make it smaller, choose a shallower &quot;Call Tree Depth&quot; in the View menu and reload, or untick the nodes the report does not need.</translation>
    </message>
    <message>
        <source>レポートは %1 ノード、%2 になります。続けますか？
小さくするには、表示メニューの「呼出ツリーの深さ」を浅くして再読込してください。</source>
        <translation>The report will hold %1 nodes, %2. Go on?
To make it smaller, choose a shallower &quot;Call Tree Depth&quot; in the View menu and reload.</translation>
    </message>
    <message>
        <source>拡張子は .%1 にしてください (大文字でもかまいません): %2</source>
        <translation>The extension must be .%1 (upper case will do): %2</translation>
    </message>
    <message>
        <source>%1 文字をコードページ 932 で表せないため「?」にしました（UTF-8 で保存すると保たれます）</source>
        <translation>%1 characters cannot be written in code page 932 and became &quot;?&quot; (saving in UTF-8 keeps them).</translation>
    </message>
    <message>
        <source>テキスト コードページ932(*.txt)|*.txt|テキスト UTF-8(*.txt)|*.txt</source>
        <translation>Text, code page 932(*.txt)|*.txt|Text, UTF-8(*.txt)|*.txt</translation>
    </message>
    <message>
        <source>HTML コードページ932(*.htm)|*.htm|HTML UTF-8(*.htm)|*.htm</source>
        <translation>HTML, code page 932(*.htm)|*.htm|HTML, UTF-8(*.htm)|*.htm</translation>
    </message>
    <message>
        <source>%1 行（絞り込み中）を保存しました</source>
        <translation>Saved %1 rows (filtered)</translation>
    </message>
    <message>
        <source>レポートを準備中...</source>
        <translation>Preparing the report...</translation>
    </message>
</context>
<context>
    <name>ReportSaver</name>
    <message>
        <source>%1 バイト</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>約 %1 %2</source>
        <translation>about %1 %2</translation>
    </message>
</context>
<context>
    <name>ReportWindowUi</name>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>ツリー(&amp;T)</source>
        <translation>&amp;Tree</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>読込で見つかった問題を表示します</source>
        <translation>Show the problems the load found</translation>
    </message>
    <message>
        <source>検索 (Ctrl+F)</source>
        <translation>Find (Ctrl+F)</translation>
    </message>
    <message>
        <source>入力すると一覧を絞り込みます。Enter または F3 でツリーの次を、Shift+F3 で前を探します。Esc で消去します</source>
        <translation>Typing filters the list. Enter or F3 finds the next match in the tree, Shift+F3 the previous one. Esc clears the field</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>テキスト</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>参照の一覧を閉じる</source>
        <translation>Close the list of references</translation>
    </message>
    <message>
        <source>プロシージャ</source>
        <translation>Procedure</translation>
    </message>
    <message>
        <source>呼出ツリーの深さ(&amp;L)</source>
        <translation>Call Tree &amp;Levels</translation>
    </message>
    <message>
        <source>文字コード(&amp;O)</source>
        <translation>Enc&amp;oding</translation>
    </message>
    <message>
        <source>呼出の判定(&amp;J)</source>
        <translation>Call &amp;Reading</translation>
    </message>
</context>
<context>
    <name>SourceExcerpt</name>
    <message>
        <source>読込後に変更されています</source>
        <translation>changed since the load</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>the file is missing</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>大きすぎます (%1 バイト)</source>
        <translation>too large (%1 bytes)</translation>
    </message>
    <message>
        <source>ファイルを開けません (%1)</source>
        <translation>cannot open the file (%1)</translation>
    </message>
</context>
<context>
    <name>SourcePane</name>
    <message>
        <source>エディタのコマンド (%f はファイル、%l は行番号。空なら既定のプログラム)
例: code -g %f:%l    gvim +%l %f</source>
        <translation>Editor command (%f is the file, %l the line number; empty: the desktop&apos;s program for the file)
For example: code -g %f:%l    gvim +%l %f</translation>
    </message>
    <message>
        <source>このエディタのコマンドは使えません: %1</source>
        <translation>This editor command cannot be used: %1</translation>
    </message>
    <message>
        <source>定義へ移動: カーソルの位置に名前がありません</source>
        <translation>Go to Definition: no name at the cursor</translation>
    </message>
    <message>
        <source>定義が見つかりません: %1</source>
        <translation>No definition found: %1</translation>
    </message>
    <message>
        <source>%1 は %2 か所で定義されています: %3</source>
        <translation>%1 is defined in %2 places: %3</translation>
    </message>
    <message>
        <source>参照を検索できるのは宣言とプロシージャです</source>
        <translation>References can be found for declarations and procedures only</translation>
    </message>
    <message>
        <source>参照 %1 件</source>
        <translation>%1 references</translation>
    </message>
    <message>
        <source>エディタの指定</source>
        <translation>Choose Editor</translation>
    </message>
</context>
<context>
    <name>TextCodec</name>
    <message>
        <source>文字コード %1 の変換がこの環境にないため、ファイルを読めません</source>
        <translation>Files cannot be read: this system has no converter for the encoding %1</translation>
    </message>
    <message>
        <source>文字コード %1 の変換が正しく働かないため、ファイルを読めません</source>
        <translation>Files cannot be read: the converter for the encoding %1 does not work correctly</translation>
    </message>
    <message>
        <source>文字コード %1 は使えません: VB6 のファイルは ASCII の文字をそのまま1バイトで書くコードページで書かれ、UTF-16 や UTF-32 では書かれません。使える文字コード: %2 ほかのコードページ</source>
        <translation>The encoding %1 cannot be used: VB6 writes its files in a code page that keeps ASCII characters as single bytes, never in UTF-16 or UTF-32. Encodings that can be used: %2 and other code pages</translation>
    </message>
</context>
<context>
    <name>TreeNavigator</name>
    <message>
        <source>すべて表示</source>
        <translation>Show All</translation>
    </message>
    <message>
        <source>すべて隠す</source>
        <translation>Hide All</translation>
    </message>
</context>
<context>
    <name>ViewPanel</name>
    <message>
        <source>定数</source>
        <translation>Const</translation>
    </message>
    <message>
        <source>API</source>
        <translation>API</translation>
    </message>
    <message>
        <source>型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>列挙</source>
        <translation>Enum</translation>
    </message>
    <message>
        <source>変数</source>
        <translation>Dim</translation>
    </message>
    <message>
        <source>呼出</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>逆引</source>
        <translation>Callers</translation>
    </message>
</context>
<context>
    <name>frmAssessment</name>
    <message>
        <source>クリックでその場所へ移動</source>
        <translation>Click to go there</translation>
    </message>
    <message>
        <source>プロジェクトの概要</source>
        <translation>Project Overview</translation>
    </message>
    <message>
        <source>規模</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>プロジェクト</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>メンバー</source>
        <translation>Members</translation>
    </message>
    <message>
        <source>行数</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>実行行</source>
        <translation>Code Lines</translation>
    </message>
    <message>
        <source>コメント行</source>
        <translation>Comment Lines</translation>
    </message>
    <message>
        <source>プロシージャ</source>
        <translation>Procedures</translation>
    </message>
    <message>
        <source>宣言</source>
        <translation>Declarations</translation>
    </message>
    <message>
        <source>フォーム</source>
        <translation>Forms</translation>
    </message>
    <message>
        <source>コントロール</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>合計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>複雑度の合計</source>
        <translation>Complexity (Sum)</translation>
    </message>
    <message>
        <source>最大の複雑度</source>
        <translation>Complexity (Most)</translation>
    </message>
    <message>
        <source>場所</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>大きい・複雑なプロシージャ</source>
        <translation>Large and Complex Procedures</translation>
    </message>
    <message>
        <source>最も複雑なプロシージャ</source>
        <translation>The most complex procedures</translation>
    </message>
    <message>
        <source>最も大きいプロシージャ</source>
        <translation>The largest procedures</translation>
    </message>
    <message>
        <source>数</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>コンポーネント</source>
        <translation>Components</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>バージョン</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>このマシンに</source>
        <translation>On This Machine</translation>
    </message>
    <message>
        <source>使用</source>
        <translation>Used By</translation>
    </message>
    <message>
        <source>あり</source>
        <translation>Found</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>Windows API</source>
        <translation>Windows API</translation>
    </message>
    <message>
        <source>ライブラリ / Declare</source>
        <translation>Library / Declare</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Alias</translation>
    </message>
    <message>
        <source>呼び出すプロシージャ</source>
        <translation>Called By</translation>
    </message>
    <message>
        <source>移行で手間のかかる構文</source>
        <translation>Constructs That Cost Work</translation>
    </message>
    <message>
        <source>構文</source>
        <translation>Construct</translation>
    </message>
    <message>
        <source>使われていないコード</source>
        <translation>Unused Code</translation>
    </message>
    <message>
        <source>キー</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>未使用の宣言</source>
        <translation>Unused declarations</translation>
    </message>
    <message>
        <source>未使用のプロシージャ</source>
        <translation>Unused procedures</translation>
    </message>
    <message>
        <source>%1 件</source>
        <translation>%1 found</translation>
    </message>
    <message>
        <source>メンバーの行数 (上位 20)</source>
        <translation>Lines per member (the 20 largest)</translation>
    </message>
    <message>
        <source>%1 以上</source>
        <translation>%1 and more</translation>
    </message>
    <message>
        <source>コンポーネントを使うフォームの数</source>
        <translation>Forms using each component</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>この概要は呼出の判定「字句解析」で読んだものです (Property もプロシージャに数えます)。表示 → 呼出の判定で変えられます。</source>
        <translation>This overview comes from calls read as code (Property procedures count as procedures). View → Call Reading changes it.</translation>
    </message>
    <message>
        <source>この概要は呼出の判定「文字列一致」で読んだものです (Property はプロシージャに数えず、呼出は名前の文字列で判定します)。表示 → 呼出の判定で変えられます。</source>
        <translation>This overview comes from calls read by text match (Property procedures are not counted as procedures, and a call is a name found as text). View → Call Reading changes it.</translation>
    </message>
    <message>
        <source>複雑度ごとのプロシージャ数 (対数目盛)</source>
        <translation>Procedures by complexity (logarithmic scale)</translation>
    </message>
</context>
<context>
    <name>frmCallGraph</name>
    <message>
        <source>呼出関係図</source>
        <translation>Call Graph</translation>
    </message>
    <message>
        <source>呼出元と呼出先を1段浅く</source>
        <translation>One level fewer of callers and callees</translation>
    </message>
    <message>
        <source>呼出元と呼出先を1段深く</source>
        <translation>One level more of callers and callees</translation>
    </message>
    <message>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>SVG、PNG、DOT で保存します</source>
        <translation>Save as SVG, PNG or DOT</translation>
    </message>
    <message>
        <source>  図を描けません: </source>
        <translation>  Cannot draw the graph: </translation>
    </message>
    <message>
        <source>図がありません</source>
        <translation>There is no graph</translation>
    </message>
    <message>
        <source>拡張子は svg、png、dot のどれかにしてください: %1</source>
        <translation>The extension must be svg, png or dot: %1</translation>
    </message>
    <message>
        <source>  配置に時間がかかりすぎるため、簡易な配置で表示しています</source>
        <translation>  The layout took too long; the boxes are shown in a simple layout</translation>
    </message>
    <message>
        <source>縮小</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>縮小 (Ctrl+-、Ctrl+ホイール)</source>
        <translation>Zoom out (Ctrl+-, Ctrl+wheel)</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>拡大 (Ctrl++、Ctrl+ホイール)</source>
        <translation>Zoom in (Ctrl++, Ctrl+wheel)</translation>
    </message>
    <message>
        <source>全体表示</source>
        <translation>Whole Graph</translation>
    </message>
    <message>
        <source>図の全体をウィンドウに収める (Ctrl+0)</source>
        <translation>Fit the whole graph in the window (Ctrl+0)</translation>
    </message>
    <message>
        <source>呼出関係図 - %1 (%2 個)</source>
        <translation>Call Graph - %1 (%2 boxes)</translation>
    </message>
    <message>
        <source>%1  (%2段、%3個、%4%)</source>
        <translation>%1  (%2 levels, %3 boxes, %4%)</translation>
    </message>
    <message>
        <source>  Graphviz なしで作られたため、簡易な配置で表示しています</source>
        <translation>  Built without Graphviz; the boxes are shown in a simple layout</translation>
    </message>
    <message>
        <source>段数</source>
        <translation>Levels</translation>
    </message>
</context>
<context>
    <name>frmProblems</name>
    <message>
        <source>読込で見つかった問題</source>
        <translation>Problems Found by the Load</translation>
    </message>
</context>
<context>
    <name>frmReport</name>
    <message>
        <source>Kestrune VBプロジェクト ブラウザ</source>
        <translation>Kestrune VB Project Browser</translation>
    </message>
    <message>
        <source>問題 %1件</source>
        <translation>Problems: %1</translation>
    </message>
    <message>
        <source>注記 %1件</source>
        <translation>Notes: %1</translation>
    </message>
    <message>
        <source>問題 %1件、注記 %2件</source>
        <translation>Problems: %1, notes: %2</translation>
    </message>
    <message>
        <source>設定を保存できませんでした: %1</source>
        <translation>Could not save the settings: %1</translation>
    </message>
    <message>
        <source>プロジェクト読込中...</source>
        <translation>Loading the project...</translation>
    </message>
    <message>
        <source>プロジェクト読込は中止されました</source>
        <translation>The load of the project was stopped</translation>
    </message>
    <message>
        <source>プロジェクト読込完了</source>
        <translation>Project loaded</translation>
    </message>
    <message>
        <source>VBプロジェクト(*.vbp;*.vbg)|*.vbp;*.vbg</source>
        <translation>VB projects (*.vbp;*.vbg)|*.vbp;*.vbg</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>the file is missing</translation>
    </message>
    <message>
        <source>フォルダーです</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>読み取る権限がありません</source>
        <translation>no permission to read it</translation>
    </message>
    <message>
        <source>大きすぎます</source>
        <translation>it is too large</translation>
    </message>
    <message>
        <source>メンバーファイルを開けません (%1): %2</source>
        <translation>Cannot open member file (%1): %2</translation>
    </message>
    <message>
        <source>ツリーをすべて閉じました</source>
        <translation>Every node of the tree closed</translation>
    </message>
    <message>
        <source>呼出ツリーは %1 段目まで開いています (最深 %2 段)。</source>
        <translation>Call trees are open to level %1 of %2. </translation>
    </message>
    <message>
        <source>展開しました: これまでに %L1 ノードを開きました。</source>
        <translation>Expanded: %L1 nodes opened so far. </translation>
    </message>
    <message>
        <source>展開は %L1 ノードで止めました (これまでに %L2 ノード)。</source>
        <translation>Expanding stopped at %L1 nodes (%L2 so far). </translation>
    </message>
    <message>
        <source>全展開をもう一度選ぶと続きを開きます</source>
        <translation>Choose Expand All again to go on</translation>
    </message>
    <message>
        <source>* をもう一度押すと続きを開きます</source>
        <translation>Press * again to go on</translation>
    </message>
</context>
<context>
    <name>LanguageServer</name>
    <message>
        <source>知らないエンコーディングです: %1 (windows-31j で読みます)</source>
        <translation>Unknown encoding: %1 (reading as windows-31j)</translation>
    </message>
    <message>
        <source>プロジェクト (.vbp または .vbg) が見つかりません。initializationOptions.project で指定してください</source>
        <translation>No project (.vbp or .vbg) found. Name one in initializationOptions.project</translation>
    </message>
    <message>
        <source>プロジェクトを読んでいます</source>
        <translation>Reading the project</translation>
    </message>
    <message>
        <source>開いたファイルを含むプロジェクトがありません</source>
        <translation>No project holds the file opened</translation>
    </message>
    <message>
        <source>プロジェクトを読めません: %1</source>
        <translation>The project cannot be read: %1</translation>
    </message>
    <message>
        <source>読めない変更を無視しました: %1</source>
        <translation>A change that could not be read was ignored: %1</translation>
    </message>
    <message>
        <source>呼出元 %1 件 / 呼出先 %2 件</source>
        <translation>%1 callers / %2 callees</translation>
    </message>
    <message>
        <source>要確認: %1 は実行時に呼ばれるかもしれません</source>
        <translation>To review: %1 may be called at run time</translation>
    </message>
    <message>
        <source>未使用: %1 はどこからも呼ばれません</source>
        <translation>Unused: nothing calls %1</translation>
    </message>
    <message>
        <source>未使用(間接): %1 を呼ぶのは使われないプロシージャだけです</source>
        <translation>Unused (indirectly): only unused procedures call %1</translation>
    </message>
    <message>
        <source>未使用の宣言: %1</source>
        <translation>Unused declaration: %1</translation>
    </message>
    <message>
        <source>workspace/symbol: %1 件中 %2 件を返しました (initializationOptions.workspaceSymbolLimit)</source>
        <translation>workspace/symbol: %2 of %1 symbols sent (initializationOptions.workspaceSymbolLimit)</translation>
    </message>
</context>
</TS>
