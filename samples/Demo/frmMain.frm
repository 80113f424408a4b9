VERSION 5.00
Object = "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0"; "MSCOMCTL.OCX"
Object = "{F9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.2#0"; "COMDLG32.OCX"
Begin VB.Form frmMain 
   Caption         =   "在庫一覧"
   ClientHeight    =   5415
   ClientLeft      =   165
   ClientTop       =   735
   ClientWidth     =   7695
   BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851} 
      Name            =   "ＭＳ Ｐゴシック"
      Size            =   9
      Charset         =   128
      Weight          =   400
      Underline       =   0   'False
      Italic          =   0   'False
      Strikethrough   =   0   'False
   EndProperty
   LinkTopic       =   "Form1"
   ScaleHeight     =   5415
   ScaleWidth      =   7695
   StartUpPosition =   2  '画面の中央
   Begin MSComDlg.CommonDialog dlgFile 
      Left            =   7080
      Top             =   4440
      _ExtentX        =   847
      _ExtentY        =   847
      _Version        =   393216
      DefaultExt      =   "csv"
      Filter          =   "CSVファイル (*.csv)|*.csv|すべてのファイル (*.*)|*.*"
   End
   Begin VB.Frame fraCommand 
      BorderStyle     =   0  'なし
      Height          =   495
      Left            =   120
      TabIndex        =   3
      Top             =   4440
      Width           =   6855
      Begin VB.CommandButton cmdSave 
         Caption         =   "保存(&S)"
         Height          =   375
         Left            =   4080
         TabIndex        =   7
         Top             =   60
         Width           =   1215
      End
      Begin VB.CommandButton cmdLoad 
         Caption         =   "読込(&L)"
         Height          =   375
         Left            =   2760
         TabIndex        =   6
         Top             =   60
         Width           =   1215
      End
      Begin VB.CommandButton cmdEdit 
         Caption         =   "修正(&E)"
         Height          =   375
         Left            =   1320
         TabIndex        =   5
         Top             =   60
         Width           =   1215
      End
      Begin VB.CommandButton cmdAdd 
         Caption         =   "追加(&A)"
         Height          =   375
         Left            =   0
         TabIndex        =   4
         Top             =   60
         Width           =   1215
      End
   End
   Begin InventoryDemo.ctlGauge ctlStock 
      Height          =   360
      Left            =   120
      TabIndex        =   1
      Top             =   4020
      Width           =   3735
      _ExtentX        =   6588
      _ExtentY        =   635
   End
   Begin MSComctlLib.ListView lvwItems 
      Height          =   3795
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   7455
      _ExtentX        =   13150
      _ExtentY        =   6694
      View            =   3
      LabelEdit       =   1
      LabelWrap       =   -1  'True
      HideSelection   =   0   'False
      FullRowSelect   =   -1  'True
      GridLines       =   -1  'True
      _Version        =   393217
      ForeColor       =   -2147483640
      BackColor       =   -2147483643
      BorderStyle     =   1
      Appearance      =   1
      NumItems        =   0
   End
   Begin VB.Label lblStatus 
      BorderStyle     =   1  '実線
      Height          =   255
      Left            =   0
      TabIndex        =   8
      Top             =   5160
      Width           =   7695
   End
   Begin VB.Label lblTotal 
      Alignment       =   1  '右揃え
      Caption         =   "合計金額: 0円"
      Height          =   255
      Left            =   3960
      TabIndex        =   2
      Top             =   4080
      Width           =   3615
   End
   Begin VB.Menu mnuFile 
      Caption         =   "ファイル(&F)"
      Begin VB.Menu mnuFileOpen 
         Caption         =   "開く(&O)..."
         Shortcut        =   ^O
      End
      Begin VB.Menu mnuFileSep1 
         Caption         =   "-"
      End
      Begin VB.Menu mnuFileExit 
         Caption         =   "終了(&X)"
      End
   End
   Begin VB.Menu mnuEdit 
      Caption         =   "編集(&E)"
      Begin VB.Menu mnuEditCopySql 
         Caption         =   "INSERT文をコピー(&C)"
      End
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
'==============================================================
' frmMain.frm
' 在庫一覧 (メイン画面)
'==============================================================
Option Explicit

' 一覧の列 (SubItems の番号)
Private Const COL_NAME As Integer = 1
Private Const COL_QTY As Integer = 2
Private Const COL_PRICE As Integer = 3
Private Const COL_STATUS As Integer = 4

Private mInventory As clsInventory
Private mDirty As Boolean           ' 未保存の変更があるか
Private mFilePath As String

