"""The outside player: plays the running game through its X input as a
person does, by what the flow trace says of the screen, while a watcher takes
pictures and notes stalls, black pictures, flat views and still events."""

import random
import threading
import time
import traceback

import screen

STILL_LIMIT = 10.0       # seconds of a still picture and a still trace that make a stall
CLOCK_TICK = 0.005       # share of the fight clock's pixels changed by which its count went on
MOVED_SHARE = 0.005      # share of pixels changed within a second by which the picture moved
                         # (a standing figure's sway, a blinking dot stay below it)
BLACK_SHARE = 0.8        # share of near-black samples that makes a picture black
BLACK_LIMIT = 2.5        # seconds a 3-D picture must stay black to count
BLACK_LEVEL = 24         # a colour darker than this in every channel is black
FLAT_LIMIT = 1.0         # seconds of play a flat view must last to count
FLAT_RELOOK = 0.5        # seconds to the next look while a flat view lasts
MATCH_WINS = 2           # rounds a versus match is won by (the fresh state's setting)
PERIODIC = 30.0          # seconds between pictures through a long 3-D stretch
SETTLE = 1.0             # seconds into a 3-D stretch before its pictures are judged
STILL_EVENT_LIMIT = 3.0  # seconds an event or end view over the 3-D stage may stand still
# The game main's states that show an event or an end view over the 3-D
# stage: the stage start's event, the fade-in and the release (READY), the
# win and lose events (FINISH, the match-win event, the wait after a boss
# falls) and the result delay's end view. The result pages, the game over,
# the continue and the ending are pages a player reads.
EVENT_MAINS = (7, 8, 11, 14, 15, 20)

MAIN_NAMES = {0: "start", 1: "new stage", 5: "waiting for the scene", 7: "stage start (event, intro)", 8: "fade-in",
              11: "play release", 12: "play", 13: "won", 14: "after the win", 15: "lost", 16: "game over",
              17: "continue", 18: "ending", 19: "ending", 20: "result delay", 21: "after the result (cleared)",
              22: "after the result (not cleared)", 23: "stage result", 24: "leaving", 25: "finished"}
ATTRACT_NAMES = {0: "information pages", 1: "advertisement", 2: "title", 4: "demonstration film", 5: "ranking",
                 6: "game explanation", 8: "rating"}
SEQUENCE_NAMES = {1: "first game (tutorial)", 2: "mode select", 3: "character select", 4: "practice introduction",
                  5: "stage outline", 6: "game main"}


# What the gun tutorial's lessons ask of the player beside shooting the traced
# target, by lesson and phase of its "flow: tutorial L P" lines: the gun off
# the screen ("POINT THE GUN OFF THE SCREEN"), a pedal ("PRESS A PEDAL").
TUTORIAL_ANSWERS = {(7, 1): "off", (7, 2): "off", (8, 2): "A", (8, 3): "A", (12, 5): "B", (12, 6): "B",
                    (15, 2): "A", (15, 3): "A"}
BOARD_LAG = 0.05         # seconds the board's reading and smoothing put the game's gun behind the hand
MAX_LEAD = 0.3           # seconds a moving target is led at most
COVER_AFTER = 2.0        # seconds with nothing traced before the gun goes off the screen once
COVER_SECONDS = 0.5      # for so long
PEDAL_EVERY = 0.5        # seconds between pedal presses while a lesson asks for one
# The enemy crowd's missions: with no soldier on the screen the HUD points the
# way to the squad, and a player steps along his covers at once (waiting the
# usual 6 s at each empty cover, the hand lost scene 37 on time).
CROWD_SCENES = (16, 37, 59, 82, 104, 126)
CROWD_STEP_AFTER = 2.0   # seconds with nothing in sight there before a pedal step


