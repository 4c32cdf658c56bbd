#!/usr/bin/env bash
# Links another user planted in a sticky folder everyone may write to, and one of the saver's
# own, for planted_link.js; then runs it through run-script-test.sh.
# usage: planted_link.sh CONTROLHOST SCRIPT "LIB1;LIB2"
set -euo pipefail
if [ "$(id -u)" != 0 ]; then
  echo "planting a link as another user needs the superuser" >&2
  exit 77
fi
here=$(dirname "$0")
base=$(mktemp -d)
planted=(rapport.txt rapport.rtf page.rtf look.ini fiche.form reglages.ini)
cleanup() {
  for name in "${planted[@]}" mine.txt; do rm -f "$base/public/$name"; done
  rmdir "$base/public" 2>/dev/null || true
  rm -f "$base/root.txt"
  rmdir "$base"
}
trap cleanup EXIT
chmod 0755 "$base"
mkdir -m 1777 "$base/public"
printf "root's" > "$base/root.txt"
chmod 0644 "$base/root.txt"
for name in "${planted[@]}"; do
  setpriv --reuid=65534 --regid=65534 --clear-groups ln -s "$base/root.txt" "$base/public/$name"
done
ln -s "$base/root.txt" "$base/public/mine.txt"
"$here/run-script-test.sh" "$1" "$2" "$3" "$base"
