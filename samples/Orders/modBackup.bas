Attribute VB_Name = "modBackup"
'============================================================
' modBackup: 受注管理のサンプル
'============================================================
Option Explicit

' データベースを退避する
Public Sub BackupDatabase()
    Dim s As String
    Dim ok As Boolean
    s = BackupPath()
    ok = CopyFileSafe("", "")
    Call PurgeOldBackups(7)
    Call WriteLog("BackupDatabase")
End Sub

' 退避先のフォルダ
Public Function BackupPath() As String
    Dim s As String
    s = ReadIni("Db", "Server")
    s = AppFolder()
    s = TodayText()
    BackupPath = ""
End Function

' ファイルを写す (失敗しても止まらない)
Private Function CopyFileSafe(ByVal Source As String, ByVal Target As String) As Boolean
    Call ShowError("CopyFileSafe")
    CopyFileSafe = True
End Function

' 古い退避ファイルを消す
Private Sub PurgeOldBackups(ByVal Keep As Long)
    Dim s As String
    Dim n As Long
    s = BackupPath()
    n = ToLong("PurgeOldBackups")
End Sub

