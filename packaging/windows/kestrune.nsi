; The Windows installer, kestrune-setup-VERSION.exe, compiled with Debian's nsis:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DPAYLOAD=DIR -DOUTDIR=DIR [-DICON=kestrune.ico]
;            [-DSIGN="COMMAND"] kestrune.nsi
; PAYLOAD is the unpacked folder of the zip (scripts/windows-build.sh); what it installs is the list
; in the Payload macro below, which the uninstaller removes again file by file, so that a folder
; chosen by hand keeps whatever else it holds. SIGN, when given, is a command that signs the file
; named after it in place (packaging/windows/sign.sh): the uninstaller is signed with it before it
; is packed into the installer.
;
; Installed for the current user by default, without administrator rights ("%LOCALAPPDATA%\Programs",
; HKCU): the installer asks for no elevation. Choosing all users (Program Files, HKLM) starts it
; again elevated, which is where Windows asks for an administrator. Command line:
;   /S                silent
;   /AllUsers         for all users (with /S: from an elevated prompt, else it ends with status 740)
;   /CurrentUser      for the current user (the default)
;   /NoPath, /Path    the folder on PATH or not (on for the current user, off for all users)
;   /D=FOLDER         the install folder (last, unquoted, as NSIS takes it)
; The uninstaller takes /S and the install mode as written in the uninstall entry.
; Exit statuses besides NSIS's own (0 done, 1 cancelled, 2 aborted): 740 all users asked without
; elevation in a silent run, 1150 Windows older than 10 version 1809.

; A 64-bit installer for a 64-bit program: on 32-bit Windows it does not start at all.
Target amd64-unicode
SetCompressor /SOLID lzma
; No elevation asked at start: the manifest says asInvoker.
RequestExecutionLevel user
ManifestSupportedOS {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}
ManifestDPIAware true

!ifndef VERSION
  !error "VERSION is not defined (-DVERSION=1.0.0)"
!endif
!ifndef PAYLOAD
  !error "PAYLOAD is not defined (-DPAYLOAD=folder holding kestrune.exe and its DLLs)"
!endif
!ifndef OUTDIR
  !define OUTDIR "."
!endif
!ifdef SIGN
  !uninstfinalize '${SIGN} "%1"' = 0
!endif

!define PRODUCT "Kestrune"
!define PUBLISHER "The Kestrune developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrune"
!define SETTINGS_KEY "Software\Kestrune"
!define USER_ENVIRONMENT "Environment"
!define SYSTEM_ENVIRONMENT "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
; Windows 10 version 1809, the oldest that Qt 6.4 supports.
!define OLDEST_BUILD 17763
!define ERROR_ELEVATION_REQUIRED 740
!define ERROR_OLD_WIN_VERSION 1150

Name "${PRODUCT}"
OutFile "${OUTDIR}\kestrune-setup-${VERSION}.exe"
BrandingText "${PRODUCT} ${VERSION}"

!include MUI2.nsh
!include LogicLib.nsh
!include WinVer.nsh
!include FileFunc.nsh
!include Sections.nsh
!include WinMessages.nsh

