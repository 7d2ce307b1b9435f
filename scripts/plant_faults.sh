#!/usr/bin/env bash
# Plants each fault listed in scripts/faults.txt, one at a time, in a scratch
# copy of the tree, builds it and runs the tests, and says which tests failed.
# A fault that no test notices is a rule the suite does not pin.
#
#   bash scripts/plant_faults.sh            every fault
#   bash scripts/plant_faults.sh 'scan|k9'  the faults whose names match
#   FAULT_TESTS='Random|Clock' bash scripts/plant_faults.sh 'rand'
#                                           only the tests whose names match
#                                           (quicker; a fault they miss may
#                                           still be caught by the others)
#
# A line of faults.txt is: name <TAB> file <TAB> perl substitution, applied
# with `perl -0pi -e` to the whole file (so \n matches across lines); it must
# change the file. Lines starting with # are comments. The slow tests (window,
# tmux, fuzz) are left out. CI does not run this script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
filter="${1:-.}"
work="$(mktemp -d /tmp/noughts-faults.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# A copy of the tracked files only.
scratch="$work/tree"
mkdir "$scratch"
git -C "$root" ls-files -z | (cd "$root" && xargs -0 cp --parents -t "$scratch")
build="$work/build"
cmake -S "$scratch" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNOUGHTS_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target noughts_tests >/dev/null

# A test binary that was not built (the window tests) stands in as a failing
# placeholder test: it says nothing about a fault.
slow='Window|Tmux|Terminal|corpus|fuzz|_NOT_BUILT'
missed=0
while IFS=$'\t' read -r name file subst; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  [[ "$name" =~ $filter ]] || continue
  target="$scratch/$file"
  cp "$target" "$target.orig"
  perl -0pi -e "$subst" "$target"
  if cmp -s "$target" "$target.orig"; then
    echo "$name: the substitution changed nothing in $file" >&2
    mv "$target.orig" "$target"
    missed=1
    continue
  fi
  if ! cmake --build "$build" -j"$(nproc)" --target noughts_tests >/dev/null 2>&1; then
    echo "$name: does not build"
  else
    log="$work/ctest.log"
    if ctest --test-dir "$build" -j"$(nproc)" -E "$slow" -R "${FAULT_TESTS:-.}" >"$log" 2>&1; then
      echo "$name: NOT CAUGHT"
      missed=1
    else
      echo "$name: caught by: $(grep -E '^\s+[0-9]+ - ' "$log" | sed -E 's/^\s+[0-9]+ - (\S+).*/\1/' | head -5 | paste -sd' ')"
    fi
  fi
  mv "$target.orig" "$target"
  touch "$target"
done <"$root/scripts/faults.txt"
exit "$missed"