Private Sub Form_Load()
    ' 共通の設定を読み込む
    modMain.InitApp
    Me.Caption = gAppName & " - 在庫一覧"
    Set mInventory = New clsInventory
    mFilePath = gSettings.DataPath

    SetupColumns
    Call LoadItems(mInventory, mFilePath)
    RefreshList
    ShowStatus mInventory.Count & " 件 / バックアップ " & CountBackupFiles(gSettings.BackupFolder) & " 件"
End Sub

Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)
    If Not mDirty Then Exit Sub
    Select Case MsgBox("変更を保存しますか?", vbYesNoCancel + vbQuestion, gAppName)
        Case vbYes:    cmdSave_Click
        Case vbCancel: Cancel = True
    End Select
End Sub

Private Sub SetupColumns()
    With lvwItems.ColumnHeaders
        .Clear
        .Add , , "品番", 1200
        .Add , , "品名", 2800
        .Add , , "数量", 900, lvwColumnRight
        .Add , , "単価", 1200, lvwColumnRight
        .Add , , "状態", 900
    End With
End Sub

' 一覧・合計金額・ゲージを表示し直す
Public Sub RefreshList()
    Dim it As clsItem
    Dim li As ListItem
    Dim normalCount As Long

    lvwItems.ListItems.Clear
    For Each it In mInventory
        Set li = lvwItems.ListItems.Add(, "K" & it.Code, it.Code)
        li.SubItems(COL_NAME) = it.ItemName
        li.SubItems(COL_QTY) = Format$(it.Quantity, "#,##0")
        li.SubItems(COL_PRICE) = FormatYen(it.Price)
        li.SubItems(COL_STATUS) = StatusText(it.Status)
        If it.Status = ssNormal Then normalCount = normalCount + 1
    Next

    lblTotal.Caption = "合計金額: " & modUtil.FormatYen(mInventory.TotalAmount())
    If mInventory.Count > 0 Then
        ctlStock.Value = normalCount * 100 \ mInventory.Count
    Else
        ctlStock.Value = 0
    End If
End Sub

Private Sub ShowStatus(ByVal Message As String)
    lblStatus.Caption = " " & Message
    modMain.WriteLog Message
End Sub

' 選択中の品目 (なければ Nothing)
Private Function SelectedItem() As clsItem
    If Not lvwItems.SelectedItem Is Nothing Then
        Set SelectedItem = mInventory(lvwItems.SelectedItem.Text)
    End If
End Function

Private Sub cmdAdd_Click()
    Dim it As clsItem

    Set it = New clsItem
    If Not frmEdit.EditItem(it, True) Then Exit Sub
    If mInventory.Exists(it.Code) Then
        modMain.Warn "品番 '" & it.Code & "' は既に登録されています。"
        Exit Sub
    End If
    mInventory.Add it
    mDirty = True
    RefreshList
End Sub

Private Sub cmdEdit_Click()
    Dim it As clsItem

    Set it = SelectedItem()
    If it Is Nothing Then Exit Sub
    If frmEdit.EditItem(it, False) Then
        mDirty = True
        RefreshList
    End If
End Sub

Private Sub cmdLoad_Click()
    On Error GoTo ErrCancel
    With dlgFile
        .DialogTitle = "在庫データを開く"
        .CancelError = True
        .Flags = cdlOFNFileMustExist Or cdlOFNHideReadOnly
        .ShowOpen
        mFilePath = .FileName
    End With
    If LoadItems(mInventory, mFilePath) >= 0 Then
        mDirty = False
        RefreshList
        ShowStatus "'" & mFilePath & "' を読み込みました"   ' 読み込んだファイル名を表示
    End If
    Exit Sub

ErrCancel:
    ' キャンセルされたときは何もしない
End Sub

Private Sub cmdSave_Click()
    If Len(mFilePath) = 0 Then mFilePath = AppPath() & "zaiko.csv"
    If SaveItems(mInventory, mFilePath) Then
        mDirty = False
        ShowStatus "'" & mFilePath & "' に保存しました"   ' 保存先を表示
    End If
End Sub

Private Sub ctlStock_Changed(ByVal NewValue As Long)
    ' 適正在庫が半分を切ったら赤で表示する
    If NewValue < 50 Then
        ctlStock.BarColor = vbRed
    Else
        ctlStock.BarColor = &H8000&
    End If
End Sub

Private Sub lvwItems_DblClick()
    cmdEdit_Click
End Sub

Private Sub mnuFileOpen_Click()
    cmdLoad_Click
End Sub

Private Sub mnuFileExit_Click()
    Unload Me
End Sub

Private Sub mnuEditCopySql_Click()
    Dim it As clsItem

    Set it = SelectedItem()
    If it Is Nothing Then Exit Sub
    Clipboard.Clear
    Clipboard.SetText BuildInsertSql(it)
    ShowStatus "INSERT文をクリップボードにコピーしました"
End Sub
