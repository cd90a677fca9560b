# Shared by the scripts that play the desktop game under Xvfb, sourced with the game's output
# in out.txt and its errors in err.txt of the current folder.

# Waits up to 60 s for a line in the game's output (a loaded machine under the sanitizers can
# take that long; an idle one takes a fraction of a second).
wait_for() {
  for _ in $(seq 600); do
    grep -q "$1" out.txt && return 0
    sleep 0.1
  done
  echo "no '$1' in the game's output" >> err.txt
  return 1
}
