# Sourced first by the end-to-end tests that read the window through the
# accessibility bus (tests/e2e/accessible.py): skips (status 77) without the
# tools, and runs the test again inside a session bus of its own whose
# accessibility bus keeps its socket in a runtime folder of its own, so that
# parallel runs cannot meet. Sets `accessible`, the reader's path.
accessible="$(dirname "$0")/accessible.py"

if ! command -v dbus-run-session >/dev/null; then
    echo "SKIP: dbus-run-session is not installed"
    exit 77
fi
if ! /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
    echo "SKIP: the accessibility bindings (gir1.2-atspi-2.0) are not installed"
    exit 77
fi
if [[ -z ${TOLVARA_E2E_RUNTIME:-} ]]; then
    runtime=$(mktemp -d)
    status=0
    TOLVARA_E2E_RUNTIME=$runtime XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$0" "$@" || status=$?
    rm -rf "$runtime"
    exit "$status"
fi
