#!/usr/bin/env bash
# package_size_test.sh <source folder>: a small tree packed with the Debian package's own settings
# (cmake/debian/Package.cmake), laid out as the program's: a program file and a shared library
# under lib/mrlcad and a link to the program in bin/. dpkg-deb reads the package back: its
# Installed-Size counts the program once and the link as a link, its files and link are those
# installed, owned by root, their checksums those of md5sums, the data xz-compressed, and no
# maintainer script runs ldconfig for the library.
set -euo pipefail
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/mrl-package-size-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package size test: $*" >&2
  exit 1
}

mkdir "$work/tree"
cat >"$work/tree/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(mrlcad VERSION 0.1.0 LANGUAGES C)
# 640 KiB that do not compress to nothing.
string(RANDOM LENGTH 655360 RANDOM_SEED 7 text)
file(WRITE \${CMAKE_BINARY_DIR}/mrlcad "\${text}")
install(FILES \${CMAKE_BINARY_DIR}/mrlcad DESTINATION lib/mrlcad)
file(WRITE \${CMAKE_BINARY_DIR}/probe.c "int probe(void) { return 1; }\\n")
add_library(probe SHARED \${CMAKE_BINARY_DIR}/probe.c)
install(TARGETS probe LIBRARY DESTINATION lib/mrlcad)
install(CODE "
set(root \"\\\$ENV{DESTDIR}\\\${CMAKE_INSTALL_PREFIX}\")
file(MAKE_DIRECTORY \"\\\${root}/bin\")
file(CREATE_LINK ../lib/mrlcad/mrlcad \"\\\${root}/bin/mrlcad\" SYMBOLIC)
")
include($src/cmake/debian/Package.cmake)
EOF
cmake -S "$work/tree" -B "$work/build" >"$work/cmake.log" 2>&1 || {
  cat "$work/cmake.log"
  fail "the tree does not configure"
}
(cd "$work/build" && cmake --build . && cpack -G DEB) >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  fail "cpack failed"
}
deb=$work/build/mrlcad_0.1.0_amd64.deb
[ -f "$deb" ] || fail "cpack made no mrlcad_0.1.0_amd64.deb: $(ls "$work/build")"

# 640 KiB of the program, the library's few KiB, 1 KiB for the link and each folder (/, usr,
# usr/bin, usr/lib, usr/lib/mrlcad): counted twice, the program made it over 1280.
size=$(dpkg-deb -f "$deb" Installed-Size)
library=$(($(stat -c %s "$work/build/libprobe.so") / 1024 + 1))
[ "$size" -ge $((640 + library)) ] && [ "$size" -le $((660 + library)) ] ||
  fail "Installed-Size is $size KiB for 640 KiB of the program, $library KiB of the library and a link"

listing=$(dpkg-deb --contents "$deb")
echo "$listing" | grep -q -E '^lrwxrwxrwx root/root .* \./usr/bin/mrlcad -> \.\./lib/mrlcad/mrlcad$' ||
  fail "bin/mrlcad is no link to the program: $listing"
echo "$listing" | grep -q -E '^-rw-r--r-- root/root +655360 .* \./usr/lib/mrlcad/mrlcad$' ||
  fail "the program is not there whole, owned by root: $listing"
ar t "$deb" | grep -qx data.tar.xz || fail "the data are not xz-compressed: $(ar t "$deb" | tr '\n' ' ')"

dpkg-deb --extract "$deb" "$work/files"
dpkg-deb --control "$deb" "$work/control"
cmp "$work/build/mrlcad" "$work/files/usr/lib/mrlcad/mrlcad" || fail "the program's bytes changed"
[ -f "$work/files/usr/lib/mrlcad/libprobe.so" ] || fail "the library is not in the package"
for script in postinst postrm; do
  [ ! -e "$work/control/$script" ] || fail "the package has a $script: $(cat "$work/control/$script")"
done
(cd "$work/files" && md5sum --quiet -c "$work/control/md5sums") || fail "md5sums do not match the files"
echo "package size test: Installed-Size $size KiB"
