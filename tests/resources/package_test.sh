#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it: its control fields, exactly the files `cmake --install`
# installs, hardened programs that need nothing of the build folder, and that work unpacked.
# Usage: package_test.sh PACKAGE.deb BUILD_DIR VERSION SHOWN_VERSION
set -euo pipefail
source "$(dirname "$0")/require_tool.sh"
deb=$1 build=$2 version=$3 shown=$4
require_tool dpkg-deb dpkg
[ -f "$deb" ] || { echo "no package $deb: cmake --build --preset release --target package"; exit 1; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
status=0
fail() {
  echo "$*"
  status=1
}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillon ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Section)" ] || fail "no Section"
[ "$(field Description | wc -l)" -gt 1 ] || fail "no long description"
# Worked out from the programs, so the libraries they link are named with their versions.
for library in libc6 libqt6widgets6 libsqlite3-0; do
  field Depends | grep -q "$library (>= " || fail "Depends does not name $library: $(field Depends)"
done

dpkg-deb -x "$deb" "$folder/unpacked"
cmake --install "$build" --prefix "$folder/installed/usr" >/dev/null
listing() { (cd "$1" && find . ! -type d | sort); }
if ! diff <(listing "$folder/installed") <(listing "$folder/unpacked") >"$folder/difference"; then
  fail "the package's files are not those of cmake --install:"
  cat "$folder/difference"
fi

usr=$folder/unpacked/usr
# The software centres' view of the installed tree: the description with its desktop entry
# and icon.
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate-tree --no-net --pedantic "$folder/unpacked" >"$folder/appstream" 2>&1 ||
    { fail "appstreamcli validate-tree:"; cat "$folder/appstream"; }
fi
# Debian's own checks of a package: no error and no warning.
if command -v lintian >/dev/null 2>&1; then
  findings=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
  [ -z "$findings" ] || fail "lintian: $findings"
fi
if command -v readelf >/dev/null 2>&1; then
  for program in quillon quillon-cli; do
    file=$usr/bin/$program
    ! readelf -d "$file" | grep -Eq 'R(UN)?PATH' || fail "$program has a library path"
    # Built hardened as Debian's own packages are (cmake/Hardening.cmake), the compilers' notes
    # stripped.
    readelf -dW "$file" | grep -Eq 'FLAGS_1.* PIE' || fail "$program is not position-independent"
    readelf -lW "$file" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
    readelf -dW "$file" | grep -Eq 'FLAGS.* BIND_NOW' || fail "$program is not bound at start"
    symbols=$(readelf --dyn-syms -W "$file")
    grep -q ' __stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
    grep -Eq ' __[a-z_]+_chk(@| )' <<<"$symbols" || fail "$program calls no fortified functions"
    ! readelf -SW "$file" | grep -q '\.comment' || fail "$program keeps its .comment section"
  done
fi
calc=$(env -u LD_LIBRARY_PATH "$usr/bin/quillon-cli" calc --amount 187500 --rate 6.375 --term 30 \
  --first 2001-03-15 --today 2024-06-15) || fail "quillon-cli calc failed"
case "$calc" in
  '{"payment":"1169.76",'*) ;;
  *) fail "quillon-cli calc: ${calc:0:80}" ;;
esac
listed=$(env -u LD_LIBRARY_PATH "$usr/bin/quillon-cli" list "$usr/share/quillon/Example.tvq") ||
  fail "the shipped example cannot be listed"
[ -n "$listed" ] || fail "the shipped example holds no loans"
seen=$(env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$usr/bin/quillon" --version) || fail "quillon --version failed"
[ "$seen" = "quillon $shown" ] || fail "quillon --version: $seen"
exit $status
