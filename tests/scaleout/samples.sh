# Sourced by the recipe tests.
#
# tipper_samples N prints a names line and N samples of the tipper's two
# inputs over [0, 10], in no period that a block or partition size could line
# up with.
tipper_samples() {
  awk -v n="$1" 'BEGIN {
    print "service,food"
    for (i = 0; i < n; i++) printf "%.2f,%.2f\n", (i * 37 % 1001) / 100, ((i * 53 + 7) % 1001) / 100
  }'
}

# enter_work_folder OVRIN SYSTEM: makes a scratch folder (removed on exit)
# with ovrin on the PATH and the system as tipper.json, and moves into it, so
# that the recipes run as the README writes them.
enter_work_folder() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir "$work/bin"
  ln -s "$1" "$work/bin/ovrin"
  export PATH="$work/bin:$PATH"
  cp "$2" "$work/tipper.json"
  cd "$work"
}