; CurrentUser or AllUsers.
Var InstallMode
; Registry keys and the topmost folder that did not exist before the install: the uninstaller
; removes them again when they are empty, and nothing that was there before.
Var NewKeys
Var NewFolder
; The folder the installer added to PATH, empty when it added none.
Var PathEntry
; Set when the installer was started again elevated for all users.
Var Elevated
; The folder given with /D=, which no default replaces.
Var GivenFolder
Var ModePage.AllUsers

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\kestrune.exe"
!define MUI_COMPONENTSPAGE_NODESC

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!insertmacro MUI_PAGE_WELCOME
Page custom ModePageShow ModePageLeave
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English first: the installer speaks it where the system's language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString OpenWith ${LANG_ENGLISH} "Open with Kestrune"
LangString OpenWith ${LANG_JAPANESE} "Kestrune で開く"
LangString ProjectType ${LANG_ENGLISH} "Visual Basic 6 project"
LangString ProjectType ${LANG_JAPANESE} "Visual Basic 6 プロジェクト"
LangString GroupType ${LANG_ENGLISH} "Visual Basic 6 project group"
LangString GroupType ${LANG_JAPANESE} "Visual Basic 6 プロジェクト グループ"
LangString RemoveSettings ${LANG_ENGLISH} "Remove your Kestrune settings too (folders, colours, recent projects)?"
LangString RemoveSettings ${LANG_JAPANESE} "Kestrune の設定 (フォルダ、色、最近使ったプロジェクト) も削除しますか?"
LangString OldWindows ${LANG_ENGLISH} "Kestrune needs Windows 10 version 1809 or later (64-bit). This Windows is older: Kestrune cannot be installed on it."
LangString OldWindows ${LANG_JAPANESE} "Kestrune には Windows 10 バージョン 1809 以降 (64 ビット) が必要です。この Windows はそれより古いため、インストールできません。"
LangString ModeTitle ${LANG_ENGLISH} "Choose Users"
LangString ModeTitle ${LANG_JAPANESE} "ユーザーの選択"
LangString ModeSubtitle ${LANG_ENGLISH} "Choose for which users to install Kestrune."
LangString ModeSubtitle ${LANG_JAPANESE} "どのユーザーのために Kestrune をインストールするか選択してください。"
LangString ModeText ${LANG_ENGLISH} "Install Kestrune for yourself alone, without administrator rights, or for every user of this computer, which Windows asks an administrator to allow."
LangString ModeText ${LANG_JAPANESE} "Kestrune を自分だけのためにインストールするか (管理者の権限は要りません)、このコンピューターのすべてのユーザーのためにインストールするか (Windows が管理者の許可を求めます) を選択してください。"
LangString ModeCurrentUser ${LANG_ENGLISH} "For me only"
LangString ModeCurrentUser ${LANG_JAPANESE} "自分のみ"
LangString ModeAllUsers ${LANG_ENGLISH} "For all users of this computer (administrator)"
LangString ModeAllUsers ${LANG_JAPANESE} "このコンピューターのすべてのユーザー (管理者)"
LangString NotElevated ${LANG_ENGLISH} "Installing for all users needs an administrator's permission, which was not given. Install for yourself alone, or try again."
LangString NotElevated ${LANG_JAPANESE} "すべてのユーザーのためのインストールには管理者の許可が必要ですが、許可されませんでした。自分のみにインストールするか、もう一度お試しください。"
LangString UninstallNotElevated ${LANG_ENGLISH} "Kestrune was installed for all users: removing it needs an administrator's permission, which was not given."
LangString UninstallNotElevated ${LANG_JAPANESE} "Kestrune はすべてのユーザーのためにインストールされているため、削除には管理者の許可が必要ですが、許可されませんでした。"
LangString PathSection ${LANG_ENGLISH} "Command line on PATH"
LangString PathSection ${LANG_JAPANESE} "コマンドラインを PATH に追加"
LangString PathTooLong ${LANG_ENGLISH} "PATH is too long for the installer to change safely; the folder was not added to it."
LangString PathTooLong ${LANG_JAPANESE} "PATH が長すぎて安全に変更できないため、フォルダーは PATH に追加されませんでした。"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright 2026 ${PUBLISHER}"

