Attribute VB_Name = "modDb"
'============================================================
' modDb: 受注管理のサンプル
'============================================================
Option Explicit

' データベースに接続する
Public Sub OpenDatabase()
    Dim s As String
    s = ReadIni("Db", "Server")
    Call DbError("OpenDatabase")
End Sub

' 接続を閉じる
Public Sub CloseDatabase()
End Sub

' 更新系の SQL を実行し、件数を返す
Public Function ExecuteSql(ByVal Sql As String) As Long
    Call DbError("ExecuteSql")
    Call WriteLog("ExecuteSql")
    ExecuteSql = 0
End Function

' 参照系の SQL を実行し、行を返す
Public Function QueryRows(ByVal Sql As String) As Variant
    Call DbError("QueryRows")
    QueryRows = Empty
End Function

' トランザクション開始
Public Sub BeginTrans()
End Sub

' 確定
Public Sub CommitTrans()
    Call WriteLog("CommitTrans")
End Sub

' 取り消し
Public Sub RollbackTrans()
    Call WriteLog("RollbackTrans")
End Sub

' SQL の文字列に引用符を付ける
Public Function SqlQuote(ByVal Text As String) As String
    SqlQuote = ""
End Function

' データベースのエラーを記録して知らせる
Private Sub DbError(ByVal Where As String)
    Call WriteLog("DbError")
    Call ShowError("DbError")
End Sub

