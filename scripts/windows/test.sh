#!/usr/bin/env bash
# Tries the Windows build under Wine; run by "bash scripts/windows.sh test" once the build, the
# portable folder and the installer are made.
#   1. the portable folder's zarn-cli.exe makes every output of the examples, and each is the
#      same bytes as the Linux build's (the SVG but its time of day, the PDF but its dates);
#   2. a diagram whose folder and name hold accented letters opens, converts and saves;
#   3. the Windows test program passes with the offscreen platform;
#   4. zarn.exe shows its window on a 1024x768 screen (a screenshot is kept to be looked at);
#   5. the installer, run silently, puts the Start menu entry, the file type and the examples in
#      place, and its uninstaller takes them away.
# Everything it makes goes to build-windows/essais/.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=$1 dist_dir=$2 setup=$3
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/zarn
out=$PWD/build-windows/essais
failures=0

say() { echo "== $*"; }
bad() {
  echo "ÉCHEC : $*" >&2
  failures=$((failures + 1))
}

for needed in "$dist_dir/zarn-cli.exe" "$setup" build-windows/tests/zarn_tests.exe; do
  [ -e "$needed" ] || { echo "Manque $needed : lancer d'abord « bash scripts/windows.sh »" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"

# Wine's own folder for these checks, made anew so that nothing of an earlier run is seen.
export WINEPREFIX=$cache_root/wine-essai WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
rm -rf "$WINEPREFIX"
say "Préfixe Wine neuf"
wineboot --init >/dev/null 2>&1 || true
wineserver -w

# --- 1. The examples' outputs, Linux against Windows -----------------------------------------------

say "zarn-cli pour Linux"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
nice -n 19 cmake --build build --target zarn-cli >/dev/null
linux_cli=$PWD/build/zarn-cli
windows_cli=$PWD/$dist_dir/zarn-cli.exe

# Every output of the examples by one zarn-cli ($1: a command), in folder $2, with each command's
# exit status in codes.txt and its messages in messages.txt.
outputs() {
  local cli=$1 folder=$2 json name
  mkdir -p "$folder/sources"
  cp examples/*.json "$folder/sources/"
  (
    cd "$folder"
    step() {
      local code=0
      $cli "$@" >>messages.txt 2>&1 || code=$?
      echo "$code $*" >>codes.txt
    }
    for json in sources/*.json; do
      name=$(basename "$json" .json)
      step convert "$json" "$name.zrw"
      step convert "$name.zrw" "$name.json"
      for ext in svg png jpg bmp emf pdf; do step convert "$name.zrw" "$name.$ext"; done
      step convert "$name.zrw" "$name-nb.png" --mono
      step convert "$name.zrw" "$name-x2.png" --zoom 2 --size 1200x900
      step check "$name.zrw"
      step run "$name.zrw" --steps 60 --act valve:1@2 --act valve:1@9 --trace "$name.trace.jsonl" \
        --out "$name.apres.zrw" --phases "$name.phases.svg"
      step run "$name.zrw" --steps 30 --act valve:1@2 --phases "$name.phases.png"
    done
    # The pushes on the buttons of the sequences, where there are some.
    step run cycle-aller-retour.zrw --steps 40 --act device:1@2 --act device:2@3 \
      --trace cycle-boutons.trace.jsonl --phases cycle-boutons.phases.svg
    step run sequenceur-deux-verins.zrw --steps 40 --act device:1@2 --act device:2@3 \
      --trace sequenceur-boutons.trace.jsonl --phases sequenceur-boutons.phases.png
  )
}

say "Sorties des exemples sous Linux"
outputs "$linux_cli" "$out/linux"
say "Sorties des exemples sous Wine (zarn-cli.exe du dossier portable)"
QT_QPA_PLATFORM=offscreen outputs "wine $windows_cli" "$out/windows"

# The SVG says at what time it was made, the PDF on what day: those lines apart.
comparable() {
  case "$1" in
    *.svg) grep -a -v -E '[0-9]{2}:[0-9]{2}:[0-9]{2}' "$1" ;;
    *.pdf) grep -a -v -E '/(CreationDate|ModDate) ' "$1" ;;
    *) cat "$1" ;;
  esac
}
compared=0
for f in "$out"/linux/*; do
  name=$(basename "$f")
  [ -f "$f" ] || continue
  compared=$((compared + 1))
  if [ ! -e "$out/windows/$name" ]; then
    bad "$name manque sous Wine"
  elif ! cmp -s <(comparable "$f") <(comparable "$out/windows/$name"); then
    bad "$name diffère entre Linux et Wine"
  fi
done
# A command that failed on Linux is a fault of this check, not of Windows.
if grep -qv '^[01] ' "$out/linux/codes.txt"; then
  bad "une commande a échoué sous Linux (voir $out/linux/codes.txt)"
fi
say "$compared sorties comparées"

# --- 2. Accented names -----------------------------------------------------------------------------

say "Noms accentués"
accented="$out/Élève/Documents"
mkdir -p "$accented"
cp "$out/linux/verin-double-effet.zrw" "$accented/Schéma élève n°2.zrw"
(
  cd "$accented"
  QT_QPA_PLATFORM=offscreen wine "$windows_cli" convert "Schéma élève n°2.zrw" "Schéma élève n°2.json" &&
    QT_QPA_PLATFORM=offscreen wine "$windows_cli" convert "Schéma élève n°2.json" "Schéma élève n°2.zrw" &&
    QT_QPA_PLATFORM=offscreen wine "$windows_cli" run "Schéma élève n°2.zrw" --steps 3 \
      --out "Schéma élève n°2.zrw" >/dev/null
) || bad "un schéma aux nom et dossier accentués ne s'ouvre ou ne s'enregistre pas"
cmp -s "$accented/Schéma élève n°2.json" "$out/linux/verin-double-effet.json" ||
  bad "le schéma au nom accentué n'a pas donné le même JSON"
ls "$accented" | grep -q '^\.zarn-' && bad "un fichier temporaire est resté"

# --- 3. The test program ---------------------------------------------------------------------------

say "Programme de tests sous Wine"
# Run from a copy of the portable folder, so that it finds the platform plugins, Qt's French texts
# and the faces as the programs do; what only the tests need (QtTest) comes from the toolkit.
tests_dir=$out/dossier-tests
cp -r "$dist_dir" "$tests_dir"
cp build-windows/tests/zarn_tests.exe "$tests_dir/"
# The tests read JPEG files back.
mkdir -p "$tests_dir/imageformats"
cp "$prefix/plugins/imageformats/qjpeg.dll" "$tests_dir/imageformats/"
# The tests also start the build folder's zarn-cli.exe, which finds the same things in that copy.
windows_tests_dir=$(winepath -w "$tests_dir" | sed 's/\\/\//g')
printf '[Paths]\r\nPrefix = %s\r\nPlugins = .\r\nLibraries = .\r\nTranslations = translations\r\n' \
  "$windows_tests_dir" >build-windows/qt.conf
if ! (cd "$tests_dir" && QT_QPA_PLATFORM=offscreen WINEPATH="Z:${prefix//\//\\}\\bin" \
  wine zarn_tests.exe --gtest_brief=1 >"$out/tests.txt" 2>&1); then
  bad "des tests échouent sous Wine (voir $out/tests.txt)"
fi
tail -n 3 "$out/tests.txt"

# --- 4. The window ---------------------------------------------------------------------------------

say "La fenêtre sous Xvfb, 1024x768"
# Wine's desktop process keeps the display it was started with: the earlier steps ran without one,
# so their Wine processes are ended first, or the window would find no display driver.
wineserver -k 2>/dev/null || true
wineserver -w
# Run from the portable folder, as a teacher does from a USB stick.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  cd "$1" && wine zarn.exe exemples/verin-double-effet.zrw >/dev/null 2>&1 &
  for _ in $(seq 60); do
    xdotool search --name "ZARN verin-double-effet" >/dev/null 2>&1 && break
    sleep 1
  done
  sleep 5
  import -window root "$2"
  xdotool search --name "ZARN verin-double-effet" >/dev/null 2>&1 || exit 1
  wineserver -k
' _ "$dist_dir" "$out/fenetre.png" || bad "la fenêtre de Zarn ne s'est pas montrée"
[ -s "$out/fenetre.png" ] && say "Capture : $out/fenetre.png"

# --- 5. The installer ------------------------------------------------------------------------------
# Wine's HKEY_CLASSES_ROOT does not show the user's own classes (HKCU\Software\Classes) as
# Windows does, so a double click cannot be tried here: the keys are read back instead.

say "Installation silencieuse"
wineserver -w
user_dir=$(wine cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r') || true
unix_user_dir=$(winepath -u "$user_dir" 2>/dev/null) || true
[ -n "$unix_user_dir" ] || bad "le dossier de l'utilisateur de Wine est introuvable"
install_dir=$unix_user_dir/AppData/Local/Programs/Zarn
start_menu_link=$unix_user_dir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Zarn.lnk
wine "$setup" /S
wineserver -w
query() { wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p'; }
[ -e "$install_dir/zarn.exe" ] || bad "zarn.exe n'est pas installé dans $install_dir"
[ -e "$start_menu_link" ] || bad "l'entrée Zarn du menu Démarrer manque"
python3 -c 'import sys; sys.exit("Dessiner et simuler des schémas pneumatiques".encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
  "$start_menu_link" 2>/dev/null || bad "l'entrée du menu Démarrer n'a pas sa description française"
[ "$(query 'HKCU\Software\Classes\.zrw')" = "Zarn.Schema" ] || bad "le type .zrw n'est pas associé à Zarn"
query 'HKCU\Software\Classes\Zarn.Schema\shell\open\command' | grep -q 'zarn.exe" "%1"' ||
  bad "la commande d'ouverture des .zrw manque"
ls "$(winepath -u "$(wine cmd /c 'echo %USERPROFILE%\Documents' 2>/dev/null | tr -d '\r')")/Zarn/Exemples/"*.zrw \
  >/dev/null 2>&1 || bad "les exemples ne sont pas dans les documents"
say "Désinstallation silencieuse"
wine "$install_dir/desinstaller.exe" /S
wineserver -w
# The uninstaller works from a copy of itself, which ends after the one started.
for _ in $(seq 30); do [ -e "$install_dir" ] || break; sleep 1; done
[ ! -e "$install_dir" ] || bad "le dossier d'installation est resté"
[ ! -e "$start_menu_link" ] || bad "l'entrée du menu Démarrer est restée"
[ -z "$(query 'HKCU\Software\Classes\.zrw')" ] || bad "le type .zrw est resté"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarn' >/dev/null 2>&1 &&
  bad "l'entrée de désinstallation est restée"

if [ "$failures" -ne 0 ]; then
  echo "$failures vérification(s) en échec" >&2
  exit 1
fi
say "Tout est conforme sous Wine"
