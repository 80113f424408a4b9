Attribute VB_Name = "modUtil"
'==============================================================
' Common\modUtil.bas
' 汎用関数 (ほかのプロジェクトと共用)
'==============================================================
Option Explicit

Private Const DQ As String = """"

' アプリケーションのフォルダ (末尾に \ を付けて返す)
Public Function AppPath() As String
    AppPath = App.Path
    If Right$(AppPath, 1) <> "\" Then AppPath = AppPath & "\"
End Function

' 金額を「1,234円」の形にする
Public Function FormatYen(ByVal Amount As Currency) As String
    FormatYen = Format$(Amount, "#,##0") & "円"
End Function

' 全角数字も許して、数字だけの文字列かどうか調べる
Public Function IsNumericText(ByVal Text As String) As Boolean
    Dim s As String

    s = ToHankaku(Trim$(Text))
    If Len(s) = 0 Then Exit Function
    IsNumericText = Not (s Like "*[!0-9]*")
End Function

' 全角数字を含む文字列を Long にする。数字でなければ 0
Public Function ToLong(ByVal Text As String) As Long
    If IsNumericText(Text) Then ToLong = CLng(ToHankaku(Trim$(Text)))
End Function

' 全角を半角にする (内部用)
Private Function ToHankaku(ByVal Text As String) As String
    ToHankaku = StrConv(Text, vbNarrow)
End Function

' 値を範囲内に収める
Public Function ClampLong(ByVal Value As Long, ByVal MinValue As Long, ByVal MaxValue As Long) As Long
    If Value < MinValue Then
        ClampLong = MinValue
    ElseIf Value > MaxValue Then
        ClampLong = MaxValue
    Else
        ClampLong = Value
    End If
End Function

' CSVの1行を項目の配列に分ける ("" で囲んだ項目にも対応)
Public Function SplitCsvLine(ByVal LineText As String) As Variant
    Dim result() As String
    Dim n As Long, i As Long
    Dim ch As String, buf As String
    Dim inQuote As Boolean

    ReDim result(0)
    For i = 1 To Len(LineText)
        ch = Mid$(LineText, i, 1)
        If inQuote Then
            If ch <> DQ Then
                buf = buf & ch
            ElseIf Mid$(LineText, i + 1, 1) = DQ Then
                buf = buf & DQ      ' "" は " 1文字
                i = i + 1
            Else
                inQuote = False
            End If
        ElseIf ch = DQ Then
            inQuote = True
        ElseIf ch = "," Then
            result(n) = buf
            buf = ""
            n = n + 1
            ReDim Preserve result(n)
        Else
            buf = buf & ch
        End If
    Next
    result(n) = buf
    SplitCsvLine = result
End Function

' CSVに書く項目を必要なら "" で囲む
Public Function CsvQuote(ByVal Text As String) As String
    If InStr(Text, ",") > 0 Or InStr(Text, DQ) > 0 Then
        CsvQuote = DQ & Replace(Text, DQ, DQ & DQ) & DQ
    Else
        CsvQuote = Text
    End If
End Function

' SQLの文字列リテラル用に ' を '' にする
Public Function SqlQuote(ByVal Text As String) As String
    SqlQuote = Replace(Text, "'", "''")
End Function
