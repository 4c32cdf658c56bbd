#!/usr/bin/env bash
# The two note editor libraries report their own file versions through `controlhost classes`.
# usage: noteversions.sh CONTROLHOST QUORVIN_LIBRARY PELLOW_LIBRARY
set -euo pipefail
host=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export CONTROLRT_HOME="$home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home/run"
mkdir -m 0700 "$home/run"
"$host" register "$2" >/dev/null
"$host" register "$3" >/dev/null
classes=$("$host" classes)
for expected in "Quorvin.BxRtfTxt	$2	1.00.0035" "Dronfel.CoBxRtf	$3	1.00.0013"; do
  grep -qxF "$expected" <<< "$classes" || { echo "FAIL: no line '$expected' in:"; echo "$classes"; exit 1; } >&2
done
echo "versions ok"
