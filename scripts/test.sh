#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the HID test programs once more under
# AddressSanitizer+UndefinedBehaviorSanitizer and under ThreadSanitizer, the fuzz targets over
# their seeds, builds the Debian packages and checks them, then the whole suite through CTest (its
# summary closes the output). The packages' clean-root check runs as root (debootstrap, chroot:
# through sudo when not run as root).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

# The HID test programs, built with the sanitizers, each in a build directory of its own
# (only these targets).
run_quietly() {  # shows a test program's output only when it fails
  local log
  log=$(mktemp)
  if "$@" >"$log" 2>&1; then rm -f "$log"; else cat "$log"; rm -f "$log"; echo "FAILED: $*" >&2; return 1; fi
}
hid_tests=(hidapi_path_tests hidapi_init_tests platform_tests)
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 TSAN_OPTIONS=halt_on_error=1
for sanitizer in asan tsan; do
  option=KORVENTA_SANITIZE
  [ "$sanitizer" = tsan ] && option=KORVENTA_SANITIZE_THREAD
  dir="${BUILD_DIR:-build}-$sanitizer"
  cmake -S . -B "$dir" -G Ninja "-D$option=ON" >/dev/null
  cmake --build "$dir" --target "${hid_tests[@]}"
  for test in "${hid_tests[@]}"; do
    echo "$sanitizer: $test"
    run_quietly "$dir/tests/platform/$test"
  done
done

# What runs threads besides the HID layer, under ThreadSanitizer: the simulator, the device
# link, the converter cores and korventa, whose tests run the korventa built beside them (it
# serves its converters side by side; its monitoring commands read converters while the removal
# watch and the links' writers run on threads of their own), and the conversation lock's
# against a second program.
tsan_tests=(simulator/simulator_tests devicelink/devicelink_tests converters/common/converter_common_tests
            converters/kv4470/kv4470_core_tests converters/kv6581/kv6581_core_tests
            converters/kv6580/kv6580_core_tests cli/korventa_cli_tests cli/korventa_hidapi_tests
            cli/korventa_firmware_tests platform/conversation_lock_tests cli/korventa_lock_tests
            cli/korventa_side_by_side_tests cli/korventa_rack_upgrade_tests cli/korventa_interrupt_tests
            cli/korventa_monitoring_tests)
dir="${BUILD_DIR:-build}-tsan"
cmake --build "$dir" --target korventa conversation_lock_holder "${tsan_tests[@]##*/}"
for test in "${tsan_tests[@]}"; do
  echo "tsan: $test"
  run_quietly "$dir/tests/$test"
done

# The parsers' fuzz targets, built with clang, once over their seeds and past findings.
scripts/fuzz.sh --seeds

# The Debian packages (scripts/package.sh, dpkg-buildpackage), built twice from the same
# sources in two directories, which must give the same bytes (same-packages.sh), checked
# (check-package.sh: files, dependencies, hardening, lintian, desktop entries, metainfo,
# against the cmake --install of build/) and installed into a clean bookworm root and purged
# (clean-root.sh). The builds skip the tests (nocheck): the suite runs below, from build/.
# KORVENTA_FULL=1 builds the first with its tests and runs them in the package build too
# (dh_auto_test), as a distribution builds it.
package_status=0
packages=${BUILD_DIR:-build}-deb
first_options="nocheck" first_profiles="nocheck"
[ "${KORVENTA_FULL:-0}" = 1 ] && first_options="" first_profiles=""
if first=$(DEB_BUILD_OPTIONS=$first_options DEB_BUILD_PROFILES=$first_profiles scripts/package.sh "$packages/first") &&
   second=$(DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck scripts/package.sh "$packages/second"); then
  tests/package/same-packages.sh "$first" "$second" || package_status=1
  tests/package/check-package.sh "$first" "${BUILD_DIR:-build}" || package_status=1
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  "${as_root[@]}" tests/package/clean-root.sh "$first" "$packages" || package_status=1
else
  package_status=1
fi

cd "${BUILD_DIR:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
[ "$package_status" -eq 0 ] || { echo "FAILED: the package checks (above the suite)" >&2; exit 1; }
