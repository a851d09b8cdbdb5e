; The Windows installer: vindra.exe, its help (vindra.chm and the pages in ayuda\), the card makers' registry
; (ieee-data\) and an uninstaller in one folder, a Start-menu shortcut and the entry in Windows' list of installed
; programs. Nothing else: no PATH, no file type. The Windows build's `installer` target makes it
; (build-windows/vindra-setup.exe).
;
; Two ways to install, which never meet: for every user of the machine (Program Files, the common Start menu, an
; entry under HKLM; administrator rights) or for the current user alone (%LOCALAPPDATA%\Programs, the user's Start
; menu, an entry under HKCU; no rights at all, as the program itself needs none). The installer's page chooses, or:
;
;   vindra-setup.exe /S [/AllUsers | /CurrentUser] [/D=C:\Folder]   silent install (/D= last, unquoted)
;   desinstalar.exe /S [_?=C:\Folder]                               silent uninstall; with _?= it runs in place
;
; Uninstalling while Vindra or its help (hh.exe holds vindra.chm) is open: the uninstaller asks for them to be
; closed; what is still open then, or in a silent uninstall, is removed when Windows restarts, which the uninstaller
; says (a silent one ends with 3010, ERROR_SUCCESS_REBOOT_REQUIRED, as msiexec does).
;
; Without a switch an installation goes where the one before it went, else for every user when it may. A newer
; installer over an older one replaces the program in its folder and its one entry; the user's own files stay.
; Asked for every user without the rights for it, a silent install ends with 740 (ERROR_ELEVATION_REQUIRED).
;
; The build hands over, with -D: VERSION (x.y), VERSION4 (x.y.z.w), PUBLISHER, ICON (the program's .ico), FILES (the
; generated list of what goes into the folder: the macros VindraInstallFiles and VindraRemoveFiles), OUTFILE, and
; SIGN where the packages are signed.

Target amd64-unicode
SetCompressor /SOLID lzma
; Windows asks an administrator for consent and starts anyone else's installer with their own rights, which
; are enough for the installation of their own.
RequestExecutionLevel highest
ManifestDPIAware true
; A file that cannot be written fails the installation (a silent one with a status other than 0) instead of being
; skipped.
AllowSkipFiles off

; With SIGN (the signing command, tools/windows-sign with its certificate), the uninstaller is signed before it is
; packed and the installer once it is written.
!ifdef SIGN
  !uninstfinalize '${SIGN} "%1"' = 0
  !finalize '${SIGN} "%1"' = 0
!endif

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vindra"
!define UNINSTALLER "desinstalar.exe"
!define SHORTCUT "$SMPROGRAMS\Vindra.lnk"
!define ERROR_ELEVATION_REQUIRED 740
!define ERROR_SUCCESS_REBOOT_REQUIRED 3010

Name "Vindra"
OutFile "${OUTFILE}"
BrandingText "Vindra ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

Var Scope          ; "machine" or "user"
Var IsAdmin        ; 1 when the installer runs with administrator rights
Var ChosenFolder   ; 1 when /D= named the folder
Var ScopePage.Machine
Var ScopePage.User

!insertmacro MUI_PAGE_WELCOME
Page custom ScopePageShow ScopePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The program speaks Spanish; so do its installer and uninstaller.
!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "Vindra"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de Vindra"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "© ${PUBLISHER}"

; The scope's places: the Start menu and the folder, and the registry root the entry goes under (SHCTX).
Function UseScope
  ${If} $Scope == "machine"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  ${If} $ChosenFolder != 1
    StrCpy $INSTDIR ""
    ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $INSTDIR == ""
      ${If} $Scope == "machine"
        StrCpy $INSTDIR "$PROGRAMFILES64\Vindra"
      ${Else}
        ; FOLDERID_UserProgramFiles: %LOCALAPPDATA%\Programs, where Windows keeps a user's own programs.
        GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}
        ${If} $INSTDIR == ""
          StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
        ${EndIf}
        StrCpy $INSTDIR "$INSTDIR\Vindra"
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

; The uninstall entry goes to the 64-bit view of the registry, where Windows looks for a 64-bit program's.
Function .onInit
  SetRegView 64
  ; /D= sets the folder before this runs.
  StrCpy $ChosenFolder 0
  ${If} $INSTDIR != ""
    StrCpy $ChosenFolder 1
  ${EndIf}
  StrCpy $IsAdmin 0
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $IsAdmin 1
  ${EndIf}

  ; Where the installation before this one went; else for everyone when the installer may.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $IsAdmin == 1
    StrCpy $Scope "machine"
  ${ElseIf} $1 != ""
    StrCpy $Scope "user"
  ${ElseIf} $IsAdmin == 1
    StrCpy $Scope "machine"
  ${Else}
    StrCpy $Scope "user"
  ${EndIf}

  ${GetParameters} $2
  ClearErrors
  ${GetOptions} $2 "/CurrentUser" $3
  ${IfNot} ${Errors}
    StrCpy $Scope "user"
  ${EndIf}
  ClearErrors
  ${GetOptions} $2 "/AllUsers" $3
  ${IfNot} ${Errors}
    ${If} $IsAdmin != 1
      MessageBox MB_OK|MB_ICONSTOP "Instalar Vindra para todos los usuarios necesita derechos de administrador." /SD IDOK
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
    StrCpy $Scope "machine"
  ${EndIf}
  Call UseScope
