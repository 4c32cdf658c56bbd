#!/usr/bin/env bash
# A colleague's file in a team folder (2775), which another member's program holds locked for
# its write (`flock`, as every save of the run time does): save_turns.js, run as a third member,
# loads and saves it; then checks that the file kept its bytes.
# usage: save_turns.sh CONTROLHOST SCRIPT "LIB1;LIB2"
set -euo pipefail
if [ "$(id -u)" != 0 ]; then
  echo "saving as members of a group needs the superuser" >&2
  exit 77
fi
here=$(dirname "$0")
saver=12401
colleague=12402
writer=12404
team=23401
base=$(mktemp -d)
holder=
cleanup() {
  if [ -n "$holder" ]; then kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true; fi
  rm -f "$base/equipe/big.txt" "$base/equipe/locked"
  rmdir "$base/equipe" "$base"
}
trap cleanup EXIT
chmod 0755 "$base"
mkdir "$base/equipe" && chown 0:$team "$base/equipe" && chmod 2775 "$base/equipe"
printf 'ancien texte' > "$base/equipe/big.txt"
chown $colleague:$team "$base/equipe/big.txt"
chmod 0664 "$base/equipe/big.txt"

# The other member's write, holding the file's lock until it is stopped: the shell takes the lock
# and becomes the process that waits, so that stopping it lets the lock go.
setpriv --reuid=$writer --regid=$writer --groups=$writer,$team bash -c \
  'exec 9<"$1" && flock -x 9 && touch "$2" && exec sleep 600' sh \
  "$base/equipe/big.txt" "$base/equipe/locked" > /dev/null 2>&1 &
holder=$!
for _ in $(seq 1 3000); do
  [ -e "$base/equipe/locked" ] && break
  kill -0 "$holder" 2>/dev/null || { echo "the lock holder did not start" >&2; exit 1; }
  sleep 0.01
done
[ -e "$base/equipe/locked" ] || { echo "the lock holder never held the lock" >&2; exit 1; }

setpriv --reuid=$saver --regid=$saver --groups=$saver,$team \
  "$here/run-script-test.sh" "$1" "$2" "$3" "$base/equipe/big.txt"

[ "$(cat "$base/equipe/big.txt")" = "ancien texte" ] || {
  echo "the file held by another writer was written: $(head -c 80 "$base/equipe/big.txt")" >&2
  exit 1
}
