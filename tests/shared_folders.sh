#!/usr/bin/env bash
# Files of a colleague's in a group folder and in a sticky folder everyone may write to, and a
# folder whose default access list keeps others out, for shared_folders.js, run as a member of
# the group; then checks that each file kept its owner, group, mode and list, and that new files
# are as the system makes them.
# usage: shared_folders.sh CONTROLHOST SCRIPT "LIB1;LIB2"
set -euo pipefail
if [ "$(id -u)" != 0 ]; then
  echo "saving as a member of a group needs the superuser" >&2
  exit 77
fi
here=$(dirname "$0")
saver=12401
colleague=12402
team=23401
base=$(mktemp -d)
groupe=(lecture.txt lecture.ini ecriture.txt ecriture.ini)
public=(rapport.txt rapport.ini)
prive=(nouveau.txt nouveau.rtf page.rtf reglages.ini look.ini reference)
cleanup() {
  for name in "${groupe[@]}"; do rm -f "$base/groupe/$name" "$base/groupe/$name.lock"; done
  for name in "${public[@]}"; do rm -f "$base/public/$name" "$base/public/$name.lock"; done
  for name in "${prive[@]}"; do rm -f "$base/prive/$name" "$base/prive/$name.lock"; done
  for folder in groupe public prive ferme; do rmdir "$base/$folder" 2>/dev/null || true; done
  rmdir "$base"
}
trap cleanup EXIT
as_saver() { setpriv --reuid=$saver --regid=$saver --groups=$saver,$team "$@"; }
chmod 0755 "$base"
mkdir -m 0755 "$base/ferme" # the saver may write nothing there
mkdir "$base/groupe" && chown 0:$team "$base/groupe" && chmod 2775 "$base/groupe"
for name in "${groupe[@]}"; do
  printf "[Section]\r\nCle=de C\r\n" > "$base/groupe/$name"
  chown $colleague:$team "$base/groupe/$name"
done
chmod 0644 "$base/groupe/lecture."*
chmod 0664 "$base/groupe/ecriture."*
mkdir -m 1777 "$base/public"
for name in "${public[@]}"; do
  setpriv --reuid=$colleague --regid=$colleague --clear-groups touch "$base/public/$name"
  chmod 0666 "$base/public/$name"
done
mkdir "$base/prive" && chown $saver:$saver "$base/prive"
setfacl -m d:g::-,d:o::-,d:u:$colleague:r "$base/prive"

before=$(cd "$base" && stat -c '%n %U %G %a' groupe/* public/*)
(umask 022 && as_saver "$here/run-script-test.sh" "$1" "$2" "$3" "$base")

status=0
after=$(cd "$base" && stat -c '%n %U %G %a' groupe/* public/*)
if [ "$before" != "$after" ]; then
  printf 'owners, groups or modes changed:\n%s\n---\n%s\n' "$before" "$after" >&2
  status=1
fi
# A new file gets what a file the saver creates there gets.
(umask 022 && as_saver touch "$base/prive/reference")
reference=$(getfacl -cp "$base/prive/reference"; stat -c '%a' "$base/prive/reference")
for name in nouveau.txt nouveau.rtf page.rtf reglages.ini look.ini; do
  made=$(getfacl -cp "$base/prive/$name"; stat -c '%a' "$base/prive/$name")
  if [ "$made" != "$reference" ]; then
    printf '%s is not made as the system makes a file:\n%s\n---\n%s\n' "$name" "$made" \
      "$reference" >&2
    status=1
  fi
done
exit $status
