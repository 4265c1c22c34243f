#!/usr/bin/env python3
"""The outside player's still-event rule: an event or end view over the 3-D
stage whose picture stands still for more than 3 s fails the run (made
pictures and two of the players' pictures of still events, kept beside this
file), only in the game main's event states; the hand that holds fire for
the first 20-30 s of a round or mission; and the stall rule's fight clock.
Usage: still_event_rule_test.py [unittest arguments]"""

import os
import shutil
import subprocess
import sys
import tempfile
import threading
import types
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(TOP, "tools", "outside-play"))

import player  # noqa: E402
import report  # noqa: E402

PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")
# An opening whose fighter stood in the bind pose before a plain wall under
# bare STAGE / MISSION bars, and a versus match-win event likewise: each held
# one picture for seconds.
STILL = ["opening-stage-mission-no-values-bind-pose-mode1.png", "versus-match-win-event-bind-pose-still-mode1.png"]

WIDTH, HEIGHT = 320, 240
STEP = 4    # the watcher's sample: every 4th pixel of every 4th row


def sample(rgb, width, height):
    """What screen.Picture.sample() reads of an RGB picture."""
    out = bytearray()
    for y in range(0, height, STEP):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        out += bytes(v for t in zip(row[0::STEP * 3], row[1::STEP * 3], row[2::STEP * 3]) for v in t)
    return bytes(out)


def made(figure_x=None, wall=(120, 110, 100)):
    """A wall with a floor band and, at figure_x (a fraction of the width),
    a fighter 40 by 100 pixels."""
    rgb = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            c = wall if y < HEIGHT * 0.6 else (60, 50, 40)
            if figure_x is not None and abs(x - figure_x * WIDTH) < 20 and 70 <= y < 170:
                c = (220, 40, 40)
            rgb += bytes(c)
    return sample(bytes(rgb), WIDTH, HEIGHT)


def decode_png(path):
    """(rgb bytes, width, height) through ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    width, height = (int(v) for v in size.stdout.split())
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return rgb, width, height


def moved_right(rgb, width, height, pixels):
    """The picture with its middle third moved right by so many pixels (a
    figure that walks, a view that turns)."""
    out = bytearray(rgb)
    x0, x1 = width // 3, 2 * width // 3
    for y in range(height):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        out[(y * width + x0 + pixels) * 3:(y * width + x1) * 3] = row[x0 * 3:(x1 - pixels) * 3]
    return bytes(out)


def stretches(looks, where="game, main 14 after the win"):
    """Looks (time, sample) at one event -> the stretches counted (start, seconds)."""
    stills = player.StillEvents()
    for t, s in looks:
        stills.look(t, s, where)
    stills.end()
    return [(c["start_mono"], c["seconds"]) for c in stills.stretches]


class Stretches(unittest.TestCase):
    def test_cases(self):
        still, other = made(0.5), made(0.25)
        walking = [made(0.2 + 0.05 * t) for t in range(12)]
        creeping = [made(None, (120 + t, 110, 100)) for t in range(12)]
        cases = [
            ("a picture still for four seconds", [(t, still) for t in range(5)] + [(5, other)], [(0, 4)]),
            ("still for three seconds", [(t, still) for t in range(4)] + [(4, other)], []),
            ("looked at once a second and a half under load", [(t * 1.5, still) for t in range(4)], [(0, 4.5)]),
            ("a fighter walking", [(t, walking[t]) for t in range(12)], []),
            ("two still stretches of two seconds", [(t, still if t < 3 else other) for t in range(6)], []),
            ("a view creeping over a plain wall", [(t, creeping[t]) for t in range(6)], [(0, 5)]),
            ("a still picture, a move, a still picture",
             [(t, still) for t in range(5)] + [(t, other) for t in range(5, 10)], [(0, 4), (5, 4)]),
        ]
        for name, looks, expected in cases:
            self.assertEqual(stretches(looks), expected, name)

    def test_the_players_pictures_of_still_events(self):
        if shutil.which("convert") is None:
            self.skipTest("no ImageMagick")
        for name in STILL:
            rgb, w, h = decode_png(os.path.join(PICTURES, name))
            still = sample(rgb, w, h)
            self.assertEqual(stretches([(t, still) for t in range(5)]), [(0, 4)], name)
            # The same event with its middle turning or walking a little
            # between looks is no still event.
            moving = [sample(moved_right(rgb, w, h, 6 * t), w, h) for t in range(5)]
            self.assertEqual(stretches(list(enumerate(moving))), [], name)


class FakeGame:
    def targets_since(self, t):
        return []


class FakePicture:
    width, height = WIDTH, HEIGHT

    def flat(self):
        return 0.3, (120, 110, 100)


class WatcherCountsEventsOnly(unittest.TestCase):
    def watch(self, mode, sequence, main):
        """Five seconds of one still picture, a look a second, in one screen state."""
        state = player.Screen()
        state.mode, state.sequence, state.main, state.game_main = mode, sequence, main, 0
        w = player.Watcher(":0", (0, 0, WIDTH, HEIGHT), FakeGame(), state, "/nonexistent",
                           lambda at=None: "0:%02d" % (at or 0))
        saved = []
        w._save = lambda picture, label: saved.append(label) or "picture.png"
        still = made(0.5)
        for t in range(6):
            w._check_still_event(FakePicture(), 100 + t, still)
        w._close(106)
        return w.stills.stretches, saved

    def test_events_and_end_views_over_the_stage_count(self):
        for main, label in [(7, "stage start"), (14, "after the win"), (15, "lost"), (20, "result delay")]:
            found, saved = self.watch(4, 6, main)
            self.assertEqual(len(found), 1, label)
            self.assertEqual(found[0]["seconds"], 5, label)
            self.assertEqual(len(saved), 1, label)
            self.assertIn(label, saved[0])
        self.assertEqual(len(self.watch(4, 1, 7)[0]), 1, "the tutorial's opening")

    def test_play_pages_and_the_attract_do_not(self):
        for state in [(4, 6, 12), (4, 6, 23), (4, 6, 16), (4, 6, 17), (4, 6, 19), (4, 3, None), (3, None, None),
                      (5, None, None)]:
            self.assertEqual(self.watch(*state)[0], [], state)


class ClockPicture:
    """A still play picture whose HUD clock shows `count`: a bar that steps
    along the clock's box with each count (a digit that changes)."""
    width, height = 640, 480

    def __init__(self, count):
        self.count = count

    def box(self, x0, y0, x1, y1):
        w, h = x1 - x0, y1 - y0
        bar = 8 + (self.count % 10) * 6
        return bytes(v for _y in range(h) for x in range(w)
                     for v in ((240, 200, 40) if bar <= x < bar + 4 else (30, 30, 90)))


