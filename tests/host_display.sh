#!/usr/bin/env bash
# The host where its windows have nowhere to go: no display named, the offscreen platform chosen,
# an X display named that cannot be opened (an ssh session's, closed; a virtual screen,
# stopped), a Wayland display named whose compositor is gone, or the X platform chosen with no
# display named. The container window and the attended demo say so in the host's words, with
# what can be done instead, and end with status 1; a script runs without a display, said once.
# usage: host_display.sh CONTROLHOST TESTLIB
set -euo pipefail
host=$1
lib=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export CONTROLRT_HOME="$home" XDG_RUNTIME_DIR="$home/run"
mkdir -m 0700 "$home/run"

fail() { echo "FAIL: $*" >&2; exit 1; }

QT_QPA_PLATFORM=offscreen "$host" register "$lib" >/dev/null
printf 'var p = CreateObject("Testlib.Probe");\nprint(p.Caption);\n' >"$home/sans-fenetre.js"

# An X display number nothing serves: no server's socket, no server's lock.
n=93
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
gone=":$n"
# A Wayland display: a socket name in the runtime folder, which holds none.
missing=wayland-$n

headless_commands=('`controlhost demo` exécute la démonstration' '`controlhost run SCRIPT.js` exécute un script')
# Each case: the environment (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM; "-" for unset), the
# command's arguments, the status, what it prints on standard output, then what standard error
# says, one phrase a field ("HEADLESS" for the commands that run headless). The bound is only
# for a host that would wait on.
while IFS='|' read -r display wayland platform command status out said; do
  env_args=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)
  [ "$display" = - ] || env_args+=("DISPLAY=${display//GONE/$gone}")
  [ "$wayland" = - ] || env_args+=("WAYLAND_DISPLAY=${wayland//MISSING/$missing}")
  [ "$platform" = - ] || env_args+=("QT_QPA_PLATFORM=$platform")
  read -r -a args <<<"${command//SCRIPT/$home/sans-fenetre.js}"
  case="DISPLAY=$display WAYLAND_DISPLAY=$wayland QT_QPA_PLATFORM=$platform controlhost ${command}"
  set +e
  env "${env_args[@]}" timeout 120 "$host" "${args[@]}" >"$home/out" 2>"$home/err"
  got=$?
  set -e
  [ "$got" -eq "$status" ] || fail "$case: status $got: $(cat "$home/err")"
  [ "$(cat "$home/out")" = "$out" ] || fail "$case printed: $(cat "$home/out")"
  IFS='|' read -r -a phrases <<<"$said"
  for phrase in "${phrases[@]}"; do
    if [ "$phrase" = HEADLESS ]; then
      for c in "${headless_commands[@]}"; do
        grep -qF -- "$c" "$home/err" || fail "$case: no \"$c\": $(cat "$home/err")"
      done
    else
      phrase=${phrase//GONE/$gone}
      phrase=${phrase//MISSING/$missing}
      grep -qF -- "$phrase" "$home/err" || fail "$case: no \"$phrase\": $(cat "$home/err")"
    fi
  done
  # The host's words alone: nothing of the toolkit's (its plugin loader's advice to reinstall).
  ! grep -qE 'qt\.qpa|Reinstalling|platform plugin|wl_display' "$home/err" ||
    fail "$case: $(cat "$home/err")"
done <<'ROWS'
-|-|-||1||la fenêtre conteneur a besoin d'un affichage, et ni DISPLAY ni WAYLAND_DISPLAY n'est défini|HEADLESS
-|-|offscreen||1||la fenêtre conteneur a besoin d'un affichage, et la plateforme choisie, offscreen (QT_QPA_PLATFORM), n'en montre aucun|HEADLESS
GONE|-|-||1||la fenêtre conteneur a besoin d'un affichage, et l'affichage « GONE » que nomme DISPLAY ne peut pas être ouvert|retirez DISPLAY (`unset DISPLAY`)|HEADLESS
GONE|-|xcb||1||l'affichage « GONE » que nomme DISPLAY ne peut pas être ouvert|retirez DISPLAY et QT_QPA_PLATFORM (`unset DISPLAY QT_QPA_PLATFORM`)|HEADLESS
GONE|-|-|demo|1||la démonstration a besoin d'un affichage, et l'affichage « GONE » que nomme DISPLAY ne peut pas être ouvert|retirez DISPLAY (`unset DISPLAY`)|HEADLESS
GONE|-|-|run SCRIPT|0|Sonde|l'affichage « GONE » que nomme DISPLAY ne peut pas être ouvert ; le script s'exécute sans affichage.
-|-|xcb||1||la fenêtre conteneur a besoin d'un affichage, et la plateforme choisie, xcb (QT_QPA_PLATFORM), ne trouve aucun affichage : DISPLAY n'est pas défini|Définissez DISPLAY, ou retirez QT_QPA_PLATFORM (`unset QT_QPA_PLATFORM`)|HEADLESS
-|-|xcb|demo|1||la démonstration a besoin d'un affichage, et la plateforme choisie, xcb (QT_QPA_PLATFORM), ne trouve aucun affichage|HEADLESS
-|-|xcb|run SCRIPT|0|Sonde|la plateforme choisie, xcb (QT_QPA_PLATFORM), ne trouve aucun affichage : DISPLAY n'est pas défini ; le script s'exécute sans affichage.
-|MISSING|-||1||la fenêtre conteneur a besoin d'un affichage, et l'affichage Wayland « MISSING » que nomme WAYLAND_DISPLAY ne peut pas être ouvert|retirez WAYLAND_DISPLAY (`unset WAYLAND_DISPLAY`)|HEADLESS
-|MISSING|-|demo|1||la démonstration a besoin d'un affichage, et l'affichage Wayland « MISSING » que nomme WAYLAND_DISPLAY ne peut pas être ouvert|HEADLESS
-|MISSING|-|run SCRIPT|0|Sonde|l'affichage Wayland « MISSING » que nomme WAYLAND_DISPLAY ne peut pas être ouvert ; le script s'exécute sans affichage.
-|MISSING|wayland||1||l'affichage Wayland « MISSING » que nomme WAYLAND_DISPLAY ne peut pas être ouvert|retirez WAYLAND_DISPLAY et QT_QPA_PLATFORM (`unset WAYLAND_DISPLAY QT_QPA_PLATFORM`)|HEADLESS
GONE|MISSING|-||1||ni l'affichage Wayland « MISSING » que nomme WAYLAND_DISPLAY ni l'affichage « GONE » que nomme DISPLAY ne peut être ouvert|retirez WAYLAND_DISPLAY et DISPLAY (`unset WAYLAND_DISPLAY DISPLAY`)|HEADLESS
GONE|MISSING|-|demo|1||la démonstration a besoin d'un affichage|ni l'affichage Wayland « MISSING »|HEADLESS
GONE|MISSING|-|run SCRIPT|0|Sonde|ni l'affichage Wayland « MISSING » que nomme WAYLAND_DISPLAY ni l'affichage « GONE » que nomme DISPLAY ne peut être ouvert ; le script s'exécute sans affichage.
ROWS
echo "display ok"
