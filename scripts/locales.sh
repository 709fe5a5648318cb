#!/usr/bin/env bash
# Builds the locales the tests run under when the system lacks them: a comma
# decimal separator with a narrow-space grouping (fr_FR) and with "." grouping
# (de_DE). Fails when one cannot be built, so no test is skipped for want of it.
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
for name in fr_FR de_DE; do
  # Listed in /etc/locale.gen too, so that a later locale-gen keeps it.
  if [ -f /etc/locale.gen ] && ! grep -qx "$name.UTF-8 UTF-8" /etc/locale.gen; then
    $sudo sed -i "s/^# *$name.UTF-8 UTF-8\$/$name.UTF-8 UTF-8/" /etc/locale.gen
  fi
  # locale -a lists "fr_FR.utf8" for "fr_FR.UTF-8".
  locale -a 2>/dev/null | grep -qx "$name.utf8" && continue
  echo "Building the locale $name.UTF-8"
  $sudo localedef -i "$name" -f UTF-8 "$name.UTF-8"
done
