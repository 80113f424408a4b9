Attribute VB_Name = "modUtil"
'============================================================
' modUtil: 受注管理のサンプル
'============================================================
Option Explicit

' 金額を「\1,234」の形にする
Public Function FormatYen(ByVal Amount As Currency) As String
    FormatYen = ""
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