; Every file the zip holds, by folder, but the zip's portable marker. Keep it in step with PackZip
; in scripts/windows-build.sh.
!macro Payload DO
  !insertmacro ${DO} "" "kestrune.exe"
  !insertmacro ${DO} "" "kestrune-report.exe"
  !insertmacro ${DO} "" "kestrune-lsp.exe"
  !insertmacro ${DO} "" "LICENSE.txt"
  !insertmacro ${DO} "" "THIRD-PARTY-NOTICES.txt"
  !insertmacro ${DO} "" "Qt6Core.dll"
  !insertmacro ${DO} "" "Qt6Gui.dll"
  !insertmacro ${DO} "" "Qt6Widgets.dll"
  !insertmacro ${DO} "" "Qt6Concurrent.dll"
  !insertmacro ${DO} "" "libstdc++-6.dll"
  !insertmacro ${DO} "" "libgcc_s_seh-1.dll"
  !insertmacro ${DO} "" "libwinpthread-1.dll"
  !insertmacro ${DO} "platforms" "qwindows.dll"
  !insertmacro ${DO} "styles" "qwindowsvistastyle.dll"
  !insertmacro ${DO} "" "qt.conf"
  !insertmacro ${DO} "translations" "qtbase_ja.qm"
  !insertmacro ${DO} "translations" "qtbase_en.qm"
  !insertmacro ${DO} "manual" "window.md"
  !insertmacro ${DO} "manual" "command-line.md"
  !insertmacro ${DO} "manual" "reports.md"
  !insertmacro ${DO} "manual" "analysis.md"
  !insertmacro ${DO} "manual" "metrics.md"
  !insertmacro ${DO} "manual" "editors.md"
  !insertmacro ${DO} "manual" "window.ja.md"
  !insertmacro ${DO} "manual" "command-line.ja.md"
  !insertmacro ${DO} "manual" "reports.ja.md"
  !insertmacro ${DO} "manual" "analysis.ja.md"
  !insertmacro ${DO} "manual" "metrics.ja.md"
  !insertmacro ${DO} "manual" "editors.ja.md"
  !insertmacro ${DO} "manual" "call-graph.png"
  !insertmacro ${DO} "manual" "calls-code.png"
  !insertmacro ${DO} "manual" "calls-text.png"
  !insertmacro ${DO} "manual" "colour-palette.png"
  !insertmacro ${DO} "manual" "missing-member.png"
  !insertmacro ${DO} "manual" "neovim-references.png"
  !insertmacro ${DO} "manual" "overview.png"
  !insertmacro ${DO} "manual" "references.png"
  !insertmacro ${DO} "manual" "source-pane.png"
  !insertmacro ${DO} "manual" "unused-declarations.png"
  !insertmacro ${DO} "manual" "unused.png"
  !insertmacro ${DO} "manual" "web-report.png"
  !insertmacro ${DO} "manual" "window-en.png"
  !insertmacro ${DO} "manual" "window.png"
!macroend
!macro RemoveFolders
  RMDir "$INSTDIR\platforms"
  RMDir "$INSTDIR\styles"
  RMDir "$INSTDIR\translations"
  RMDir "$INSTDIR\manual"
!macroend

!macro InstallFile FOLDER FILE
  !if "${FOLDER}" == ""
    SetOutPath "$INSTDIR"
    File "${PAYLOAD}\${FILE}"
  !else
    SetOutPath "$INSTDIR\${FOLDER}"
    File "${PAYLOAD}\${FOLDER}\${FILE}"
  !endif
!macroend

!macro RemoveFile FOLDER FILE
  !if "${FOLDER}" == ""
    Delete "$INSTDIR\${FILE}"
  !else
    Delete "$INSTDIR\${FOLDER}\${FILE}"
  !endif
!macroend

; A key the installer is about to write to that is not there yet is noted, children before their
; parents, so that the uninstaller can take it away again once it is empty.
!macro NoteNewKey KEY
  ClearErrors
  EnumRegKey $R9 SHCTX "${KEY}" 0
  ${If} ${Errors}
    StrCpy $NewKeys "$NewKeys${KEY}|"
  ${EndIf}
!macroend

; "Open with Kestrune" for one file type, beside whatever opens it by default (VB6 itself).
!macro RegisterType EXTENSION PROGID DESCRIPTION
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "${DESCRIPTION}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\kestrune.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open" "" "$(OpenWith)"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\kestrune.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\Applications\kestrune.exe\SupportedTypes" "${EXTENSION}" ""
!macroend

!macro UnregisterType EXTENSION PROGID
  DeleteRegValue SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
!macroend

; The install mode, for the installer and the uninstaller alike.
!macro ModeFunctions UN
Function ${UN}UseCurrentUser
  StrCpy $InstallMode CurrentUser
  SetShellVarContext current
FunctionEnd

Function ${UN}UseAllUsers
  StrCpy $InstallMode AllUsers
  SetShellVarContext all
FunctionEnd

; Whether this process runs with an administrator's rights (elevated), on $0: 1 or 0.
Function ${UN}IsElevated
  System::Call 'shell32::IsUserAnAdmin() i .r0'
  ${If} $0 != 0
    StrCpy $0 1
  ${EndIf}
