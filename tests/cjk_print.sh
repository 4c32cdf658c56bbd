#!/usr/bin/env bash
# Chinese, Japanese and Korean text printed by the editor to the PDF printer: the PDF embeds a
# font with their glyphs (the one scripts/install-deps installs), and its text reads back as it
# was typed.
# usage: cjk_print.sh CONTROLHOST VELMAR
set -euo pipefail
host=$1
velmar=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export CONTROLRT_HOME="$home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home/run"
mkdir -m 0700 "$home/run"

fail() { echo "FAIL: $*" >&2; exit 1; }

"$host" register "$velmar" >/dev/null
cat >"$home/print.js" <<'JS'
var form = Host.newForm();
var ed = form.add("Velmar.zRTB", "Editeur1");
form.show();
ed.Text = "中文 汉字\r\n日本語 ひらがな カタカナ\r\n한국어 한글";
ed.PrintRichText();
var pdf = Host.folder("documents") + "/impression-1.pdf";
assertTrue(Host.exists(pdf), "printed");
print(pdf);
JS
pdf=$("$host" run "$home/print.js")
pdffonts "$pdf" >"$home/fonts"
# Columns from the right: object number and generation, uni, sub, emb.
awk 'tolower($0) ~ /wenquanyi/ && $(NF-4) == "yes" { found = 1 } END { exit !found }' \
  "$home/fonts" || fail "no embedded CJK font: $(cat "$home/fonts")"
text=$(pdftotext "$pdf" -)
for word in 中文 日本語 ひらがな カタカナ 한국어 한글; do
  grep -qF "$word" <<<"$text" || fail "\"$word\" not in the PDF's text: $text"
done
echo "CJK print ok"
