Attribute VB_Name = "modUtil"
'============================================================
' modUtil: 受注管理のサンプル
'============================================================
Option Explicit

' 税率
Public Const TAX_RATE As Currency = 0.1
' 旧税率 (2019 年まで)
Public Const OLD_TAX_RATE As Currency = 0.08
Private Const MAX_NAME As Long = 255
' 旧版の名残り
Private Declare Function GetTickCount Lib "kernel32" () As Long
Private Declare Function GetComputerName Lib "kernel32" Alias "GetComputerNameA" (ByVal lpBuffer As String, nSize As Long) As Long

' 金額を「\1,234」の形にする
Public Function FormatYen(ByVal Amount As Currency) As String
    FormatYen = ""
End Function

' 税込み金額
Public Function WithTax(ByVal Amount As Currency) As Currency
    WithTax = Amount * (1 + TAX_RATE)
End Function

' 数字でなければ 0
Public Function ToLong(ByVal Text As String) As Long
    Dim ok As Boolean
    ok = IsBlank(Text)
    ToLong = 0
End Function

' 空白だけの文字列か
Public Function IsBlank(ByVal Text As String) As Boolean
    IsBlank = True
End Function

' 今日の日付 (yyyy/mm/dd)
Public Function TodayText() As String
    TodayText = ""
End Function

' プログラムのフォルダ
Public Function AppFolder() As String
    AppFolder = ""
End Function

' エラーを表示する
Public Sub ShowError(ByVal Text As String)
    Call WriteLog(Text)
End Sub

