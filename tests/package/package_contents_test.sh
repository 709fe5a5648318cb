#!/usr/bin/env bash
# The Debian package as apt sees it: its control fields (dependencies found
# by dpkg-shlibdeps, from the optimised build, not the sanitizers'), its
# exact file list with owners and modes, icons of the sizes their folders
# say, and the version of the top CMakeLists.txt in the program, the
# metainfo and the manual page.
#   package_contents_test.sh PACKAGE VERSION
set -uo pipefail

deb=$1
version=$2
for tool in dpkg-deb file; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[[ -f $deb ]] || { echo "FAIL: no package $deb"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == tolvara ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), not $version"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture: $(field Architecture)"
[[ $(field Section) == graphics ]] || fail "Section: $(field Section)"
depends=$(field Depends)
for library in libc6 libstdc++6 libjpeg62-turbo libpng16-16 libtiff6 libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ ", $depends" == *", $library ("* ]] || fail "Depends lacks $library: $depends"
done
[[ ! $depends =~ asan|ubsan ]] || fail "the package holds a sanitizer build: $depends"

# Every entry, as "mode owner path"; folders as tar lists them.
dpkg-deb --contents "$deb" | awk '{ print $1, $2, $6 }' | sort -k3 >"$work/contents"
expected() {
    local folder
    for folder in ./usr/ ./usr/bin/ ./usr/share/ ./usr/share/applications/ ./usr/share/doc/ \
        ./usr/share/doc/tolvara/ ./usr/share/icons/ ./usr/share/icons/hicolor/ ./usr/share/man/ \
        ./usr/share/man/man1/ ./usr/share/metainfo/; do
        echo "drwxr-xr-x root/root $folder"
    done
    echo "-rwxr-xr-x root/root ./usr/bin/tolvara"
    echo "-rw-r--r-- root/root ./usr/share/applications/tolvara.desktop"
    echo "-rw-r--r-- root/root ./usr/share/doc/tolvara/changelog.gz"
    echo "-rw-r--r-- root/root ./usr/share/doc/tolvara/copyright"
    local size
    for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256 scalable; do
        echo "drwxr-xr-x root/root ./usr/share/icons/hicolor/$size/"
        echo "drwxr-xr-x root/root ./usr/share/icons/hicolor/$size/apps/"
    done
    for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
        echo "-rw-r--r-- root/root ./usr/share/icons/hicolor/$size/apps/tolvara.png"
    done
    echo "-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/tolvara.svg"
    echo "-rw-r--r-- root/root ./usr/share/man/man1/tolvara.1.gz"
    echo "-rw-r--r-- root/root ./usr/share/metainfo/io.github.tolvara.Tolvara.metainfo.xml"
}
expected | sort -k3 >"$work/expected"
diff -u "$work/expected" "$work/contents" >&2 || fail "the file list differs (- expected, + in the package)"

dpkg-deb -x "$deb" "$work/root"
root=$work/root
# The program runs from the package, stripped, and knows its version.
file -L "$root/usr/bin/tolvara" | grep -q 'ELF 64-bit .*, stripped' || fail "not a stripped program: $(file "$root/usr/bin/tolvara")"
printed=$(env -u DISPLAY "$root/usr/bin/tolvara" --version 2>/dev/null | head -1)
[[ $printed == "tolvara $version" ]] || fail "the packaged program says [$printed]"
for size in 16 24 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/tolvara.png
    file "$icon" | grep -q "PNG image data, $size x $size," || fail "icon of $size: $(file "$icon")"
done
grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$root/usr/share/metainfo/io.github.tolvara.Tolvara.metainfo.xml" ||
    fail "the metainfo's release is not $version"
# The licence, as Debian's machine-readable copyright file and the software
# centre state it; the full text is the system's own copy.
copyright=$root/usr/share/doc/tolvara/copyright
[[ $(head -1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "the copyright file is not in the machine-readable format"
[[ $(grep -c '^License: GPL-3+$' "$copyright") == 2 ]] || fail "the copyright file does not license every file under GPL-3+"
grep -q '"/usr/share/common-licenses/GPL-3"' "$copyright" || fail "the copyright file does not point to the licence's text"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$root/usr/share/metainfo/io.github.tolvara.Tolvara.metainfo.xml" ||
    fail "the metainfo does not name the project's licence"
zcat "$root/usr/share/man/man1/tolvara.1.gz" | grep -q "^\.TH TOLVARA 1 \"[0-9-]*\" \"Tolvara $version\"" ||
    fail "the manual page is not of version $version"
zcat "$root/usr/share/doc/tolvara/changelog.gz" | head -1 | grep -q "^tolvara ($version) " ||
    fail "the changelog's last entry is not $version"

((failures == 0)) || exit 1
echo "PASS"
