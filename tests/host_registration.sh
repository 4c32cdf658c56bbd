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

# What ends a script or fails a handler, whatever was thrown, as the host prints it: what was
# thrown ("Error N: DESCRIPTION" for an automation error, "Error: WHAT" for anything else), then
# where ("    at MEMBER, FILE line N": the member that raised it, as the script knows its object,
# and the script's line). An uncaught throw ends the script at once with status 1; an error in an
# event handler (a timer's too) is printed as it happens, the script goes on and ends with status
# 1; so is an uncaught error of a promise's callback, told as any uncaught error. Each case: its
# script, then a row of the table below.
cat >"$home/thrown-text.js" <<'JS'
print("avant");
throw "texte";
print("après");
JS
printf 'var n = 6 * 7;\n\nthrow n;\n' >"$home/thrown number é.js"
printf 'print("avant");\nthrow {code: 3, texte: "trois"};\n' >"$home/thrown-object.js"
printf 'var bare = Object.create(null);\nbare.code = 3;\nthrow bare;\n' >"$home/thrown-bare.js"
printf 'function fail() {\n  throw new Error("en panne");\n}\nfail();\n' >"$home/thrown-error.js"
printf 'var p = CreateObject("Testlib.Probe");\nvar t = p.Picture.NoSuchMember;\n' \
  >"$home/returned-read.js"
printf 'var p = CreateObject("Testlib.Probe");\np.Icon.Dessine(0);\n' >"$home/returned-call.js"
cat >"$home/closed-form.js" <<'JS'
var form = Host.newForm();
var probe = form.add("Testlib.Probe", "Sonde1");
form.close();
probe.Caption = "après";
JS
cat >"$home/handler-member.js" <<'JS'
var p = CreateObject("Testlib.Probe");
p.Changed.connect(function (what) {
  p.Inconnu();
});
p.Type("a");
print("suite");
JS
cat >"$home/handler-script.js" <<'JS'
var p = CreateObject("Testlib.Probe");
p.Changed.connect(function (what) {
  print(inconnu);
});
p.Type("a");
print("suite");
JS
cat >"$home/handler-thrown.js" <<'JS'
var p = CreateObject("Testlib.Probe");
p.Changed.connect(function (what) { throw "refusé : " + what; });
p.Type("a");
print("suite");
JS
cat >"$home/timer-thrown.js" <<'JS'
Host.unattended = true; // the form clock: each pump moves it exactly, whatever the machine
var c = CreateObject("Testlib.Countdown");
c.Tick.connect(function (left) {
  if (left === 1) throw left;
});
c.Start(2);
Host.pump(5000);
print("suite", c.Remaining);
JS
# A promise's callback: what it throws, or a member it misspells, with no callback after it to
# take the rejection (directly or down the chain), is uncaught; one a `catch` takes is not, even
# a `catch` attached by a later callback.
cat >"$home/promise-thrown.js" <<'JS'
print("avant");
Promise.resolve().then(function () {
  throw "dans then";
});
print("après");
JS
cat >"$home/promise-member.js" <<'JS'
var p = CreateObject("Testlib.Probe");
Promise.resolve().then(function () {
  p.Misspelt();
});
JS
cat >"$home/promise-chain.js" <<'JS'
Promise.resolve().then(function () { throw "pris"; })
  .then(function () { print("jamais"); })
  .catch(function (e) { print("rattrapé :", e); });
Promise.resolve(1).then(function (v) {
  throw v + 1;
}).then(function () { print("jamais"); });
var tard = Promise.resolve().then(function () { throw "tard"; });
Promise.resolve().then(function () {}).then(function () {}).then(function () {
  tard.catch(function (e) { print("rattrapé tard :", e); });
});
JS
# One rejection reaches two promises when two callbacks are attached to the one it rejected: it
# is told once, whether neither branch takes it or only one does.
cat >"$home/promise-twice.js" <<'JS'
var p = Promise.resolve().then(function () {
  throw "une fois";
});
p.then(function () { print("jamais"); });
p.then(function () { print("jamais"); });
JS
cat >"$home/promise-branches.js" <<'JS'
var p = Promise.resolve().then(function () {
  throw "une branche";
});
p.catch(function (e) { print("pris :", e); });
p.then(function () { print("jamais"); });
JS
# An error of the script's syntax is thrown too, before any line runs.
printf 'print("jamais");
var x = 1 +;
' >"$home/syntax.js"
# A thrown object whose string cannot be made: what was thrown, not what its toString threw.
printf 'throw {code: 4, toString: function () { throw new Error("dedans"); }};\n' \
  >"$home/thrown-tostring.js"
