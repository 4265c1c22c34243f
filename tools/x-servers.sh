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

# start_server <first display> <output file> <wait> <server> <arguments...>:
# runs "<server> :N <arguments...>" on the first free display number N from
# the given one, its output to the file, and prints "<N> <pid>" once it
# answers (within 10 s, 60 s with <wait> "slow"); status 1 when none does.
# Another run may take the same number at the same moment: when our server
# has died although the display answers, it tries the next number.
start_server() {
  local n=$1 out=$2 wait=$3 server=$4 try pid
  shift 4
  for try in 1 2 3 4 5 6 7 8; do
    n=$(free_display "$n")
    "$server" ":$n" "$@" >>"$out" 2>&1 &
    pid=$!
    if wait_display ":$n" "$wait" && sleep 0.5 && kill -0 "$pid" 2>/dev/null; then
      echo "$n $pid"
      return 0
    fi
    kill "$pid" 2>/dev/null
    n=$((n + 1))
  done
  echo "$n $pid"
  return 1
}

# start_xvfb <first display> <log file> [slow]: Xvfb, 1280x1024, 24 bit.
start_xvfb() {
  start_server "$1" "$2" "${3:-}" Xvfb -screen 0 1280x1024x24 -nolisten tcp -noreset
}

# start_xorg_dummy <first display> <log file> [slow]: the dummy-driver Xorg
# of tools/xorg-dummy.conf; status 2 where it cannot run (not installed, not
# root).
start_xorg_dummy() {
  local conf
  conf="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/xorg-dummy.conf"
  command -v Xorg >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ] || return 2
  start_server "$1" "$2.out" "${3:-}" Xorg -config "$conf" -noreset -nolisten tcp -logfile "$2" -novtswitch -sharevts
}
