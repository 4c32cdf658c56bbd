#!/usr/bin/env bash
# The demo as scripts/demo runs it without a display: every control library registered, one
# instance of each on the form, the demo scripts run, a screenshot of each control written.
set -euo pipefail
build=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export CONTROLRT_HOME="$home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home/run"
mkdir -m 0700 "$home/run"
classes=$("$(dirname "$0")/../scripts/register-all" "$build" | sed -n 's/^+ //p')
"$build/bin/controlhost" demo --screenshots "$home/shots"
for c in $classes; do
  [ -s "$home/shots/${c//./_}.png" ] || grep -qx "$c" "$home/shots/windowless.txt" ||
    { echo "no screenshot of $c" >&2; exit 1; }
done
[ -s "$home/shots/form.png" ]
echo "demo ok: $(echo $classes | wc -w) classes"
