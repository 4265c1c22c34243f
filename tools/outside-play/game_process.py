"""The game as the outside player knows it: a process on its own X server
whose output (GAME_TRACE_FLOW=1) tells the screen and the traced target."""

import collections
import os
import queue
import random
import signal
import subprocess
import threading
import time

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Display modes the player plays: DIP switch byte and window size.
MODES = {1: ("0x00", 640, 480), 7: ("0x60", 1280, 768)}
NEAR = 16            # pixels within which the gun counts as resting on a point
FOLLOW = 64          # pixels of a move that follows a moving point (a larger one is a jump: a new rest)
TRACK_SPAN = 0.1     # seconds of a followed target's lines its speed is measured over
TARGET_MOVE = 12     # pixels the traced target must move to count as a change of the trace
RECENT_FLOW = 12     # flow lines (other than the target's) kept for a failure's summary
POINTS_KEPT = 600    # traced targets kept (10 s of play at 60 frames a second)


def stale_programs(build_dir, programs):
    """Those of `programs` (paths in build_dir, "bin/game") older than a
    library or object of the build that their link takes: left from before a
    later build that named other targets, as a build of the game alone leaves
    make_sample_data, whose sample data then no longer fit the game. Read from
    the build's build.ninja; none without one."""
    try:
        with open(os.path.join(build_dir, "build.ninja")) as f:
            lines = f.read().replace("$\n", " ").splitlines()
    except OSError:
        return []
    stale = []
    for program in programs:
        try:
            built = os.stat(os.path.join(build_dir, program)).st_mtime
        except OSError:
            continue
        for line in lines:
            if not line.startswith("build %s:" % program):
                continue
            inputs = line.split(":", 1)[1].split("||")[0].split()[1:]
            # Only the build's own files: the system's libraries are not built here.
            own = [i for i in inputs if i != "|" and not os.path.isabs(i)]
            if any(os.path.exists(os.path.join(build_dir, i)) and
                   os.stat(os.path.join(build_dir, i)).st_mtime > built for i in own):
                stale.append(program)
            break
    return stale


class XServer:
    """Xvfb on a display of its own, started by tools/x-servers.sh."""

    def __init__(self, log, first=None):
        # A random first number: runs started together seldom meet.
        first = first if first is not None else random.randint(240, 340)
        script = '. "$1/x-servers.sh"; start_xvfb "$2" "$3" slow'
        run = subprocess.run(["bash", "-c", script, "bash", TOOLS, str(first), log], capture_output=True, text=True)
        words = run.stdout.split()
        self.display = ":" + words[0] if len(words) == 2 else None
        self.pid = int(words[1]) if len(words) == 2 else None
        self.ok = run.returncode == 0 and self.display is not None

    def stop(self):
        if self.pid is None:
            return
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        for _ in range(50):
            try:
                os.kill(self.pid, 0)
            except ProcessLookupError:
                return
            time.sleep(0.1)


