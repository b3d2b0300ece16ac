#!/usr/bin/env bash
# install_test.sh <build folder>: the build installed into a prefix of its own, made read-only as
# a system folder is, and the installed program run from <prefix>/bin with nothing of the build
# tree: its version, its manual page, and a command file that exports the sample as PDF. The
# desktop files are read back by desktop-file-validate, appstreamcli and xdg-mime on a desktop
# that knows only the prefix.
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/mrl-install-XXXXXX")
prefix=$work/prefix
cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" --component program >"$work/install.log" || {
  cat "$work/install.log"
  fail "the install failed"
}
chmod -R a-w "$prefix"

# The layout: the program reached from bin/, everything else under lib/mrlcad and share/.
[ -L "$prefix/bin/mrlcad" ] || fail "bin/mrlcad is not a link"
[ "$(readlink -f "$prefix/bin/mrlcad")" = "$(readlink -f "$prefix/lib/mrlcad/mrlcad")" ] ||
  fail "bin/mrlcad does not lead to lib/mrlcad/mrlcad"
for f in lib/mrlcad/ORMID.so lib/mrlcad/Hollin.so lib/mrlcad/MrlPdf.so lib/mrlcad/Kvntl_uk.so \
  share/mrlcad/SYM.DEF share/mrlcad/Symbols share/mrlcad/Samples/MotorStarter.PRO \
  share/mrlcad/Database/Components.sqlite share/mrlcad/MRLCAD.SPL lib/mrlcad/SYM.DEF \
  lib/mrlcad/Symbols share/applications/org.mrlcad.Mrlcad.desktop \
  share/mime/packages/org.mrlcad.Mrlcad.xml share/metainfo/org.mrlcad.Mrlcad.metainfo.xml \
  share/icons/hicolor/scalable/apps/org.mrlcad.Mrlcad.svg \
  share/icons/hicolor/48x48/apps/org.mrlcad.Mrlcad.png \
  share/icons/hicolor/256x256/mimetypes/org.mrlcad.Mrlcad-project.png; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
stray=$(cd "$prefix" && find . -mindepth 1 -maxdepth 1 ! -name bin ! -name lib ! -name share)
[ -z "$stray" ] || fail "installed outside bin/, lib/ and share/: $stray"
for f in "$prefix"/lib/mrlcad/*; do
  [ -e "$f" ] || fail "a dangling link: $f"
done

# The installed program in a home of its own, with no variable that names the build.
home=$work/home
mkdir -p "$home/config/mrlcad" "$home/data" "$home/cache" "$home/state" "$home/work"
run() {
  env -u MRL_PROGRAM_DIR -u MRL_SOURCE_DIR HOME="$home" XDG_CONFIG_HOME="$home/config" \
    XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" \
    XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_CONFIG_DIRS="$work/sysconfig" \
    XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORM=offscreen "$@"
}
cd "$home/work"
version=$(run "$prefix/bin/mrlcad" --version) || fail "mrlcad --version ended with $?"
echo "$version" | grep -q "17\.0" || fail "mrlcad --version printed: $version"
# Its manual page, as man reads it: without a warning, and every switch --help lists.
page=$prefix/share/man/man1/mrlcad.1.gz
warnings=$(LC_ALL=C man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot read $page"
[ -z "$warnings" ] || fail "man warns about $page: $warnings"
shown=$(LC_ALL=C MANWIDTH=200 man -l "$page" 2>/dev/null)
switches=$(run "$prefix/bin/mrlcad" --help | awk '/^  [^ ]/ {print $1}')
[ -n "$switches" ] || fail "mrlcad --help lists no switch"
for switch in $switches; do
  echo "$shown" | grep -q -F -e "$switch" || fail "the manual page lacks the switch $switch: $shown"
done

cp "$prefix/share/mrlcad/Samples/MotorStarter.PRO" "$home/work/"
chmod u+w "$home/work/MotorStarter.PRO"
printf '[PageSetup]\nSize=A3|420000,297000,-20000,-10000,-10000,-10000\n[PDFExport]\nOpenPDFFile=No\n' \
  >"$home/config/mrlcad/KvnCad.INI"
printf 'FILESAVEAS .PDF\nFILEEXIT NO\n' >"$home/work/export.cmd"
run "$prefix/bin/mrlcad" "$home/work/MotorStarter.PRO" "$home/work/export.cmd" \
  >"$work/program.log" 2>&1 || {
  tail -40 "$work/program.log"
  fail "the program ended with $? on the command file"
}
pdf=$home/work/MotorStarter.pdf
[ -s "$pdf" ] || {
  tail -40 "$work/program.log"
  fail "the command file wrote no PDF"
}
qpdf --check "$pdf" >/dev/null || fail "qpdf finds the PDF broken"
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 5 ] || fail "the PDF has $pages pages, the sample 5"
# A symbol the page draws from the installed library shows its designation.
pdftotext "$pdf" - | grep -q -- "-M1" || fail "the PDF does not show the motor -M1"

# The desktop files, as the desktop's own tools read them.
for entry in "$prefix"/share/applications/*.desktop; do
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $entry: $out"
  [ -z "$out" ] || fail "desktop-file-validate $entry: $out"
done
appstreamcli validate --no-net --explain "$prefix/share/metainfo/org.mrlcad.Mrlcad.metainfo.xml" ||
  fail "appstreamcli finds the metainfo invalid"
xmllint --noout "$prefix/share/mime/packages/org.mrlcad.Mrlcad.xml" || fail "the MIME package is no XML"
[ -s "$prefix/share/mime/mime.cache" ] || fail "the install made no MIME cache"
[ -s "$prefix/share/applications/mimeinfo.cache" ] || fail "the install made no desktop cache"

# Types by extension, and by the first line where the name tells nothing.
cp "$prefix/share/mrlcad/Symbols/IEC_CO.SYM" "$home/work/"
cp "$home/work/MotorStarter.PRO" "$home/work/motor-starter"
cp "$prefix/share/mrlcad/Symbols/IEC_CO.SYM" "$home/work/contact"
printf 'FILEOPEN x.PRO\n' >"$home/work/script"
cp "$prefix/share/mrlcad/Templates/Parts/Parts list.STD" "$home/work/list.std"
for row in "MotorStarter.PRO application/x-mrlcad-project" \
  "motor-starter application/x-mrlcad-project" "IEC_CO.SYM application/x-mrlcad-symbol" \
  "contact application/x-mrlcad-symbol" "export.cmd application/x-mrlcad-commands" \
  "script application/x-mrlcad-commands" "list.std application/x-mrlcad-template"; do
  set -- $row
  type=$(run xdg-mime query filetype "$home/work/$1")
  [ "$type" = "$2" ] || fail "xdg-mime gives $1 the type \"$type\", not $2"
done
for row in "application/x-mrlcad-project org.mrlcad.Mrlcad.desktop" \
  "application/x-mrlcad-symbol org.mrlcad.Mrlcad-symbol.desktop"; do
  set -- $row
  default=$(run xdg-mime query default "$1")
  [ "$default" = "$2" ] || fail "xdg-mime gives $1 the default \"$default\", not $2"
done
echo "install test: installed in $prefix and run from its bin/"
