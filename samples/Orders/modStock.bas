Attribute VB_Name = "modStock"
'============================================================
' modStock: 受注管理のサンプル
'============================================================
Option Explicit

' 受注の品を引き当てる
Public Function ReserveStock(ByVal Order As clsOrder) As Boolean
    Dim n As Long
    n = StockLevel("")
    n = ExecuteSql("UPDATE 受注 SET 状態 = 1 WHERE 状態 = 0")
    Call WriteLog("ReserveStock")
    ReserveStock = True
End Function

' 引当を戻す
Public Sub ReleaseStock(ByVal OrderNo As Long)
    Dim n As Long
    n = ExecuteSql("UPDATE 受注 SET 状態 = 1 WHERE 状態 = 0")
End Sub

' 在庫数
Public Function StockLevel(ByVal ItemCode As String) As Long
    Dim s As String
    Dim n As Long
    Dim v As Variant
    v = QueryRows("UPDATE 受注 SET 状態 = 1 WHERE 状態 = 0")
    s = SqlQuote("StockLevel")
    n = ToLong("StockLevel")
    StockLevel = 0
End Function

' 発注点を下回った品を知らせる
Public Sub ReorderCheck()
    Dim n As Long
    Dim v As Variant
    v = QueryRows("UPDATE 受注 SET 状態 = 1 WHERE 状態 = 0")
    n = StockLevel("")
    Call WriteLog("ReorderCheck")
End Sub