while IFS='|' read -r script out err; do
  set +e
  "$host" run "$home/$script" >"$home/out" 2>"$home/err"
  status=$?
  set -e
  [ $status -eq 1 ] || fail "$script: status $status"
  [ "$(cat "$home/out")" = "$(printf '%b' "$out")" ] || fail "$script printed: $(cat "$home/out")"
  expected=$(printf '%b' "${err//FILE/$home/$script}")
  [ "$(cat "$home/err")" = "$expected" ] ||
    fail "$script: $(cat "$home/err"), expected: $expected"
done <<'ROWS'
thrown-text.js|avant|Error: texte\n    at FILE line 2
thrown number é.js||Error: 42\n    at FILE line 3
thrown-object.js|avant|Error: {"code":3,"texte":"trois"}\n    at FILE line 2
thrown-bare.js||Error: {"code":3}\n    at FILE line 3
thrown-error.js||Error: Error: en panne\n    at FILE line 2
returned-read.js||Error 438: Object doesn't support this property or method\n    at Picture.NoSuchMember, FILE line 2
returned-call.js||Error 438: Object doesn't support this property or method\n    at Picture.Dessine, FILE line 2
closed-form.js||Error 424: Object required\n    at Testlib.Probe.Caption, FILE line 4
handler-member.js|suite|Error in event handler: Error 438: Object doesn't support this property or method\n    at Testlib.Probe.Inconnu, FILE line 3
handler-script.js|suite|Error in event handler: Error: ReferenceError: inconnu is not defined\n    at FILE line 3
handler-thrown.js|suite|Error in event handler: Error: refusé : a\n    at FILE line 2
timer-thrown.js|suite 0|Error in event handler: Error: 1\n    at FILE line 4
promise-thrown.js|avant\naprès|Error: dans then\n    at FILE line 3
promise-member.js||Error 438: Object doesn't support this property or method\n    at Testlib.Probe.Misspelt, FILE line 3
promise-chain.js|rattrapé : pris\nrattrapé tard : tard|Error: 2\n    at FILE line 5
thrown-tostring.js||Error: {"code":4}\n    at FILE line 1
promise-twice.js||Error: une fois\n    at FILE line 2
promise-branches.js|pris : une branche|Error: une branche\n    at FILE line 2
syntax.js||Error: SyntaxError: Expected token `numeric literal'\n    at FILE line 2
ROWS

# Only what was thrown is an error: a script whose last statement's value is an error that was
# caught, or made and never thrown, ends well. Each case: its script, what it prints.
cat >"$home/ends-assert.js" <<'JS'
var c = CreateObject("Testlib.Probe");
print("avant");
assertThrows(function () { c.Misspelt(); }, 438);
JS
cat >"$home/ends-catch.js" <<'JS'
var dernier;
try {
  CreateObject("Testlib.Probe").Fail(70);
} catch (e) {
  dernier = e;
}
JS
printf 'print("fait");
new Error("une valeur");
' >"$home/ends-error.js"
while IFS='|' read -r script out; do
  set +e
  "$host" run "$home/$script" >"$home/out" 2>"$home/err"
  status=$?
  set -e
  [ $status -eq 0 ] || fail "$script: status $status: $(cat "$home/err")"
  [ "$(cat "$home/out")" = "$out" ] || fail "$script printed: $(cat "$home/out")"
  [ ! -s "$home/err" ] || fail "$script: $(cat "$home/err")"
done <<'ROWS'
ends-assert.js|avant
ends-catch.js|
ends-error.js|fait
ROWS

# The demo's deferred calls (Demo.later, Demo.whenReady) are told the same way and fail the demo.
# The demo runs the scripts of the demo/ folder beside the host's bin/: a copy of the host gets a
# folder of its own, and a class store of its own with no class.
mkdir -p "$home/demo-host/bin" "$home/demo-host/demo" "$home/demo-home"
cp "$host" "$home/demo-host/bin/"
cat >"$home/demo-host/demo/later.js" <<'JS'
Demo.later(0, function () {
  throw "plus tard";
});
Demo.whenReady(function () { throw 7; });
JS
set +e
CONTROLRT_HOME="$home/demo-home" "$home/demo-host/bin/$(basename "$host")" demo \
  --screenshots "$home/shots" >"$home/out" 2>"$home/err"
status=$?
set -e
[ $status -eq 1 ] || fail "demo: status $status"
later=$home/demo-host/demo/later.js
[ "$(cat "$home/err")" = "$(printf 'Error in Demo.later: Error: plus tard\n    at %s line 2\nError in Demo.whenReady: Error: 7\n    at %s line 4' "$later" "$later")" ] ||
  fail "demo: $(cat "$home/err")"
echo "registration ok"
