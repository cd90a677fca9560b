#!/usr/bin/env bash
# Plays the desktop game under its own X server (run by xvfb-run) while it records: taps Play,
# opens case 1, drags across it, resizes the window, saves the recording with F9, goes back,
# then ends the game as a closed session does (SIGTERM reaches SDL as a quit).
# Usage: record_under_xvfb.sh CASEBOOK OUTDIR. Leaves rec.txt, final.json, out.txt, err.txt,
# the F9 files and status (the game's exit status) in OUTDIR.
set -u
here=$(cd "$(dirname "$0")" && pwd)
game=$1
out=$2
cd "$out" || exit 2
SDL_AUDIODRIVER=dummy "$game" --record rec.txt --dump final.json > out.txt 2> err.txt &
pid=$!

. "$here/xvfb_session.sh"

win=$(timeout 60 xdotool search --sync --name '^Casebook$' | head -1)
if [[ -n "$win" ]]; then
  sleep 2
  xdotool mousemove --window "$win" 696 445 click 1 &&
    wait_for '^host: displayInterstitial' &&
    sleep 1.5 &&
    xdotool mousemove --window "$win" 512 384 click 1 &&
    sleep 3 &&
    xdotool mousemove --window "$win" 300 300 mousedown 1 \
      mousemove --window "$win" 340 320 mousemove --window "$win" 380 340 \
      mousemove --window "$win" 420 360 mouseup 1 &&
    sleep 0.5 &&
    xdotool windowsize "$win" 800 600 &&
    sleep 1 &&
    xdotool mousemove --window "$win" 100 100 click 1 &&
    sleep 0.5 &&
    xdotool key --window "$win" F9 &&
    wait_for '^recording: ' &&
    xdotool key --window "$win" Escape &&
    sleep 1
fi
kill -TERM "$pid" 2> /dev/null
for _ in $(seq 600); do
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then
  kill -KILL "$pid"
  wait "$pid"
  echo "still running after SIGTERM" > status
else
  wait "$pid"
  echo $? > status
fi
