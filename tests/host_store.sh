#!/usr/bin/env bash
# A class store (classes.json) that cannot be read: every host command tells the store's error
# and ends with status 1, never with an abort. One row per damaged store, each
# command on a store damaged anew.
# usage: host_store.sh CONTROLHOST LIBRARY
set -euo pipefail
host=$1
lib=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export CONTROLRT_HOME="$home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home/run"
mkdir -m 0700 "$home/run"
echo 'print(Host.folder("config"));' >"$home/config.js"
store=$("$host" run "$home/config.js")/classes.json
echo 'CreateObject("Testlib.Probe");' >"$home/create.js"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Puts the damaged store of a case in place of whatever is there.
damage() {
  rm -rf "$store"
  rm -f "$store".corrupt-*
  mkdir -p "$(dirname "$store")"
  case $1 in
    fifo) mkfifo "$store" ;;
    folder) mkdir "$store" ;;
    large) truncate -s 17M "$store" ;;
    notjson) echo '{"classes": ' >"$store" ;;
  esac
}

commands=("classes" "register $lib" "unregister $lib" "run $home/create.js"
  "demo --screenshots $home/shots")
# Each case and the error it gives (a store too large is refused unread, as every
# settings-sized file is).
for row in "fifo|^Error 75: $store " "folder|^Error 75: $store " "large|^Error 7: Out of memory\$" \
  "notjson|^Error 75: $store : fichier endommagé, conservé sous $store.corrupt-"; do
  IFS='|' read -r case told <<<"$row"
  for command in "${commands[@]}"; do
    damage "$case"
    set +e
    # shellcheck disable=SC2086 # the command's words
    timeout 60 "$host" $command >"$home/out" 2>"$home/err"
    status=$?
    set -e
    [ $status -eq 1 ] || fail "$case, $command: status $status ($(cat "$home/err"))"
    grep -q "$told" "$home/err" ||
      fail "$case, $command: the store's error not told: $(cat "$home/err")"
    if grep -q 'terminate called' "$home/err"; then fail "$case, $command: aborted"; fi
  done
done
echo "damaged stores ok"
