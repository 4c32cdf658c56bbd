#!/usr/bin/env bash
# The demo as scripts/demo runs it, both ways:
# - without a display: every control library registered (the classes the README's table names,
#   tests/deliverable_classes.txt), one instance of each on the form, the demo scripts run, a
#   screenshot of each control written, and nothing of the offscreen platform's noise on the
#   error stream;
# - on displays of its own (Xvfb at 1366x768 and 1920x1080, under no window manager and under
#   openbox), as a person sees it: the top-level windows mapped are the container window and the
#   windows the demo scripts open, nothing else; each lies wholly on the screen where the demo
#   placed it, is drawn (what of it shows has more than one colour) and shows at least a quarter
#   of itself, the message box all of itself, and all of each when the screen has room. The
#   screenshots are kept in demo-display/ of the build folder. Ended by SIGINT (Ctrl+C) or
#   SIGTERM, the demo closes its windows and ends with status 0, its note's temporary files
#   removed.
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
classes=$(cat "$(dirname "$0")/deliverable_classes.txt")
"$(dirname "$0")/../scripts/register-all" "$build"
registered=$("$build/bin/controlhost" classes | cut -f1 | sort)
if [ "$registered" != "$(sort <<<"$classes")" ]; then
  echo "registered classes:" $registered >&2
  echo "expected:" $classes >&2
  exit 1
fi
"$build/bin/controlhost" demo --screenshots "$home/shots" 2>"$home/demo.err" ||
  { cat "$home/demo.err" >&2; exit 1; }
cat "$home/demo.err" >&2
if grep -E '^This plugin does not support (propagateSizeHints\(\)|raise\(\)|setParent!)$' \
  "$home/demo.err" >&2; then
  echo "the offscreen platform's noise reached the error stream" >&2
  exit 1
fi
for c in $classes; do
  [ -s "$home/shots/${c//./_}.png" ] || grep -qx "$c" "$home/shots/windowless.txt" ||
    { echo "no screenshot of $c" >&2; exit 1; }
done
[ -s "$home/shots/form.png" ]
echo "demo ok: $(echo $classes | wc -w) classes"

# --- On a display ------------------------------------------------------------------------------

# The windows the demo means to show, by title: the container window, the sample note and its
# find dialog, the sample message box, the editor's paragraph dialog and its print preview. The
# message box asks a question: it stays in front of the others.
expected=("controlhost" "Pennotel : note de démonstration" "Tessaly : message de démonstration"
  "  Format Paragraphe - Style" "Velmar [ SansNom ]" "Trouver / Remplacer")
in_front="Tessaly : message de démonstration"

# The mapped top-level windows, from the top of the stack down, one a line: the outer rectangle
# (the window manager's frame, when there is one: x, y, width, height), the rectangle of the
# window inside it, and its title. The window manager's own windows are left out.
geometry_of() {
  printf '%s %s %s %s' "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$1")" \
    "$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$1")" \
    "$(sed -n 's/^ *Width: *//p' <<<"$1")" "$(sed -n 's/^ *Height: *//p' <<<"$1")"
}

mapped_windows() {
  local id info named client cinfo title
  for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    info=$(xwininfo -id "$id") || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    # A frame holds the window it decorates: the first window of its tree with a name.
    named=$(xwininfo -id "$id" -tree |
      sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)":.*/\1 \2/p;s/^xwininfo: Window id: \(0x[0-9a-f]*\) "\(.*\)"$/\1 \2/p' |
      head -n1)
    client=${named%% *}
    title=${named#* }
    [ -n "$client" ] && [ "$title" != "Openbox" ] || continue
    cinfo=$(xwininfo -id "$client") || continue
    printf '%s %s %s\n' "$(geometry_of "$info")" "$(geometry_of "$cinfo")" "$title"
  done
}

has_expected() {
  local list=$1 title
  for title in "${expected[@]}"; do
    cut -d' ' -f9- <<<"$list" | grep -qxF "$title" || return 1
  done
}

# The number of colours (0, 1 or 2 for more) of a picture outside rectangles given as
# "left top right bottom ..." in its own pixels.
uncovered_colours() {
  pnmtoplainpnm "$1" | awk -v above="$2" '
    BEGIN { n = split(above, r, " ") }
    {
      for (f = 1; f <= NF && !done; f++) {
        if (k < 4) { if (++k == 2) width = $f; continue }
        c[++m] = $f
        if (m < 3) continue
        m = 0
        px = p % width; py = int(p / width); p++
        covered = 0
        for (q = 1; q <= n && !covered; q += 4)
          covered = px >= r[q] && px < r[q + 2] && py >= r[q + 1] && py < r[q + 3]
        if (covered || (c[1] " " c[2] " " c[3]) in seen)
          continue
        seen[c[1] " " c[2] " " c[3]] = 1
        done = ++colours == 2
      }
    }
    END { print colours + 0 }'
}