class GameProcess:
    """build/bin/game in <work>/game (data in <work>/fs), its lines read by a
    thread: flow lines queued with their time, the target kept, and the time
    of the last line of the trace that differed from the one before."""

    def __init__(self, binary, work, display, log_path, env_extra=None):
        env = dict(os.environ)
        env.update({"DISPLAY": display, "GAME_TRACE_FLOW": "1", "GAME_STATE_DIR": os.path.join(work, "game", "state"),
                    "ALSOFT_DRIVERS": env.get("ALSOFT_DRIVERS", "null")})
        for k in ("GAME_JVS_SCRIPT", "GAME_UNPACED_FRAMES", "GAME_TRACE_BOARD"):
            env.pop(k, None)
        # llvmpipe draws on the game's thread (LP_NUM_THREADS=0) unless the
        # caller chose: its rasterizer threads race a frame's fence (docs/testing.md).
        env.setdefault("LP_NUM_THREADS", "0")
        env.update(env_extra or {})
        self.log = open(log_path, "w", buffering=1)
        self.proc = subprocess.Popen([binary], cwd=os.path.join(work, "game"), env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, start_new_session=True)
        self.start = time.monotonic()
        self.events = queue.Queue()
        self.lock = threading.Lock()
        self.target = None          # (x, y, bullets) of the last target line
        self.track = collections.deque()  # (time, x, y) of the target followed without a jump
        self.track_since = self.start     # when that target appeared or last jumped
        self.points = collections.deque(maxlen=POINTS_KEPT)   # (time, x, y) of the last traced targets
        self.trace_change = self.start
        self.frames = 0             # target lines since the counters were reset
        self.frames_seen = 0        # of them with a target
        self._target_ref = None
        self.other_lines = []       # messages after power-on (not trace lines)
        self.recent_flow = collections.deque(maxlen=RECENT_FLOW)   # "time line" of the last flow lines
        self.target_line = None     # "time line" of the last target line
        self.lesson = None          # (lesson, phase, time) of the tutorial's last "flow: tutorial L P"
        self.power_on_end = None
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.proc.stdout:
            now = time.monotonic()
            line = raw.decode("utf-8", "replace").rstrip("\n")
            self.log.write("%9.3f %s\n" % (now - self.start, line))
            with self.lock:
                if line.startswith("flow: target "):
                    parts = line.split()
                    try:
                        x, y, b = int(parts[2]), int(parts[3]), int(parts[4])
                    except (IndexError, ValueError):
                        continue
                    self.target = (x, y, b)
                    self._follow(now, x, y)
                    self.target_line = "%.1f %s" % (now - self.start, line)
                    if self._target_moved(x, y, b):
                        self.trace_change = now
                    self.frames += 1
                    if x >= 0:
                        self.frames_seen += 1
                        self.points.append((now, x, y))
                    continue
                if line.startswith("flow: ") or line.startswith("sound: "):
                    self.trace_change = now
                if line.startswith("flow: "):
                    self.recent_flow.append("%.1f %s" % (now - self.start, line))
                    parts = line.split()
                    if len(parts) == 4 and parts[1] == "tutorial":
                        try:
                            self.lesson = (int(parts[2]), int(parts[3]), now - self.start)
                        except ValueError:
                            pass
                    if len(parts) == 3:
                        try:
                            self.events.put((now, parts[1], int(parts[2])))
                        except ValueError:
                            pass
                    continue
                if self.power_on_end is not None and not line.startswith("sound: "):
                    self.other_lines.append("%.1f %s" % (now - self.start, line))
        self.log.flush()

    def _follow(self, now, x, y):
        t = self.track
        if x < 0 or (t and abs(x - t[-1][1]) + abs(y - t[-1][2]) > FOLLOW):
            t.clear()
        if x >= 0:
            if not t:
                self.track_since = now
            t.append((now, x, y))
        while len(t) > 2 and now - t[1][0] >= TRACK_SPAN:
            t.popleft()

    def followed_for(self):
        """Seconds the traced target has been there without a jump (0 without one)."""
        with self.lock:
            return time.monotonic() - self.track_since if self.track else 0.0

    def target_speed(self):
        """Pixels a second the traced target moves along (0, 0 while it
        stands, has just appeared or jumped)."""
        with self.lock:
            t = self.track
            if len(t) < 2 or t[-1][0] - t[0][0] < TRACK_SPAN / 2:
                return 0.0, 0.0
            dt = t[-1][0] - t[0][0]
            return (t[-1][1] - t[0][1]) / dt, (t[-1][2] - t[0][2]) / dt

    def _target_moved(self, x, y, b):
        """Whether the target line says something new against the last that
        did: the bullets, a target found or lost, or a move of over 12
        pixels (a standing figure's sway moves its traced pixel by a few)."""
        ref = self._target_ref
        moved = (ref is None or b != ref[2] or (x < 0) != (ref[0] < 0) or
                 abs(x - ref[0]) + abs(y - ref[1]) > TARGET_MOVE)
        if moved:
            self._target_ref = (x, y, b)
        return moved

    def targets_since(self, t):
        """The window points of the targets traced since time t."""
        with self.lock:
            return [(x, y) for at, x, y in self.points if at >= t]

    def take_target_counts(self):
        with self.lock:
            counts = (self.frames, self.frames_seen)
            self.frames = self.frames_seen = 0
            return counts

    def running(self):
        return self.proc.poll() is None

    def stop(self, input_device, grace=15):
        """TEST (F2) ends the game with status 0; then SIGTERM, then SIGKILL.
        Returns the exit status (negative: the signal)."""
        if self.running():
            input_device.key("F2")
            for _ in range(grace * 10):
                if not self.running():
                    break
                time.sleep(0.1)
        self.stopped_by = "TEST"
        for sig in (signal.SIGTERM, signal.SIGKILL):
            if self.running():
                self.stopped_by = sig.name
                self.proc.send_signal(sig)
                try:
                    self.proc.wait(10)
                except subprocess.TimeoutExpired:
                    pass
        status = self.proc.wait()
        time.sleep(0.2)
        self.log.flush()
        return status