FunctionEnd

; The PATH value of the install mode's environment, on $0 (the error flag set when it cannot be
; read whole: missing, or longer than the installer's strings).
Function ${UN}ReadPath
  ClearErrors
  ${If} $InstallMode == AllUsers
    ReadRegStr $0 HKLM "${SYSTEM_ENVIRONMENT}" "Path"
  ${Else}
    ReadRegStr $0 HKCU "${USER_ENVIRONMENT}" "Path"
  ${EndIf}
FunctionEnd

; Writes $0 as the install mode's PATH (deletes the value when $0 is empty) and tells the running
; programs that the environment changed.
Function ${UN}WritePath
  ${If} $InstallMode == AllUsers
    ${If} $0 == ""
      DeleteRegValue HKLM "${SYSTEM_ENVIRONMENT}" "Path"
    ${Else}
      WriteRegExpandStr HKLM "${SYSTEM_ENVIRONMENT}" "Path" $0
    ${EndIf}
  ${Else}
    ${If} $0 == ""
      DeleteRegValue HKCU "${USER_ENVIRONMENT}" "Path"
    ${Else}
      WriteRegExpandStr HKCU "${USER_ENVIRONMENT}" "Path" $0
    ${EndIf}
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

; Takes the PATH $0 apart at its semicolons and puts it together again without the first entry
; equal to $9 (letter case aside, a trailing backslash too): on $0, and $1 1 when one went. Every
; other entry stays as it was, empty ones too.
Function ${UN}WithoutInstallFolder
  StrCpy $1 0
  StrCpy $2 ""  ; the PATH put together again
  StrCpy $7 0   ; the entries in it
  StrCpy $5 $0  ; what is left to read
  ${Do}
    ; The next entry, up to a semicolon or the end; $4 is what ended it.
    StrCpy $3 0
    ${Do}
      StrCpy $4 $5 1 $3
      ${If} $4 == ";"
      ${OrIf} $4 == ""
        ${Break}
      ${EndIf}
      IntOp $3 $3 + 1
    ${Loop}
    StrCpy $6 $5 $3
    IntOp $3 $3 + 1
    StrCpy $5 $5 "" $3
    ${If} $1 == 0
    ${AndIf} $6 != ""
    ${AndIf} $6 == $9
      StrCpy $1 1
    ${ElseIf} $1 == 0
    ${AndIf} $6 != ""
    ${AndIf} $6 == "$9\"
      StrCpy $1 1
    ${ElseIf} $7 == 0
      StrCpy $2 $6
      IntOp $7 $7 + 1
    ${Else}
      StrCpy $2 "$2;$6"
      IntOp $7 $7 + 1
    ${EndIf}
    ${If} $4 == ""
      ${Break}
    ${EndIf}
  ${Loop}
  StrCpy $0 $2
FunctionEnd
!macroend
!insertmacro ModeFunctions ""
!insertmacro ModeFunctions "un."

; The install folder's default for the mode, or the folder of an install there before, unless one
; was given with /D=.
Function DefaultFolder
  ${If} $GivenFolder != ""
    StrCpy $INSTDIR $GivenFolder
    Return
  ${EndIf}
  ${If} $InstallMode == AllUsers
    StrCpy $INSTDIR "$PROGRAMFILES64\Kestrune"
    ReadRegStr $0 HKLM "${SETTINGS_KEY}" "InstallDir"
  ${Else}
    GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB} ; FOLDERID_UserProgramFiles
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
    ${EndIf}
    StrCpy $INSTDIR "$INSTDIR\Kestrune"
    ReadRegStr $0 HKCU "${SETTINGS_KEY}" "InstallDir"
  ${EndIf}
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

; The topmost folder of $INSTDIR that is not there yet, on $NewFolder (empty when $INSTDIR is).
Function NoteNewFolder
  StrCpy $NewFolder ""
  StrCpy $0 $INSTDIR
  ${DoWhile} $0 != ""
    ${If} ${FileExists} "$0\*.*"
      ${Break}
    ${EndIf}
    StrCpy $NewFolder $0
    ${GetParent} $0 $0
  ${Loop}
