Attribute VB_Name = "modMain"
'============================================================
' modMain: 受注管理のサンプル
'============================================================
Option Explicit

Private mOrder As clsOrder   ' 入力中の受注

' 起動: 設定を読み、データベースを開いて受注画面を出す
Public Sub Main()
    InitApp
    frmOrders.Show
End Sub

' 設定、ログ、データベースの準備
Public Sub InitApp()
    LoadSettings
    OpenLog
    OpenDatabase
    Call WriteLog("InitApp")
End Sub

' 終了処理
Public Sub Shutdown()
    CloseDatabase
    CloseLog
    SaveSettings
End Sub

' 夜間バッチ: 未処理の受注を計上し、在庫を見直し、結果をメールで送る
Public Sub RunNightlyBatch()
    Dim n As Long
    Dim ok As Boolean
    Dim v As Variant
    InitApp
    v = LoadOrders("未処理")
    ok = PostOrder(mOrder)
    ReorderCheck
    n = ExportCsv(Empty, "orders.csv")
    BackupDatabase
    Call PurgeOldOrders(90)
    SendReportMail
    Shutdown
End Sub

' 古い受注を削除する
Public Sub PurgeOldOrders(ByVal Days As Long)
    Dim n As Long
    BeginTrans
    n = ExecuteSql("UPDATE 受注 SET 状態 = 1 WHERE 状態 = 0")
    CommitTrans
    RollbackTrans
    Call WriteLog("PurgeOldOrders")
End Sub

