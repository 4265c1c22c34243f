# X servers for headless runs, sourced by tools/run-tests and
# tools/outside-play: Xvfb, and Xorg with the dummy driver where a display
# mode must be switched (root only).

# The first display number from $1 on that no server holds.
free_display() {
  local n=$1
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  echo "$n"
}

# Waits up to 10 s (60 s with a second argument "slow") until display $1 answers.
wait_display() {
  local d=$1 tries=100 i
  [ "${2:-}" = slow ] && tries=600
  for i in $(seq 1 "$tries"); do
    xdpyinfo -display "$d" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# start_xvfb <first display> <log file> [wait]: starts Xvfb (1280x1024, 24 bit)
# on a free display and prints "<display number> <pid>"; status 1 (the server
# stopped) when it does not answer.
start_xvfb() {
  local n
  n=$(free_display "$1")
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$2" 2>&1 &
  local pid=$!
  echo "$n $pid"
  wait_display ":$n" "${3:-}" && return 0
  kill "$pid" 2>/dev/null
  return 1
}

# start_xorg_dummy <first display> <log file> [wait]: the same with the
# dummy-driver Xorg of tools/xorg-dummy.conf; status 2 where it cannot run
# (not installed, not root).
start_xorg_dummy() {
  local conf n
  conf="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/xorg-dummy.conf"
  command -v Xorg >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ] || return 2
  n=$(free_display "$1")
  Xorg ":$n" -config "$conf" -noreset -nolisten tcp -logfile "$2" -novtswitch -sharevts >"$2.out" 2>&1 &
  local pid=$!
  echo "$n $pid"
  wait_display ":$n" "${3:-}" && return 0
  kill "$pid" 2>/dev/null
  return 1
}
