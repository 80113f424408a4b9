Attribute VB_Name = "modMain"
'==============================================================
' modMain.bas
' 在庫管理デモ  共通の定義と起動処理
'==============================================================
Option Explicit

' INIファイル
Private Const INI_FILE As String = "InventoryDemo.ini"
Private Const INI_SECTION As String = "在庫管理"
' 在庫僅少とみなす既定の数量
Public Const DEFAULT_LOW_LIMIT As Long = 10
Public Const MB_ICONEXCLAMATION As Long = &H30&

' Win32 API
Private Declare Function GetPrivateProfileString Lib "kernel32" Alias "GetPrivateProfileStringA" ( _
    ByVal lpApplicationName As String, ByVal lpKeyName As String, _
    ByVal lpDefault As String, ByVal lpReturnedString As String, _
    ByVal nSize As Long, ByVal lpFileName As String) As Long
Private Declare Function MessageBeep Lib "user32" (ByVal wType As Long) As Long
Public Declare Sub Sleep Lib "kernel32" (ByVal dwMilliseconds As Long)

' アプリケーションの設定
Public Type AppSettings
    DataPath As String          ' 在庫データ(CSV)のパス
    BackupFolder As String      ' バックアップ先フォルダ
    LowStockLimit As Long       ' 在庫僅少の閾値
    StartedAt As Date           ' 起動日時
End Type

' 在庫の状態
Public Enum StockStatus
    ssNormal = 0        ' 通常
    ssLow = 1           ' 僅少
    ssEmpty = 2         ' 欠品
End Enum

Public gAppName As String
Public gSettings As AppSettings
Private mInitialized As Boolean

' Sub Main から起動する場合の入口 (プロジェクトのプロパティで切り替える)
Sub Main()
    InitApp
    frmMain.Show
End Sub

' 設定を読み込む。何度呼ばれても一度だけ実行する
Public Sub InitApp()
    Dim iniPath As String

    If mInitialized Then Exit Sub
    gAppName = App.Title
    If Len(gAppName) = 0 Then gAppName = "在庫管理デモ"

    iniPath = AppPath() & INI_FILE
    With gSettings
        .DataPath = ReadIni("DataPath", AppPath() & "zaiko.csv", iniPath)
        .BackupFolder = ReadIni("BackupFolder", AppPath() & "backup", iniPath)
        .LowStockLimit = CLng(Val(ReadIni("LowStockLimit", CStr(DEFAULT_LOW_LIMIT), iniPath)))
        .StartedAt = Now
    End With
    mInitialized = True
    WriteLog "初期化完了: " & gSettings.DataPath
End Sub

' INIファイルから1項目読む (このモジュール内だけで使う)
Private Function ReadIni(ByVal KeyName As String, ByVal DefaultValue As String, _
                         ByVal IniPath As String) As String
    Dim buf As String
    Dim n As Long

    buf = String$(512, vbNullChar)
    n = GetPrivateProfileString(INI_SECTION, KeyName, DefaultValue, buf, Len(buf), IniPath)
    ReadIni = Left$(buf, n)
End Function

' デバッグ用のログ出力
Public Sub WriteLog(ByVal Message As String)
#If DEBUG_MODE = 1 Then
    Debug.Print Format$(Now, "yyyy/mm/dd hh:nn:ss") & " " & Message
#End If
End Sub

' 警告音を鳴らしてメッセージを出す
Public Sub Warn(ByVal Message As String)
    MessageBeep MB_ICONEXCLAMATION
    MsgBox Message, vbExclamation, gAppName
End Sub

' 数量から在庫の状態を判定する
Public Function GetStockStatus(ByVal Quantity As Long) As StockStatus
    If Quantity <= 0 Then
        GetStockStatus = ssEmpty
    ElseIf Quantity < gSettings.LowStockLimit Then
        GetStockStatus = ssLow
    Else
        GetStockStatus = ssNormal
    End If
End Function

' 在庫の状態を表示用の文字列にする
Public Function StatusText(ByVal Status As StockStatus) As String
    Select Case Status
        Case ssEmpty: StatusText = "欠品"
        Case ssLow:   StatusText = "僅少"
        Case Else:    StatusText = "通常"
    End Select
End Function
