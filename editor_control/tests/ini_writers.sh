#!/usr/bin/env bash
# Four hosts write 100 keys each into one INI file through zRTB.INIWriteItem, all at once: each
# write reads the file inside the file's lock, so all 400 keys are kept.
# usage: ini_writers.sh CONTROLHOST LIBRARY DRIVER
set -euo pipefail
host=$1
lib=$2
driver=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CONTROLRT_HOME="$work/home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run"
mkdir -p "$work/home" "$work/sync"
mkdir -m 0700 "$work/run"
"$host" register "$lib" "$driver" > /dev/null
ini="$work/partage.ini"
pids=()
for w in 1 2 3 4; do
  "$host" run "$here/ini_writer.js" "$ini" "$w" "$work/sync" &
  pids+=($!)
done
# All start together, once each has its control.
for _ in $(seq 1200); do
  [ "$(find "$work/sync" -name 'ready-*' | wc -l)" -eq 4 ] && break
  sleep 0.1
done
touch "$work/sync/go"
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ "$failed" -eq 0 ] || { echo "FAIL: a writer failed" >&2; exit 1; }
kept=$(grep -c '^w[1-4]-[0-9]*=10,20,300,400' "$ini" || true)
[ "$kept" -eq 400 ] || { echo "FAIL: $kept of 400 keys kept" >&2; exit 1; }
# The lock is the file itself: nothing else was left beside it.
[ "$(ls -A "$work" | sort | tr '\n' ' ')" = "home partage.ini run sync " ] ||
  { echo "FAIL: left beside the file: $(ls -A "$work")" >&2; exit 1; }
echo "400 of 400 keys kept"
