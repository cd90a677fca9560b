#!/usr/bin/env bash
# Plays the desktop game as a user would, inside an X server of its own (run by xvfb-run):
# waits for the window, clicks a bar (when given one) and takes a screenshot after 2 s, taps
# Play, goes back, takes another screenshot 2 s later and goes back again.
# Usage: play_under_xvfb.sh CASEBOOK OUTDIR "PLAY_X PLAY_Y" "BAR_X BAR_Y" [GAME ARGUMENTS...]
# (window pixels; an empty BAR clicks no bar). Leaves out.txt, err.txt, status (the game's exit
# status) and the screenshots in OUTDIR.
set -u
here=$(cd "$(dirname "$0")" && pwd)
game=$1
out=$2
read -r play_x play_y <<< "$3"
bar=$4
shift 4
cd "$out" || exit 2
SDL_AUDIODRIVER=dummy "$game" "$@" > out.txt 2> err.txt &
pid=$!

. "$here/xvfb_session.sh"

win=$(timeout 60 xdotool search --sync --name '^Casebook$' | head -1)
if [[ -n "$win" ]]; then
  sleep 2
  if [[ -n "$bar" ]]; then
    read -r bar_x bar_y <<< "$bar"
    xdotool mousemove --window "$win" "$bar_x" "$bar_y" click 1
    sleep 0.5
  fi
  xdotool key --window "$win" F12
  wait_for '^screenshot: ' &&
    xdotool mousemove --window "$win" "$play_x" "$play_y" click 1 &&
    wait_for '^host: displayInterstitial' &&
    sleep 0.5 &&
    xdotool key --window "$win" Escape &&
    sleep 2 &&
    xdotool key --window "$win" F12 &&
    wait_for 'casebook-shot-2.png' &&
    xdotool key --window "$win" Escape
fi
# The game should now end by itself; it gets 60 s.
for _ in $(seq 600); do
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then
  kill "$pid"
  wait "$pid"
  echo "still running after the last back key" > status
else
  wait "$pid"
  echo $? > status
fi
