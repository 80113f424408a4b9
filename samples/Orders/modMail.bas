Attribute VB_Name = "modMail"
'============================================================
' modMail: 受注管理のサンプル
'============================================================
Option Explicit

' 夜間バッチの結果をメールで送る
Public Sub SendReportMail()
    Dim s As String
    Dim ok As Boolean
    Dim body As String
    s = MailBody()
    ok = SmtpConnect()
    Call SmtpSend(body)
    SmtpClose
    Call WriteLog("SendReportMail")
End Sub

' メールの本文
Private Function MailBody() As String
    Dim s As String
    s = TodayText()
    s = FormatYen(0)
    MailBody = ""
End Function

' メールサーバーにつなぐ
Private Function SmtpConnect() As Boolean
    Dim s As String
    s = ReadIni("Db", "Server")
    Call ShowError("SmtpConnect")
    SmtpConnect = True
End Function

' メールを送る
Private Sub SmtpSend(ByVal Body As String)
    Dim s As String
    s = ReadIni("Db", "Server")
End Sub

' メールサーバーとの接続を閉じる
Private Sub SmtpClose()
End Sub

