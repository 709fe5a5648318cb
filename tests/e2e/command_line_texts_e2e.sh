#!/usr/bin/env bash
# End to end: what the program answers on a terminal, with no display at all.
# --help and --version print to standard output and end with 0; an option it
# does not know prints the usage to standard error and ends with 2; Qt's own
# options are taken by Qt, not refused.
#   command_line_texts_e2e.sh PROGRAM VERSION
set -uo pipefail

program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- standard output:" >&2; cat "$work/out" >&2
    echo "--- standard error:" >&2; cat "$work/err" >&2
    exit 1
}

# Runs the program with no display; sets `status`.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$work/out" 2>"$work/err"
    status=$?
}

# Qt's own notes on standard error (such as a missing XDG_RUNTIME_DIR) are
# not the program's: only lines naming the program or its usage count.
program_lines_on_stderr() { grep -E '^(tolvara|Usage)' "$work/err" || true; }

for help in --help -h; do
    run "$help"
    ((status == 0)) || fail "$help ended with $status"
    head -1 "$work/out" | grep -qE '^Usage: .*tolvara \[options\] \[FILE\]$' || fail "$help: no usage line"
    for option in --help --version --reset-settings; do
        grep -q -- "$option" "$work/out" || fail "$help: $option is not described"
    done
    [[ -z $(program_lines_on_stderr) ]] || fail "$help wrote to standard error"
done

for spelling in --version -v; do
    run "$spelling"
    ((status == 0)) || fail "$spelling ended with $status"
    [[ $(cat "$work/out") == "tolvara $version" ]] || fail "$spelling printed [$(cat "$work/out")], not [tolvara $version]"
done

# A Qt option before ours: Qt takes it out (and uses it), so --version still answers.
run -platform offscreen --version
((status == 0)) && [[ $(cat "$work/out") == "tolvara $version" ]] || fail "-platform offscreen --version ended with $status"

# An unknown option needs a platform to get this far: Qt comes up before the
# program can tell Qt's options from its own.
for bad in --bogus -x --version=3; do
    run -platform offscreen "$bad" picture.jpg
    ((status == 2)) || fail "$bad ended with $status, not 2"
    [[ ! -s $work/out ]] || fail "$bad wrote to standard output"
    grep -qE "^tolvara: (Unknown option|Unexpected value)" "$work/err" || fail "$bad: no error line"
    grep -qE '^Usage: ' "$work/err" || fail "$bad: no usage on standard error"
done

echo "PASS"
