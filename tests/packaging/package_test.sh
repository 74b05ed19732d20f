#!/usr/bin/env bash
# Checks the two Debian packages that package.sh built in build-package/: lintian finds no
# error, the dependencies the library scan cannot see are there, each package holds exactly
# its files, the unpacked programs run (--version, a typesetting of the sample, a
# traditional conversion, the desktop program without a display), and the manual pages,
# the desktop entry and the AppStream data are valid.
#   package_test.sh BUILD_PACKAGE_DIR
set -euo pipefail
packages=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cli_deb=$(echo "$packages"/lumetta-cli_*_amd64.deb)
desktop_deb=$(echo "$packages"/lumetta_*_amd64.deb)
[[ -f $cli_deb && -f $desktop_deb ]] || fail "missing packages in $packages"

echo "lintian"
lintian --no-tag-display-limit "$cli_deb" "$desktop_deb" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
grep -q '^E:' "$work/lintian" && fail "lintian reports errors"

echo "dependencies"
cli_depends=$(dpkg-deb -f "$cli_deb" Depends)
desktop_depends=$(dpkg-deb -f "$desktop_deb" Depends)
[[ $cli_depends == *libopencc1.1* ]] || fail "lumetta-cli does not depend on OpenCC: $cli_depends"
[[ $cli_depends != *libqt6* ]] || fail "lumetta-cli depends on Qt: $cli_depends"
[[ $desktop_depends == *libopencc1.1* ]] || fail "lumetta does not depend on OpenCC"
[[ $desktop_depends == *fonts-wqy-microhei* ]] || fail "lumetta names no CJK font"
[[ $desktop_depends == *"lumetta-cli (="* ]] || fail "lumetta does not depend on lumetta-cli"
[[ $desktop_depends == *libqt6widgets6* ]] || fail "the library scan missed Qt: $desktop_depends"

echo "contents"
contents() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sort; }
diff <(contents "$cli_deb") - <<'LIST' || fail "lumetta-cli holds other files"
./usr/bin/lumetta-cli
./usr/share/bash-completion/completions/lumetta-cli
./usr/share/doc/lumetta-cli/changelog.gz
./usr/share/doc/lumetta-cli/copyright
./usr/share/man/man1/lumetta-cli.1.gz
LIST
diff <(contents "$desktop_deb") - <<'LIST' || fail "lumetta holds other files"
./usr/bin/lumetta
./usr/share/applications/org.example.lumetta.Lumetta.desktop
./usr/share/doc/lumetta/changelog.gz
./usr/share/doc/lumetta/copyright
./usr/share/icons/hicolor/128x128/apps/org.example.lumetta.Lumetta.png
./usr/share/icons/hicolor/16x16/apps/org.example.lumetta.Lumetta.png
./usr/share/icons/hicolor/22x22/apps/org.example.lumetta.Lumetta.png
./usr/share/icons/hicolor/24x24/apps/org.example.lumetta.Lumetta.png
./usr/share/icons/hicolor/256x256/apps/org.example.lumetta.Lumetta.png
./usr/share/icons/hicolor/32x32/apps/org.example.lumetta.Lumetta.png
./usr/share/icons/hicolor/48x48/apps/org.example.lumetta.Lumetta.png
./usr/share/icons/hicolor/64x64/apps/org.example.lumetta.Lumetta.png
./usr/share/icons/hicolor/scalable/apps/org.example.lumetta.Lumetta.svg
./usr/share/man/man1/lumetta.1.gz
./usr/share/metainfo/org.example.lumetta.Lumetta.metainfo.xml
LIST

echo "the unpacked programs"
dpkg-deb -x "$cli_deb" "$work/root"
dpkg-deb -x "$desktop_deb" "$work/root"
cli="$work/root/usr/bin/lumetta-cli"
version=$(dpkg-deb -f "$cli_deb" Version)
[[ $("$cli" --version) == "lumetta-cli $version" ]] || fail "lumetta-cli --version: $("$cli" --version)"
expected=$("$root/build/src/cli/lumetta-cli" --defaults "$root/samples/webcopy.txt" | md5sum)
[[ $("$cli" --defaults "$root/samples/webcopy.txt" | md5sum) == "$expected" ]] ||
    fail "the packaged lumetta-cli typesets the sample differently"
[[ $(printf '软件' | "$cli" convert --to traditional --output-encoding utf-8) == '軟件' ]] ||
    fail "the packaged lumetta-cli does not convert to traditional characters"
[[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/lumetta" --version) == "lumetta $version" ]] ||
    fail "lumetta --version without a display"

echo "manual pages, desktop entry, AppStream data"
for page in "$work"/root/usr/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man warns about $page: $warnings"
done
desktop-file-validate "$work/root/usr/share/applications/org.example.lumetta.Lumetta.desktop" ||
    fail "the desktop entry is not valid"
appstreamcli validate --no-net \
    "$work/root/usr/share/metainfo/org.example.lumetta.Lumetta.metainfo.xml" ||
    fail "the AppStream data is not valid"
echo "packages: ok"
