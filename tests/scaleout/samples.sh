# Sourced by the recipe tests: tipper_samples N prints a names line and N
# samples of the tipper's two inputs over [0, 10], in no period that a block
# or partition size could line up with.
tipper_samples() {
  awk -v n="$1" 'BEGIN {
    print "service,food"
    for (i = 0; i < n; i++) printf "%.2f,%.2f\n", (i * 37 % 1001) / 100, ((i * 53 + 7) % 1001) / 100
  }'
}
