#!/usr/bin/env bash
# Installs a built tree into a staging folder (DESTDIR) and checks what a desktop needs of it:
# the programs, a valid desktop entry, the MIME type of .zrw files as the MIME database reads
# it, the icon, the examples and the manual page.
#   bash scripts/check-install.sh BUILD_FOLDER
set -euo pipefail

build=$(cd "$1" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "ÉCHEC : $*" >&2; exit 1; }

# Built by `cmake --build` of every target, not by a build of the tests alone: skipped then.
for f in zarn zarn-cli icon/zarn.svg icon/zarn.png man/zarn-cli.1.gz; do
  if [ ! -e "$build/$f" ]; then
    echo "$f n'est pas construit : construisez toutes les cibles (cmake --build)"
    exit 77
  fi
done

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"

for f in bin/zarn bin/zarn-cli; do
  [ -x "$root/$f" ] || fail "$f absent ou non exécutable"
done
desktop="$root/share/applications/zarn.desktop"
mime="$root/share/mime/packages/zarn.xml"
for f in "$desktop" "$mime" "$root/share/icons/hicolor/scalable/apps/zarn.svg" \
         "$root/share/icons/hicolor/256x256/apps/zarn.png" "$root/share/man/man1/zarn-cli.1.gz"; do
  [ -s "$f" ] || fail "${f#"$stage"} absent"
done

# The desktop entry: valid, opening a file given to it, of the type the MIME file declares.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "entrée de bureau invalide"
else
  echo "desktop-file-validate absent : entrée de bureau non validée"
fi
grep -qx 'Exec=zarn %f' "$desktop" || fail "Exec sans %f"
grep -qx 'Categories=Education;Engineering;' "$desktop" || fail "catégorie Education absente"
type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$desktop")
[ -n "$type" ] || fail "MimeType absent"

# The MIME file: well-formed, then compiled by the MIME database as a desktop would.
xmllint --noout "$mime" || fail "fichier MIME mal formé"
grep -q "type=\"$type\"" "$mime" || fail "le type $type n'est pas déclaré"
# The staged folder is put first in the search path, as it will be once installed.
export XDG_DATA_DIRS="$root/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
if command -v update-mime-database >/dev/null; then
  update-mime-database "$root/share/mime" || fail "update-mime-database refuse le fichier"
  grep -q "^50:$type:\*\.zrw$" "$root/share/mime/globs2" || fail "motif *.zrw absent de globs2"
else
  echo "update-mime-database absent : type MIME non compilé"
fi
# A double-click on a .zrw file: the desktop's cache names our entry for the type.
if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$root/share/applications" || fail "update-desktop-database refuse l'entrée"
  grep -q "^$type=zarn.desktop;" "$root/share/applications/mimeinfo.cache" ||
    fail "zarn.desktop n'ouvre pas le type $type"
fi

# The SVG icon and the manual page as their readers see them.
xmllint --noout "$root/share/icons/hicolor/scalable/apps/zarn.svg" || fail "icône SVG mal formée"
if command -v groff >/dev/null; then
  warnings=$(gzip -dc "$root/share/man/man1/zarn-cli.1.gz" | groff -k -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "page de manuel : $warnings"
fi

# The installed examples are sound diagrams for the installed zarn-cli.
n=0
for zrw in "$root"/share/zarn/exemples/*.zrw; do
  "$root/bin/zarn-cli" check "$zrw" >/dev/null || fail "exemple ${zrw##*/} refusé"
  n=$((n + 1))
done
[ "$n" -gt 0 ] || fail "aucun exemple installé"
echo "Installation correcte : $n exemples, type $type"