class StallGame:
    def __init__(self, since):
        self.lock = threading.Lock()
        self.trace_change = since


class Stalls(unittest.TestCase):
    def watch(self, main, counts):
        """A look a second at one still picture and a still trace for 30 s, in
        one game main state, the clock showing counts(t) -> the stalls."""
        state = player.Screen()
        state.mode, state.sequence, state.main, state.game_main = 4, 6, main, 0
        w = player.Watcher(":0", (0, 0, 640, 480), StallGame(100.0), state, "/nonexistent",
                           lambda at=None: "0:%02d" % (at or 0))
        w._save = lambda picture, label: "picture.png"
        w.picture_change = w.clock_change = 100.0
        for t in range(31):
            picture = ClockPicture(counts(t))
            w._watch_clock(picture, 100.0 + t)
            w._check_stall(picture, 100.0 + t)
        w._close(131.0)
        return [round(s["seconds"]) for s in w.stalls]

    def test_a_fight_whose_clock_counts_is_no_stall(self):
        self.assertEqual(self.watch(12, lambda t: 60 - t), [])

    def test_a_stopped_clock_or_a_still_page_outside_play_stalls(self):
        self.assertEqual(self.watch(12, lambda t: 45), [31])
        self.assertEqual(self.watch(12, lambda t: 60 - t if t < 10 else 50), [21])
        # Outside play the clock's place is no clock.
        self.assertEqual(self.watch(23, lambda t: 60 - t), [31])


