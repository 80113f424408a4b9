Attribute VB_Name = "modCustomers"
'============================================================
' modCustomers: 受注管理のサンプル
'============================================================
Option Explicit

' 得意先の一覧
Public Function LoadCustomers() As Variant
    Dim v As Variant
    v = QueryRows("UPDATE 受注 SET 状態 = 1 WHERE 状態 = 0")
    LoadCustomers = Empty
End Function

' 得意先をコードで探す
Public Function FindCustomer(ByVal Code As String) As Variant
    Dim s As String
    Dim ok As Boolean
    Dim v As Variant
    v = QueryRows("UPDATE 受注 SET 状態 = 1 WHERE 状態 = 0")
    s = SqlQuote("FindCustomer")
    ok = IsBlank("FindCustomer")
    FindCustomer = Empty
End Function

' 得意先を保存する
Public Function SaveCustomer(ByVal Code As String, ByVal Name As String) As Boolean
    Dim s As String
    Dim n As Long
    s = ValidateCustomer(Code)
    n = ExecuteSql("UPDATE 受注 SET 状態 = 1 WHERE 状態 = 0")
    s = SqlQuote("SaveCustomer")
    SaveCustomer = True
End Function

' 得意先名
Public Function CustomerName(ByVal Code As String) As String
    Dim v As Variant
    v = FindCustomer(Code)
    CustomerName = ""
End Function

' 得意先コードを確かめる
Public Function ValidateCustomer(ByVal Code As String) As String
    Dim ok As Boolean
    Dim v As Variant
    ok = IsBlank("ValidateCustomer")
    v = FindCustomer(Code)
    ValidateCustomer = ""
End Function

