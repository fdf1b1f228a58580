#!/usr/bin/env bash
# Compares the dynamic symbols that libovrin.so defines with the documented
# list, and checks that the host operations stay undefined.
set -euo pipefail
lib=$1
expected=$2
actual=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBRV]$/ {print $3}' | sort -u)
want=$(grep -v '^#' "$expected" | sed '/^$/d' | sort -u)
if [ "$actual" != "$want" ]; then
  echo "exported symbols differ from $expected:"
  diff <(echo "$want") <(echo "$actual") || true
  exit 1
fi
undefined=$(nm -D --undefined-only "$lib" | awk '{print $2}')
for op in sci_gateway checkrhs_ checklhs_ getrhsvar_ createvar_ Scierror erro_ GetData \
          MlistGetFieldNumber listentry cvstr_ com_ intersci_ stack_; do
  if ! grep -qx "$op" <<<"$undefined"; then
    echo "host operation $op is not left undefined"
    exit 1
  fi
done
echo "exported symbols match ($(wc -l <<<"$actual") routines)"