# Judges the screen of on_display (its label, sw, sh and roomy) as a person sees it: fills
# `windows` with the mapped windows, takes the screenshot, and sets `failed` to 1, telling why on
# standard error, when a window is missing or stray, off the screen or not where the demo placed
# it, blank, or hidden under others.
judge_screen() {
  windows=$(mapped_windows)

  # The screen as a person sees it: windows inside another top-level window come out as they
  # show, which a capture of each window alone does not guarantee on Xvfb.
  import -window root "$shots/screen-$label.png"

  # Each expected window once, and no other (a stray form has the host's title too).
  if [ "$(cut -d' ' -f9- <<<"$windows" | sort)" != "$(printf '%s\n' "${expected[@]}" | sort)" ]; then
    echo "$label: the top-level windows are not just: ${expected[*]}" >&2
    failed=1
  fi
  local above=() line x y w h cx cy cw ch title a ax ay aw ah rects asked
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    read -r x y w h cx cy cw ch _ <<<"$line"
    title=$(cut -d' ' -f9- <<<"$line")
    if ((x < 0 || y < 0 || x + w > sw || y + h > sh)); then
      echo "$label: \"$title\" ${w}x${h}+${x}+${y} is not wholly on the screen" >&2
      failed=1
    fi
    # Where the demo placed it: the last place the demo printed for it.
    asked=$(sed -n "s/^arranged \([-0-9]* [-0-9]* [0-9]* [0-9]*\) $(sed 's/[][\.*^$/]/\\&/g' <<<"$title")\$/\1/p" \
      "$home/attended.log" | tail -n1)
    if [ -n "$asked" ] && [ "$asked" != "$x $y $w $h" ]; then
      echo "$label: \"$title\" is at $x $y $w $h, not where the demo placed it ($asked)" >&2
      failed=1
    fi
    # Drawn: the part of it no window above covers has more than one colour.
    convert "$shots/screen-$label.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage \
      "ppm:$home/window.ppm"
    rects=""
    for a in "${above[@]}"; do
      read -r ax ay aw ah <<<"$a"
      rects+=" $((ax - cx)) $((ay - cy)) $((ax + aw - cx)) $((ay + ah - cy))"
    done
    if (($(uncovered_colours "$home/window.ppm" "$rects") < 2)); then
      echo "$label: \"$title\" ${cw}x${ch}+${cx}+${cy} is blank on the screen" >&2
      failed=1
    fi
    above+=("$x $y $w $h")
  done <<<"$windows"
  # How much of each window shows: the windows above it (listed before it) leave at least a
  # quarter of it uncovered, all of the window kept in front; with room, nothing covers any.
  local hidden
  hidden=$(awk -v front="$in_front" -v roomy="$roomy" '
    {
      x[NR] = $1; y[NR] = $2; w[NR] = $3; h[NR] = $4; line[NR] = $0
      title[NR] = $0; for (f = 1; f <= 8; f++) sub(/^[^ ]* /, "", title[NR])
    }
    END {
      for (i = 1; i <= NR; i++) {
        seen = 0; all = 0
        for (px = x[i]; px < x[i] + w[i]; px += 4)
          for (py = y[i]; py < y[i] + h[i]; py += 4) {
            all++
            covered = 0
            for (j = 1; j <= NR && !covered; j++)
              if (j != i && (j < i || roomy))
                covered = px >= x[j] && px < x[j] + w[j] && py >= y[j] && py < y[j] + h[j]
            seen += !covered
          }
        need = (roomy || title[i] == front) ? all : all / 4
        if (all == 0 || seen < need)
          printf "%s (%d%% of it shows)\n", line[i], all ? 100 * seen / all : 0
      }
    }' <<<"$windows")
  if [ -n "$hidden" ]; then
    echo "$label: windows hidden under others:" >&2
    echo "$hidden" >&2
    failed=1
  fi
}

# Runs the attended demo on a screen of that size (WIDTHxHEIGHT), under openbox or under no
# window manager, and checks what a person sees: the expected windows and no other, each wholly
# on the screen, where the demo placed it, drawn, and at least a quarter of it in sight (the
# window kept in front wholly); on a screen with room for them all, none over another. The
# screenshot is kept in demo-display/ of the build folder.
on_display() {
  local size=$1 wm=$2 roomy=$3 label="$1-$2" display_pids=() failed=0
  local sw=${size%x*} sh=${size#*x}
  : >"$home/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$home/display" \
    2>"$home/xvfb.log" &
  display_pids+=($!)
  pids+=($!)
  # Waits are bounded far beyond what a loaded machine takes.
  local limit=$((SECONDS + 120))
  while [ ! -s "$home/display" ] && ((SECONDS < limit)); do sleep 0.1; done
  [ -s "$home/display" ] || { echo "Xvfb did not start:" >&2; cat "$home/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$home/display")"
  # The demo's first connection is its only one: it starts once the server answers a client.
  limit=$((SECONDS + 120))
  until xprop -root >/dev/null 2>&1 || ((SECONDS >= limit)); do sleep 0.1; done
  if [ "$wm" = openbox ]; then
    HOME="$home" openbox --sm-disable >"$home/openbox.log" 2>&1 &
    display_pids+=($!)
    pids+=($!)
    limit=$((SECONDS + 120))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
      ((SECONDS >= limit)); do
      sleep 0.1
    done
  fi

  # Started as from a terminal, where Ctrl+C reaches it (a script's background job would ignore
  # SIGINT).
  QT_QPA_PLATFORM=xcb env --default-signal=INT "$build/bin/controlhost" demo \
    >"$home/attended.log" 2>&1 &
  local host=$!
  display_pids=("$host" "${display_pids[@]}")
  pids+=("$host")

  # The demo runs its scripts before it waits for the user; a sanitized build takes a while.
  # Once the expected windows are there, a few seconds more let every other window appear and
  # paint.
  local windows=""
  limit=$((SECONDS + 600))
  while ((SECONDS < limit)); do
    kill -0 "$host" 2>/dev/null || { echo "the demo ended:" >&2; cat "$home/attended.log" >&2; return 1; }
    windows=$(mapped_windows)
    has_expected "$windows" && break
    sleep 0.1
  done
  sleep 3
  # What a person sees is judged again, for a while, until it holds: on a loaded machine the
  # last windows may still be mapping or painting.
  local deadline=$((SECONDS + 180))
  while :; do
    kill -0 "$host" 2>/dev/null || { echo "the demo ended:" >&2; cat "$home/attended.log" >&2; return 1; }
    failed=0
    judge_screen 2>"$home/verdict"
    if [ "$failed" = 0 ] || ((SECONDS >= deadline)); then break; fi
    sleep 2
  done
  cat "$home/verdict" >&2

  # Ended from the terminal (Ctrl+C, or a SIGTERM): as closing its windows ends it, with status
  # 0 and the sample note's temporary file removed.
  local signal=INT
  [ "$wm" = none ] || signal=TERM
  local notes=("$home"/temp/TmpFlStr-*.rtf)
  if [ ! -e "${notes[0]}" ]; then
    echo "$label: the sample note has no temporary file in $home/temp" >&2
    failed=1
  fi
  kill -"$signal" "$host"
  limit=$((SECONDS + 120))
  while kill -0 "$host" 2>/dev/null && ((SECONDS < limit)); do sleep 0.1; done
  local ended=0
  if kill -0 "$host" 2>/dev/null; then
    echo "$label: the demo did not end on SIG$signal" >&2
    failed=1
  else
    wait "$host" || ended=$?
    if [ "$ended" != 0 ]; then
      echo "$label: the demo ended with status $ended on SIG$signal:" >&2
      tail -n 20 "$home/attended.log" >&2
      failed=1
    fi
  fi
  notes=("$home"/temp/TmpFlStr-*.rtf)
  if [ -e "${notes[0]}" ]; then
    echo "$label: SIG$signal left the note's temporary files: ${notes[*]}" >&2
    failed=1
  fi

  local pid
  for pid in "${display_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ "$failed" != 0 ]; then
    echo "$label: mapped top-level windows (outer x y width height, inner x y width height, title):" >&2
    echo "$windows" >&2
    echo "screenshot: $shots/screen-$label.png" >&2
    return 1
  fi
  echo "demo on a display ok ($label): $(wc -l <<<"$windows") windows, each drawn"
}

shots="$build/demo-display"
rm -rf "$shots"
mkdir -p "$shots"
status=0
for wm in none openbox; do
  on_display 1366x768 "$wm" 0 || status=1
  on_display 1920x1080 "$wm" 1 || status=1
done
exit "$status"
