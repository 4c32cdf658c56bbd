#!/usr/bin/env bash
# Two programs of one user handing notes to the same outside editor (handoffpair.js is each of
# them). They share the user's state folder and one fake editor whose folder (where it saves
# SavNotes.rtf) both see; each has settings, documents and a temporary folder of its own: its own
# XDG_RUNTIME_DIR, or none and its own TMPDIR, and where a mount namespace may be made, the
# editor's folder reached through a bind mount.
# - together: both run at once, each note first in turn, the first note's editor saving nothing
#   or saving: the second is refused while the first is out, then gets only its own text.
# - left: the first program hands off note A and ends, normally or killed, while A's editor still
#   runs; the second hands off note B, refused until A's editor has ended, then gets only its own.
# usage: handoffpair.sh CONTROLHOST SCRIPT "LIB1;LIB2" FAKEPROGRAM
set -euo pipefail
host=$1
script=$2
libs=$3
fake=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
IFS=';' read -r -a lib_list <<< "$libs"
mkdir "$work/editor" "$work/editor-bound" "$work/state"
chmod 0700 "$work/state"
cp "$fake" "$work/editor/fakeprogram"
can_bind=0
if [ "$(id -u)" = 0 ] && unshare -m --propagation private true 2>/dev/null; then
  can_bind=1
fi

# as ROLE TEMP LOG ARGS...: becomes controlhost as the program ROLE ("a" or "b"), its temporary
# folder given by TEMP: "runtime" (an XDG_RUNTIME_DIR of its own), "tmpdir" (no
# XDG_RUNTIME_DIR, a TMPDIR of its own) or "bound" (as "tmpdir", the editor's folder seen through
# a bind mount at editor-bound); its output into LOG. Run in a subshell of its own (in the
# background, its process number is controlhost's).
as() {
  local role=$1 temp=$2 log=$3
  shift 3
  local base="$work/$role" own
  own="$(dirname "$log")/temp-$role"
  mkdir -p "$base" "$own" && chmod 0700 "$own"
  local -a environment=(-u CONTROLRT_HOME -u CONTROLRT_TEMP -u XDG_RUNTIME_DIR -u TMPDIR
    CONTROLRT_CONFIG="$base/config" CONTROLRT_DOCUMENTS="$base/documents"
    CONTROLRT_STATE="$work/state" XDG_CONFIG_HOME="$base/xdg-config"
    XDG_DATA_HOME="$base/xdg-data" QT_QPA_PLATFORM=offscreen)
  case $temp in
    runtime) environment+=(XDG_RUNTIME_DIR="$own") ;;
    *) environment+=(TMPDIR="$own") ;;
  esac
  local -a program=(env "${environment[@]}" "$host")
  if [ "$temp" = bound ]; then
    program=(unshare -m --propagation private sh -c
      'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh "$work/editor" "$work/editor-bound"
      "${program[@]}")
  fi
  cd "$base" && exec "${program[@]}" "$@" > "$log" 2>&1
}
editor_of() { [ "$1" = bound ] && echo "$work/editor-bound/fakeprogram" || echo "$work/editor/fakeprogram"; }
# Waits for FILE (two minutes at most).
wait_file() {
  local tries=0
  while [ ! -e "$1" ] && [ $tries -lt 1200 ]; do sleep 0.1; tries=$((tries + 1)); done
  [ -e "$1" ]
}

for role in a b; do
  for lib in "${lib_list[@]}"; do
    (as "$role" runtime "$work/register.log" register "$lib") || { cat "$work/register.log" >&2; exit 1; }
  done
done

failed=0
report() { echo "FAIL: $1" >&2; cat "$2" >&2; failed=1; }

# together: FIRST SAVES TEMP-OF-A TEMP-OF-B
together() {
  local first=$1 saves=$2 temp_a=$3 temp_b=$4
  [ "$can_bind" = 1 ] || { [ "$temp_a" != bound ] || temp_a=tmpdir; [ "$temp_b" != bound ] || temp_b=tmpdir; }
  local meet="$work/meet-together-$first-$saves"
  mkdir "$meet"
  as a "$temp_a" "$meet/a.log" run "$script" together a "$first" "$saves" "$(editor_of "$temp_a")" "$meet" &
  local pa=$!
  as b "$temp_b" "$meet/b.log" run "$script" together b "$first" "$saves" "$(editor_of "$temp_b")" "$meet" &
  local pb=$!
  wait "$pa" || report "together $first $saves: a ($temp_a)" "$meet/a.log"
  wait "$pb" || report "together $first $saves: b ($temp_b)" "$meet/b.log"
  rm -f "$work/editor/SavNotes.rtf"
}

# left: HOW (A's program "ends" or is "killed") SAVES (what B's editor does) TEMP-OF-A TEMP-OF-B
left() {
  local how=$1 saves=$2 temp_a=$3 temp_b=$4
  local meet="$work/meet-left-$how-$saves"
  mkdir "$meet"
  as a "$temp_a" "$meet/a.log" run "$script" left a "$how" "$(editor_of "$temp_a")" "$meet" &
  local pa=$!
  if [ "$how" = killed ]; then
    if wait_file "$meet/a-out"; then
      kill -KILL "$pa"
      { wait "$pa"; } 2> /dev/null || true
    else
      kill -KILL "$pa"
      report "left $how: a never handed its note off" "$meet/a.log"
    fi
  else
    wait "$pa" || report "left $how: a" "$meet/a.log"
  fi
  as b "$temp_b" "$meet/b.log" run "$script" left b "$saves" "$(editor_of "$temp_b")" "$meet" &
  local pb=$!
  # B goes again once A's editor has ended: once the claim on the editor's folder, which that
  # editor holds, is free, as any program of the user's finds it (the claim's file in the state
  # folder).
  local lock
  for lock in "$work/state"/editorfolder-*.lock; do
    if [ -e "$lock" ]; then
      flock -w 300 "$lock" true || report "left $how $saves: the claim never freed" /dev/null
    fi
  done
  touch "$meet/b-go"
  wait "$pb" || report "left $how $saves: b ($temp_b)" "$meet/b.log"
  rm -f "$work/editor/SavNotes.rtf"
}

together a nothing runtime tmpdir
together a saves tmpdir tmpdir
together b nothing runtime runtime
together b saves runtime bound
left ends nothing runtime tmpdir
left killed saves tmpdir runtime
[ "$can_bind" = 1 ] || echo "no mount namespace may be made here: the bind mount's row ran without it"

[ "$failed" -eq 0 ] || exit 1
echo "each note got only its own text, whichever went first or was left behind"
