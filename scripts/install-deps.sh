#!/usr/bin/env bash
# Installs the Debian packages that building and testing ovrin need, when
# they are missing. Runs apt-get as root, or through sudo otherwise.
#
#   scripts/install-deps.sh            build, tests, demo
#   scripts/install-deps.sh --all      also Scilab, the peer fuzzy library and
#                                      the tools used by the full test suite
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libblas-dev liblapack-dev libgtest-dev libgmock-dev libpng-dev time
          libbenchmark-dev nlohmann-json3-dev librsvg2-bin)
if [ "${1:-}" = "--all" ]; then
  packages+=(clang libclang-rt-14-dev gfortran scilab-cli scilab-include scilab-full-bin
             scilab scilab-doc xvfb xauth libgl1-mesa-dri
             fuzzylite libfuzzylite-dev parallel python3-dask python3-distributed)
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
echo "install-deps: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
