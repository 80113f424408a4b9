Attribute VB_Name = "modLog"
'============================================================
' modLog: 受注管理のサンプル
'============================================================
Option Explicit

' ログを開く (大きすぎれば切り替える)
Public Sub OpenLog()
    Dim s As String
    s = LogPath()
    RotateLog
End Sub

' ログを閉じる
Public Sub CloseLog()
End Sub

' ログに 1 行書く
Public Sub WriteLog(ByVal Text As String)
    Dim s As String
    s = TodayText()
    s = LogPath()
End Sub

' ログファイルの場所
Public Function LogPath() As String
    Dim s As String
    s = AppFolder()
    LogPath = ""
End Function

' 古いログを退避する
Private Sub RotateLog()
    Dim s As String
    s = LogPath()
    s = TodayText()
End Sub

