#!/usr/bin/env bash
# Builds the Debian package of Tolvara from the optimised build tree that
# scripts/run.sh uses (build/release), and prints its path:
#   build/release/tolvara_VERSION_ARCH.deb
# Its dependencies are found by dpkg-shlibdeps.
#
#   scripts/package.sh --check
# then also installs it with apt, starts the installed program on a picture
# under a virtual X server, saves a screenshot (build/package-check.png),
# and removes the package again, checking that none of its files is left.
# That changes the machine (root or sudo), so no test runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: scripts/package.sh [--check]" >&2; exit 2 ;;
esac

scripts/deps.sh
# Packaging builds what it installs, not the tests (CMAKE_SKIP_INSTALL_ALL_DEPENDENCY).
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build build/release --target tolvara tolvara_data -j"$(nproc)"
output=$(cd build/release && cpack --config CPackConfig.cmake)
deb=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$output")
[[ -f $deb ]] || { echo "$output" >&2; echo "no package was made" >&2; exit 1; }
echo "$deb"
((check)) || exit 0

# The install check, on a private X server (tests/e2e/x_session.sh: $work,
# wait_for, windows_titled, pixel_near, fail).
version=$(dpkg-deb --field "$deb" Version)
deb=$(realpath "$deb")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
source tests/e2e/x_session.sh
installed=0
remove_package() {
    if ((installed)); then DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 remove -y -qq tolvara >/dev/null; fi
    installed=0
}
# A failed check does not leave the package installed.
trap 'remove_package; cleanup' EXIT

DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq --reinstall "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt could not install $deb"; }
installed=1
# The package's own files (the folders it shares with others aside).
mapfile -t files < <(dpkg-query -L tolvara | while read -r f; do if [[ -f $f ]]; then echo "$f"; fi; done)
((${#files[@]} > 0)) || fail "dpkg lists no file of tolvara"
[[ $(command -v tolvara) == /usr/bin/tolvara ]] || fail "tolvara is not /usr/bin/tolvara"
[[ $(tolvara --version | head -1) == "tolvara $version" ]] || fail "the installed tolvara says $(tolvara --version)"
# The desktop's cache, updated by dpkg's trigger, offers it for each picture type.
for type in image/jpeg image/png image/tiff; do
    grep -q "^$type=.*tolvara\.desktop" /usr/share/applications/mimeinfo.cache ||
        fail "the desktop does not offer tolvara for $type"
done

# The installed program started on a picture, as "Open with" starts it: a
# green picture of 1200 x 800 at 150 dpi crossed by a white line.
picture_colour=30a050
convert -size 1200x800 "xc:#$picture_colour" -stroke white -strokewidth 6 -draw "line 60,60 1140,740" \
    -units PixelsPerInch -density 150 "$work/picture.png"
(cd "$work" && exec /usr/bin/tolvara picture.png) >"$work/app.log" 2>&1 &
app_pid=$!
wait_for 30 has_main_window || fail "the installed program shows no window"
eval "$(xdotool getwindowgeometry --shell "$(main_windows | head -1)")"
# The view lies below the 233 pixels of the top panel; at the start-up zoom of
# 30 % the picture fills 360 x 240 of it.
wait_for 20 pixel_near $((X + 2 + 40)) $((Y + 235 + 200)) "$picture_colour" 24 ||
    fail "the picture is not shown: $(pixel $((X + 2 + 40)) $((Y + 235 + 200)))"
[[ $(main_window_title) == "picture.png — Tolvara" ]] || fail "the window is titled [$(main_window_title)]"
mkdir -p build
import -display "$DISPLAY" -window root build/package-check.png
echo "screenshot: build/package-check.png"
stop_program

remove_package
[[ $(dpkg-query -W -f='${db:Status-Status}' tolvara 2>/dev/null || true) =~ ^(not-installed)?$ ]] ||
    fail "dpkg still knows tolvara: $(dpkg-query -W -f='${db:Status-Status}' tolvara)"
for f in "${files[@]}"; do
    [[ ! -e $f ]] || fail "left behind after apt remove: $f"
done
! grep -q tolvara /usr/share/applications/mimeinfo.cache || fail "the desktop's cache still names tolvara"
echo "install check passed: $deb installed, started, removed without a trace"