class Input:
    """The cabinet's controls as a player works them: X input events only
    (xdotool, through the XTEST extension)."""

    def __init__(self, display, window):
        self.env = dict(os.environ, DISPLAY=display)
        self.left, self.top, self.width, self.height = window
        # The server's focus follows the pointer (PointerRoot): with the
        # pointer on the window, the keys reach the game.
        self.pos, self.aimed_at, self.move_seconds = None, 0.0, 0.0
        self.aim(self.width / 2, self.height / 2)

    def _run(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, capture_output=True, timeout=20)

    def aim(self, x, y):
        x = min(max(int(x), 0), self.width - 1)
        y = min(max(int(y), 0), self.height - 1)
        if (x, y) != self.pos:
            # A jump starts a new rest; a hand following a moving point rests on it.
            jump = self.pos is None or abs(x - self.pos[0]) + abs(y - self.pos[1]) > FOLLOW
            started = time.monotonic()
            self._run("mousemove", self.left + x, self.top + y)
            self.move_seconds = time.monotonic() - started
            self.pos = (x, y)
            if jump:
                self.aimed_at = started

    def steady_on(self, x, y, settle=0.15):
        """Whether the gun has rested near (x, y), or followed it there, for
        settle seconds: the board reads the gun a frame or two after a jump,
        so a pull at once would fire where it was."""
        return (self.pos is not None and abs(self.pos[0] - x) + abs(self.pos[1] - y) <= NEAR and
                time.monotonic() - self.aimed_at >= settle)

    def trigger(self):
        self._run("mousedown", 1, "sleep", 0.05, "mouseup", 1)

    def off_screen(self, seconds):
        """The right button held: the gun off the screen (hide, reload)."""
        self._run("mousedown", 3, "sleep", seconds, "mouseup", 3)

    def key(self, name, seconds=0.1):
        self._run("keydown", name, "sleep", seconds, "keyup", name)

    def coin(self):
        self.key("5")

    def start(self):
        self.key("1")

    def pedal(self, which):
        self.key("x" if which == "A" else "z")

    def release_all(self):
        self._run("mouseup", 1)
        self._run("mouseup", 3)
        for k in ("5", "1", "x", "z"):
            self._run("keyup", k)


def find_window(display, width, height, timeout=60):
    """The game window's (left, top, width, height): the viewable window of
    the mode's size; else the top-left corner of the screen."""
    env = dict(os.environ, DISPLAY=display)
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""], env=env, capture_output=True,
                             text=True).stdout.split()
        for wid in ids:
            geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=env, capture_output=True,
                                 text=True).stdout
            vals = dict(l.split("=", 1) for l in geo.split() if "=" in l)
            try:
                w, h = int(vals["WIDTH"]), int(vals["HEIGHT"])
                if (w, h) == (width, height):
                    return int(vals["X"]), int(vals["Y"]), w, h
            except (KeyError, ValueError):
                continue
        time.sleep(1)
    return 0, 0, width, height
