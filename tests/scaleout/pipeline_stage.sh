#!/usr/bin/env bash
# ovrin eval as one stage of a pipeline: each chunk's rows reach the next
# stage while the input is still open, before more samples are sent; from
# standard input and from a named pipe given as the samples file.
#
#   pipeline_stage.sh OVRIN SYSTEM
set -euo pipefail
ovrin=$(realpath "$1")
system=$(realpath "$2")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/samples"

expected_first=$(printf '5,5\n' | "$ovrin" eval "$system" -)
expected_second=$(printf '0,10\n' | "$ovrin" eval "$system" -)

fail=0
for source in - "$work/samples"; do
  if [ "$source" = - ]; then
    coproc stage { "$ovrin" eval "$system" - --chunk-rows 1; }
    exec {to_stage}>&"${stage[1]}"
  else
    coproc stage { "$ovrin" eval "$system" "$source" --chunk-rows 1 < /dev/null; }
    exec {to_stage}>"$source"
  fi
  from_stage=${stage[0]}
  first="" second=""
  printf '5,5\n' >&"$to_stage"
  read -r -t 20 first <&"$from_stage" || echo "FAIL ($source): no row while the input stayed open"
  printf '0,10\n' >&"$to_stage"
  read -r -t 20 second <&"$from_stage" || echo "FAIL ($source): no second row"
  exec {to_stage}>&-
  [ "$source" = - ] && exec {stage[1]}>&-
  wait "$stage_PID" || { echo "FAIL ($source): exit status $?"; fail=1; }
  if [ "$first,$second" != "$expected_first,$expected_second" ]; then
    echo "FAIL ($source): rows \"$first\", \"$second\"; expected $expected_first, $expected_second"
    fail=1
  fi
done
[ $fail -eq 0 ] && echo "rows reached the next stage one chunk at a time"
exit $fail
