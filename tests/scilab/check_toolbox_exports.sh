#!/usr/bin/env bash
# The Scilab toolbox library shows Scilab only what its version script lists,
# defines every host operation itself (locally), and needs no C++ symbol of
# the project from elsewhere (which would mean the embedded host crept in).
set -euo pipefail
lib=$1
map=$2
defined=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBRVW]$/ {print $3}' | sort -u)
undefined=$(nm -D --undefined-only "$lib" | awk '{print $2}' | sed 's/@.*//' | sort -u)
allowed=$(sed -n '/global:/,/local:/p' "$map" | grep -v 'global:\|local:' | tr ';' '\n' |
          tr -d ' ' | sed '/^$/d')
status=0
for symbol in $defined; do
  ok=0
  for pattern in $allowed; do
    # shellcheck disable=SC2053
    [[ $symbol == $pattern ]] && ok=1 && break
  done
  if [ $ok = 0 ]; then
    echo "exported but not listed in the version script: $symbol"
    status=1
  fi
done
grep -qx ovrin_scilab_entry <<<"$defined" || { echo "entry point not exported"; status=1; }
for op in sci_gateway checkrhs_ checklhs_ getrhsvar_ createvar_ Scierror erro_ GetData \
          MlistGetFieldNumber listentry cvstr_ com_ intersci_ stack_; do
  if grep -qx "$op" <<<"$defined"; then echo "host operation $op is exported"; status=1; fi
  if grep -qx "$op" <<<"$undefined"; then echo "host operation $op is not defined"; status=1; fi
done
if grep -q '^_ZN5ovrin' <<<"$undefined"; then
  echo "project symbols left undefined:"
  grep '^_ZN5ovrin' <<<"$undefined" | c++filt
  status=1
fi
[ $status = 0 ] && echo "toolbox exports match ($(wc -l <<<"$defined") symbols)"
exit $status
