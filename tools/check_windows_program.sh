#!/usr/bin/env bash
# Checks a Windows program: it imports only system DLLs and SDL3.dll, it carries the
# application manifest with the UTF-8 code page, and it is a windowed (GUI subsystem) program;
# with "icon" as second argument, it also carries an icon group for Explorer and the task bar.
set -euo pipefail
exe=$1
want_icon=${2:-}
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
status=0
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll|user32.dll|gdi32.dll|shell32.dll|advapi32.dll|ole32.dll|ws2_32.dll|msvcrt.dll|opengl32.dll|sdl3.dll|comdlg32.dll|imm32.dll|winmm.dll|version.dll|setupapi.dll|oleaut32.dll|d2d1.dll|dwrite.dll|api-ms-win-*) ;;
    *) echo "unexpected import: $dll"; status=1 ;;
  esac
done
grep -qa '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' "$exe" \
  || { echo "no UTF-8 application manifest in $exe"; status=1; }
# Subsystem 2 is the windowed one: no console window opens beside the launcher.
subsystem=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^Subsystem[[:space:]]*\([0-9a-f]*\).*/\1/p')
[ "$subsystem" = 00000002 ] || { echo "$exe is not a windowed (GUI subsystem) program: $subsystem"; status=1; }
# Resource type 14 is the icon group that points at the program's icon images.
if [ "$want_icon" = icon ] && ! x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/Resource Directory section/,$p' \
    | grep -q 'Entry: ID: 0x00000e,'; then
  echo "no icon group resource in $exe"; status=1
fi
[ $status = 0 ] && echo "$exe: imports $(echo $imports | tr '\n' ' ')the UTF-8 manifest, GUI subsystem"
exit $status
