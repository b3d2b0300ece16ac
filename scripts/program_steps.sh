# Sourced by the step scripts that the screenshot and program-run scripts write and run under
# xvfb-run: the program started and waited for, pictures of the screen, the program stopped.
# The step script sets $work before sourcing (the run's work folder: the program's output goes
# to $work/log, its process id to $work/pid) and, before its first shot, $shots and
# $shot_prefix. Xvfb runs no
# window manager and the program's start-up has no event to wait for from outside: hence the
# fixed pauses.

export ASAN_OPTIONS=detect_leaks=0

# start_program TITLE SETTLE PROGRAM ARGUMENTS...: PROGRAM started with ARGUMENTS; back when a
# window whose name holds TITLE is there (two minutes at most) and SETTLE seconds more. Its
# process id in $pid.
start_program() {
  title=$1 settle=$2
  shift 2
  "$@" >"$work/log" 2>&1 &
  pid=$!
  echo "$pid" >"$work/pid"
  for i in $(seq 1 120); do
    [ -n "$(xdotool search --name "$title" 2>/dev/null | head -1)" ] && break
    sleep 1
  done
  # The program's own start-up work: give it a moment.
  sleep "$settle"
}

# shot NAME: the whole screen as $shots/$shot_prefix""NAME.png, $shot_pause seconds (2 unless
# set) after the last step.
shot() {
  sleep "${shot_pause:-2}"
  import -window root "$shots/$shot_prefix$1.png"
}

# stop_program [KILL]: the program asked to end and given 20 seconds, then killed; with KILL
# (an edited project would ask to be saved) killed at once. Back when it is gone.
stop_program() {
  pid=$(cat "$work/pid")
  if [ "${1:-}" != KILL ]; then
    kill "$pid" 2>/dev/null || true
    for i in $(seq 1 20); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 1
    done
  fi
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do sleep 1; done
}
