#!/usr/bin/env bash
# Registering, listing the classes, creating a control and loading a document where /proc cannot
# be used to reopen a file (a minimal container or a chroot). Each controlhost runs in a mount
# namespace of its own with an empty file system over its /proc/PID/fd, which /proc/self/fd is for
# it; the rest of /proc stays, which the sanitizers' own run time needs. The file layer's own test
# reads files with the whole of /proc hidden.
# usage: no_proc.sh CONTROLHOST LIBRARY (the library holding Velmar.zRTB)
set -euo pipefail
host=$1
lib=$2
if [ "$(id -u)" != 0 ]; then
  echo "a mount namespace needs the superuser" >&2
  exit 77
fi
if ! unshare -m --propagation private true 2>/dev/null; then
  echo "no mount namespace may be made here" >&2
  exit 77
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export CONTROLRT_HOME="$home" CONTROLRT_UNATTENDED=1 QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$home/run"
mkdir -m 0700 "$home/run"

fail() { echo "FAIL: $*" >&2; exit 1; }

# controlhost with nothing in its /proc/self/fd.
without_proc() {
  unshare -m --propagation private sh -c \
    'mount -t tmpfs none "/proc/$$/fd" && [ -z "$(ls -A "/proc/$$/fd")" ] && exec "$@"' \
    sh "$host" "$@"
}

without_proc register "$lib" > "$home/out" 2>&1 || fail "register: $(cat "$home/out")"
grep -qx '+ Velmar.zRTB' "$home/out" || fail "registered: $(cat "$home/out")"
without_proc classes > "$home/out" 2>&1 || fail "classes: $(cat "$home/out")"
grep -q '^Velmar.zRTB' "$home/out" || fail "listed: $(cat "$home/out")"

printf 'Bonjour\r\nle monde' > "$home/lettre.txt"
cat > "$home/load.js" <<SCRIPT
var e = CreateObject("Velmar.zRTB");
e.LoadFile("$home/lettre.txt", 1);
print(e.Text.replace("\r\n", "|"));
SCRIPT
without_proc run "$home/load.js" > "$home/out" 2>&1 || fail "run: $(cat "$home/out")"
[ "$(tail -n 1 "$home/out")" = "Bonjour|le monde" ] || fail "loaded: $(cat "$home/out")"
echo "reads without /proc ok"
