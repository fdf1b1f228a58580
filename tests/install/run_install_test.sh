#!/usr/bin/env bash
# Installs a build of ovrin into a temporary prefix, moves the installed tree
# to another place, and builds and runs the consumers against the moved tree
# only: a C program through pkg-config, a CMake project through
# find_package(ovrin), and a Fortran program through pkg-config. Without a
# Fortran compiler the other steps run and the test exits 77 (skipped). The
# build and source trees stay in place, so a consumer that reached into them
# instead of the installed tree, or an installed file that kept the first
# prefix, shows up.
#
#   run_install_test.sh <build dir>
#
# Environment: CMAKE, CC, CXX, FC (default: gfortran when found),
# CMAKE_GENERATOR, OVRIN_CONSUMER_FLAGS (extra compile and link flags, e.g.
# the sanitizers of an instrumented build).
set -euo pipefail

build=$(cd "${1:?usage: run_install_test.sh <build dir>}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
consumers=$source_dir/tests/consumers
cmake=${CMAKE:-cmake}
cc=${CC:-cc}
cxx=${CXX:-c++}
fc=${FC:-}
if [ -z "$fc" ] && command -v gfortran >/dev/null; then fc=gfortran; fi
read -r -a extra_flags <<<"${OVRIN_CONSUMER_FLAGS:-}"

work=$(mktemp -d "${TMPDIR:-/tmp}/ovrin-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
first=$work/first
moved=$work/moved

step() { echo "--- $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# A program's libovrin must come from the moved tree.
check_resolves_to_moved() {
  local program=$1 lib path
  for lib in libovrin.so.0 libovrin_host.so.0; do
    path=$(ldd "$program" | awk -v lib="$lib" '$1 == lib {print ($3 == "not" ? "not found" : $3)}')
    case "$path" in
      "$moved"/*) ;;
      *) fail "$(basename "$program") loads $lib from '${path:-nowhere}', not from $moved" ;;
    esac
  done
}

step "install into a first prefix"
"$cmake" --install "$build" --prefix "$first" >"$work/install.log" \
  || { cat "$work/install.log"; fail "cmake --install"; }

pc=$(find "$first" -name ovrin.pc -path '*/pkgconfig/*' | head -n 1)
[ -n "$pc" ] || fail "no pkgconfig/ovrin.pc installed"
libdir=$(dirname "$(dirname "$pc")")
libdir_rel=${libdir#"$first"/}

step "installed layout ($libdir_rel)"
for f in include/ovrin.h include/ovrin/host.h include/ovrin/host_c.h bin/ovrin \
         "$libdir_rel/cmake/ovrin/ovrinConfig.cmake" \
         "$libdir_rel/cmake/ovrin/ovrinConfigVersion.cmake" \
         "$libdir_rel/cmake/ovrin/ovrinTargets.cmake"; do
  [ -e "$first/$f" ] || fail "$f is not installed"
done
for lib in libovrin libovrin_host; do
  [ -L "$libdir/$lib.so" ] && [ -L "$libdir/$lib.so.0" ] && [ -f "$(readlink -f "$libdir/$lib.so")" ] \
    || fail "$lib.so, $lib.so.0 and the versioned file are not installed as a chain"
  soname=$(readelf -d "$libdir/$lib.so" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
  [ "$soname" = "$lib.so.0" ] || fail "$lib.so has soname '$soname'"
done
# The library leaves the host operations to whichever host loads it.
if readelf -d "$libdir/libovrin.so" | grep -q 'libovrin_host'; then
  fail "libovrin.so depends on libovrin_host.so"
fi

step "no installed file names the prefix, the build tree or the sources"
for dir in "$first" "$build" "$source_dir"; do
  if hits=$(grep -rIl --fixed-strings "$dir" "$first"); then
    fail "installed files name $dir: $hits"
  fi
done
while IFS= read -r -d '' f; do
  readelf -h "$f" >/dev/null 2>&1 || continue  # not an ELF file
  if readelf -d "$f" | grep -E 'RPATH|RUNPATH' | grep -q -e "$build" -e "$source_dir" -e "$first"; then
    fail "${f#"$first"/} keeps an absolute run path: $(readelf -d "$f" | grep -E 'RPATH|RUNPATH')"
  fi
done < <(find "$first" -type f -print0)

step "move the installed tree"
mv "$first" "$moved"
libdir=$moved/$libdir_rel
export PKG_CONFIG_PATH=$libdir/pkgconfig
unset PKG_CONFIG_LIBDIR PKG_CONFIG_SYSROOT_DIR CMAKE_PREFIX_PATH

pc_libdir=$(pkg-config --variable=libdir ovrin)
[ "$(readlink -f "$pc_libdir")" = "$(readlink -f "$libdir")" ] \
  || fail "pkg-config gives libdir $pc_libdir, expected $libdir"
read -r -a pc_flags <<<"$(pkg-config --cflags --libs ovrin)"
case " ${pc_flags[*]} " in
  *" -lovrin "*"-lovrin_host "*) ;;
  *) fail "pkg-config --libs ovrin does not link libovrin then libovrin_host: ${pc_flags[*]}" ;;
esac

step "C consumer (pkg-config)"
"$cc" -std=c99 -Wall -Wextra -Wpedantic -Werror "${extra_flags[@]}" \
  "$consumers/c/consumer.c" "${pc_flags[@]}" -lm -Wl,-rpath,"$pc_libdir" \
  -o "$work/c_consumer"
check_resolves_to_moved "$work/c_consumer"
"$work/c_consumer"

step "CMake consumer (find_package)"
"$cmake" -S "$consumers/cmake" -B "$work/cmake-build" \
  -DCMAKE_PREFIX_PATH="$moved" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="${OVRIN_CONSUMER_FLAGS:-}" \
  -DCMAKE_EXE_LINKER_FLAGS="${OVRIN_CONSUMER_FLAGS:-}" >"$work/cmake-configure.log" \
  || { cat "$work/cmake-configure.log"; fail "configuring the CMake consumer"; }
found=$(sed -n 's/^ovrin_DIR:PATH=//p' "$work/cmake-build/CMakeCache.txt")
case "$found" in
  "$moved"/*) ;;
  *) fail "find_package(ovrin) found '$found', not the moved tree" ;;
esac
"$cmake" --build "$work/cmake-build" >"$work/cmake-build.log" \
  || { cat "$work/cmake-build.log"; fail "building the CMake consumer"; }
check_resolves_to_moved "$work/cmake-build/cmake_consumer"
"$work/cmake-build/cmake_consumer"

step "Fortran consumer (pkg-config)"
fortran_skipped=0
if [ -n "$fc" ] && command -v "$fc" >/dev/null; then
  "$fc" -Wall -Werror "${extra_flags[@]}" "$consumers/fortran/consumer.f90" \
    "${pc_flags[@]}" -Wl,-rpath,"$pc_libdir" -o "$work/fortran_consumer"
  check_resolves_to_moved "$work/fortran_consumer"
  "$work/fortran_consumer"
else
  echo "skipped: no Fortran compiler (gfortran) found"
  fortran_skipped=1
fi

step "installed ovrin command"
check_resolves_to_moved "$moved/bin/ovrin"
"$moved/bin/ovrin" demo >/dev/null || fail "the moved ovrin command does not run"

if [ "$fortran_skipped" = 1 ]; then
  echo "install test passed without its Fortran consumer: skipped"
  exit 77
fi
echo "install test passed"
