#!/usr/bin/env bash
# Installs what is needed, builds, and starts the control panel with simulated converters.
# Arguments go to the program (default: --simulate).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(--simulate)
exec "${BUILD_DIR:-build}/mainwindow/korventa-usb-control" "${args[@]}"
