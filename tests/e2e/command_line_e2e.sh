#!/usr/bin/env bash
# End to end: the program started with a file on its command line, as the
# desktop's "Open with" starts it, from the file's folder with a relative
# name, or as a file:// URI. A good file is shown once the window is up (a
# second file is named on standard error and not opened; Qt's own options
# are Qt's); a file that is not JPEG and a missing file each give their error
# box over the window, after which the program carries on with no picture.
#   command_line_e2e.sh PROGRAM PICTURE_MAKER
set -euo pipefail

program=$1
picture_maker=$2
source "$(dirname "$0")/x_session.sh"

# A flat green picture of 1000 x 600 pixels at 72 dpi; at the start-up zoom of
# 30 % the view is 300 x 180.
picture_colour=30a050
"$picture_maker" "$work/picture.jpg" 1000 600 72 "$picture_colour"
cp "$work/picture.jpg" "$work/my picture.jpg"
printf 'not a JPEG' >"$work/text.jpg"
background=f0f0f0

# Starts the program in $work with the arguments given and waits for its window.
start() {
    (cd "$work" && exec "$program" "$@") >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for 30 has_main_window || fail "no window for: $*"
    local window
    window=$(main_windows | head -1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_x=$X
    win_y=$Y
    # The view lies below Panel1 (233 high), inside the scroll area's frame.
    view_x=$((win_x + 2))
    view_y=$((win_y + 233 + 2))
}

# The DPI field's text (SpinEdit1 at 152, 18 in GroupBox1 at 304, 29), copied
# from it as a user would.
dpi_text() {
    xdotool mousemove $((win_x + 304 + 152 + 30)) $((win_y + 29 + 18 + 11)) click 1
    xdotool key ctrl+a ctrl+c
    timeout 5 xclip -o -selection clipboard
}

# The error box's text: the box's label takes mouse selection, so a triple
# click selects its text into the X selection.
box_text() {
    local box=$1
    eval "$(xdotool getwindowgeometry --shell "$box")"
    xdotool mousemove $((X + 70)) $((Y + 18)) click --repeat 3 --delay 50 1
    timeout 5 xclip -o -selection primary
}

# Waits for the error box over the window, checks its text, and answers OK.
expect_error_box() {
    local expected=$1
    wait_for 20 has_window_titled tolvara || fail "no error box, expected: $expected"
    has_main_window || fail "the error box came before the window"
    local box text
    box=$(windows_titled tolvara | head -1)
    text=$(box_text "$box")
    [[ $text == "$expected" ]] || fail "error box says [$text], expected [$expected]"
    xdotool windowfocus --sync "$box" key Return
    wait_for 10 no_error_box || fail "the error box stayed"
}
no_error_box() { ! has_window_titled tolvara; }

# The program carries on without a picture: the view shows only its background,
# the DPI field still shows 300, and the title names no picture.
expect_no_picture() {
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
    [[ $(main_window_title) == Tolvara ]] || fail "the window is titled [$(main_window_title)]"
    pixel_near $((view_x + 50)) $((view_y + 50)) "$background" 8 || fail "a picture is shown: $(pixel $((view_x + 50)) $((view_y + 50)))"
    local dpi
    dpi=$(dpi_text)
    [[ $dpi == 300 ]] || fail "the DPI field reads $dpi"
}

# A good file, and a second argument that would fail if it were opened; a
# Qt option before them. The title names the picture shown.
start -platform xcb picture.jpg text.jpg
mid_x=$((view_x + 150))
mid_y=$((view_y + 90))
wait_for 20 pixel_near "$mid_x" "$mid_y" "$picture_colour" 24 || fail "picture not shown: $(pixel "$mid_x" "$mid_y")"
grep -q '^tolvara: 2 files given, only the first is opened; ignored: "text.jpg"$' "$work/app.log" ||
    fail "the ignored file is not named on standard error"
# The view is 300 x 180: the picture up to there, the background beyond.
pixel_near $((view_x + 295)) "$mid_y" "$picture_colour" 24 || fail "picture too narrow"
pixel_near $((view_x + 306)) "$mid_y" "$background" 8 || fail "picture too wide: $(pixel $((view_x + 306)) "$mid_y")"
pixel_near "$mid_x" $((view_y + 175)) "$picture_colour" 24 || fail "picture too short"
pixel_near "$mid_x" $((view_y + 186)) "$background" 8 || fail "picture too tall: $(pixel "$mid_x" $((view_y + 186)))"
dpi=$(dpi_text)
[[ $dpi == 72 ]] || fail "the DPI field reads $dpi, not the file's 72"
has_window_titled tolvara && fail "an error box for a good file (or for the ignored second argument)"
[[ $(main_window_title) == "picture.jpg — Tolvara" ]] || fail "the window is titled [$(main_window_title)]"
stop_program

# A file:// URI, as some file managers pass, with an escaped space.
start "file://$work/my%20picture.jpg"
wait_for 20 pixel_near "$mid_x" "$mid_y" "$picture_colour" 24 || fail "picture of the URI not shown: $(pixel "$mid_x" "$mid_y")"
dpi=$(dpi_text)
[[ $dpi == 72 ]] || fail "the DPI field reads $dpi after opening the URI"
has_window_titled tolvara && fail "an error box for the URI"
[[ $(main_window_title) == "my picture.jpg — Tolvara" ]] || fail "the window is titled [$(main_window_title)]"
stop_program

start text.jpg
expect_error_box "Erreur JPEG #53."
expect_no_picture
stop_program

start missing.jpg
expect_error_box "Impossible d'ouvrir le fichier \"$work/missing.jpg\". No such file or directory."
expect_no_picture
stop_program

echo "PASS"
