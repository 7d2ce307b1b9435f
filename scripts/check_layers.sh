#!/usr/bin/env bash
# Checks that each folder of src/ includes only from itself and the folders
# below it, so the layers stand in one order:
#   platform, state  <  learning  <  book  <  shell  <  frontends
set -euo pipefail
cd "$(dirname "$0")/../src"
declare -A allowed=(
  [platform]="platform"
  [state]="state"
  [learning]="platform state learning"
  [book]="platform state learning book"
  [shell]="platform state learning book shell"
  [frontends]="platform state learning book shell frontends"
)
status=0
while IFS=: read -r file _ include; do
  folder="${file%%/*}"
  target="$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$include")"
  if [[ " ${allowed[$folder]:-} " != *" $target "* ]]; then
    echo "$file includes $target/, which does not stand below $folder/" >&2
    status=1
  fi
done < <(grep -rn --include='*.h' --include='*.cc' '^#include "[^/"]*/' .  | sed 's|^\./||')
exit "$status"
