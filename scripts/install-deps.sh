#!/usr/bin/env bash
# Installs the Debian packages that building and testing ovrin need, when
# they are missing. Runs apt-get as root, or through sudo otherwise. Says
# which packages it installs and shows apt's progress (a fresh machine takes
# a few minutes for the full set); apt's own log is printed when it fails.
#
#   scripts/install-deps.sh            build, tests, demo
#   scripts/install-deps.sh --all      also Scilab, the peer fuzzy library and
#                                      the tools used by the full test suite
#                                      (Octave with its fuzzy-logic-toolkit)
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libblas-dev liblapack-dev libgtest-dev libgmock-dev libpng-dev time
          libbenchmark-dev nlohmann-json3-dev librsvg2-bin)
if [ "${1:-}" = "--all" ]; then
  packages+=(clang libclang-rt-14-dev gfortran scilab-cli scilab-include scilab-full-bin
             scilab scilab-doc xvfb xauth libgl1-mesa-dri
             fuzzylite libfuzzylite-dev octave octave-fuzzy-logic-toolkit parallel python3-dask python3-distributed)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
log=$(mktemp "${TMPDIR:-/tmp}/ovrin-install-deps.XXXXXX")
trap 'rm -f "$log"' EXIT

echo "install-deps: ${#missing[@]} packages to install (with what they depend on): ${missing[*]}"
echo "install-deps: updating the package lists"
if ! "${sudo_cmd[@]}" apt-get update -q >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps: apt-get update failed" >&2
  exit 1
fi

# apt reports its progress as "dlstatus:..." and "pmstatus:PACKAGE:PERCENT:ACTION"
# lines on the status descriptor: one line per 5% of downloading and of
# installing, everything else into the log.
echo "install-deps: downloading and installing"
set +e
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends \
    -o APT::Status-Fd=3 "${missing[@]}" 3>&1 >"$log" 2>&1 |
  awk -F: '$1 == "dlstatus" || $1 == "pmstatus" {
             # KIND:PACKAGE[:ARCH]:PERCENT:MESSAGE
             i = 3
             while (i < NF && $i !~ /^[0-9.]+$/) i++
             message = $(i + 1)
             for (j = i + 2; j <= NF; j++) message = message ":" $j
             step = int($i / 5)
             if (step != last[$1]) {
               last[$1] = step
               printf "install-deps: %s %3d%%  %s\n", ($1 == "dlstatus" ? "download" : "install "), $i, message
               fflush()
             }
           }'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  cat "$log" >&2
  echo "install-deps: apt-get install failed (status $status)" >&2
  exit 1
fi
echo "install-deps: done"