class Screen:
    """Where the game is, by its flow trace."""

    def __init__(self):
        self.mode = None
        self.attract = None
        self.sequence = None
        self.main = None
        self.game_main = None    # 0 story/versus, 1 explanation, 3 first game, 4 practice
        self.scene = None
        self.name_entry = False  # the ending's name entry is open (it waits for the player)
        self.since = time.monotonic()

    def name(self):
        if self.mode is None:
            return "starting"
        if self.mode in (0, 1, 2):
            return {0: "power-on", 1: "network check", 2: "warning"}[self.mode]
        if self.mode in (3, 5):
            if self.attract == 6 and self.main is not None:
                return "game explanation, main %d" % self.main
            return "attract: %s" % ATTRACT_NAMES.get(self.attract, "cycle")
        if self.mode == 4:
            if self.sequence in (1, 6) and self.main is not None:
                what = "tutorial" if self.game_main == 3 else "practice" if self.game_main == 4 else "game"
                scene = " scene %d" % self.scene if self.scene is not None and self.main >= 11 else ""
                return "%s, main %d %s%s" % (what, self.main, MAIN_NAMES.get(self.main, ""), scene)
            return SEQUENCE_NAMES.get(self.sequence, "game sequence")
        return "mode %d" % self.mode

    def still_page(self):
        """The 2-D pages that stand still by design."""
        if self.mode in (None, 0, 1, 2):
            return True
        if self.mode == 4 and self.main == 19 and self.name_entry:
            return True
        return self.mode in (3, 5) and self.attract in (0, 2, 5, 8)

    def event_view(self):
        """An event or end view over the 3-D stage of a fight."""
        return self.mode == 4 and self.sequence in (1, 4, 6) and self.main in EVENT_MAINS

    def playing(self):
        """Play of a fight (the tutorial, practice, story, versus): the
        player's own view."""
        return self.mode == 4 and self.sequence in (1, 4, 6) and self.main == 12

    def three_d(self):
        """A 3-D scene: play, the stage start's events, the explanation."""
        if self.mode in (3, 5):
            return self.attract == 6 and self.main in (7, 8, 11, 12)
        return self.mode == 4 and self.sequence in (1, 6) and self.main in (7, 8, 11, 12)


def target_shows(x, y, width, height):
    """A traced target the view shows: inside the window's middle, or in its
    middle columns below its half: the trace names a fighter's hips, which a
    zoom close-up puts at the window's bottom edge while his chest and head
    fill the middle."""
    margin = width * (1 - screen.FLAT_MIDDLE) / 2
    return screen.in_middle(x, y, width, height) or (margin <= x < width - margin and height / 2 <= y < height)


# A traced target is drawn where it is traced when this share of the pixels
# around its point (a square of TARGET_BOX of the window's width each way)
# differ from the field: a far rival's figure fills more of it, the gun's
# cross over a hidden one less.
TARGET_BOX = 0.025
TARGET_DRAWN = 0.15


def target_in_view(picture, targets, field, distance):
    """Whether one of the traced targets (window points) shows in the picture:
    where the view shows it (target_shows), drawn there over a field of the
    colour given (within distance): a target the trace names behind a wall
    or with the eye inside a shape is no view of him."""
    half = picture.width * TARGET_BOX
    for x, y in targets:
        if (target_shows(x, y, picture.width, picture.height) and
                picture.near_share(x - half, y - half, x + half, y + half, field, distance) <= 1 - TARGET_DRAWN):
            return True
    return False


def flat_view(share, colour, middle_target):
    """A play picture that shows the player a flat view: flat (screen.py's
    measure) with no traced target in the window's middle. A near-black one
    is left to the black-picture rule (a fade, a black-out lesson)."""
    return share >= screen.FLAT_SHARE and not middle_target and max(colour) >= BLACK_LEVEL


class Stretches:
    """Stretches of looks that share a fault, from the first such look to the
    last: those that last over a limit are kept."""

    def __init__(self):
        self.stretches = []     # dicts: start_mono, seconds, counted and what the kind adds
        self.current = None

    def _counts(self, limit):
        """True when the open stretch has just passed the limit."""
        c = self.current
        if c["seconds"] > limit and not c["counted"]:
            c["counted"] = True
            return True
        return False

    def end(self):
        """The stretch open ends."""
        c = self.current
        if c is not None and c["counted"]:
            self.stretches.append(c)
        self.current = None


class FlatViews(Stretches):
    """Stretches of flat views in play (each dict also holds the share, the
    colour and the play): those over FLAT_LIMIT seconds are faults."""

    def look(self, now, share, colour, middle_target, play):
        """One look at a play picture; True when it makes its stretch count
        for the first time."""
        if not flat_view(share, colour, middle_target):
            self.end()
            return False
        c = self.current
        if c is None:
            self.current = c = {"start_mono": now, "seconds": 0.0, "share": share, "colour": colour,
                                "counted": False, "play": play}
        c["seconds"] = now - c["start_mono"]
        c["share"] = min(c["share"], share)
        return self._counts(FLAT_LIMIT)


