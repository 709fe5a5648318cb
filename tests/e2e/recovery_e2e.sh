#!/usr/bin/env bash
# End to end: nothing lost on a crash. The real program is killed with
# SIGKILL at several moments of a session (after presses, after a
# calibration, after a second picture), started again and answered Restore:
# every row made more than a second before the kill is back, equal, and the
# picture that was on display with it. A recovery file cut short gives a
# message and is set aside; nothing of it is restored.
#   recovery_e2e.sh PROGRAM PICTURE_MAKER
set -euo pipefail

program=$1
picture_maker=$2
# Skips without the accessibility tools; a session bus of its own (sets `accessible`).
source "$(dirname "$0")/accessibility_session.sh"

source "$(dirname "$0")/x_session.sh"
recovery=$XDG_STATE_HOME/Tolvara/recovery.json

# Starts the accessibility bus before the program, which then joins it.
/usr/bin/python3 "$accessible" labels >/dev/null 2>&1 || true

"$picture_maker" "$work/a.jpg" 1000 600 72 30a050
"$picture_maker" "$work/b.jpg" 800 500 150 5070c0

start() {
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for 30 has_main_window || fail "no window"
    # The main window, not a box over it (titled "Tolvara" too): the widest.
    local w widest=0
    for w in $(main_windows); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        if ((WIDTH > widest)); then
            widest=$WIDTH
            window=$w
        fi
    done
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_x=$X
    win_y=$Y
    # The view lies below Panel1 (233 high), inside the scroll area's frame.
    view_x=$((win_x + 2))
    view_y=$((win_y + 233 + 2))
}
# Killed as a crash or a power cut would end it: nothing runs after.
crash() {
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}
choose() {
    local where
    where=$(/usr/bin/python3 "$accessible" where "$1" "$2") || fail "no \"$2\" in \"$1\""
    # shellcheck disable=SC2086  # "X Y"
    xdotool mousemove $where click 1
    sleep 0.3
}
# A press on the view at (x, y) of the view, apart in time from the last.
press() {
    xdotool mousemove $((view_x + $1)) $((view_y + $2)) click 1
    sleep 0.4
}
title_is() { [[ $(xdotool getwindowname "$window" 2>/dev/null) == "$1" ]]; }
# The message box over the window: the visible window titled "Tolvara" that is not the main one.
box() {
    local w
    for w in $(windows_titled Tolvara); do
        [[ $w != "$window" ]] && echo "$w"
    done
    true
}
has_box() { [[ -n $(box) ]]; }
# Answers the box with its default button (Restore for the question, OK for a message).
answer_box() {
    wait_for 20 has_box || fail "no box"
    local b
    b=$(box | sed -n 1p)
    xdotool windowfocus --sync "$b"
    xdotool key Return
    wait_for 10 bash -c "! xdotool search --onlyvisible --name . | grep -qx $b" || fail "the box stayed"
}
# The measurements a recovery file holds: rows, scales, next number, picture on display.
measurements() {
    /usr/bin/python3 -c '
import json, sys
f = json.load(open(sys.argv[1]))
print(json.dumps([f["rows"], f["scales"], f["nextNumber"], f["pictureOnDisplay"]], sort_keys=True))' "$1"
}
rows_in() { /usr/bin/python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["rows"]))' "$1"; }
# What the file holds a second and more after the last change: the kill comes then.
keep_snapshot() {
    sleep 1.5
    [[ -f $recovery ]] || fail "no recovery file"
    measurements "$recovery" >"$work/before-kill"
}
# After a restart and Restore: the same measurements are back.
expect_restored() {
    answer_box
    wait_for 20 title_is "$1" || fail "the title is \"$(xdotool getwindowname "$window")\", not \"$1\""
    # Written again by the restored session as it now is.
    sleep 1.5
    [[ $(measurements "$recovery") == "$(cat "$work/before-kill")" ]] ||
        fail "restored $(measurements "$recovery"), killed with $(cat "$work/before-kill")"
}

# Moment 1: two segments on the first picture.
start "$work/a.jpg"
wait_for 20 title_is "a.jpg — Tolvara" || fail "a.jpg not opened"
press 40 90
press 260 90
press 10 10
press 100 150
keep_snapshot
[[ $(rows_in "$recovery") == 2 ]] || fail "the recovery file holds $(rows_in "$recovery") rows, not 2"
crash

# Moment 2: restored, then a calibration and a segment under it.
start
expect_restored "a.jpg — Tolvara"
choose Metric "Manual scale"
press 20 20
press 20 120
choose Metric Segment
press 50 50
press 150 50
keep_snapshot
[[ $(rows_in "$recovery") == 4 ]] || fail "the recovery file holds $(rows_in "$recovery") rows, not 4"
crash

# Moment 3: restored, then a second picture and a segment on it.
start
expect_restored "a.jpg — Tolvara"
xdotool mousemove $((win_x + 84)) $((win_y + 36)) click 1
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Open' | head -1) || fail "no open dialog"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 10 "$work/b.jpg"
xdotool key Return
wait_for 20 title_is "b.jpg — Tolvara" || fail "b.jpg not opened"
press 30 30
press 200 30
keep_snapshot
[[ $(rows_in "$recovery") == 5 ]] || fail "the recovery file holds $(rows_in "$recovery") rows, not 5"
crash

start
expect_restored "b.jpg — Tolvara"
# Saved beside the picture with Ctrl+S: a file another JSON reader takes, of
# GeoJSON's structure, with the picture's row.
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
wait_for 10 test -f "$work/b.jpg.geojson" || fail "Ctrl+S wrote no file beside the picture"
/usr/bin/python3 - "$work/b.jpg.geojson" <<'PY' || fail "not GeoJSON: $(cat "$work/b.jpg.geojson")"
import json, sys
f = json.load(open(sys.argv[1]))
assert f["type"] == "FeatureCollection"
assert f["tolvara"]["picture"] == {"name": "b.jpg", "width": 800, "height": 500}
features = f["features"]
assert len(features) == 1, features
for feature in features:
    assert feature["type"] == "Feature"
    geometry = feature["geometry"]
    assert geometry["type"] == "LineString"
    assert len(geometry["coordinates"]) >= 2
    for position in geometry["coordinates"]:
        assert len(position) == 2 and all(isinstance(c, int) for c in position)
    assert feature["properties"]["kind"] == "segment"
    assert feature["properties"]["scale"] == {"source": "file", "dpi": 150}
PY
crash

# A recovery file cut short: a message, set aside, nothing restored.
size=$(stat -c %s "$recovery")
head -c $((size / 2)) "$recovery" >"$work/cut"
cp "$work/cut" "$recovery"
start
answer_box
wait_for 10 test -f "$recovery.damaged" || fail "the damaged file was not set aside"
cmp -s "$work/cut" "$recovery.damaged" || fail "the damaged file changed"
[[ ! -e $recovery ]] || fail "the damaged file is still in place"
title_is "Tolvara" || fail "a picture was opened: $(xdotool getwindowname "$window")"
kill -0 "$app_pid" 2>/dev/null || fail "the program died"
echo "PASS"
