#!/bin/sh
# Usage: expect_output.sh TEXT PROGRAM [ARGS...]
# Runs the program; fails with its status if it fails, and fails if its standard output lacks TEXT
# (an empty TEXT asks for nothing).
text=$1
shift
out=$("$@") || exit $?
case "$out" in
*"$text"*) exit 0 ;;
esac
printf '%s\n' "$out"
echo "expected in the output: $text" >&2
exit 1
