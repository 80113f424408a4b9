; The Windows installer, kestrune-setup-VERSION.exe, compiled with Debian's nsis:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DPAYLOAD=DIR -DOUTDIR=DIR [-DICON=kestrune.ico] kestrune.nsi
; PAYLOAD is the unpacked folder of the zip (scripts/windows-build.sh); what it installs is the list
; in the Payload macro below, which the uninstaller removes again file by file, so that a folder
; chosen by hand keeps whatever else it holds.
;
; Installed for the current user by default, without administrator rights ("%LOCALAPPDATA%\Programs",
; HKCU); an administrator may choose all users (Program Files, HKLM), also as /AllUsers with /S.

; A 64-bit installer for a 64-bit program: on 32-bit Windows it does not start at all.
Target amd64-unicode
SetCompressor /SOLID lzma

!ifndef VERSION
  !error "VERSION is not defined (-DVERSION=1.0.0)"
!endif
!ifndef PAYLOAD
  !error "PAYLOAD is not defined (-DPAYLOAD=folder holding kestrune.exe and its DLLs)"
!endif
!ifndef OUTDIR
  !define OUTDIR "."
!endif

!define PRODUCT "Kestrune"
!define PUBLISHER "The Kestrune developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrune"
!define SETTINGS_KEY "Software\Kestrune"

Name "${PRODUCT}"
OutFile "${OUTDIR}\kestrune-setup-${VERSION}.exe"
BrandingText "${PRODUCT} ${VERSION}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Kestrune"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\kestrune.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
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

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright 2026 ${PUBLISHER}"

; Every file the zip holds, by folder. Keep it in step with PackZip in scripts/windows-build.sh.
!macro Payload DO
  !insertmacro ${DO} "" "kestrune.exe"
  !insertmacro ${DO} "" "kestrune-report.exe"
  !insertmacro ${DO} "" "README.md"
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
  !insertmacro ${DO} "manual" "call-graph.png"
  !insertmacro ${DO} "manual" "missing-member.png"
  !insertmacro ${DO} "manual" "references.png"
  !insertmacro ${DO} "manual" "source-pane.png"
  !insertmacro ${DO} "manual" "unused-declarations.png"
  !insertmacro ${DO} "manual" "unused.png"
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
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
!macroend

Function .onInit
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Kestrune"
  !insertmacro Payload InstallFile
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\Kestrune.lnk" "$INSTDIR\kestrune.exe"

  !insertmacro RegisterType ".vbp" "Kestrune.Project" "$(ProjectType)"
  !insertmacro RegisterType ".vbg" "Kestrune.ProjectGroup" "$(GroupType)"
  WriteRegStr SHCTX "Software\Classes\Applications\kestrune.exe\shell\open\command" "" '"$INSTDIR\kestrune.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\Applications\kestrune.exe" "FriendlyAppName" "Kestrune"

  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallMode" "$MultiUser.InstallMode"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Kestrune ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrune.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1

  ; Explorer reads the file types again.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  !insertmacro Payload RemoveFile
  Delete "$INSTDIR\uninstall.exe"
  !insertmacro RemoveFolders
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Kestrune.lnk"

  !insertmacro UnregisterType ".vbp" "Kestrune.Project"
  !insertmacro UnregisterType ".vbg" "Kestrune.ProjectGroup"
  DeleteRegKey SHCTX "Software\Classes\Applications\kestrune.exe"
  DeleteRegKey SHCTX "${SETTINGS_KEY}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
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
