#!/usr/bin/env bash
# End to end: starts the program on a virtual X server, opens a picture
# through its file dialog by typing the path, measures a segment with two
# mouse presses, and checks the screen: the picture is shown, the segment is
# drawn in red where the presses were, and the view's background lies beyond
# the picture.
#   measure_segment_e2e.sh PROGRAM PICTURE_MAKER [SCREENSHOT_COPY]
set -euo pipefail

program=$1
picture_maker=$2
screenshot_copy=${3:-}

source "$(dirname "$0")/x_session.sh"

# A flat green picture of 1000 x 600 pixels at 72 dpi; at the start-up zoom of
# 30 % the view is 300 x 180.
picture_colour=30a050
"$picture_maker" "$work/picture.jpg" 1000 600 72 "$picture_colour"

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tolvara$' | head -1) || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
win_x=$X
win_y=$Y

# "Open an image" (Button1 at 32, 24, 105 x 25).
xdotool mousemove $((win_x + 84)) $((win_y + 36)) click 1
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Open' | head -1) || fail "no open dialog"
accept_in_dialog "$dialog" "$work/picture.jpg" || fail "the dialog stayed open"

# The view lies below Panel1 (233 high), inside the scroll area's frame.
view_x=$((win_x + 2))
view_y=$((win_y + 233 + 2))
mid_x=$((view_x + 150))
mid_y=$((view_y + 90))
wait_for 20 pixel_near "$mid_x" "$mid_y" "$picture_colour" 24 || fail "picture not shown: $(pixel "$mid_x" "$mid_y")"
# Down to its last rows, not only where the view meets the window's top.
pixel_near "$mid_x" $((view_y + 175)) "$picture_colour" 24 || fail "picture cut short: $(pixel "$mid_x" $((view_y + 175)))"
pixel_near $((view_x + 500)) "$mid_y" f0f0f0 8 || fail "no background beyond the picture: $(pixel $((view_x + 500)) "$mid_y")"

# Segment mode: two presses, the second one a real X double-click's worth of
# distance away in time, on the same row.
xdotool mousemove $((view_x + 40)) "$mid_y" click 1
sleep 0.5
xdotool mousemove $((view_x + 260)) "$mid_y" click 1
wait_for 10 pixel_near "$mid_x" "$mid_y" ff0000 24 || fail "no red segment: $(pixel "$mid_x" "$mid_y")"
pixel_near "$mid_x" $((mid_y + 30)) "$picture_colour" 24 || fail "the mark spills: $(pixel "$mid_x" $((mid_y + 30)))"
kill -0 "$app_pid" 2>/dev/null || fail "the program died"

if [[ -n $screenshot_copy ]]; then cp "$work/shot.png" "$screenshot_copy"; fi
echo "PASS"
