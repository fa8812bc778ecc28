#!/usr/bin/env bash
# Checks a Windows program: it imports only system DLLs and SDL3.dll, it carries the
# application manifest with the UTF-8 code page, and it is a windowed (GUI subsystem) program.
# With a version (second argument) its version resource must name the product, that version
# and a description; with "icon" as third argument it also carries an icon group for Explorer
# and the task bar.
set -euo pipefail
exe=$1
want_icon=${3:-}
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
# A version resource string: its key, the padding to the next four bytes, then its value, all
# in UTF-16LE.
utf16_pattern() {
  local text=$1 out= i
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case "$c" in [.\\]) out+="\\$c\\x00" ;; *) out+="$c\\x00" ;; esac
  done
  printf '%s' "$out"
}
version_string() {
  LC_ALL=C grep -qaP "$(utf16_pattern "$1")\\x00\\x00(\\x00\\x00)?$(utf16_pattern "$2")\\x00" "$exe" \
    || { echo "no version resource string $1 = \"$2\" in $exe"; status=1; }
}
if [ -n "${2:-}" ]; then
  version_string ProductName Vantaris
  version_string ProductVersion "$2"
  version_string FileVersion "$2"
  version_string FileDescription "Vantaris Launcher"
fi
# Resource type 14 is the icon group that points at the program's icon images.
if [ "$want_icon" = icon ] && ! x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/Resource Directory section/,$p' \
    | grep -q 'Entry: ID: 0x00000e,'; then
  echo "no icon group resource in $exe"; status=1
fi
[ $status = 0 ] && echo "$exe: imports $(echo $imports | tr '\n' ' ')the UTF-8 manifest, GUI subsystem${2:+, version $2}${want_icon:+, icon}"
exit $status
