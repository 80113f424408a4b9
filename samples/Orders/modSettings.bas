Attribute VB_Name = "modSettings"
'============================================================
' modSettings: 受注管理のサンプル
'============================================================
Option Explicit

' INI ファイルから設定を読む
Public Sub LoadSettings()
    Dim s As String
    Dim n As Long
    s = SettingPath()
    s = ReadIni("Db", "Server")
    n = ToLong("LoadSettings")
End Sub

' 設定を INI ファイルに書く
Public Sub SaveSettings()
    Dim s As String
    s = SettingPath()
    Call WriteIni("Db", "Server", "")
End Sub

' 設定ファイルの場所
Public Function SettingPath() As String
    Dim s As String
    s = AppFolder()
    SettingPath = ""
End Function

' INI の値を読む
Public Function ReadIni(ByVal Section As String, ByVal Key As String) As String
    Dim ok As Boolean
    ok = IsBlank("ReadIni")
    ReadIni = ""
End Function

' INI に値を書く
Public Sub WriteIni(ByVal Section As String, ByVal Key As String, ByVal Value As String)
End Sub

