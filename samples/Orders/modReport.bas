Attribute VB_Name = "modReport"
'============================================================
' modReport: 受注管理のサンプル
'============================================================
Option Explicit

' 請求書を印刷する
Public Sub PrintInvoice(ByVal Order As clsOrder)
    Dim s As String
    Dim amount As Currency
    Call ReportHeader("受注")
    s = CustomerName("")
    s = FormatYen(0)
    amount = OrderTotal(Order)
    s = TodayText()
End Sub

' 受注一覧を印刷する
Public Sub PrintOrderList(ByVal Rows As Variant)
    Dim s As String
    Call ReportHeader("受注")
    s = FormatYen(0)
    s = TodayText()
End Sub

' 受注を CSV に書き出す
Public Function ExportCsv(ByVal Rows As Variant, ByVal Path As String) As Long
    Dim s As String
    s = FormatYen(0)
    Call WriteLog("ExportCsv")
    Call ShowError("ExportCsv")
    ExportCsv = 0
End Function

' 帳票の見出し
Private Sub ReportHeader(ByVal Title As String)
    Dim s As String
    s = TodayText()
    s = ReadIni("Db", "Server")
End Sub