class ReportFails(unittest.TestCase):
    def test_a_still_event_fails_the_run_and_names_its_picture(self):
        stretch = {"start": "3:10", "start_mono": 0, "seconds": 4.2, "where": "game, main 14 after the win",
                   "picture": "/out/pictures/0042.png", "counted": True}
        watcher = types.SimpleNamespace(stalls=[], blacks=[], flats=player.FlatViews(), stills=player.StillEvents(),
                                        pictures=[])
        watcher.stills.stretches.append(stretch)
        hand = types.SimpleNamespace(failure=None, plays=[], steps=[])
        game = types.SimpleNamespace(lesson=None, recent_flow=[], target_line=None, other_lines=[], stopped_by="TEST")
        args = types.SimpleNamespace(play="versus", mode=1, portrait=1, rest="middle", tutorial="skip",
                                     practice=False, hold_fire=(20.0, 30.0))
        with tempfile.TemporaryDirectory() as out:
            status, brief = report.write(out, args, hand, watcher, game, 0, False, [], lambda at=None: "0:00", "x")
            with open(os.path.join(out, "report.txt")) as f:
                text = f.read()
        self.assertEqual(status, 1)
        self.assertIn("still event: 3:10 for 4.2 s on game, main 14 after the win (/out/pictures/0042.png)", brief)
        self.assertIn("still events (events and end views over the 3-D stage, still over 3 s): 1", text)
        self.assertIn("fire held 20-30 s a play", text)


class FakeInput:
    move_seconds = 0.05

    def __init__(self):
        self.calls = []

    def aim(self, x, y):
        self.calls.append(("aim", round(x), round(y)))

    def steady_on(self, x, y, settle=0.15):
        return True

    def trigger(self):
        self.calls.append(("trigger",))

    def pedal(self, which):
        self.calls.append(("pedal", which))

    def off_screen(self, seconds):
        self.calls.append(("off",))


class FakeHandGame:
    target = (500, 300, 6)      # the rival traced, bullets left
    lesson = None

    def take_target_counts(self):
        return 0, 0

    def target_speed(self):
        return 0.0, 0.0

    def followed_for(self):
        return 1.0


class FakeWatcher:
    play = None

    def want(self, label, delay=0.0):
        pass


class HoldFire(unittest.TestCase):
    def hand(self, kind, hold):
        inp = FakeInput()
        hand = player.Player({"play": kind, "rest": "left", "hold_fire": hold}, FakeHandGame(), inp, player.Screen(),
                             FakeWatcher(), (0, 0, 640, 480), lambda at=None: "0:00", lambda text: None)
        hand.s.mode, hand.s.sequence, hand.s.game_main = 4, 6, 0
        return hand, inp

    def test_the_gun_rests_without_a_shot_for_the_held_time_then_shoots(self):
        hand, inp = self.hand("versus", (20.0, 30.0))
        holds = []
        for _ in range(6):
            hand.on_event(0, "main", 12)
            p = hand.current_play
            holds.append(p["hold"])
            start = p["mono"]
            for t in (0.5, 5.0, p["hold"] - 0.5):
                inp.calls.clear()
                hand._play(start + t)
                self.assertEqual(inp.calls, [("aim", 107, 240)], "%.1f s of %.1f" % (t, p["hold"]))
            inp.calls.clear()
            hand.last_shot = 0.0
            hand._play(start + p["hold"] + 0.1)
            self.assertIn(("trigger",), inp.calls)
            self.assertIn("fire held", player.play_name(p))
            hand.on_event(0, "main", 13)
        self.assertTrue(all(20.0 <= h <= 30.0 for h in holds), holds)
        self.assertGreater(max(holds) - min(holds), 2.0, "the same hold every round: %s" % holds)

    def test_a_story_mission_lost_after_a_held_start_is_played_again_at_once(self):
        hand, _ = self.hand("story", (20.0, 30.0))
        holds = []
        for scene, end, result in ((71, 20, 22), (71, 20, 22), (72, 20, 21), (73, 15, None), (73, 20, 21)):
            hand.on_event(0, "main", 1)
            hand.on_event(0, "main", 12)
            hand.on_event(0, "scene", scene)
            holds.append((scene, hand.current_play["hold"] > 0))
            hand.on_event(0, "main", end)
            if result is not None:
                hand.on_event(0, "main", 23)
                hand.on_event(0, "main", result)
        self.assertEqual(holds, [(71, True), (71, False), (72, True), (73, True), (73, False)])

    def test_the_tutorial_and_a_hand_without_the_option_shoot_at_once(self):
        for kind, hold in (("versus", (0.0, 0.0)), ("tutorial", (20.0, 30.0))):
            hand, inp = self.hand(kind, hold)
            hand.on_event(0, "main", 12)
            hand._play(hand.current_play["mono"] + 0.5)
            self.assertIn(("trigger",), inp.calls, kind)


if __name__ == "__main__":
    unittest.main(verbosity=2)
