#!/usr/bin/env bash
# End to end: what the program answers on a terminal, with no display at all,
# under an English and under French locales. --help and --version print to
# standard output and end with 0; an option it does not know prints the usage
# to standard error and ends with 2, never an abort; with nothing to answer,
# it says that there is no display and ends with 1. Qt's own options are
# taken by Qt, not refused.
#   command_line_texts_e2e.sh PROGRAM VERSION
set -uo pipefail

program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL ($where): $*" >&2
    echo "--- standard output:" >&2; cat "$work/out" >&2
    echo "--- standard error:" >&2; cat "$work/err" >&2
    exit 1
}

# Runs the program with no display and the locale variables of $locale (the
# others unset); sets `status`.
run() {
    # shellcheck disable=SC2086 # $locale is a list of assignments
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES -u LANG $locale \
        "$program" "$@" >"$work/out" 2>"$work/err"
    status=$?
}

# Qt's own notes on standard error (such as a missing XDG_RUNTIME_DIR) are
# not the program's: only lines naming the program or its usage count.
program_lines_on_stderr() { grep -E '^(tolvara|Usage|Utilisation)' "$work/err" || true; }

# The locale variables, and the language the texts must be in.
for setting in "LC_ALL=C.UTF-8|en" "LANG=C.UTF-8|en" "LC_ALL=fr_FR.UTF-8|fr" "LANG=fr_FR.UTF-8|fr" \
    "LANG=C.UTF-8 LC_MESSAGES=fr_FR.UTF-8|fr" "LANG=fr_FR.UTF-8 LC_ALL=C.UTF-8|en"; do
    locale=${setting%|*}
    language=${setting#*|}
    where="$locale"
    if [[ $language == fr ]]; then
        usage='^Utilisation : .*tolvara \[options\] \[FICHIER\]$'
        refused='^tolvara : (Option inconnue|Valeur inattendue)'
        licence='Licence GPLv3+ : GNU GPL version 3 ou ultérieure <https://gnu.org/licenses/gpl.html>.'
        version_text='Affiche la version et quitte.'
        no_display="tolvara : pas d'écran où montrer la fenêtre : ni DISPLAY ni WAYLAND_DISPLAY n'est défini."
    else
        usage='^Usage: .*tolvara \[options\] \[FILE\]$'
        refused='^tolvara: (Unknown option|Unexpected value)'
        licence='License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.'
        version_text='Print the version and exit.'
        no_display='tolvara: no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set.'
    fi

    for help in --help -h; do
        run "$help"
        ((status == 0)) || fail "$help ended with $status"
        head -1 "$work/out" | grep -qE "$usage" || fail "$help: no usage line"
        for option in --help --version --reset-settings; do
            grep -q -- "$option" "$work/out" || fail "$help: $option is not described"
        done
        grep -qF -- "$version_text" "$work/out" || fail "$help: not in the locale's language"
        [[ -z $(program_lines_on_stderr) ]] || fail "$help wrote to standard error"
    done

    for spelling in --version -v; do
        run "$spelling"
        ((status == 0)) || fail "$spelling ended with $status"
        [[ $(head -1 "$work/out") == "tolvara $version" ]] || fail "$spelling printed [$(head -1 "$work/out")], not [tolvara $version]"
        grep -qxF -- "$licence" "$work/out" || fail "$spelling: no licence notice in the locale's language"
    done

    # A Qt option before ours: Qt takes it out (and uses it), so --version still answers.
    run -platform offscreen --version
    ((status == 0)) && [[ $(head -1 "$work/out") == "tolvara $version" ]] || fail "-platform offscreen --version ended with $status"

    # Refused, with or without a platform named: never Qt's abort for want of a display.
    for platform in "" "-platform offscreen"; do
        for bad in --bogus -x --version=3; do
            # shellcheck disable=SC2086 # $platform is two arguments or none
            run $platform "$bad" picture.jpg
            ((status == 2)) || fail "$platform $bad ended with $status, not 2"
            [[ ! -s $work/out ]] || fail "$bad wrote to standard output"
            grep -qE "$refused" "$work/err" || fail "$bad: no error line"
            grep -qE "$usage" "$work/err" || fail "$bad: no usage on standard error"
        done
    done

    # Nothing to answer, and no display for the window.
    for arguments in "" "picture.jpg" "--reset-settings"; do
        # shellcheck disable=SC2086 # none, one or two arguments
        run $arguments
        ((status == 1)) || fail "[$arguments] without a display ended with $status, not 1"
        [[ $(program_lines_on_stderr) == "$no_display" ]] || fail "[$arguments] without a display said [$(program_lines_on_stderr)]"
    done
done

echo "PASS"
