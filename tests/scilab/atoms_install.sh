#!/bin/sh
# The toolbox as Scilab users install it: the folder packed into an archive
# (as the ovrin_scilab_archive target packs it), installed with atomsInstall
# from that local file, loaded in a fresh Scilab that calls a function of
# each kind, then removed. Runs in a home folder of its own, so the user's
# ATOMS installation is never touched.
#   atoms_install.sh SCILAB_CLI TOOLBOX_DIR PACK_SCRIPT CMAKE
set -eu
scilab_cli=$1 toolbox=$2 pack=$3 cmake=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
archive=$work/ovrin_scilab.tar.gz
"$cmake" -DTOOLBOX="$toolbox" -DSTAGE="$work/stage" -DARCHIVE="$archive" -P "$pack"

step() {
  printf '%s\n' "$1" > "$work/step.sce"
  HOME=$work/home timeout 120 "$scilab_cli" -nb -quit -f "$work/step.sce" </dev/null > "$work/out" 2>&1 || {
    echo "FAIL: $2"; cat "$work/out"; exit 1; }
  cat "$work/out"
}
mkdir -p "$work/home"
step "atomsSetConfig(\"offLine\", \"True\");
atomsInstall(\"$archive\", \"user\");
if ~atomsIsInstalled(\"ovrin\") then exit(1); end" "atomsInstall takes the archive"
step "atomsLoad(\"ovrin\");
assert_checkequal(trimf([0 2.5 5], [0 5 10]), [0 0.5 1]);
fls = fls_read(ovrin_example(\"tipper.json\"));
assert_checkequal(fls_check(fls), %t);
assert_checkequal(size(evalfls([3 7], fls)), [1 1]);
atomsRemove(\"ovrin\", \"user\");" "a fresh Scilab loads the installed toolbox and removes it"
step "if atomsIsInstalled(\"ovrin\") | isdef(\"trimf\") then exit(1); end" "the toolbox is gone after its removal"
echo "atomsInstall, atomsLoad and atomsRemove checked"
