#!/usr/bin/env bash
# The attended demo on a display of its own (Xvfb), as a person ends it: a demo script's deferred
# call (Demo.later) or promise callback that throws is told and fails the demo, status 1, however
# the demo ends; Ctrl+C (SIGINT), SIGTERM and SIGHUP (the terminal closed) close its windows and
# end it with status 0 and its note's temporary file removed, whether they come while the demo
# scripts still run (the note just shown) or once the demo waits for its user.
# usage: host_attended_demo.sh CONTROLHOST QUORVIN TESTLIB
set -euo pipefail
host=$1
quorvin=$2
testlib=$3
home=$(mktemp -d)
# The processes started here and not yet waited for.
screen=""
demo=""
cleanup() {
  for pid in $demo $screen; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$home"
}
trap cleanup EXIT
export CONTROLRT_HOME="$home/home" XDG_RUNTIME_DIR="$home/run"
mkdir -m 0700 "$home/run"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

fail() { echo "FAIL: $*" >&2; exit 1; }

# Every wait is on a mark the other side leaves (a file, a line, the process's end), bounded far
# beyond what a loaded machine takes: the bound only catches what never comes.
wait_for() {
  local what=$1 limit=$((SECONDS + 300))
  shift
  until "$@"; do
    ((SECONDS < limit)) || fail "$what never came: $(cat "$home/err" 2>/dev/null)"
    sleep 0.1
  done
}

quiet() { "$@" >/dev/null 2>&1; }

# The test library's controls are placed after the note's launcher: the last placed is the one
# the container window selects and follows.
QT_QPA_PLATFORM=offscreen "$host" register "$quorvin" "$testlib" >/dev/null

# The demo runs the scripts of the demo/ folder beside the host's bin/: a copy of the host gets
# a folder of its own.
mkdir -p "$home/demo-host/bin" "$home/demo-host/demo"
cp "$host" "$home/demo-host/bin/"
demo_host=$home/demo-host/bin/$(basename "$host")
script=$home/demo-host/demo/cas.js

: >"$home/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$home/display" 2>"$home/xvfb.log" &
screen=$!
wait_for "the virtual screen" test -s "$home/display"
export DISPLAY=":$(head -n1 "$home/display")"
wait_for "the virtual screen's answer" quiet xprop -root

# The demo scripts of each case. The note: shown, then the mark that it is (the script goes on
# pumping until the test takes the mark away, having sent its signal), or the mark once the demo
# waits for its user.
cat >"$home/later.js" <<'JS'
Demo.later(0, function () {
  throw "plus tard";
});
Demo.whenReady(function () { Host.writeFile(Host.env("DEMO_MARK"), ""); });
JS
cat >"$home/then.js" <<'JS'
var go;
new Promise(function (resolve) { go = resolve; }).then(function () {
  throw "dans then";
});
Demo.whenReady(function () { go(); Host.writeFile(Host.env("DEMO_MARK"), ""); });
JS
cat >"$home/note-running.js" <<'JS'
var note = Demo.control("Quorvin.BxRtfTxt");
note.pCouleurFen = String(0xFFFFFF);
note.pStrOrchm = "{\\rtf1\\ansi une note\\par }";
note.ShowPennot();
var mark = Host.env("DEMO_MARK");
Host.writeFile(mark, "");
while (Host.exists(mark))
  Host.pump(10);
JS
cat >"$home/note-waiting.js" <<'JS'
var note = Demo.control("Quorvin.BxRtfTxt");
note.pCouleurFen = String(0xFFFFFF);
note.pStrOrchm = "{\\rtf1\\ansi une note\\par }";
note.ShowPennot();
Demo.whenReady(function () { Host.writeFile(Host.env("DEMO_MARK"), ""); });
JS

# Each case: the demo script, the signal, the status, what standard error says ("-" for nothing;
# FILE for the script's path).
while IFS='|' read -r name signal status said; do
  cp "$home/$name" "$script"
  rm -rf "$CONTROLRT_HOME/temp"
  mark=$home/mark
  rm -f "$mark"
  # Started as from a terminal, where Ctrl+C reaches it.
  DEMO_MARK=$mark QT_QPA_PLATFORM=xcb env --default-signal=INT "$demo_host" demo \
    >"$home/out" 2>"$home/err" &
  demo=$!
  running() { kill -0 "$demo" 2>/dev/null; }
  marked() { [ -e "$mark" ] || ! running; }
  wait_for "$name: the demo's mark" marked
  running || fail "$name: the demo ended before its signal: $(cat "$home/err")"
  if [ "$said" != - ]; then
    expected=$(printf '%b' "${said//FILE/$script}")
    told() { [ "$(cat "$home/err")" = "$expected" ] || ! running; }
    wait_for "$name: the error's text" told
  fi
  # The note's window writes its temporary file once it has started (on a timer of its own).
  noted() { compgen -G "$CONTROLRT_HOME/temp/TmpFlStr-*.rtf" >/dev/null || ! running; }
  if [[ $name == note-* ]]; then
    wait_for "$name: the note's temporary file" noted
    running || fail "$name: the demo ended before its signal: $(cat "$home/err")"
  fi
  kill -"$signal" "$demo"
  rm -f "$mark"
  ended() { ! running; }
  wait_for "$name: the demo's end on SIG$signal" ended
  got=0
  wait "$demo" || got=$?
  demo=""
  [ "$got" -eq "$status" ] || fail "$name, SIG$signal: status $got: $(cat "$home/err")"
  if [ "$said" = - ]; then
    [ ! -s "$home/err" ] || fail "$name, SIG$signal: $(cat "$home/err")"
  else
    [ "$(cat "$home/err")" = "$expected" ] || fail "$name, SIG$signal: $(cat "$home/err")"
  fi
  notes=("$CONTROLRT_HOME"/temp/TmpFlStr-*.rtf)
  [ ! -e "${notes[0]}" ] || fail "$name, SIG$signal left the note's temporary files: ${notes[*]}"
done <<'ROWS'
later.js|INT|1|Error in Demo.later: Error: plus tard\n    at FILE line 2
then.js|INT|1|Error: dans then\n    at FILE line 3
note-running.js|INT|0|-
note-running.js|TERM|0|-
note-running.js|HUP|0|-
note-waiting.js|HUP|0|-
ROWS
echo "attended demo ok"
