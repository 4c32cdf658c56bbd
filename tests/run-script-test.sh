#!/usr/bin/env bash
# Runs one end-to-end script through controlhost in a private home: registers the given
# libraries, runs the script, and removes the home again.
# usage: run-script-test.sh CONTROLHOST SCRIPT "LIB1;LIB2" [ARGS...]
set -euo pipefail
host=$1
script=$2
libs=$3
shift 3
# A test run in a locale of its own (LC_ALL) proves nothing in another one: when the C library
# cannot switch to it (not generated), the test fails rather than run in the C locale.
if [ -n "${LC_ALL:-}" ] && complaint=$(locale 2>&1 >/dev/null) && [ -n "$complaint" ]; then
  echo "the locale $LC_ALL is not active: $complaint" >&2
  exit 1
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export CONTROLRT_HOME="$home"
export XDG_CONFIG_HOME="$home/xdg-config" XDG_DATA_HOME="$home/xdg-data"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home/run"
mkdir -m 0700 "$home/run"
IFS=';' read -r -a lib_list <<< "$libs"
for lib in "${lib_list[@]}"; do
  [ -n "$lib" ] && "$host" register "$lib" >/dev/null
done
cd "$home"
"$host" run "$script" "$@"