FunctionEnd

Section "-Kestrune"
  ; What an install there before noted stays noted: it made those keys (and, in the same folder,
  ; those folders), not this one.
  ReadRegStr $NewKeys SHCTX "${SETTINGS_KEY}" "NewKeys"
  ReadRegStr $PathEntry SHCTX "${SETTINGS_KEY}" "PathEntry"
  ReadRegStr $0 SHCTX "${SETTINGS_KEY}" "InstallDir"
  ${If} $0 == $INSTDIR
    ReadRegStr $NewFolder SHCTX "${SETTINGS_KEY}" "NewFolder"
  ${Else}
    Call NoteNewFolder
  ${EndIf}
  !insertmacro NoteNewKey "${SETTINGS_KEY}"
  !insertmacro NoteNewKey "Software\Classes\.vbp\OpenWithProgids"
  !insertmacro NoteNewKey "Software\Classes\.vbp"
  !insertmacro NoteNewKey "Software\Classes\.vbg\OpenWithProgids"
  !insertmacro NoteNewKey "Software\Classes\.vbg"
  !insertmacro NoteNewKey "Software\Classes\Applications"
  !insertmacro NoteNewKey "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  !insertmacro NoteNewKey "Software\Classes"

  !insertmacro Payload InstallFile
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\Kestrune.lnk" "$INSTDIR\kestrune.exe"

  !insertmacro RegisterType ".vbp" "Kestrune.Project" "$(ProjectType)"
  !insertmacro RegisterType ".vbg" "Kestrune.ProjectGroup" "$(GroupType)"
  WriteRegStr SHCTX "Software\Classes\Applications\kestrune.exe\shell\open\command" "" '"$INSTDIR\kestrune.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\Applications\kestrune.exe" "FriendlyAppName" "Kestrune"

  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallMode" "$InstallMode"
  WriteRegStr SHCTX "${SETTINGS_KEY}" "NewKeys" "$NewKeys"
  WriteRegStr SHCTX "${SETTINGS_KEY}" "NewFolder" "$NewFolder"

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Kestrune ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrune.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1

  ; Explorer reads the file types again.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; The install folder on PATH (the user's or the system's, by the mode), unless it is there already;
; the uninstaller takes out that entry alone.
Section "$(PathSection)" SecPath
  ${If} $PathEntry == $INSTDIR
    Return
  ${EndIf}
  ; An install in another folder before put that one on PATH: it goes, as its uninstaller would.
  ${If} $PathEntry != ""
    Call ReadPath
    ${IfNot} ${Errors}
      StrCpy $9 $PathEntry
      Call WithoutInstallFolder
      ${If} $1 == 1
        Call WritePath
      ${EndIf}
    ${EndIf}
    StrCpy $PathEntry ""
    DeleteRegValue SHCTX "${SETTINGS_KEY}" "PathEntry"
  ${EndIf}
  Call ReadPath
  ${If} ${Errors}
    Call HasPathValue
    ${If} $1 == 1
      ; There, but longer than the installer can read: left as it is.
      DetailPrint "$(PathTooLong)"
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)" /SD IDOK
      Return
    ${EndIf}
    StrCpy $0 ""
  ${EndIf}
  StrCpy $8 $0
  StrCpy $9 $INSTDIR
  Call WithoutInstallFolder
  ${If} $1 == 1
    ; On PATH already, put there by someone else.
    Return
  ${EndIf}
  StrCpy $0 $8
  StrLen $1 "$0;$INSTDIR"
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    DetailPrint "$(PathTooLong)"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)" /SD IDOK
    Return
  ${EndIf}
  ${If} $0 == ""
    StrCpy $0 $INSTDIR
  ${Else}
    StrCpy $0 "$0;$INSTDIR"
  ${EndIf}
  Call WritePath
  StrCpy $PathEntry $INSTDIR
  WriteRegStr SHCTX "${SETTINGS_KEY}" "PathEntry" "$PathEntry"
SectionEnd

