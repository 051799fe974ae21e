#!/usr/bin/env bash
# Runs every test function of a Qt Test program except those named, which CTest runs as entries
# of their own (tests/CMakeLists.txt). The list comes from the program itself, so a function
# added later runs here without being named anywhere.
#   run_other_functions.sh PROGRAM FUNCTION...
set -euo pipefail
program=$1
shift
listed=$("$program" -functions)
others=()
while read -r line; do
    function=${line%()}
    for left_out in "$@"; do
        [[ "$function" == "$left_out" ]] && continue 2
    done
    others+=("$function")
done <<<"$listed"
# A name the program does not have is a mistake in tests/CMakeLists.txt, told at once.
for left_out in "$@"; do
    grep -qxF "$left_out()" <<<"$listed" || {
        echo "FAIL: $program has no test function $left_out" >&2
        exit 1
    }
done
((${#others[@]} > 0)) || { echo "FAIL: $program has no other test function" >&2; exit 1; }
exec "$program" "${others[@]}"
