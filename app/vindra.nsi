; The Windows installer: vindra.exe, its help (vindra.chm and the pages in ayuda\) and an uninstaller in one folder,
; a Start-menu shortcut for every user and the entry in Windows' list of installed programs. Nothing else: no PATH,
; no file type. The Windows build's `installer` target makes it (build-windows/vindra-setup.exe).
;
;   vindra-setup.exe /S [/D=C:\Folder]             silent install (/D= last, unquoted, even with blanks)
;   desinstalar.exe /S [_?=C:\Folder]              silent uninstall; with _?= it runs in place and waits
;
; The build hands over, with -D: VERSION (x.y), VERSION4 (x.y.z.w), PUBLISHER, ICON (the program's .ico), FILES (the
; generated list of what goes into the folder: the macros VindraInstallFiles and VindraRemoveFiles) and OUTFILE.

Target amd64-unicode
SetCompressor /SOLID lzma
; Program Files and HKLM are the machine's.
RequestExecutionLevel admin
ManifestDPIAware true
; A file that cannot be written fails the installation (a silent one with a status other than 0) instead of being
; skipped.
AllowSkipFiles off

!include MUI2.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vindra"
!define UNINSTALLER "desinstalar.exe"
!define SHORTCUT "$SMPROGRAMS\Vindra.lnk"

Name "Vindra"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Vindra"
; Installing again over an installation goes to its folder.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Vindra ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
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
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "${PUBLISHER}"

; The shortcut goes to every user's Start menu, and the uninstall entry to the 64-bit view of the registry, where
; Windows looks for a 64-bit program's.
Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "Vindra" SecVindra
  SectionIn RO
  !insertmacro VindraInstallFiles
  ; The shortcut's working folder is the last output folder.
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\vindra.exe" "" "$INSTDIR\vindra.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vindra"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vindra.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  ; In KiB: the files of the section as makensis counted them.
  SectionGetSize ${SecVindra} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: the folder may be one the user chose and hold files of their own, so its
; folders are removed only once empty.
Section "Uninstall"
  Delete "${SHORTCUT}"
  !insertmacro VindraRemoveFiles
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