class StillEvents(Stretches):
    """Stretches of an event or end view whose picture stands still: from the
    first look at a picture to the last look that still shows it (each look
    against the one before: a view creeping over a plain wall stays still);
    those over STILL_EVENT_LIMIT seconds are faults."""

    def __init__(self):
        super().__init__()
        self.last = None        # (time, sample) of the last look at an event

    def look(self, now, sample, where):
        """One look at an event's picture (screen.Picture.sample()); True when
        it makes its stretch count for the first time."""
        last, self.last = self.last, (now, sample)
        if last is None or screen.changed_share(last[1], sample) > MOVED_SHARE:
            self.end()
            self.last = (now, sample)
            return False
        c = self.current
        if c is None:
            self.current = c = {"start_mono": last[0], "seconds": 0.0, "where": where, "counted": False}
        c["seconds"] = now - c["start_mono"]
        if where not in c["where"]:
            c["where"] += " / " + where
        return self._counts(STILL_EVENT_LIMIT)

    def end(self):
        """The stretch open ends: the picture moved, or the event ended."""
        super().end()
        self.last = None


class Watcher(threading.Thread):
    """Takes a picture of the window every second: stalls (picture and trace
    both still over STILL_LIMIT outside the still pages), black 3-D pictures,
    flat views in play and still events (a second look half-way while one
    lasts), and the contact sheet's pictures asked for by the player."""

    def __init__(self, display, window, game, screen_state, out_dir, clock):
        super().__init__(daemon=True)
        self.display, self.window, self.game, self.screen = display, window, game, screen_state
        self.out_dir, self.clock = out_dir, clock
        self.lock = threading.Lock()
        self.wanted = []            # (due time, label)
        self.pictures = []          # (png path, label)
        self.stalls = []            # dicts: start, end, where, picture
        self.blacks = []            # dicts: start, end, where, share, picture
        self.flats = FlatViews()
        self.stills = StillEvents()
        self.play = None            # the player's play stretch open (its dict), None out of play
        self.last_look = None
        self.stop_flag = False
        self.picture_change = time.monotonic()
        self.fight_clock = None         # the fight clock's pixels at the last look in play
        self.clock_change = time.monotonic()
        self.current_stall = None
        self.current_black = None
        self.three_d_since = None
        self.closing = False
        self.moving = self.moved_before = False
        self.recent = []
        self.converters = []
        self.count = 0
        self.last_periodic = time.monotonic()

    def want(self, label, delay=0.0):
        with self.lock:
            self.wanted.append((time.monotonic() + delay, label))

    def stall_seconds(self):
        s = self.current_stall
        return time.monotonic() - s["start_mono"] if s else 0.0

    def _save(self, picture, label):
        self.count += 1
        path = "%s/pictures/%04d.png" % (self.out_dir, self.count)
        self.converters = [c for c in self.converters if c.poll() is None]   # reap the finished ones
        self.converters.append(screen.save_png(picture, path))
        text = "%s %s" % (self.clock(), label)
        self.pictures.append((path, text))
        # Read while the run goes on (the contact sheets come at its end).
        with open("%s/pictures/labels.txt" % self.out_dir, "a") as f:
            f.write("%04d %s\n" % (self.count, text))
        return path

    def run(self):
        while not self.stop_flag:
            t0 = time.monotonic()
            try:
                self._look()
                if self.flats.current is not None or self.stills.current is not None:
                    time.sleep(max(0.05, FLAT_RELOOK - (time.monotonic() - t0)))
                    self._relook()
            except Exception:  # a bad picture must not end the watch
                traceback.print_exc()
            time.sleep(max(0.05, 1.0 - (time.monotonic() - t0)))
        self._close(time.monotonic())
        for c in self.converters:
            c.wait()

    def _look(self):
        picture = screen.grab(self.display, self.window)
        now = time.monotonic()
        if picture is None:
            return
        if self.closing:
            # The run is ending (the player no longer follows the trace):
            # only the pictures asked for.
            self._close(now)
            self._save_due(picture, now)
            return
        # Against the picture a second before: a slow drift of the view
        # (a camera creeping over a plain wall) stays a still picture.
        # The picture moves when it changed in two looks running: a view
        # drifting over a plain wall steps past the mark now and then (more
        # often the longer a look takes on a loaded machine) and stays still.
        # A picture that flickers between two or three frames (a view
        # toggling its letterbox) is no move either: it must differ from each
        # of the last three looks.
        sample = picture.sample()
        moved = not self.recent or all(screen.changed_share(r, sample) > MOVED_SHARE for r in self.recent)
        self.recent = (self.recent + [sample])[-3:]
        self.moving = moved and self.moved_before
        self.moved_before = moved
        if self.moving:
            self.picture_change = now
        self._watch_clock(picture, now)
        self._check_stall(picture, now)
        self._check_black(picture, now)
        self._check_flat(picture, now)
        self._check_still_event(picture, now, sample)
        if self.screen.three_d() and now - self.last_periodic > PERIODIC:
            self.last_periodic = now
            self.want("in play: " + self.screen.name())
        self._save_due(picture, now)

    def _relook(self):
        picture = screen.grab(self.display, self.window)
        if picture is not None and not self.closing:
            now = time.monotonic()
            self._check_flat(picture, now)
            self._check_still_event(picture, now, picture.sample())

    def _check_still_event(self, picture, now, sample):
        # Only the events and end views over a fight's 3-D stage.
        if not self.screen.event_view():
            self.stills.end()
            return
        where = self.screen.name()
        if self.stills.look(now, sample, where):
            c = self.stills.current
            c["start"] = self.clock(c["start_mono"])
            c["picture"] = self._save(picture, "STILL EVENT %s" % where)
            print("outside-play: %s still event since %s on %s" % (self.clock(), c["start"], where), flush=True)

    def _check_flat(self, picture, now):
        # Only play pictures: the menus, results, events and pages are no
        # view of the fight. A target traced in the middle since the look
        # before and drawn there makes the picture a view of the target.
        since, self.last_look = self.last_look, now
        play = self.play
        if not self.screen.playing() or play is None:
            self.flats.end()
            return
        share, colour = picture.flat()
        targets = self.game.targets_since(since if since is not None else now - 1.0)
        middle = target_in_view(picture, targets, colour, screen.FLAT_DISTANCE)
        if self.flats.look(now, share, colour, middle, play):
            f = self.flats.current
            f["start"] = self.clock(f["start_mono"])
            f["picture"] = self._save(picture, "FLAT %d%% %s: %s" % (share * 100, colour, play_name(play)))
            print("outside-play: %s flat view since %s: %s" % (self.clock(), f["start"], play_name(play)),
                  flush=True)

    def _save_due(self, picture, now):
        with self.lock:
            due = [w for w in self.wanted if w[0] <= now]
            self.wanted = [w for w in self.wanted if w[0] > now]
        for _, label in due:
            self._save(picture, label)

    def _watch_clock(self, picture, now):
        # In play the HUD's clock counts the fight's seconds down: a fight
        # whose fighters stand still (a rival without input under a held
        # gun) goes on to its time-out and is no stall.
        if self.screen.main != 12:
            self.fight_clock = None
            return
        clock = picture.box(*screen.CLOCK_BOX)
        if self.fight_clock is not None and screen.changed_share(self.fight_clock, clock) > CLOCK_TICK:
            self.clock_change = now
        self.fight_clock = clock

    def _check_stall(self, picture, now):
        with self.game.lock:
            trace_change = max(self.game.trace_change, self.clock_change)
        still_since = max(self.picture_change, trace_change)
        where = self.screen.name()
        stall = self.current_stall
        if stall is not None and trace_change <= stall["start_mono"] and not self.moving:
            return
        if now - still_since > STILL_LIMIT and not self.screen.still_page():
            if self.current_stall is None:
                self.current_stall = {"start_mono": still_since, "start": self.clock(still_since), "where": where,
                                      "picture": self._save(picture, "STALL " + where)}
                print("outside-play: %s stall: picture and trace still since %s on %s" % (
                    self.clock(), self.current_stall["start"], where), flush=True)
        elif self.current_stall is not None:
            self._end_stall(now)

    def _end_stall(self, now):
        s = self.current_stall
        s["seconds"] = now - s["start_mono"]
        s["after"] = self.screen.name()
        self.stalls.append(s)
        self.current_stall = None

    def _check_black(self, picture, now):
        # A black stretch runs on through the 3-D states (an opening event
        # goes dark in the stage start and stays so through the fade-in and
        # the play release); the first SETTLE seconds of 3-D are a fade-in.
        if not self.screen.three_d():
            self.three_d_since = None
            self._end_black(now)
            return
        if self.three_d_since is None:
            self.three_d_since = self.screen.since
        if now - self.three_d_since < SETTLE:
            return
        share = picture.dark_fraction()
        # A rival drawn in the middle before a dark stage is a view of him.
        since = self.last_look if self.last_look is not None else now - 1.0
        if share < BLACK_SHARE or target_in_view(picture, self.game.targets_since(since), (0, 0, 0), BLACK_LEVEL - 1):
            self._end_black(now)
            return
        where = self.screen.name()
        b = self.current_black
        if b is None:
            self.current_black = b = {"start_mono": now, "start": self.clock(now), "where": where, "share": share,
                                      "picture": None, "play": False}
        b["share"] = max(b["share"], share)
        b["play"] = b["play"] or self.screen.main == 12
        if where not in b["where"]:
            b["where"] += " / " + where
        if now - b["start_mono"] >= BLACK_LIMIT and b["picture"] is None:
            b["picture"] = self._save(picture, "BLACK %d%% %s" % (share * 100, where))
            print("outside-play: %s black picture since %s on %s" % (self.clock(), b["start"], b["where"]),
                  flush=True)

    def _end_black(self, now):
        b = self.current_black
        if b is not None and b["picture"] is not None:
            b["seconds"] = now - b["start_mono"]
            self.blacks.append(b)
        self.current_black = None

    def _close(self, now):
        if self.current_stall is not None:
            self._end_stall(now)
        self._end_black(now)
        self.flats.end()
        self.stills.end()


