; Trasolin's installer: per user, without administrator rights.
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DFILES=DIR -DICON=FILE -DOUTFILE=FILE trasolin.nsi
; FILES holds trasolin.exe, trasolin-convert.exe, README.txt and LICENSE.txt.
; /S installs silently, and the uninstaller takes /S too. Neither touches an
; installation while one of its programs runs: interactively they ask for it to
; be closed, silently they fail with exit code 2. The uninstaller's own exit
; code is seen only when it runs in place (_?=INSTDIR): otherwise NSIS has it
; copy itself to the temporary folder, start the copy and end with 0, before
; any of this script runs.
; a 64-bit installer, as the programs are; Wine without its 32-bit part runs it too
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define NAME "Trasolin"
!define PUBLISHER "The Trasolin developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
; the named mutex both programs hold while they run (platform/instance/running_mark_win32.cpp)
!define RUNNING_MARK "Local\Trasolin.Running"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAME} ${VERSION} installer"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}. MIT License."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${MUI_ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\trasolin.exe"

!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Polish"

LangString TRASOLIN_RUNS ${LANG_ENGLISH} "Trasolin is running. Close its window and any trasolin-convert, then click Retry."
LangString TRASOLIN_RUNS ${LANG_POLISH} "Trasolin jest uruchomiony. Zamknij jego okno i każdy trasolin-convert, a potem kliknij Ponów próbę."
LangString PROGRAMS_STAY ${LANG_ENGLISH} "Trasolin's programs could not be removed. Close them and remove Trasolin again."
LangString PROGRAMS_STAY ${LANG_POLISH} "Nie można usunąć programów Trasolin. Zamknij je i usuń Trasolin jeszcze raz."

; $0: not 0 while a Trasolin program runs
!macro FIND_TRASOLIN_RUNNING
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MARK}") p .r0' ; SYNCHRONIZE
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
!macroend

; Waits, asking the user, until no Trasolin program runs; silently, or when the
; user cancels, ends the installer or uninstaller with exit code 2, having
; changed nothing. CAPTION: the installer's or the uninstaller's.
!macro WAIT_TILL_TRASOLIN_ENDS CAPTION
  ${Do}
    !insertmacro FIND_TRASOLIN_RUNNING
    ${If} $0 P= 0
      ${Break}
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel 2
      Quit
    ${EndIf}
    ; Trasolin's window stays above other windows, so the question does too,
    ; and takes the foreground from it. MessageBox would not do: it has no
    ; MB_SYSTEMMODAL, and Wine passes over MB_TOPMOST, which on Windows gives the
    ; same WS_EX_TOPMOST. 0x51035: MB_RETRYCANCEL|MB_ICONEXCLAMATION|
    ; MB_SYSTEMMODAL|MB_SETFOREGROUND|MB_TOPMOST; 2: IDCANCEL.
    System::Call 'user32::MessageBoxW(p $HWNDPARENT, w "$(TRASOLIN_RUNS)", w "${CAPTION}", i 0x51035) i .r0'
    ${If} $0 = 2
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Loop}
!macroend

Function .onInit
  !insertmacro WAIT_TILL_TRASOLIN_ENDS "$(^SetupCaption)"
FunctionEnd

Function un.onInit
  !insertmacro WAIT_TILL_TRASOLIN_ENDS "$(^UninstallCaption)"
FunctionEnd

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${FILES}\trasolin.exe"
  File "${FILES}\trasolin-convert.exe"
  File "${FILES}\README.txt"
  File "${FILES}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\trasolin.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\trasolin.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0 ; in KB, for the Apps list
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Moves the program PROGRAM of the installation aside, as PROGRAM.removed, or
; sets $1 to "stays" when it cannot. One already gone needs no moving.
!macro MOVE_ASIDE PROGRAM
  ${If} ${FileExists} "$INSTDIR\${PROGRAM}"
    Delete "$INSTDIR\${PROGRAM}.removed" ; left by an uninstaller that ended midway
    ClearErrors
    Rename "$INSTDIR\${PROGRAM}" "$INSTDIR\${PROGRAM}.removed"
    ${If} ${Errors}
      StrCpy $1 stays
    ${EndIf}
  ${EndIf}
!macroend

!macro PUT_BACK PROGRAM
  ${If} ${FileExists} "$INSTDIR\${PROGRAM}.removed"
    Rename "$INSTDIR\${PROGRAM}.removed" "$INSTDIR\${PROGRAM}"
  ${EndIf}
!macroend

Section "Uninstall"
  SetShellVarContext current
  ; The programs go together or not at all, and only while neither runs: one
  ; may have started since the uninstaller did (on its confirm page, say). Both
  ; are moved aside, out of reach of a new start; if either cannot be, or one
  ; runs by then (a running program can be moved, not deleted), both are put
  ; back. While one of them stays, so do the Start Menu entry and the uninstall
  ; entry, through which the removal can be tried again.
  ${Do}
    !insertmacro WAIT_TILL_TRASOLIN_ENDS "$(^UninstallCaption)"
    StrCpy $1 ""
    !insertmacro MOVE_ASIDE "trasolin.exe"
    ${If} $1 == ""
      !insertmacro MOVE_ASIDE "trasolin-convert.exe"
    ${EndIf}
    ${If} $1 != ""
      !insertmacro PUT_BACK "trasolin.exe"
      !insertmacro PUT_BACK "trasolin-convert.exe"
      SetErrorLevel 2
      ${IfNot} ${Silent}
        MessageBox MB_OK|MB_ICONSTOP "$(PROGRAMS_STAY)"
      ${EndIf}
      Abort "$(PROGRAMS_STAY)"
    ${EndIf}
    !insertmacro FIND_TRASOLIN_RUNNING
    ${If} $0 P= 0
      ${Break}
    ${EndIf}
    !insertmacro PUT_BACK "trasolin.exe"
    !insertmacro PUT_BACK "trasolin-convert.exe"
  ${Loop}
  Delete "$INSTDIR\trasolin.exe.removed"
  Delete "$INSTDIR\trasolin-convert.exe.removed"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
