; Zarn's installer for Windows: for the user who runs it, without administrator rights.
; It puts the portable folder in the user's programs folder, a "Zarn" entry in the Start menu,
; the .zrw file type opening in Zarn, the examples in the user's documents, and an uninstaller
; that takes all of it away again but the examples, which have become the user's files.
;   makensis -DVERSION=0.1 -DSOURCE=<portable folder> -DICON=<zarn.ico> -DOUTFILE=<setup.exe> \
;     installer.nsi
; A 64-bit installer for a 64-bit program: it runs where Zarn runs, and needs no 32-bit layer.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

!macro Required NAME
  !ifndef ${NAME}
    !error "${NAME} est à donner par -D${NAME}=..."
  !endif
!macroend
!insertmacro Required VERSION
!insertmacro Required SOURCE
!insertmacro Required ICON
!insertmacro Required OUTFILE

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarn"
!define FILE_CLASS "Zarn.Schema"
!define DESCRIPTION "Dessiner et simuler des schémas pneumatiques"

Name "Zarn"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Zarn"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Zarn ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1036 "ProductName" "Zarn"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Zarn"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\zarn.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Section "Zarn"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}/*.*"

  ; The examples, where the user keeps documents.
  SetOutPath "$DOCUMENTS\Zarn\Exemples"
  File "${SOURCE}/exemples/*.zrw"

  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Zarn.lnk" "$INSTDIR\zarn.exe" "" "$INSTDIR\zarn.exe" 0 \
    SW_SHOWNORMAL "" "${DESCRIPTION}"

  ; The file type, for this user.
  WriteRegStr HKCU "Software\Classes\.zrw" "" "${FILE_CLASS}"
  WriteRegStr HKCU "Software\Classes\${FILE_CLASS}" "" "Schéma pneumatique Zarn"
  WriteRegStr HKCU "Software\Classes\${FILE_CLASS}\DefaultIcon" "" "$INSTDIR\zarn.exe,0"
  WriteRegStr HKCU "Software\Classes\${FILE_CLASS}\shell\open\command" "" \
    '"$INSTDIR\zarn.exe" "%1"'
  ; The desktop learns of the new association.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteUninstaller "$INSTDIR\desinstaller.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zarn"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Comments" "${DESCRIPTION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zarn.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstaller.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstaller.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Zarn.lnk"
  ; The file type goes only while it is still Zarn's: another program may have taken it since.
  ReadRegStr $0 HKCU "Software\Classes\.zrw" ""
  StrCmp $0 "${FILE_CLASS}" 0 +2
    DeleteRegKey HKCU "Software\Classes\.zrw"
  DeleteRegKey HKCU "Software\Classes\${FILE_CLASS}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  RMDir /r "$INSTDIR"
SectionEnd
