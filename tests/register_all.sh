#!/usr/bin/env bash
# scripts/register-all in fresh homes, in the C locale and in French: every class the README's
# table names is registered every time, the libraries that are no control library are skipped
# with a word, and a library that does not register ends the script with status 1 (the others
# registered all the same); without its one argument, it tells its usage.
# usage: register_all.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
register_all=$here/../scripts/register-all
expected=$(sort "$here/deliverable_classes.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
unset LC_ALL

fail() { echo "FAIL: $*" >&2; exit 1; }

# A fresh home for each run, as a new user has.
fresh_home() {
  home=$(mktemp -d "$work/home.XXXXXX")
  export CONTROLRT_HOME="$home" XDG_RUNTIME_DIR="$home/run"
  mkdir -m 0700 "$home/run"
}

# The README's table names every class.
while read -r c; do
  grep -qF "\`$c\`" "$here/../README.md" || fail "the README's table does not name $c"
done <<<"$expected"

for locale in C fr_FR.UTF-8; do
  for run in 1 2; do
    fresh_home
    LANG=$locale "$register_all" "$build" >"$home/out" 2>"$home/err" ||
      fail "$locale, run $run: status $? ($(cat "$home/err"))"
    registered=$("$build/bin/controlhost" classes | cut -f1 | sort)
    [ "$registered" = "$expected" ] ||
      fail "$locale, run $run: registered" $registered
    grep -qx 'skipped libcontrolrt.so: not a control library (no entry point)' "$home/out" ||
      fail "$locale, run $run: the run time's library not said to be skipped: $(cat "$home/out")"
  done
done

# Without a build folder, or with more than one: its usage, in either locale, and status 2.
for locale in C fr_FR.UTF-8; do
  for args in "" "$build $build"; do
    set +e
    # shellcheck disable=SC2086 # the arguments, as many as the case has
    LANG=$locale "$register_all" $args >"$work/out" 2>"$work/err"
    status=$?
    set -e
    [ $status -eq 2 ] && [ ! -s "$work/out" ] &&
      [ "$(cat "$work/err")" = "usage: scripts/register-all BUILD_DIR" ] ||
      fail "$locale, arguments \"$args\": status $status: $(cat "$work/err")"
  done
done

# A build whose folder of libraries holds one that cannot be loaded: the others register, the
# broken one is named, and the status is 1.
fake=$work/build
mkdir -p "$fake/bin" "$fake/lib"
ln -s "$build/bin/controlhost" "$fake/bin/controlhost"
for lib in "$build"/lib/*.so; do ln -s "$lib" "$fake/lib/"; done
echo "not a library" >"$fake/lib/libBroken.so"
fresh_home
if LANG=fr_FR.UTF-8 "$register_all" "$fake" >"$home/out" 2>"$home/err"; then
  fail "a library that did not register reported as success"
fi
grep -q 'libBroken.so did not register' "$home/err" || fail "broken library not named: $(cat "$home/err")"
grep -q '^Error 48: ' "$home/err" || fail "the host's error not shown: $(cat "$home/err")"
[ "$("$build/bin/controlhost" classes | cut -f1 | sort)" = "$expected" ] ||
  fail "the other libraries were not registered"
echo "register-all ok"
