#!/usr/bin/env bash
# check-package.sh BUILD-DIR SOURCE-DIR: "cpack -G DEB" makes the package "dabrel" whose
# files hold the program, the eight languages' catalogs and manuals, the desktop entry
# and the icon, with the libraries' packages among its dependencies.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log"; exit 1; }
debs=("$tmp"/out/dabrel_*.deb)
[ -f "${debs[0]}" ] || { echo "FAULT no dabrel_*.deb"; ls -R "$tmp/out"; exit 1; }
deb=${debs[0]}
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$tmp/files"
fails=0
need() { grep -qx "$1" "$tmp/files" || { echo "FAULT missing $1"; fails=$((fails + 1)); }; }
need /usr/bin/dabrel
for code in de en fr it es da nl cs; do
  need "/usr/share/dabrel/res/$code/Dabrel.pdf"
  need "/usr/share/dabrel/res/$code/Dabrel.mo"
done
need /usr/share/applications/dabrel.desktop
need /usr/share/icons/hicolor/scalable/apps/dabrel.svg
[ "$(dpkg-deb -f "$deb" Package)" = dabrel ] || { echo "FAULT package name"; fails=$((fails + 1)); }
depends=$(dpkg-deb -f "$deb" Depends)
for d in libwx xdg-utils libcurl; do
  case "$depends" in *"$d"*) ;; *) echo "FAULT Depends lacks $d: $depends"; fails=$((fails + 1));; esac
done
dpkg-deb -x "$deb" "$tmp/root"
# The entry starts what the package installed, with the icon it installed.
grep -qx 'Exec=dabrel' "$tmp/root/usr/share/applications/dabrel.desktop" || { echo "FAULT Exec"; fails=$((fails + 1)); }
grep -qx 'Icon=dabrel' "$tmp/root/usr/share/applications/dabrel.desktop" || { echo "FAULT Icon"; fails=$((fails + 1)); }
# A desktop in any of the program's languages names and describes it in that language.
for code in de fr it es da nl cs; do
  for key in GenericName Comment; do
    grep -q "^$key\[$code\]=." "$tmp/root/usr/share/applications/dabrel.desktop" ||
      { echo "FAULT $key[$code] missing"; fails=$((fails + 1)); }
  done
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/root/usr/share/applications/dabrel.desktop" || fails=$((fails + 1))
fi
echo "$(basename "$deb"): $(wc -l <"$tmp/files") entries, Depends: $depends"
[ $fails -eq 0 ]
