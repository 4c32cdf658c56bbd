#!/usr/bin/env bash
# Registration through controlhost: register, list, unregister exactly that library's classes,
# and the errors for a missing file and a file that is no control library.
set -euo pipefail
host=$1
lib=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export CONTROLRT_HOME="$home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home/run"
mkdir -m 0700 "$home/run"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The container window alone, with no display and no platform chosen: it says what runs
# without a display and ends with status 1 (the bound is only for a host that would wait on).
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 120 "$host" > "$home/out" 2> "$home/err"
status=$?
set -e
[ $status -eq 1 ] || fail "the container window without a display: status $status"
grep -q 'needs a display' "$home/err" && grep -qF '`controlhost demo`' "$home/err" &&
  grep -qF '`controlhost run SCRIPT.js`' "$home/err" || fail "no display: $(cat "$home/err")"
[ ! -s "$home/out" ] || fail "no display: printed $(cat "$home/out")"

"$host" register "$lib" | grep -qx '+ Testlib.Probe' || fail "register"
"$host" classes | grep -q "^Testlib.Probe" || fail "classes after register"
# A property page registers with its library but is offered as no control.
"$host" classes | grep -q "Testlib.Legende" && fail "a page listed as a class"
echo 'print(CreateObject("Testlib.Legende").Changed);' > "$home/page.js"
[ "$("$host" run "$home/page.js")" = "false" ] || fail "page created by name"
echo 'var p = CreateObject("Testlib.Probe"); print(p.Caption);' > "$home/create.js"
[ "$("$host" run "$home/create.js")" = "Sonde" ] || fail "create by class name"

# Unregistering a library that holds no registered class removes nothing.
cp "$lib" "$home/libOther.so"
[ -z "$("$host" unregister "$home/libOther.so")" ] || fail "unregister of another library"
"$host" classes | grep -q "^Testlib.Probe" || fail "class kept"
"$host" unregister "$lib" > "$home/removed"
grep -qx -- '- Testlib.Probe' "$home/removed" || fail "unregister"
if "$host" run "$home/page.js" 2> /dev/null; then fail "page created after unregister"; fi
[ -z "$("$host" classes)" ] || fail "classes after unregister"
if "$host" run "$home/create.js" 2> "$home/err"; then fail "create after unregister"; fi
grep -q '^Error 429: ' "$home/err" || fail "error 429 expected, got: $(cat "$home/err")"

if "$host" register "$home/none.so" 2> "$home/err"; then fail "missing file registered"; fi
grep -q '^Error 53: ' "$home/err" || fail "error 53 expected"
echo "not a library" > "$home/bad.so"
if "$host" register "$home/bad.so" 2> "$home/err"; then fail "bad file registered"; fi
grep -q '^Error 48: ' "$home/err" || fail "error 48 expected"

# An uncaught automation error ends the script with status 1 and its number and description.
echo 'CreateObject("Testlib.Probe").Fail(70);' > "$home/fail.js"
"$host" register "$lib" >/dev/null
set +e
"$host" run "$home/fail.js" 2> "$home/err"
status=$?
set -e
[ $status -eq 1 ] || fail "exit status $status"
grep -qx 'Error 70: Échec demandé' "$home/err" || fail "uncaught error text: $(cat "$home/err")"
# Beside the number and description: the member that raised it and the script line.
grep -qx "    at Testlib.Probe.Fail, $home/fail.js line 1" "$home/err" ||
  fail "where the error arose: $(cat "$home/err")"
printf 'var p = CreateObject("Testlib.Probe");\n\np.Misspelt();\n' > "$home/misspelt.js"
printf 'var p = CreateObject("Testlib.Probe");\nvar v = p.Misspelt;\n' > "$home/misread.js"
printf '\nCreateObject("Testlib.Missing");\n' > "$home/missing.js"
for row in "misspelt.js|438|Object doesn't support this property or method|Testlib.Probe.Misspelt|3" \
  "misread.js|438|Object doesn't support this property or method|Testlib.Probe.Misspelt|2" \
  "missing.js|429|ActiveX component can't create object: Testlib.Missing|CreateObject(\"Testlib.Missing\")|2"; do
  IFS='|' read -r script number description member line <<<"$row"
  if "$host" run "$home/$script" 2> "$home/err"; then fail "$script ended well"; fi
  [ "$(cat "$home/err")" = "$(printf 'Error %s: %s\n    at %s, %s line %s' "$number" "$description" \
    "$member" "$home/$script" "$line")" ] || fail "$script: $(cat "$home/err")"
done
echo "registration ok"
