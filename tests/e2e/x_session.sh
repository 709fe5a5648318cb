# Helpers of the end-to-end tests, sourced by them: a private virtual X
# server, polling, screen pixels, and clean-up of what the test started.
# Sets `work` (a scratch folder) and DISPLAY; the test sets app_pid when it
# starts the program.

for tool in Xvfb xdotool import convert xclip; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
# Ends the program this test started, if it runs.
stop_program() {
    if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
    app_pid=""
}
cleanup() {
    # Everything this test started goes, whatever the outcome.
    stop_program
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
# A test runner's timeout or an interrupt still goes through the clean-up.
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*" >&2
    if [[ -f $work/app.log ]]; then echo "--- program output:" >&2; cat "$work/app.log" >&2; fi
    exit 1
}

# Polls `command` every 0.2 s for up to `seconds`.
wait_for() {
    local seconds=$1
    shift
    local tries=$((seconds * 5))
    while ((tries-- > 0)); do
        if "$@"; then return 0; fi
        sleep 0.2
    done
    return 1
}

# Types FILE into the open dialog `dialog` (its file name field has the focus
# when it opens) and accepts it, until the dialog closes. On a loaded machine
# the dialog may show before it takes keys, and its completer may take the
# first Return: the field is then typed afresh.
accept_in_dialog() {
    local dialog=$1 file=$2
    for _ in 1 2 3; do
        xdotool windowfocus --sync "$dialog"
        xdotool key ctrl+a
        xdotool type --delay 10 "$file"
        sleep 0.3
        xdotool key Return
        wait_for 8 bash -c "! xdotool search --onlyvisible --name '^Open' >/dev/null" && return 0
    done
    return 1
}

# The screen's pixel at (x, y) as RRGGBB, from a fresh screenshot.
pixel() {
    import -display "$DISPLAY" -window root "$work/shot.png"
    convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr -d '#'
}

# True when colour $1 (RRGGBB) is within $3 of $2 on every channel.
near() {
    local a=$1 b=$2 tolerance=$3 i
    for i in 0 2 4; do
        local d=$((16#${a:i:2} - 16#${b:i:2}))
        ((d < 0)) && d=$((-d))
        ((d <= tolerance)) || return 1
    done
}

pixel_near() { near "$(pixel "$1" "$2")" "$3" "$4"; }

# The visible windows whose title is exactly $1 (xdotool's own match ignores case).
windows_titled() {
    local w
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [[ $(xdotool getwindowname "$w" 2>/dev/null) == "$1" ]] && echo "$w"
    done
    return 0
}
has_window_titled() { [[ -n $(windows_titled "$1") ]]; }

# The program's main window, whatever picture its title names ("Tolvara",
# "photo.jpg — Tolvara").
main_windows() {
    local w name
    for w in $(xdotool search --onlyvisible --name 'Tolvara$' 2>/dev/null); do
        name=$(xdotool getwindowname "$w" 2>/dev/null)
        [[ $name == Tolvara || $name == *" — Tolvara" ]] && echo "$w"
    done
    true
}
has_main_window() { [[ -n $(main_windows) ]]; }
# The main window's title.
main_window_title() { xdotool getwindowname "$(main_windows | head -1)" 2>/dev/null; }

# A free display chosen by the server itself, so parallel runs cannot collide.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
# The program goes to that server, whatever platform the caller's tests use.
unset QT_QPA_PLATFORM
# Its settings are kept in the test's scratch folder: every run starts as at a
# first start, whatever the user running the tests has set.
export XDG_CONFIG_HOME=$work/config
# And its recovery file too: a run the test ends leaves one, which the next
# test's program would offer back.
export XDG_STATE_HOME=$work/state
