# start_sample.sh, sourced by the screenshot scripts that run the real program: start_sample BIN
# starts BIN/mrlcad on the shipped sample project with its settings in a temporary home and
# returns once its window is shown and the project's lock file says the load has begun; it sets
# pid (the program) and w (its window). The home goes when the calling script ends.
start_sample() {
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  export HOME=$home ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
  local lock="$PWD/data/Samples/~\$MotorStarter.PRO"
  # The program's settings and recent files live in its home folder, the program folder unless
  # /N names another.
  "$1/mrlcad" "/N$home" "$PWD/data/Samples/MotorStarter.PRO" >"$home/run.out" 2>&1 &
  pid=$!
  w=""
  for _ in $(seq 1 240); do
    w=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | tail -1 || true)
    [ -n "$w" ] && [ -e "$lock" ] && break
    sleep 0.5
  done
}
