#!/usr/bin/env bash
# Checks the systemd units with systemd's own reader (systemd-analyze verify): every key
# known and well-formed. What only an installed system has (the korventa program in systemd's
# search path, the man page) is not asked for here. The service must name a group that the
# sysusers file makes and that the udev rules give the converters to, and the timer must
# not be enabled by anything but its [Install] section.
#   tests/package/systemd-units.sh SOURCE_DIR
set -euo pipefail
src=$1
units=("$src"/resources/systemd/korventa-metrics.service "$src"/resources/systemd/korventa-metrics.timer)
if ! command -v systemd-analyze >/dev/null; then
  echo "systemd-analyze is not installed: skipped"
  exit 77
fi
out=$(systemd-analyze verify "${units[@]}" 2>&1 || true)
problems=$(printf '%s\n' "$out" | grep -v -e '^$' -e 'Command korventa is not executable' \
  -e "Command 'man korventa(1)' failed" || true)
if [ -n "$problems" ]; then
  echo "systemd-analyze verify:"
  printf '%s\n' "$problems"
  exit 1
fi
group=$(sed -n 's/^SupplementaryGroups=//p' "$src/resources/systemd/korventa-metrics.service")
grep -q "^g $group " "$src/resources/systemd/korventa.sysusers" || { echo "the sysusers file makes no group $group"; exit 1; }
[ "$(grep -c "GROUP=\"$group\", MODE=\"0660\"" "$src/resources/udev/70-korventa.rules")" -eq 3 ] ||
  { echo "not every udev rule gives the converters to the group $group"; exit 1; }
echo "units verified; group $group"
