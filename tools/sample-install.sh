#!/usr/bin/env bash
# Lays out a sample installation from a Windows build (the build's "sample"
# target runs it into build/<preset>/sample):
#   tools/sample-install.sh BUILD-BIN DEST
# DEST/zendral: the program and its libraries, controls, sounds and themes;
# DEST/share:   LangRsc.ini, odctrls/zendral_skn.ini and skin/GameClientSkin.ini.
# DEST/registry.reg: the values the program reads, for "wine regedit";
# DEST/controls.reg and controls-removed.reg: the hosted controls' classes
# registered for the user and taken away again, when ZENDRAL_SAMPLE_CONTROLS
# lists them as "FILE=CLASS-ID=NAME|..." (the build's target passes them).
set -euo pipefail
bin=$1
dest=$2
prog="$dest/zendral"
share="$dest/share"
rm -rf "$prog" "$share"
mkdir -p "$prog" "$share/skin"
cp "$bin"/zendral.exe "$bin"/*.ocx "$prog"/
for f in "$bin"/*.dll; do
  case $(basename "$f") in
    afx_test_* | ZqFix*) ;;  # the tests' own libraries stay out
    *) cp "$f" "$prog"/ ;;
  esac
done
# As installed: without the debugging sections the build keeps for debuggers.
# Under Wine a module's sections are read into memory whole, and the program's
# own would be more than half of its memory at the table.
strip=${ZENDRAL_STRIP:-x86_64-w64-mingw32-strip}  # it reads 32-bit modules too
if command -v "$strip" >/dev/null; then
  for f in "$prog"/*.exe "$prog"/*.dll "$prog"/*.ocx; do "$strip" --strip-debug "$f"; done
fi
for f in Zendral.thm sound.ini; do [ -e "$bin/$f" ] && cp "$bin/$f" "$prog"/; done
for d in Theme theme respath; do [ -d "$bin/$d" ] && cp -r "$bin/$d" "$prog"/; done
# The voices and the table's sound files, which sound.ini lists.
if [ -d "$bin/sound" ]; then cp -r "$bin/sound" "$prog"/; fi
cp -r "$bin/sample_share/odctrls" "$share"/
# The crash reporter is on (so the run keeps its run-state file), sending
# nothing by itself: there is no report server here.
printf '[CRIX]\r\n20010=1,0\r\n' >"$share/LangRsc.ini"
printf '[Zendral]\r\n' >"$share/skin/GameClientSkin.ini"
win_path() { printf 'Z:%s' "$(cd "$1" && pwd)" | sed 's#/#\\\\#g'; }
{
  printf 'REGEDIT4\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Brennolux\\Game\\Share]\r\n"Path"="%s"\r\n\r\n' "$(win_path "$share")"
  printf '[HKEY_CURRENT_USER\\Software\\Brennolux\\Game\\zendral]\r\n"Path"="%s"\r\n\r\n' "$(win_path "$prog")"
} >"$dest/registry.reg"
printf 'REGEDIT4\r\n\r\n' >"$dest/controls.reg"
printf 'REGEDIT4\r\n\r\n' >"$dest/controls-removed.reg"
IFS='|' read -r -a controls <<<"${ZENDRAL_SAMPLE_CONTROLS:-}"
for c in "${controls[@]}"; do
  file=${c%%=*}
  rest=${c#*=}
  clsid=${rest%%=*}
  name=${rest#*=}
  key="HKEY_CURRENT_USER\\Software\\Classes\\CLSID\\{$clsid}"
  printf '[%s]\r\n@="%s"\r\n\r\n' "$key" "$name" >>"$dest/controls.reg"
  printf '[-%s]\r\n\r\n' "$key" >>"$dest/controls-removed.reg"
  printf '[%s\\InprocServer32]\r\n@="%s\\\\%s"\r\n"ThreadingModel"="Apartment"\r\n\r\n' \
    "$key" "$(win_path "$prog")" "$file" >>"$dest/controls.reg"
done
# The chat control's version is read from its copy in the shared folder.
cp "$prog/ZQChatEx.dll" "$share"/
echo "sample installed in $dest"