def play_name(play):
    """A play stretch as the report names it: kind, scene, (versus) match,
    round, the gun's rest."""
    match = "match %d " % play["match"] if "match" in play else ""
    held = ", fire held %.0f s" % play["hold"] if play.get("hold") else ""
    return "%s scene %s %sround %s, gun resting %s%s" % (play["kind"], play["scene"], match, play.get("round", "?"),
                                                        play.get("rest", "?"), held)


class Player:
    """Plays one plan. Options (dict): play ("tutorial", "story", "versus",
    "attract"), portrait (1-6), rest ("left", "middle", "right", or "cycle":
    each play stretch the next third, left first), step_after
    (seconds with nothing in sight before a pedal step), tutorial ("play" or
    "skip": START ends it), practice (True: take the practice), continues,
    missions / rounds (stop after so many; 0: play on), start_anywhere (press
    START on every screen now and then), hold_fire ((low, high) seconds: in
    each round or mission the gun rests without a shot, a pedal or a reload
    for a time between them, drawn anew each play stretch)."""

    def __init__(self, opts, game, inp, screen_state, watcher, window, clock, note):
        self.o, self.game, self.inp, self.s, self.w = opts, game, inp, screen_state, watcher
        self.width, self.height = window[2], window[3]
        self.clock, self.note = clock, note
        self.steps = []             # (time text, screen name)
        self.plays = []             # dicts: scene, kind, start, seconds, frames, seen, outcome
        self.current_play = None
        self.done = None            # why the plan ended (None: not yet)
        self.failure = None
        self.credits_dropped = 0
        self.continues_left = opts.get("continues", 0)
        self.next_action = 0.0
        self.last_seen = time.monotonic()
        self.last_shot = 0.0
        self.last_pedal = 0.0
        self.last_cover = 0.0
        self.pedal_count = 0
        self.phase_clicks = 0
        self.titles = 0             # times the title opened
        self.coin_at = None
        self.rounds_done = 0
        self.match = [0, 0]         # versus: rounds won and lost in the match under way
        self.matches = 0            # versus matches begun
        self.missions_done = 0
        self.finish_after = None    # stop once a new screen comes after this
        self.attract_coin_done = False
        self.title_at = None        # when the title last opened
        self.rest = "middle" if opts.get("rest") == "cycle" else opts.get("rest", "middle")
        self.rest_pictured = False  # a picture of this play stretch with the gun at rest

    # --- the trace ---
    def on_event(self, when, what, n):
        s = self.s
        old = s.name()
        if what == "mode":
            s.mode, s.attract, s.sequence, s.main, s.game_main = n, None, None, None, None
        elif what == "attract":
            if n == 2 and s.attract != 2:
                self.title_at = time.monotonic()
                self.titles += 1
            s.attract, s.main = n, None
        elif what == "sequence":
            s.sequence, s.main = n, None
            self.phase_clicks = 0
        elif what == "game-main":
            s.game_main, s.main = n, None
        elif what == "main":
            self._on_main(n)
            s.main = n
            s.name_entry = False
            if n == 1:
                s.scene = None
        elif what == "scene":
            # Printed right after "main 12": the start of play's pictures.
            s.scene = n
            p = self.current_play
            if p is not None:
                p["scene"] = n
                # Outside versus the round is the scene's try.
                p.setdefault("round", 1 + sum(1 for q in self.plays if (q["kind"], q["scene"]) == (p["kind"], n)))
                # A mission lost after a held start is played again at once,
                # as a player who has learnt it plays it: a special mission's
                # time can be shorter than the hold, which would lose it on
                # every continue.
                if p["kind"] == "story" and any(q["kind"] == "story" and q["scene"] == n and q.get("hold")
                                                and q["outcome"] == "lost" for q in self.plays):
                    p["hold"] = 0.0
            self.w.want("start of play: " + s.name(), 0.5)
            self.w.want("4 s in: " + s.name(), 4.0)
            return
        elif what in ("explanation", "lesson", "practice-result", "ending", "name-entry", "lesson-aim"):
            self.steps.append((self.clock(when), "%s %d" % (what, n)))
            if what in ("ending", "name-entry"):
                self.w.want("%s %d" % (what, n), 2.0)
            if what == "name-entry":
                s.name_entry = True
            return
        else:
            return
        s.since = time.monotonic()
        self.next_action = time.monotonic() + 0.8
        name = s.name()
        self.steps.append((self.clock(when), name))
        if name != old:
            self._pictures_for(what, n, name)
        self._check_finish(what, n)

    def _pictures_for(self, what, n, name):
        if what in ("mode", "attract", "sequence"):
            self.w.want(name, 2.0)
        elif what == "main":
            if n == 7:
                self.w.want("event: " + name, 2.0)
                self.w.want("event: " + name, 6.0)
            elif n in (13, 15, 16, 17, 23, 19):
                self.w.want(name, 2.0)

    def close_play(self, n):
        """Ends the play stretch open since main 12 (n: the state after it)."""
        p = self.current_play
        if p is None:
            return
        p["seconds"] = time.monotonic() - p["mono"]
        p["frames"], p["seen"] = self.game.take_target_counts()
        p["next"] = n
        p["outcome"] = {13: "won", 15: "lost", 20: "cleared", None: "still playing at the end"}.get(n, "")
        self.plays.append(p)
        self.current_play = self.w.play = None
        if self.o["play"] == "versus" and self.s.game_main == 0:
            self.rounds_done += 1
        if p["kind"] == "versus" and n in (13, 15):
            # A match goes to MATCH_WINS won rounds of either side.
            self.match[0 if n == 13 else 1] += 1
            if max(self.match) >= MATCH_WINS:
                self.match = [0, 0]

    def _on_main(self, n):
        s = self.s
        if s.main == 12 and n != 12:
            self.close_play(n)
        if n == 12:
            self.game.take_target_counts()
            kind = {3: "tutorial", 4: "practice", 1: "explanation"}.get(s.game_main, self.o["play"])
            if self.o.get("rest") == "cycle":
                self.rest = ("left", "middle", "right")[len(self.plays) % 3]
            self.rest_pictured = False
            self.current_play = {"scene": s.scene, "kind": kind, "start": self.clock(), "mono": time.monotonic(),
                                 "outcome": "", "rest": self.rest, "hold": self.hold_seconds(kind)}
            if kind == "versus":
                if self.match == [0, 0]:
                    self.matches += 1
                self.current_play.update({"round": 1 + sum(self.match), "match": self.matches})
            self.w.play = self.current_play
            self.last_seen = time.monotonic()
        if s.main == 23 and n in (21, 22) and self.plays and self.plays[-1]["outcome"] in ("", "cleared"):
            self.plays[-1]["outcome"] = "cleared" if n == 21 else "lost"
            if self.plays[-1]["kind"] == "story":
                self.missions_done += 1 if n == 21 else 0

    def _check_finish(self, what, n):
        o, s = self.o, self.s
        if self.finish_after is not None and (what, n) != self.finish_after:
            self.done = self.done or "finished"
        plan = o["play"]
        if plan == "tutorial" and what == "sequence" and n == 2:
            self.done = "the tutorial ended and the mode select came"
        if plan in ("story", "versus") and what == "mode" and n == 5:
            self.done = "the game ended (attract cycle after the game)"
        if plan == "attract" and what == "sequence" and n == 1:
            self.finish_at = time.monotonic() + 10
        if plan == "story" and o.get("missions") and what == "main" and s.game_main == 0:
            stories = [p for p in self.plays if p["kind"] == "story"]
            if len(stories) >= o["missions"] and n in (21, 22):
                self.finish_after = ("main", n)
        if plan == "versus" and o.get("rounds") and what == "main" and self.rounds_done >= o["rounds"]:
            if n in (1, 16, 17, 24, 25):
                self.done = "%d rounds played" % self.rounds_done

    # --- the hand ---
    def hold_seconds(self, kind):
        """How long the next play stretch holds fire (0: not at all): story and
        versus only (a tutorial lesson waits for its shot)."""
        low, high = self.o.get("hold_fire") or (0.0, 0.0)
        if high <= 0 or kind not in ("story", "versus"):
            return 0.0
        return random.Random(len(self.plays)).uniform(low, high)

    def holding_fire(self, now):
        p = self.current_play
        return self.s.main == 12 and p is not None and now - p["mono"] < p.get("hold", 0.0)

    def rest_point(self):
        x = {"left": 1 / 6, "middle": 1 / 2, "right": 5 / 6}[self.rest]
        return self.width * x, self.height * self.o.get("rest_height", 0.5)

    def portrait_point(self):
        # The six portraits along the bottom (window pixels, as the
        # character select lays them out on the 1280x768 and 640x480 screens).
        centres = [192, 320, 448, 576, 704, 832]
        x = centres[self.o.get("portrait", 1) - 1]
        if self.width == 640:
            return x / 2, 365
        return x * self.width / 1280, 634 * self.height / 768

    def act(self):
        now = time.monotonic()
        if now < self.next_action:
            return
        s, o = self.s, self.o
        if getattr(self, "finish_at", None) and now > self.finish_at:
            self.done = "the game started after the coin"
            return
        if s.mode in (3, 5):
            self._attract(now)
        elif s.mode == 4:
            if s.sequence == 1:
                if o.get("tutorial", "play") == "skip":
                    self.inp.start()
                    self.next_action = now + 3
                else:
                    self._play(now)
            elif s.sequence == 2:
                x = self.width * (0.25 if o["play"] == "versus" else 0.75)
                self._select(now, x, self.height * 0.5)
            elif s.sequence == 3:
                self._choose(now)
            elif s.sequence == 6 or s.sequence == 4:
                self._game_main(now)
        if o.get("start_anywhere") and int(now) % 7 == 0:
            self.inp.start()
            self.next_action = max(self.next_action, now + 1)

    def _attract(self, now):
        s, o = self.s, self.o
        if o["play"] == "attract":
            # One cycle untouched; on the second title a coin once the game
            # explanation loads behind it (from its 11th second), then START.
            if s.attract == 2 and s.mode == 3:
                if now - s.since < 0.1:
                    return
                # Timed from the title's start: the explanation's load under
                # it prints game-main states that restart s.since.
                into = now - self.title_at
                if self.titles >= 2 and not self.attract_coin_done and into > 12.5:
                    self.note("coin at %.1f s into the title, while the explanation loads" % into)
                    self.inp.coin()
                    self.attract_coin_done = True
                    self.coin_at = now
                    self.next_action = now + 2
                elif self.attract_coin_done and now - self.coin_at > 2:
                    self.inp.start()
                    self.next_action = now + 4
            elif self.attract_coin_done and s.attract != 2:
                self.note("after the coin the attract cycle went on to %s" % s.name())
                self.inp.start()
                self.next_action = now + 4
            return
        need = 2 if o["play"] == "story" or o["play"] == "tutorial" else 1
        if self.credits_dropped < need:
            self.inp.coin()
            self.credits_dropped += 1
            self.next_action = now + 0.6
            return
        if s.attract == 2 and now - s.since > 2:
            self.inp.start()
            self.next_action = now + 4

    def _select(self, now, x, y):
        self.inp.aim(x, y)
        if now - self.s.since > 1.5 and self.inp.steady_on(x, y, settle=0.5):
            self.inp.trigger()
            self.next_action = now + 3

    def _choose(self, now):
        if self.phase_clicks == 0:
            x, y = self.portrait_point()
            self.inp.aim(x, y)
            if now - self.s.since > 2 and self.inp.steady_on(x, y, settle=0.5):
                self.inp.trigger()
                self.phase_clicks = 1
                self.next_action = now + 1
            return
        if self.o["play"] == "story":
            # The practice select: the left panel takes the practice, the
            # right skips it (the gun moved there first, then the trigger).
            x = self.width * (0.25 if self.o.get("practice") else 0.75)
            y = self.height * 0.4
            self.inp.aim(x, y)
            if self.inp.steady_on(x, y, settle=1.0):
                self.inp.trigger()
                self.next_action = now + 2.5

    def _game_main(self, now):
        s, o = self.s, self.o
        if s.main in (11, 12):
            self._play(now)
        elif s.main == 17 and now - s.since > 2:
            if self.continues_left > 0:
                self.continues_left -= 1
                self.note("continue: coin and START")
                self.inp.coin()
                time.sleep(0.5)
                self.inp.start()
                self.next_action = now + 5
            else:
                self.next_action = now + 30
        else:
            x, y = self.rest_point()
            self.inp.aim(x, y)
            self.next_action = now + 0.5

    def _tutorial_answer(self):
        """What the tutorial's current lesson phase asks beside the gun at the
        target (None outside the tutorial's play)."""
        if self.s.game_main != 3 or self.game.lesson is None:
            return None
        return TUTORIAL_ANSWERS.get(self.game.lesson[:2])

    def _play(self, now):
        if self.holding_fire(now):
            # At rest where a player waits, nothing pressed.
            x, y = self.rest_point()
            self.inp.aim(x, y)
            self.last_seen = now
            self.next_action = now + 0.1
            return
        answer = self._tutorial_answer()
        if answer == "off":
            self.inp.off_screen(0.5)
            self.next_action = time.monotonic() + 0.1
            return
        if answer in ("A", "B") and now - self.last_pedal >= PEDAL_EVERY:
            self.inp.pedal(answer)
            self.last_pedal = now
        target = self.game.target
        if target is not None and target[2] == 0:
            self.inp.off_screen(0.6)     # reload
            self.next_action = time.monotonic() + 0.2
            return
        if target is not None and target[0] >= 0:
            self.last_seen = now
            # A moving target is led by the time the gun takes to reach the
            # game: the last move's own time and the board's smoothing.
            vx, vy = self.game.target_speed()
            lead = min(self.inp.move_seconds + BOARD_LAG, MAX_LEAD)
            x, y = target[0] + vx * lead, target[1] + vy * lead
            self.inp.aim(x, y)
            # The gun rests on the point, or has followed the target, for 0.15 s.
            if now - self.last_shot >= 0.25 and (self.inp.steady_on(x, y) or
                                                  self.game.followed_for() >= 0.15 + self.inp.move_seconds):
                self.inp.trigger()
                self.last_shot = now
            self.next_action = now + 0.05
            return
        if (self.s.main == 12 and self.s.game_main != 3 and now - self.last_seen > COVER_AFTER and
                self.last_cover < self.last_seen):
            # Nothing in sight: back to cover for a moment (the way out of a
            # zoom view whose target has left it), then at rest again.
            self.last_cover = now
            self.inp.off_screen(COVER_SECONDS)
            self.next_action = time.monotonic() + 0.1
            return
        x, y = self.rest_point()
        self.inp.aim(x, y)
        if self.s.main == 12 and not self.rest_pictured and now - self.last_seen > 3.0:
            self.rest_pictured = True
            self.w.want("gun resting %s 3 s, nothing traced: %s" % (self.rest, self.s.name()))
        step_after = CROWD_STEP_AFTER if self.s.scene in CROWD_SCENES else self.o.get("step_after", 6.0)
        if now - self.last_seen > step_after:
            # Nothing in sight: a step along the covers, four one way, four the
            # other, so that a search reaches both ends of a row of five
            # covers (the crowd's mission starts at one end; turned back after
            # two, the hand never saw the soldiers beyond the middle).
            pedal = "A" if self.pedal_count % 8 < 4 else "B"
            self.pedal_count += 1
            self.inp.pedal(pedal)
            self.last_seen = now
        self.next_action = now + 0.1
