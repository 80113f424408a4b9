VERSION 5.00
Begin VB.UserControl ctlGauge 
   BackColor       =   &H80000005&
   ClientHeight    =   360
   ClientLeft      =   0
   ClientTop       =   0
   ClientWidth     =   3000
   ScaleHeight     =   24
   ScaleMode       =   3  'ﾋﾟｸｾﾙ
   ScaleWidth      =   200
End
Attribute VB_Name = "ctlGauge"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
'==============================================================
' ctlGauge.ctl
' 横棒のゲージ (在庫率の表示用)
'==============================================================
Option Explicit

Private Const DEF_MAX As Long = 100
Private Const DEF_BAR_COLOR As Long = &H8000&      ' 緑
Private Const DEF_CAPTION As String = "在庫率"

Public Event Changed(ByVal NewValue As Long)

Private mValue As Long
Private mMax As Long
Private mBarColor As OLE_COLOR

Public Property Get Value() As Long
    Value = mValue
End Property

Public Property Let Value(ByVal NewValue As Long)
    NewValue = ClampLong(NewValue, 0, mMax)
    If NewValue <> mValue Then
        mValue = NewValue
        PropertyChanged "Value"
        UserControl.Refresh
        RaiseEvent Changed(mValue)
    End If
End Property

Public Property Get Max() As Long
    Max = mMax
End Property

Public Property Let Max(ByVal NewValue As Long)
    If NewValue < 1 Then Err.Raise 380     ' プロパティの値が不正です
    mMax = NewValue
    mValue = ClampLong(mValue, 0, mMax)
    PropertyChanged "Max"
    UserControl.Refresh
End Property

Public Property Get BarColor() As OLE_COLOR
    BarColor = mBarColor
End Property

Public Property Let BarColor(ByVal NewValue As OLE_COLOR)
    mBarColor = NewValue
    PropertyChanged "BarColor"
    UserControl.Refresh
End Property

Private Sub UserControl_InitProperties()
    mMax = DEF_MAX
    mBarColor = DEF_BAR_COLOR
End Sub

Private Sub UserControl_ReadProperties(PropBag As PropertyBag)
    mMax = PropBag.ReadProperty("Max", DEF_MAX)
    mValue = PropBag.ReadProperty("Value", 0)
    mBarColor = PropBag.ReadProperty("BarColor", DEF_BAR_COLOR)
End Sub

Private Sub UserControl_WriteProperties(PropBag As PropertyBag)
    PropBag.WriteProperty "Max", mMax, DEF_MAX
    PropBag.WriteProperty "Value", mValue, 0
    PropBag.WriteProperty "BarColor", mBarColor, DEF_BAR_COLOR
End Sub

Private Sub UserControl_Resize()
    UserControl.Refresh
End Sub

' 棒と「在庫率 80%」の文字を描く
Private Sub UserControl_Paint()
    Dim barWidth As Single
    Dim txt As String

    UserControl.Cls
    barWidth = UserControl.ScaleWidth * Percent() / 100
    If barWidth > 0 Then
        UserControl.Line (0, 0)-(barWidth - 1, UserControl.ScaleHeight - 1), mBarColor, BF
    End If
    UserControl.Line (0, 0)-(UserControl.ScaleWidth - 1, UserControl.ScaleHeight - 1), vbButtonShadow, B

    txt = DEF_CAPTION & " " & Percent() & "%"
    UserControl.CurrentX = (UserControl.ScaleWidth - UserControl.TextWidth(txt)) / 2
    UserControl.CurrentY = (UserControl.ScaleHeight - UserControl.TextHeight(txt)) / 2
    UserControl.Print txt
End Sub

' 現在値を百分率にする (このコントロール内だけで使う)
Private Function Percent() As Long
    If mMax > 0 Then Percent = mValue * 100 \ mMax
End Function
