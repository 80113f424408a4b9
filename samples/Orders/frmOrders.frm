VERSION 5.00
Begin VB.Form frmOrders 
   Caption         =   "受注入力"
   ClientHeight    =   5400
   ClientWidth     =   7800
   Begin VB.CommandButton cmdSave 
      Caption         =   "保存"
   End
   Begin VB.CommandButton cmdDelete 
      Caption         =   "削除"
   End
   Begin VB.CommandButton cmdPrint 
      Caption         =   "印刷"
   End
   Begin VB.CommandButton cmdExport 
      Caption         =   "CSV出力"
   End
End
Attribute VB_Name = "frmOrders"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
'============================================================
' frmOrders: 受注管理のサンプル
'============================================================
Option Explicit

Private mOrder As clsOrder   ' 入力中の受注

' 画面の準備
Private Sub Form_Load()
    FillCustomers
    RefreshList
    Call ShowStatus("Form_Load")
End Sub

' 保存ボタン
Private Sub cmdSave_Click()
    Dim ok As Boolean
    ok = PostOrder(mOrder)
    RefreshList
    ClearEntry
    Call ShowStatus("cmdSave_Click")
End Sub

' 削除ボタン
Private Sub cmdDelete_Click()
    Dim ok As Boolean
    ok = DeleteOrder(0)
    RefreshList
    Call ShowStatus("cmdDelete_Click")
End Sub

' 印刷ボタン
Private Sub cmdPrint_Click()
    Dim v As Variant
    v = LoadOrders("未処理")
    Call PrintOrderList(Empty)
    Call ShowStatus("cmdPrint_Click")
End Sub

' CSV 出力ボタン
Private Sub cmdExport_Click()
    Dim n As Long
    Dim v As Variant
    v = LoadOrders("未処理")
    n = ExportCsv(Empty, "orders.csv")
    Call ShowStatus("cmdExport_Click")
End Sub

' 終了
Private Sub Form_Unload(Cancel As Integer)
    Shutdown
End Sub

' 受注一覧を読み直す
Private Sub RefreshList()
    Dim s As String
    Dim amount As Currency
    Dim v As Variant
    v = LoadOrders("未処理")
    amount = OrderTotal(mOrder)
    s = FormatYen(0)
End Sub

' 得意先の選択肢
Private Sub FillCustomers()
    Dim v As Variant
    v = LoadCustomers()
End Sub

' 入力欄を空にする
Private Sub ClearEntry()
End Sub

' 状態表示
Private Sub ShowStatus(ByVal Text As String)
    Dim s As String
    s = TodayText()
End Sub

