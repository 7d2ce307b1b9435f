#!/usr/bin/env bash
# Checks that each folder of src/ includes only from itself and the folders
# below it, so the layers stand in one order:
#   platform, state  <  learning  <  book  <  shell  <  frontends
# and within frontends/: process  <  terminal, window (which never include
# each other).
set -euo pipefail
cd "$(dirname "$0")/../src"
game="platform state learning book shell"
declare -A allowed=(
  [platform]="platform"
  [state]="state"
  [learning]="platform state learning"
  [book]="platform state learning book"
  [shell]="$game"
  [frontends/process]="$game frontends/process"
  [frontends/terminal]="$game frontends/process frontends/terminal"
  [frontends/window]="$game frontends/process frontends/window"
)
# The layer of a path below src/: its first folder, or its first two within
# frontends/.
layer() {
  sed -E 's#^(frontends/[^/]+|[^/]+)/.*#\1#' <<<"$1"
}
status=0
while IFS=: read -r file _ include; do
  folder="$(layer "$file")"
  target="$(layer "$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$include")")"
  if [[ " ${allowed[$folder]:-} " != *" $target "* ]]; then
    echo "$file includes $target/, which does not stand below $folder/" >&2
    status=1
  fi
done < <(grep -rn --include='*.h' --include='*.cc' '^#include "[^/"]*/' .  | sed 's|^\./||')
exit "$status"
