VERSION 5.00
Begin VB.Form frmEdit 
   BorderStyle     =   3  '固定ﾀﾞｲｱﾛｸﾞ
   Caption         =   "品目の編集"
   ClientHeight    =   2415
   ClientLeft      =   45
   ClientTop       =   330
   ClientWidth     =   4935
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   MinButton       =   0   'False
   ScaleHeight     =   2415
   ScaleWidth      =   4935
   ShowInTaskbar   =   0   'False
   StartUpPosition =   1  'ｵｰﾅｰ ﾌｫｰﾑの中央
   Begin VB.Frame fraItem 
      Caption         =   "品目"
      Height          =   1815
      Left            =   120
      TabIndex        =   0
      Top             =   60
      Width           =   3375
      Begin VB.TextBox txtPrice 
         Alignment       =   1  '右揃え
         Height          =   270
         IMEMode         =   3  'ｵﾌ固定
         Left            =   960
         TabIndex        =   4
         Top             =   1320
         Width           =   1215
      End
      Begin VB.TextBox txtQty 
         Alignment       =   1  '右揃え
         Height          =   270
         IMEMode         =   3  'ｵﾌ固定
         Left            =   960
         TabIndex        =   3
         Top             =   960
         Width           =   1215
      End
      Begin VB.TextBox txtName 
         Height          =   270
         IMEMode         =   4  '全角ひらがな
         Left            =   960
         MaxLength       =   40
         TabIndex        =   2
         Top             =   600
         Width           =   2295
      End
      Begin VB.TextBox txtCode 
         Height          =   270
         IMEMode         =   3  'ｵﾌ固定
         Left            =   960
         MaxLength       =   10
         TabIndex        =   1
         Top             =   240
         Width           =   1215
      End
      Begin VB.Label lblField 
         Caption         =   "単価"
         Height          =   255
         Index           =   3
         Left            =   120
         TabIndex        =   10
         Top             =   1350
         Width           =   735
      End
      Begin VB.Label lblField 
         Caption         =   "数量"
         Height          =   255
         Index           =   2
         Left            =   120
         TabIndex        =   9
         Top             =   990
         Width           =   735
      End
      Begin VB.Label lblField 
         Caption         =   "品名"
         Height          =   255
         Index           =   1
         Left            =   120
         TabIndex        =   8
         Top             =   630
         Width           =   735
      End
      Begin VB.Label lblField 
         Caption         =   "品番"
         Height          =   255
         Index           =   0
         Left            =   120
         TabIndex        =   7
         Top             =   270
         Width           =   735
      End
   End
   Begin VB.CommandButton cmdCancel 
      Cancel          =   -1  'True
      Caption         =   "キャンセル"
      Height          =   375
      Left            =   3600
      TabIndex        =   6
      Top             =   600
      Width           =   1215
   End
   Begin VB.CommandButton cmdOK 
      Caption         =   "OK"
      Default         =   -1  'True
      Height          =   375
      Left            =   3600
      TabIndex        =   5
      Top             =   120
      Width           =   1215
   End
End
Attribute VB_Name = "frmEdit"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
'==============================================================
' frmEdit.frm
' 品目の追加・修正ダイアログ
'==============================================================
Option Explicit

Private mItem As clsItem
Private mOK As Boolean

' 品目を編集するダイアログを表示する。OK で閉じたら True を返す
Public Function EditItem(ByVal Item As clsItem, ByVal IsNew As Boolean) As Boolean
    Set mItem = Item
    mOK = False
    Me.Caption = IIf(IsNew, "品目の追加", "品目の修正")
    txtCode.Text = Item.Code
    txtCode.Locked = Not IsNew
    txtName.Text = Item.ItemName
    txtQty.Text = CStr(Item.Quantity)
    txtPrice.Text = CStr(Item.Price)

    Me.Show vbModal
    EditItem = mOK
    Set mItem = Nothing
End Function

Private Sub cmdOK_Click()
    If Not ValidateInput() Then Exit Sub
    mItem.Code = txtCode.Text
    mItem.ItemName = txtName.Text
    mItem.Quantity = ToLong(txtQty.Text)
    mItem.Price = CCur(modUtil.ToLong(txtPrice.Text))
    mOK = True
    Me.Hide
End Sub

Private Sub cmdCancel_Click()
    mOK = False
    Me.Hide
End Sub

Private Sub txtQty_GotFocus()
    SelectAllText txtQty
End Sub

Private Sub txtQty_KeyPress(KeyAscii As Integer)
    ' 数字と BackSpace 以外は受け付けない
    If KeyAscii <> vbKeyBack And (KeyAscii < vbKey0 Or KeyAscii > vbKey9) Then KeyAscii = 0
End Sub

' 入力内容を確かめる。問題があればメッセージを出して False
Private Function ValidateInput() As Boolean
    If Len(Trim$(txtCode.Text)) = 0 Then
        modMain.Warn "品番を入力してください。"
        txtCode.SetFocus
    ElseIf Len(Trim$(txtName.Text)) = 0 Then
        modMain.Warn "品名を入力してください。"
        txtName.SetFocus
    ElseIf Not IsNumericText(txtQty.Text) Then
        Warn "数量は数字で入力してください。"
        txtQty.SetFocus
    ElseIf Not IsNumericText(txtPrice.Text) Then
        Warn "単価は数字で入力してください。"
        txtPrice.SetFocus
    Else
        ValidateInput = True
    End If
End Function

Private Sub SelectAllText(ByVal Box As TextBox)
    Box.SelStart = 0
    Box.SelLength = Len(Box.Text)
End Sub
