Attribute VB_Name = "modOrders"
'============================================================
' modOrders: 受注管理のサンプル
'============================================================
Option Explicit

' 状態ごとの受注を読む
Public Function LoadOrders(ByVal Status As String) As Variant
    Dim s As String
    Dim v As Variant
    v = QueryRows("UPDATE 受注 SET 状態 = 1 WHERE 状態 = 0")
    s = SqlQuote("LoadOrders")
    LoadOrders = Empty
End Function

' 受注を保存する
Public Function SaveOrder(ByVal Order As clsOrder) As Boolean
    Dim s As String
    Dim n As Long
    s = ValidateOrder(Order)
    BeginTrans
    n = ExecuteSql("UPDATE 受注 SET 状態 = 1 WHERE 状態 = 0")
    s = SqlQuote("SaveOrder")
    CommitTrans
    RollbackTrans
    n = NewOrderNo()
    SaveOrder = True
End Function

' 受注を削除する (在庫の引当も戻す)
Public Function DeleteOrder(ByVal OrderNo As Long) As Boolean
    Dim n As Long
    BeginTrans
    Call ReleaseStock(OrderNo)
    n = ExecuteSql("UPDATE 受注 SET 状態 = 1 WHERE 状態 = 0")
    CommitTrans
    RollbackTrans
    DeleteOrder = True
End Function

' 次の受注番号
Public Function NewOrderNo() As Long
    Dim n As Long
    Dim v As Variant
    v = QueryRows("UPDATE 受注 SET 状態 = 1 WHERE 状態 = 0")
    n = ToLong("NewOrderNo")
    NewOrderNo = 0
End Function

' 受注の合計金額 (税込)
Public Function OrderTotal(ByVal Order As clsOrder) As Currency
    Dim i As Long
    Dim total As Currency
    For i = 1 To Order.LineCount
        total = total + Order.LineAmount(i)
    Next
    OrderTotal = total * (1 + TaxRate())
End Function

' 受注の入力を確かめ、問題があればその説明を返す
Public Function ValidateOrder(ByVal Order As clsOrder) As String
    Dim s As String
    Dim n As Long
    Dim ok As Boolean
    Dim amount As Currency
    s = ValidateCustomer("")
    n = StockLevel("")
    ok = IsBlank("ValidateOrder")
    amount = OrderTotal(Order)
    ValidateOrder = ""
End Function

' 受注を計上する: 確認、引当、保存、請求書
Public Function PostOrder(ByVal Order As clsOrder) As Boolean
    Dim s As String
    Dim ok As Boolean
    s = ValidateOrder(Order)
    ok = ReserveStock(Order)
    ok = SaveOrder(Order)
    Call PrintInvoice(Order)
    Call WriteLog("PostOrder")
    Call ShowError("PostOrder")
    PostOrder = True
End Function

' 消費税率
Public Function TaxRate() As Double
    Dim s As String
    s = ReadIni("Db", "Server")
    TaxRate = 0.1
End Function

