#!/usr/bin/env bash
# The README's "Using the host", as a newcomer runs it: in a fresh home, from a folder whose
# build-demo/ is this build, its commands and its first script as written give the lines it
# promises; and a print with no printer set up lands where it says.
# usage: readme_host.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
readme=$(cd "$(dirname "$0")/.." && pwd)/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A new user: a home of their own and nothing of the run time's variables.
unset CONTROLRT_HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
export HOME=$work/home XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
mkdir "$work/project"
ln -s "$build" "$work/project/build-demo"
cd "$work/project"

# The section's fenced blocks, in order, one file each.
awk -v dir="$work" '
  /^## / { inside = ($0 == "## Using the host") }
  inside && /^```/ { if (open) { open = 0 } else { open = 1; n++ }; next }
  inside && open { print > (dir "/block" n) }' "$readme"
[ -s "$work/block1" ] && [ -s "$work/block2" ] || fail "the section's commands or script not found"
# What the README promises, in its own words (line breaks of the text aside).
promises=$(sed -n '/^## Using the host$/,/^## /p' "$readme" | tr '\n' ' ')
promised() { grep -qF -- "$1" <<<"$promises" || fail "the README no longer promises: $1"; }

# The commands, as written.
while IFS= read -r command; do
  eval "$command" >>"$work/out" 2>>"$work/err" || fail "$command: $(cat "$work/err")"
done <"$work/block1"
for line in '+ JxCRC32.JxCRC' '+ Varomel.Florwen'; do
  promised "\`$line\`"
  grep -qxF -- "$line" "$work/out" || fail "no \"$line\": $(cat "$work/out")"
done
for row in "JxCRC32.JxCRC libKalto.so" "Varomel.Florwen libFlorwen.so"; do
  read -r class file <<<"$row"
  grep -qxF "$(printf '%s\t%s' "$class" "$PWD/build-demo/lib/$file")" "$work/out" ||
    fail "$class not listed with its file: $(cat "$work/out")"
done

# The first script, as written, run as the text says.
cp "$work/block2" first.js
promised '`build-demo/bin/controlhost run first.js` prints `CRC-32 : CBF43926` and `Rosa canina subsp. dumalis`'
[ "$(build-demo/bin/controlhost run first.js 2>"$work/err")" = "$(printf 'CRC-32 : CBF43926\nRosa canina subsp. dumalis')" ] ||
  fail "first.js: $(build-demo/bin/controlhost run first.js 2>&1)"

# A print with no printer set up: the documents folder, ~/Documents.
promised '`impression-N.pdf`'
promised '`~/Documents`'
build-demo/bin/controlhost register build-demo/lib/libVelmar.so >/dev/null
cat >print.js <<'JS'
var form = Host.newForm();
var ed = form.add("Velmar.zRTB", "Editeur1");
form.show();
ed.Text = "Bonjour";
ed.PrintRichText();
JS
build-demo/bin/controlhost run print.js || fail "print.js"
[ -s "$HOME/Documents/impression-1.pdf" ] || fail "no $HOME/Documents/impression-1.pdf: $(ls -R "$HOME")"
echo "README's host section ok"