; Whether the install mode's environment has a value named Path at all, on $1: 1 or 0.
Function HasPathValue
  StrCpy $1 0
  StrCpy $2 0
  ${Do}
    ${If} $InstallMode == AllUsers
      EnumRegValue $3 HKLM "${SYSTEM_ENVIRONMENT}" $2
    ${Else}
      EnumRegValue $3 HKCU "${USER_ENVIRONMENT}" $2
    ${EndIf}
    ${If} $3 == ""
      ${Break}
    ${EndIf}
    ${If} $3 == "Path"
      StrCpy $1 1
      ${Break}
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
FunctionEnd

; The PATH entry is offered ticked for the current user and unticked for all users; /Path and
; /NoPath decide instead.
Function DefaultPathChoice
  ${GetParameters} $R0
  ${GetOptions} $R0 "/NoPath" $R1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecPath}
    Return
  ${EndIf}
  ${GetOptions} $R0 "/Path" $R1
  ${IfNot} ${Errors}
  ${OrIf} $InstallMode == CurrentUser
    !insertmacro SelectSection ${SecPath}
  ${Else}
    !insertmacro UnselectSection ${SecPath}
  ${EndIf}
FunctionEnd

Function .onInit
  SetRegView 64
  ; No InstallDir is declared, so $INSTDIR holds a folder here only when /D= gave it.
  StrCpy $GivenFolder $INSTDIR
  ${IfNot} ${AtLeastWin10}
  ${OrIfNot} ${AtLeastBuild} ${OLDEST_BUILD}
    MessageBox MB_OK|MB_ICONSTOP "$(OldWindows)" /SD IDOK
    SetErrorLevel ${ERROR_OLD_WIN_VERSION}
    Quit
  ${EndIf}
  ; The mode of an install there before, else the current user; the command line decides over both.
  Call UseCurrentUser
  ReadRegStr $0 HKCU "${SETTINGS_KEY}" "InstallMode"
  ReadRegStr $1 HKLM "${SETTINGS_KEY}" "InstallMode"
  ${If} $0 == ""
  ${AndIf} $1 == AllUsers
    Call UseAllUsers
  ${EndIf}
  ${GetParameters} $R0
  ${GetOptions} $R0 "/CurrentUser" $R1
  ${IfNot} ${Errors}
    Call UseCurrentUser
  ${EndIf}
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    Call UseAllUsers
  ${EndIf}
  ${GetOptions} $R0 "/Elevated" $R1
  ${IfNot} ${Errors}
    StrCpy $Elevated 1
  ${EndIf}
  ${If} $InstallMode == AllUsers
    Call IsElevated
    ${If} $0 != 1
      ${If} ${Silent}
        SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
        Quit
      ${EndIf}
      ; Asked on the command line but not elevated: the page offers the choice again.
      StrCpy $Elevated ""
    ${EndIf}
  ${EndIf}
  Call DefaultFolder
  Call DefaultPathChoice
FunctionEnd

; Started again elevated for all users: the welcome and the mode were seen already.
Function SkipWhenElevated
  ${If} $Elevated == 1
    Abort
  ${EndIf}
FunctionEnd