FunctionEnd

Function ScopePageShow
  !insertmacro MUI_HEADER_TEXT "Tipo de instalación" "Elija para quién se instala Vindra."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 24u "Vindra no necesita derechos de administrador para funcionar. Puede instalarse \
solo para usted o, con derechos de administrador, para todos los usuarios de este equipo."
  Pop $0
  ${NSD_CreateRadioButton} 10u 34u -10u 12u "Para todos los usuarios de este equipo (en Archivos de programa)"
  Pop $ScopePage.Machine
  ${NSD_CreateRadioButton} 10u 52u -10u 12u "Solo para mí (en mi carpeta de usuario; sin derechos de administrador)"
  Pop $ScopePage.User
  ${If} $IsAdmin != 1
    EnableWindow $ScopePage.Machine 0
    ${NSD_CreateLabel} 22u 66u -22u 24u "Para instalar para todos, ejecute el instalador como administrador."
    Pop $0
  ${EndIf}
  ${If} $Scope == "machine"
    ${NSD_Check} $ScopePage.Machine
  ${Else}
    ${NSD_Check} $ScopePage.User
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ScopePageLeave
  ${NSD_GetState} $ScopePage.Machine $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $Scope "machine"
  ${Else}
    StrCpy $Scope "user"
  ${EndIf}
  Call UseScope
FunctionEnd

Section "Vindra" SecVindra
  SectionIn RO
  !insertmacro VindraInstallFiles
  ; The shortcut's working folder is the last output folder.
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\vindra.exe" "" "$INSTDIR\vindra.exe" 0

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Vindra"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vindra.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  ; In KiB: the files of the section as makensis counted them.
  SectionGetSize ${SecVindra} $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller belongs to the entry that names its folder: the machine's when HKLM's does, else the user's.
Function un.onInit
  SetRegView 64
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; A folder goes once empty; when some file waits for the restart, it is queued after it.
!macro VindraRemoveFolder FOLDER
  ${If} ${RebootFlag}
    RMDir /REBOOTOK "${FOLDER}"
  ${Else}
    RMDir "${FOLDER}"
  ${EndIf}
!macroend

; Appends to $R0 the name of FILE of the folder when a program holds it open: a running program's image and a help
; file the viewer has open cannot be opened for writing. A missing file is never made.
!macro VindraHeldOpen FILE
  ${If} ${FileExists} "$INSTDIR\${FILE}"
    ClearErrors
    FileOpen $R1 "$INSTDIR\${FILE}" a
    ${If} ${Errors}
      StrCpy $R0 "$R0$\r$\n    ${FILE}"
    ${Else}
      FileClose $R1
    ${EndIf}
  ${EndIf}
!macroend

; Only what the installer put there goes: the folder may be one the user chose and hold files of their own, so its
; folders are removed only once empty.
Section "Uninstall"
  ; Asked to close what is open, the user may; whatever stays open is removed at the next restart.
  ${IfNot} ${Silent}
    held_open:
    StrCpy $R0 ""
    !insertmacro VindraHeldOpen "vindra.exe"
    !insertmacro VindraHeldOpen "vindra.chm"
    ${If} $R0 != ""
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Vindra o su ayuda siguen abiertos:$R0$\r$\n$\r$\nCiérrelos y \
pulse Reintentar. Con Cancelar, lo que siga abierto se quitará al reiniciar el equipo." IDRETRY held_open
    ${EndIf}
  ${EndIf}
  Delete "${SHORTCUT}"
  !insertmacro VindraRemoveFiles
  ; Run in place (_?=) the uninstaller cannot remove itself, and that is no file in use.
  Delete "$INSTDIR\${UNINSTALLER}"
  !insertmacro VindraRemoveFolders
  !insertmacro VindraRemoveFolder "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${If} ${RebootFlag}
    MessageBox MB_OK|MB_ICONINFORMATION "Vindra o su ayuda estaban abiertos: lo que usaban se quitará la próxima \
vez que se reinicie el equipo." /SD IDOK
    SetErrorLevel ${ERROR_SUCCESS_REBOOT_REQUIRED}
  ${EndIf}
SectionEnd
