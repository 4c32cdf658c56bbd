#!/usr/bin/env bash
# The demo as scripts/demo runs it, both ways:
# - without a display: every control library registered, one instance of each on the form, the
#   demo scripts run, a screenshot of each control written;
# - on a display of its own (Xvfb, no window manager), as a person sees it: the top-level windows
#   mapped are the container window, the sample note, the sample message box and the paragraph
#   dialog, nothing else, and each of them is drawn (its screenshot has more than one colour).
#   The screenshots are kept in demo-display/ of the build folder.
set -euo pipefail
build=$(cd "$1" && pwd)
home=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$home"
}
trap cleanup EXIT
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

# --- On a display ------------------------------------------------------------------------------

# The windows the demo means to show, by title: the container window, the sample note, the
# sample message box and the editor's paragraph dialog.
expected=("controlhost" "Pennotel : note de démonstration" "Tessaly : message de démonstration"
  "  Format Paragraphe - Style")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$home/display" \
  2>"$home/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$home/display" ] && break
  sleep 0.1
done
[ -s "$home/display" ] || { echo "Xvfb did not start:" >&2; cat "$home/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$home/display")"

QT_QPA_PLATFORM=xcb "$build/bin/controlhost" demo >"$home/attended.log" 2>&1 &
host=$!
pids=("$host" "${pids[@]}")

# The mapped top-level windows, one a line: id, x, y, width, height, title.
mapped_windows() {
  local id info
  for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    info=$(xwininfo -id "$id") || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    printf '%s %s %s %s %s %s\n' "$id" \
      "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")" \
      "$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")" \
      "$(sed -n 's/^ *Width: *//p' <<<"$info")" \
      "$(sed -n 's/^ *Height: *//p' <<<"$info")" \
      "$(sed -n '1,3s/^xwininfo: Window id: 0x[0-9a-f]* "\(.*\)"$/\1/p' <<<"$info")"
  done
}

has_expected() {
  local list=$1 title
  for title in "${expected[@]}"; do
    cut -d' ' -f6- <<<"$list" | grep -qxF "$title" || return 1
  done
}

# The demo runs its scripts before it waits for the user; a sanitized build takes a while. Once
# the expected windows are there, a few seconds more let every other window appear and paint.
windows=""
for _ in $(seq 600); do
  kill -0 "$host" 2>/dev/null || { echo "the demo ended:" >&2; cat "$home/attended.log" >&2; exit 1; }
  windows=$(mapped_windows)
  has_expected "$windows" && break
  sleep 0.1
done
sleep 3
kill -0 "$host" 2>/dev/null || { echo "the demo ended:" >&2; cat "$home/attended.log" >&2; exit 1; }
windows=$(mapped_windows)

# The screen, and each window as the screen shows it (its rectangle of the screen, so that a
# window hidden under another is not counted as drawn).
shots="$build/demo-display"
rm -rf "$shots"
mkdir -p "$shots"
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shots/screen.png" 2>/dev/null

failed=0
# Each expected window once, and no other (a stray form has the host's title too).
if [ "$(cut -d' ' -f6- <<<"$windows" | sort)" != "$(printf '%s\n' "${expected[@]}" | sort)" ]; then
  echo "the top-level windows are not just: ${expected[*]}" >&2
  failed=1
fi
while read -r id x y w h title; do
  [ -n "$id" ] || continue
  xwd -id "$id" -screen -silent | xwdtopnm 2>/dev/null >"$home/window.ppm"
  pnmtopng "$home/window.ppm" >"$shots/window-$id.png" 2>/dev/null
  colours=$(ppmhist -noheader "$home/window.ppm" | wc -l)
  if ((colours < 2)); then
    echo "window $id \"$title\" ${w}x${h}+${x}+${y} is blank on the screen" >&2
    failed=1
  fi
done <<<"$windows"
if [ "$failed" != 0 ]; then
  echo "mapped top-level windows (id x y width height title):" >&2
  echo "$windows" >&2
  echo "screenshots: $shots" >&2
  exit 1
fi
echo "demo on a display ok: $(wc -l <<<"$windows") windows, each drawn"
