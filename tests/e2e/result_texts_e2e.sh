#!/usr/bin/env bash
# End to end: the result texts of every measurement mode, in both languages,
# under the locale of the environment. Starts the program on a virtual X
# server with its accessibility bridge on, opens a picture through its file
# dialog, presses on the view with real X clicks and reads the labels back
# from the accessibility bus (tests/e2e/accessible.py).
#   result_texts_e2e.sh PROGRAM PICTURE_MAKER SEPARATOR
# SEPARATOR is the decimal separator the locale must give ("," or ".").
set -euo pipefail

program=$1
picture_maker=$2
separator=$3
# Skips without the accessibility tools; a session bus of its own (sets `accessible`).
source "$(dirname "$0")/accessibility_session.sh"

# A private X server, clean-up, polling (wait_for) and fail.
source "$(dirname "$0")/x_session.sh"
# On failure, also what the accessibility bus shows.
fail() {
    echo "FAIL: $*" >&2
    echo "--- labels:" >&2
    /usr/bin/python3 "$accessible" labels >&2 || true
    if [[ -f $work/app.log ]]; then echo "--- program output:" >&2; cat "$work/app.log" >&2; fi
    exit 1
}

# `text` with each "." replaced by the locale's separator.
regional() { echo "${1//./$separator}"; }

has_label() {
    local labels
    labels=$(/usr/bin/python3 "$accessible" labels) && grep -qxF -- "$1" <<<"$labels"
}
expect_label() { wait_for 10 has_label "$1" || fail "no label \"$1\""; }

# A click on the radio button $2 of the group box $1, found on the bus.
choose() {
    local where
    where=$(/usr/bin/python3 "$accessible" where "$1" "$2") || fail "no \"$2\" in \"$1\""
    # shellcheck disable=SC2086  # "X Y"
    xdotool mousemove $where click 1
    sleep 0.3
}

# Presses on the view at each (x, y), far enough apart in time to be single clicks.
press() {
    while (($#)); do
        xdotool mousemove $((view_x + $1)) $((view_y + $2)) click 1
        sleep 0.6
        shift 2
    done
}

# The C library must know the locale, or the program would run in "C" and
# hide any text that depends on it (scripts/locales.sh builds it).
c_separator=$(locale decimal_point 2>/dev/null) || true
[[ $c_separator == "$separator" ]] || fail "the C library's separator is \"$c_separator\" under ${LC_ALL:-the default locale}"

# The program looks for the accessibility bus when it starts: asking for the
# desktop first brings the bus up.
/usr/bin/python3 "$accessible" labels >/dev/null 2>&1 || true

# A flat picture of 1000 x 600 pixels at 72 dpi; at the start-up zoom of 30 %
# a view point (x, y) is the picture pixel (x / 0.3, y / 0.3).
"$picture_maker" "$work/picture.jpg" 1000 600 72 30a050

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tolvara$' | head -1) || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
view_x=$((X + 2))
view_y=$((Y + 233 + 2))

xdotool mousemove $((X + 84)) $((Y + 36)) click 1
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Open' | head -1) || fail "no open dialog"
accept_in_dialog "$dialog" "$work/picture.jpg" || fail "the dialog stayed open"
expect_label "Zoom : 30 %"

# Each round: the language's radio button as captioned before the switch, then
# the captions after it. The program starts in English.
for captions in "Language|French|Mesure : |Mesure|Echelle|Echelle en DPI|Echelle manuelle" \
                "Langue|Anglais|Metric : |Metric|Scale|Scale in DPI|Manual scale"; do
    IFS='|' read -r language_group language prefix mode_group scale_group density manual <<<"$captions"
    choose "$language_group" "$language"
    expect_label "$prefix"
    choose "$scale_group" "$density"  # the DPI scale again; also clears the chain

    choose "$mode_group" Segment
    press 30 90 120 90  # 300 pixels at 72 dpi
    expect_label "$prefix$(regional 105.83) mm"

    choose "$mode_group" Angle
    press 120 30 30 30 60 90  # arms (300, 0) and (100, 200): atan(2)
    expect_label "$prefix$(regional 63.43)°"

    choose "$mode_group" Segments
    press 30 30 120 30 120 75  # 300 + 150 pixels
    expect_label "$prefix$(regional 158.75) mm"

    choose "$mode_group" "$manual"
    press 30 30 120 60  # (300, 100): 316.2278 pixels for the known 10 mm
    expect_label "$(regional " mm / 316.23 = 31.62 pixels / mm")"
    choose "$mode_group" Segment
    press 30 90 120 90
    expect_label "$prefix$(regional 9.49) mm"
done

kill -0 "$app_pid" 2>/dev/null || fail "the program died"
echo "PASS"
