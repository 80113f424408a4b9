Attribute VB_Name = "modData"
'==============================================================
' modData.bas
' 在庫データ(CSV)の読み書き
'==============================================================
Option Explicit

Private Const CSV_HEADER As String = "品番,品名,数量,単価"
Private Const BACKUP_EXT As String = ".csv"
Private Const MAX_RETRY As Integer = 3

Dim mCount As Long              ' 直前に読み込んだ件数
Private mBackupFiles As Long    ' CountBackupFiles の集計用

' CSVファイルから在庫を読み込む。戻り値は件数 (失敗したら -1)
Public Function LoadItems(ByVal Inventory As clsInventory, ByVal FilePath As String) As Long
    Dim fso As Scripting.FileSystemObject
    Dim ts As Scripting.TextStream
    Dim lineText As String
    Dim fields As Variant
    Dim it As clsItem

    On Error GoTo ErrHandler
    mCount = 0
    Inventory.Clear
    Set fso = New Scripting.FileSystemObject
    If Not fso.FileExists(FilePath) Then
        modMain.WriteLog "データファイルがありません: " & FilePath
        Exit Function
    End If

    Set ts = fso.OpenTextFile(FilePath, ForReading)
    Do Until ts.AtEndOfStream
        lineText = ts.ReadLine
        ' 見出し行と空行は読み飛ばす
        If Len(lineText) > 0 And lineText <> CSV_HEADER Then
            fields = SplitCsvLine(lineText)
            If UBound(fields) >= 3 Then
                Set it = New clsItem
                it.Code = fields(0)
                it.ItemName = fields(1)
                it.Quantity = ToLong(fields(2))
                it.Price = CCur(Val(fields(3)))
                Inventory.Add it
                mCount = mCount + 1
            End If
        End If
    Loop
    ts.Close
    LoadItems = mCount
    modMain.WriteLog mCount & " 件読み込みました"
    Exit Function

ErrHandler:
    modMain.Warn "読み込みに失敗しました。" & vbCrLf & Err.Description
    LoadItems = -1
End Function

' 在庫をCSVファイルに保存する
Public Function SaveItems(ByVal Inventory As clsInventory, ByVal FilePath As String) As Boolean
    Dim fso As New Scripting.FileSystemObject
    Dim ts As Scripting.TextStream
    Dim it As clsItem
    Dim retry As Integer

    On Error GoTo ErrHandler
    Set ts = fso.CreateTextFile(FilePath, True)
    ts.WriteLine CSV_HEADER
    For Each it In Inventory
        ts.WriteLine it.ToCsv()
    Next
    ts.Close
    SaveItems = True
    Exit Function

ErrHandler:
    ' ほかのプログラムが開いているときは少し待ってやり直す
    If Err.Number = 70 And retry < MAX_RETRY Then
        retry = retry + 1
        Sleep 300
        Resume
    End If
    modMain.Warn "保存に失敗しました。" & vbCrLf & Err.Description
End Function

' 基幹システムへ渡す INSERT 文を作る (品名の ' は '' にしておく)
Public Function BuildInsertSql(ByVal it As clsItem) As String
    BuildInsertSql = "INSERT INTO 在庫 (品番, 品名, 数量, 単価) VALUES ('" & _
        SqlQuote(it.Code) & "', '" & SqlQuote(it.ItemName) & "', " & _
        CStr(it.Quantity) & ", " & CStr(it.Price) & ");"
End Function

' バックアップフォルダ以下 (サブフォルダを含む) のCSVファイルを数える
Public Function CountBackupFiles(ByVal FolderPath As String) As Long
    Dim fso As New Scripting.FileSystemObject

    mBackupFiles = 0
    If fso.FolderExists(FolderPath) Then ScanFolder fso.GetFolder(FolderPath)
    CountBackupFiles = mBackupFiles
End Function

' フォルダ内のファイルを数えてからサブフォルダへ進む
Private Sub ScanFolder(ByVal fld As Scripting.Folder)
    Dim f As Scripting.File

    For Each f In fld.Files
        If LCase$(Right$(f.Name, Len(BACKUP_EXT))) = BACKUP_EXT Then
            mBackupFiles = mBackupFiles + 1
        End If
    Next
    ScanSubFolders fld
End Sub

' サブフォルダごとに ScanFolder を呼ぶ
Private Sub ScanSubFolders(ByVal fld As Scripting.Folder)
    Dim child As Scripting.Folder

    For Each child In fld.SubFolders
        ScanFolder child
    Next
End Sub
