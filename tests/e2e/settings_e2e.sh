#!/usr/bin/env bash
# End to end: the settings kept from one run of the program to the next, in
# the user's settings folder ($XDG_CONFIG_HOME/Tolvara/Tolvara.conf). A first
# run starts as always; the user's changes are written as they are made; a
# second process shows each kept value with its handler's work done (the
# captions of the language, the zoom label); --reset-settings starts from the
# defaults again. Read back from the accessibility bus (tests/e2e/accessible.py).
#   settings_e2e.sh PROGRAM
set -euo pipefail

program=$1
# Skips without the accessibility tools; a session bus of its own (sets `accessible`).
source "$(dirname "$0")/accessibility_session.sh"

# A private X server, clean-up, polling, and XDG_CONFIG_HOME in the scratch folder.
source "$(dirname "$0")/x_session.sh"
settings=$XDG_CONFIG_HOME/Tolvara/Tolvara.conf
fail() {
    echo "FAIL: $*" >&2
    echo "--- labels:" >&2
    /usr/bin/python3 "$accessible" labels >&2 || true
    echo "--- settings:" >&2
    cat "$settings" >&2 || true
    if [[ -f $work/app.log ]]; then echo "--- program output:" >&2; cat "$work/app.log" >&2; fi
    exit 1
}

has_label() {
    local labels
    labels=$(/usr/bin/python3 "$accessible" labels) && grep -qxF -- "$1" <<<"$labels"
}
expect_label() { wait_for 10 has_label "$1" || fail "no label \"$1\""; }
checked_in() { [[ $(/usr/bin/python3 "$accessible" checked "$1") == "$2" ]]; }
expect_checked() { wait_for 10 checked_in "$1" "$2" || fail "\"$2\" is not what is checked in \"$1\""; }
# The spin boxes' texts: the DPI, the known length, the radius.
spins_are() { [[ $(/usr/bin/python3 "$accessible" spins | tr '\n' ' ') == "$1 " ]]; }
expect_spins() { wait_for 10 spins_are "$1" || fail "the spin boxes show $(/usr/bin/python3 "$accessible" spins | tr '\n' ' '), not $1"; }
kept() { grep -qxF -- "$1" "$settings" 2>/dev/null; }
expect_kept() { wait_for 10 kept "$1" || fail "the settings file has no line \"$1\""; }

choose() {
    local where
    where=$(/usr/bin/python3 "$accessible" where "$1" "$2") || fail "no \"$2\" in \"$1\""
    # shellcheck disable=SC2086  # "X Y"
    xdotool mousemove $where click 1
    sleep 0.3
}

/usr/bin/python3 "$accessible" labels >/dev/null 2>&1 || true

# Starts the program with the arguments given and waits for its window.
start() {
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tolvara$' | head -1) || fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_x=$X
    win_y=$Y
}
# A spin box of GroupBox1 (at 304, 29 in the panel) given its place in the group: typed into as a user does.
type_into() {
    xdotool mousemove $((win_x + 304 + $1 + 30)) $((win_y + 29 + $2 + 11)) click 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$3"
    xdotool key Tab
    sleep 0.3
}

# The first run: no settings yet, the usual start.
[[ ! -e $settings ]] || fail "settings before the first run"
start
expect_label "Zoom :"
expect_label "Radius of drawing circles :"
expect_checked Language English
expect_kept "language=en"
choose Language French
expect_label "Rayon des cercles de dessin :"
expect_kept "language=fr"
choose Mesure Segments
expect_kept "mode=segments"
# The track bar (at 144, 182 in the panel), taken to its end with the keyboard.
xdotool mousemove $((win_x + 144 + 5)) $((win_y + 182 + 10)) click 1
xdotool key End
expect_label "Zoom : 100 %"
expect_kept "zoom=100"
type_into 152 62 25
type_into 536 18 7
expect_kept "knownLength=25"
expect_kept "radius=7"
expect_spins "300 25 7"
stop_program

# A second process on the same settings: each value shown, its handler run.
start
expect_label "Rayon des cercles de dessin :"
expect_label "Zoom : 100 %"
expect_checked Langue "Français"
expect_checked Mesure Segments
expect_spins "300 25 7"
stop_program

# --reset-settings: the defaults again, the kept values forgotten.
start --reset-settings
expect_label "Zoom :"
expect_label "Radius of drawing circles :"
expect_checked Metric Segment
expect_spins "300 10 3"
expect_kept "language=en"
kept "zoom=100" && fail "the reset kept the zoom"
kill -0 "$app_pid" 2>/dev/null || fail "the program died"
echo "PASS"