Function ModePageShow
  ${If} $Elevated == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(ModeTitle)" "$(ModeSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 40u "$(ModeText)"
  Pop $0
  ${NSD_CreateRadioButton} 15u 50u -15u 12u "$(ModeCurrentUser)"
  Pop $1
  ${NSD_CreateRadioButton} 15u 70u -15u 12u "$(ModeAllUsers)"
  Pop $ModePage.AllUsers
  ${If} $InstallMode == AllUsers
    ${NSD_Check} $ModePage.AllUsers
  ${Else}
    ${NSD_Check} $1
  ${EndIf}
  nsDialogs::Show
FunctionEnd

; All users: this process goes on when it is elevated already; otherwise it starts itself again
; with "runas", which is where Windows asks, and ends.
Function ModePageLeave
  ${NSD_GetState} $ModePage.AllUsers $0
  ${If} $0 != ${BST_CHECKED}
    Call UseCurrentUser
    Call DefaultFolder
    Call DefaultPathChoice
    Return
  ${EndIf}
  Call IsElevated
  ${If} $0 == 1
    Call UseAllUsers
    Call DefaultFolder
    Call DefaultPathChoice
    Return
  ${EndIf}
  ClearErrors
  ExecShell "runas" "$EXEPATH" "/AllUsers /Elevated"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(NotElevated)"
    Abort
  ${EndIf}
  Quit
FunctionEnd

Function un.onInit
  SetRegView 64
  ; The mode the uninstall entry names; started without one (from the folder), the mode whose
  ; install is in this folder.
  Call un.UseCurrentUser
  ${GetParameters} $R0
  ${GetOptions} $R0 "/AllUsers" $R1
  ${If} ${Errors}
    ${GetOptions} $R0 "/CurrentUser" $R1
    ${If} ${Errors}
      ReadRegStr $0 HKLM "${SETTINGS_KEY}" "InstallDir"
      ${If} $0 == $INSTDIR
        Call un.UseAllUsers
      ${EndIf}
    ${EndIf}
  ${Else}
    Call un.UseAllUsers
  ${EndIf}
  ${If} $InstallMode == AllUsers
    Call un.IsElevated
    ${If} $0 != 1
      ${If} ${Silent}
        SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
        Quit
      ${EndIf}
      ; The uninstaller runs from a copy of itself; the one in the install folder is started
      ; again, elevated.
      ClearErrors
      ExecShell "runas" "$INSTDIR\uninstall.exe" "/AllUsers"
      ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "$(UninstallNotElevated)"
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ReadRegStr $NewKeys SHCTX "${SETTINGS_KEY}" "NewKeys"
  ReadRegStr $NewFolder SHCTX "${SETTINGS_KEY}" "NewFolder"
  ReadRegStr $PathEntry SHCTX "${SETTINGS_KEY}" "PathEntry"

  ${If} $PathEntry != ""
    Call un.ReadPath
    ${IfNot} ${Errors}
      StrCpy $9 $PathEntry
      Call un.WithoutInstallFolder
      ${If} $1 == 1
        Call un.WritePath
      ${EndIf}
    ${EndIf}
  ${EndIf}

  !insertmacro Payload RemoveFile
  Delete "$INSTDIR\uninstall.exe"
  !insertmacro RemoveFolders
  RMDir "$INSTDIR"
  ; The folders above it that the installer made, when nothing else is in them.
  StrLen $1 $NewFolder
  StrCpy $2 $INSTDIR $1
  ${If} $NewFolder != ""
  ${AndIf} $NewFolder != $INSTDIR
  ${AndIf} $2 == $NewFolder
    StrLen $1 $NewFolder
    ${GetParent} $INSTDIR $0
    ${Do}
      RMDir $0
      StrLen $2 $0
      ${If} $2 <= $1
        ${Break}
      ${EndIf}
      ${GetParent} $0 $0
    ${Loop}
  ${EndIf}

  Delete "$SMPROGRAMS\Kestrune.lnk"

  !insertmacro UnregisterType ".vbp" "Kestrune.Project"
  !insertmacro UnregisterType ".vbg" "Kestrune.ProjectGroup"
  DeleteRegKey SHCTX "Software\Classes\Applications\kestrune.exe"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${SETTINGS_KEY}"
  ; The keys the installer made, each only when it is empty.
  ${Do}
    ${If} $NewKeys == ""
      ${Break}
    ${EndIf}
    StrCpy $0 0
    ${Do}
      StrCpy $1 $NewKeys 1 $0
      ${If} $1 == "|"
      ${OrIf} $1 == ""
        ${Break}
      ${EndIf}
      IntOp $0 $0 + 1
    ${Loop}
    StrCpy $2 $NewKeys $0
    IntOp $0 $0 + 1
    StrCpy $NewKeys $NewKeys "" $0
    ${If} $2 != ""
      DeleteRegKey /ifempty SHCTX $2
    ${EndIf}
  ${Loop}
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  ; The user's settings (%APPDATA%\Kestrune\Kestrune.ini) stay unless asked; a silent uninstall
  ; keeps them.
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(RemoveSettings)" /SD IDNO IDNO keep
    SetShellVarContext current
    Delete "$APPDATA\Kestrune\Kestrune.ini"
    Delete "$APPDATA\Kestrune\Kestrune.ini.lock"
    RMDir "$APPDATA\Kestrune"
  keep:
SectionEnd
