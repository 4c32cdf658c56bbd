#!/usr/bin/env bash
# Two notes handed to the same outside editor from two processes of one user, each note first in
# turn, the first note's editor saving nothing or saving: runs handoffpair.js as note A and as
# note B together, each in a home of its own but with the user's one temporary folder, with one
# fake editor whose folder (where it saves SavNotes.rtf) both share.
# usage: handoffpair.sh CONTROLHOST SCRIPT "LIB1;LIB2" FAKEPROGRAM
set -euo pipefail
host=$1
script=$2
libs=$3
fake=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
IFS=';' read -r -a lib_list <<< "$libs"
mkdir "$work/editor"
mkdir -m 0700 "$work/temp"
cp "$fake" "$work/editor/fakeprogram"
for role in a b; do
  mkdir -p "$work/$role/home" && mkdir -m 0700 "$work/$role/run"
  for lib in "${lib_list[@]}"; do
    CONTROLRT_HOME="$work/$role/home" "$host" register "$lib" > /dev/null
  done
done
failed=0
for first in a b; do
  for saves in nothing saves; do
    meet="$work/meet-$first-$saves"
    mkdir "$meet"
    pids=()
    for role in a b; do
      (
        cd "$work/$role/home"
        CONTROLRT_HOME="$work/$role/home" CONTROLRT_TEMP="$work/temp" \
          XDG_CONFIG_HOME="$work/$role/home/xdg-config" \
          XDG_DATA_HOME="$work/$role/home/xdg-data" XDG_RUNTIME_DIR="$work/$role/run" \
          QT_QPA_PLATFORM=offscreen \
          "$host" run "$script" "$role" "$first" "$saves" "$work/editor/fakeprogram" "$meet"
      ) &
      pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p" || failed=1; done
    rm -f "$work/editor/SavNotes.rtf"
  done
done
[ "$failed" -eq 0 ] || { echo "FAIL: a note of the pair" >&2; exit 1; }
echo "each note got only its own text, whichever went first"
