#!/usr/bin/env python3
"""The outside player's flat-view rule: the measure on made pictures and on
the players' fault pictures kept as test data (pictures/ beside this file),
the same figures from the tests' C++ measure (tests/support/flat_view.h), the
stretches over a second of play, and the watcher counting play pictures only.
Usage: flat_view_rule_test.py [--measure PROGRAM] [--pictures FOLDER] [unittest arguments]"""

import argparse
import os
import shutil
import subprocess
import sys
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(TOP, "tools", "outside-play"))

import player  # noqa: E402
import report  # noqa: E402
import screen  # noqa: E402

MEASURE = None    # the C++ measure program (None: not compared)
PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")

# Pictures of views the players reported, flat views all, and pictures of
# play that are not.
FAULTS = ["versus-ship-round1-view-all-wall-mode1.png", "versus-harbor-round2-camera-in-own-body-mode1.png",
          "versus-harbor-round2-camera-in-a-crate-mode1.png", "scene87-view-a-flat-wall-mode1.png",
          "versus-stage1-round1-wall-for-43s-mode7.png"]
NOT_FLAT = ["scene73-complete-kills-20-of-20-no-shot-fired-mode1.png", "scene73-special-nothing-to-shoot-mode1.png",
            "tutorial-caption-faint-over-fighter-mode7.png"]

WALL = (120, 110, 100)
RIVAL = (160, 60, 170)


def make(width, height, fill, boxes=(), noise=0):
    """An RGB picture: fill with up to +-noise a channel, then boxes (x0, y0,
    x1, y1 as fractions of the window, colour), the HUD's bands busy with
    stripes."""
    rgb = bytearray()
    for y in range(height):
        band = y < height * screen.FLAT_TOP_BAND or y >= height * (1 - screen.FLAT_BOTTOM_BAND)
        for x in range(width):
            if band:
                c = ((x * 7) % 256, (x * 13 + y) % 256, (y * 29) % 256)
            else:
                c = fill(x, y) if callable(fill) else fill
                for x0, y0, x1, y1, colour in boxes:
                    if x0 * width <= x < x1 * width and y0 * height <= y < y1 * height:
                        c = colour
                if noise:
                    c = tuple(min(255, max(0, v + (x * 31 + y * 17 + k * 11) % (2 * noise + 1) - noise))
                              for k, v in enumerate(c))
            rgb += bytes(c)
    return bytes(rgb)


def bands(x, y):
    """A varied scene: floor, wall, crate, sky, each with a gradient."""
    if y > 300:
        return (90 + x // 8, 90 + x // 8, 100)
    if x < 100:
        return (180, 150 - y // 4, 60)
    if x < 220:
        return (40 + y // 3, 110, 60 + x // 4)
    return (120 + (x + y) // 6, 200, 230)


# name, width, height, fill, boxes, noise: whether the measure finds it flat.
MADE = [
    ("a plain wall", 320, 240, WALL, (), 6, True),
    ("a plain wall in mode 7", 1280, 768, WALL, (), 3, True),
    ("the rival at the window's edge before a wall", 320, 240, WALL, [(0.9, 0.25, 1.0, 0.88, RIVAL)], 4, True),
    ("the rival in the middle before a wall", 320, 240, WALL, [(0.43, 0.25, 0.57, 0.88, RIVAL)], 4, True),
    ("a varied scene", 320, 240, bands, (), 2, False),
    ("a gradient across the wall", 320, 240, lambda x, y: (40 + x * 2 // 3, 60 + x // 2, 50), (), 0, False),
    ("two colours half each", 320, 240, WALL, [(0.5, 0.0, 1.0, 1.0, (40, 90, 160))], 0, False),
    ("black", 320, 240, (3, 3, 5), (), 2, True),
]


def window_picture(rgb, w, h, bits):
    """A screen.Picture of an RGB picture as a window at (8, 6) in an XWD
    of a 24-bit root of bits a pixel (lines of 4 bytes a pixel)."""
    sw, sh, left, top = w + 16, h + 10, 8, 6
    n = bits // 8
    header = [100, 7, 2, 24, sw, sh, 0, 0, 32, 0, 32, bits, sw * 4, 4, 0xff0000, 0xff00, 0xff, 8, 256, 0]
    data = bytearray(b"\0" * (sw * sh * 4))
    for y in range(h):
        for x in range(w):
            at = (top + y) * sw * 4 + (left + x) * n
            data[at:at + 3] = bytes(reversed(rgb[(y * w + x) * 3:(y * w + x) * 3 + 3]))
    xwd = b"".join(v.to_bytes(4, "big") for v in header) + b"\0" * 20 + bytes(data)
    return screen.Picture(xwd, left, top, w, h)


def decode_png(path):
    """(rgb bytes, width, height) through ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    width, height = (int(v) for v in size.stdout.split())
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return rgb, width, height


def cpp_measures(pictures):
    """The C++ measure of each (rgb, width, height): (share, colour)."""
    data = b"".join(b"picture %d %d\n" % (w, h) + rgb for rgb, w, h in pictures)
    out = subprocess.run([MEASURE], input=data, capture_output=True, check=True).stdout.decode().split("\n")
    results = []
    for line in out[:len(pictures)]:
        share, r, g, b, _flat = line.split()
        results.append((float(share), (int(r), int(g), int(b))))
    return results


class Measure(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pictures = [(make(w, h, fill, boxes, noise), w, h) for _, w, h, fill, boxes, noise, _ in MADE]

    def test_made_pictures(self):
        for (name, *_, flat), (rgb, w, h) in zip(MADE, self.pictures):
            share, colour = screen.flat_measure(rgb, w, h)
            self.assertEqual(share >= screen.FLAT_SHARE, flat, "%s: share %.3f" % (name, share))

    def test_a_target_in_the_middle_makes_a_flat_picture_a_view_of_the_target(self):
        rgb, w, h = self.pictures[3]
        share, colour = screen.flat_measure(rgb, w, h)
        self.assertTrue(share >= screen.FLAT_SHARE)
        self.assertFalse(player.flat_view(share, colour, screen.in_middle(w * 0.5, h * 0.5, w, h)))
        edge = self.pictures[2]
        share, colour = screen.flat_measure(*edge)
        self.assertFalse(screen.in_middle(w * 0.95, h * 0.5, w, h))
        self.assertTrue(player.flat_view(share, colour, False))

    def test_a_target_traced_in_the_middle_or_below_it_shows(self):
        # (x, y) in a 640x480 window: the middle 80 %, and its columns below
        # the half, where a zoom close-up puts the traced hips.
        cases = [((320, 240), True), ((63, 240), False), ((64, 240), True), ((320, 47), False),
                 ((320, 465), True), ((322, 479), True), ((600, 465), False), ((320, 480), False),
                 ((20, 20), False)]
        for (x, y), shows in cases:
            self.assertEqual(player.target_shows(x, y, 640, 480), shows, (x, y))

    def test_a_black_picture_is_the_black_rules(self):
        share, colour = screen.flat_measure(*self.pictures[-1])
        self.assertTrue(share >= screen.FLAT_SHARE)
        self.assertFalse(player.flat_view(share, colour, False))

    def test_a_picture_of_the_window_reads_the_same_pixels(self):
        # XWDs of a 24-bit root, the window at (8, 6): 4 bytes a pixel, and 3
        # bytes a pixel over lines of 4 bytes a pixel (what Xvfb's root gives;
        # read as 4 bytes a pixel, its colours rotated and its right quarter
        # read black, so no coloured view was flat).
        rgb, w, h = self.pictures[2]
        for bits in (32, 24):
            picture = window_picture(rgb, w, h, bits)
            self.assertEqual(picture.flat(), screen.flat_measure(rgb, w, h), bits)
            self.assertEqual(picture.box(0, 0, w, h), bytes(rgb), bits)

    def test_a_traced_target_shows_where_it_is_drawn(self):
        # The rival (a box in the middle) before a wall and before a dark
        # stage: traced on him he shows; traced on the plain field (behind
        # a wall, the eye inside a shape) or at the window's edge he does not.
        for fill, field, distance in ((WALL, WALL, screen.FLAT_DISTANCE), ((18, 18, 20), (0, 0, 0), 23)):
            rgb, w, h = make(320, 240, fill, [(0.46, 0.3, 0.54, 0.88, RIVAL)], 4), 320, 240
            picture = window_picture(rgb, w, h, 24)
            cases = [([(160, 150)], True), ([(150, 150)], True), ([(100, 150)], False), ([(317, 150)], False),
                     ([(100, 150), (160, 200)], True), ([], False)]
            for targets, shows in cases:
                self.assertEqual(player.target_in_view(picture, targets, field, distance), shows, (fill, targets))
        # The black measure of that dark picture: over the black rule's share.
        self.assertGreater(picture.dark_fraction(), player.BLACK_SHARE)

    def test_the_cpp_measure_gives_the_same(self):
        if MEASURE is None:
            self.skipTest("no C++ measure given")
        for (name, *_), ours, theirs in zip(MADE, [screen.flat_measure(*p) for p in self.pictures],
                                            cpp_measures(self.pictures)):
            self.assertAlmostEqual(ours[0], theirs[0], places=7, msg=name)
            self.assertEqual(ours[1], theirs[1], name)
        points = [(640, 480, x, y) for x in (63, 63.9, 64, 300, 575.9, 576) for y in (47, 48, 431.9, 432)]
        points += [(1280, 768, 128, 76.8), (1280, 768, 127.9, 400), (1280, 768, 1151.9, 691.1)]
        data = "".join("middle %d %d %r %r\n" % p for p in points).encode()
        out = subprocess.run([MEASURE], input=data, capture_output=True, check=True).stdout.decode().split()
        self.assertEqual([o == "1" for o in out], [screen.in_middle(x, y, w, h) for w, h, x, y in points])
        points += [(640, 480, x, y) for x in (63.9, 64, 575.9, 576) for y in (239.9, 240, 479.9, 480)]
        data = "".join("shows %d %d %r %r\n" % p for p in points).encode()
        out = subprocess.run([MEASURE], input=data, capture_output=True, check=True).stdout.decode().split()
        self.assertEqual([o == "1" for o in out], [player.target_shows(x, y, w, h) for w, h, x, y in points])


class KeptPictures(unittest.TestCase):
    def test_the_faults_are_flat_views_and_the_views_of_play_are_not(self):
        names = FAULTS + NOT_FLAT
        missing = [n for n in names if not os.path.isfile(os.path.join(PICTURES, n))]
        self.assertEqual(missing, [], "pictures missing from %s" % PICTURES)
        self.assertIsNotNone(shutil.which("convert"), "no ImageMagick (tools/setup installs it)")
        pictures = [decode_png(os.path.join(PICTURES, n)) for n in names]
        ours = [screen.flat_measure(*p) for p in pictures]
        for name, (share, colour) in zip(names, ours):
            self.assertEqual(player.flat_view(share, colour, False), name in FAULTS, "%s: %.3f" % (name, share))
        if MEASURE is not None:
            for name, a, b in zip(names, ours, cpp_measures(pictures)):
                self.assertAlmostEqual(a[0], b[0], places=7, msg=name)
                self.assertEqual(a[1], b[1], name)


FLAT, VIEW, TARGET = (0.95, WALL, False), (0.4, WALL, False), (0.95, WALL, True)
DARK = (0.99, (5, 5, 5), False)


class Stretches(unittest.TestCase):
    """Looks (time, (share, colour, target in the middle)) -> the stretches
    counted (start, seconds)."""
    CASES = [
        ("half a second of wall", [(0, FLAT), (0.5, FLAT), (1.0, VIEW)], []),
        ("a second of wall", [(0, FLAT), (0.5, FLAT), (1.0, FLAT), (1.5, VIEW)], []),
        ("a second and a half of wall", [(0, FLAT), (0.5, FLAT), (1.0, FLAT), (1.5, FLAT), (2.0, VIEW)], [(0, 1.5)]),
        ("a wall seen once a second under load", [(0, FLAT), (1.1, FLAT), (2.3, VIEW)], [(0, 1.1)]),
        ("two walls", [(0, FLAT), (1.5, FLAT), (2.0, VIEW), (3.0, FLAT), (5.0, FLAT)], [(0, 1.5), (3.0, 2.0)]),
        ("the rival in the middle now and then",
         [(0, FLAT), (0.5, FLAT), (1.0, TARGET), (1.5, FLAT), (2.0, FLAT), (2.5, TARGET), (3.0, FLAT)], []),
        ("the rival in the middle all along", [(t / 2, TARGET) for t in range(10)], []),
        ("black for five seconds", [(t / 2, DARK) for t in range(11)], []),
    ]

    def test_cases(self):
        for name, looks, expected in self.CASES:
            views = player.FlatViews()
            for t, (share, colour, target) in looks:
                views.look(t, share, colour, target, {"scene": 1})
            views.end()
            self.assertEqual([(s["start_mono"], s["seconds"]) for s in views.stretches], expected, name)

    def test_leaving_play_ends_a_stretch(self):
        views = player.FlatViews()
        views.look(0, *FLAT, {})
        views.look(0.8, *FLAT, {})
        views.end()
        views.look(1.2, *FLAT, {})
        views.look(2.0, *FLAT, {})
        views.end()
        self.assertEqual(views.stretches, [])


class FakeGame:
    def __init__(self):
        self.points = []

    def targets_since(self, t):
        return [(x, y) for at, x, y in self.points if at >= t]


class FakePicture:
    width, height = 640, 480

    def __init__(self, share, around=0.5):
        self.share = share
        self.around = around    # the share of the field around any point

    def flat(self):
        return self.share, WALL

    def near_share(self, *_):
        return self.around


class WatcherCountsPlayOnly(unittest.TestCase):
    def watch(self, states, targets=(), share=0.95, seconds=3.0, around=0.5):
        """Looks every half second at a flat picture in each screen state
        (mode, sequence, main) given; targets: (time, x, y) traced."""
        game = FakeGame()
        game.points = list(targets)
        state = player.Screen()
        w = player.Watcher(":0", (0, 0, 640, 480), game, state, "/nonexistent", lambda at=None: "0:%02d" % (at or 0))
        saved = []
        w._save = lambda picture, label: saved.append(label) or "picture"
        w.play = {"kind": "versus", "scene": 7, "round": 2, "rest": "left"}
        for mode, sequence, main in states:
            state.mode, state.sequence, state.main = mode, sequence, main
            for i in range(int(seconds * 2) + 1):
                w._check_flat(FakePicture(share, around), 100 + i * 0.5)
            w.flats.end()
        return w.flats.stretches, saved

    def test_play_pictures_count(self):
        stretches, saved = self.watch([(4, 6, 12)])
        self.assertEqual(len(stretches), 1)
        self.assertEqual(stretches[0]["seconds"], 3.0)
        self.assertEqual(saved, ["FLAT 95% (120, 110, 100): versus scene 7 round 2, gun resting left"])
        line = report.flat_line(stretches[0])
        for part in ("0:100 for 3.0 s", "versus scene 7 round 2", "gun resting left", "95%"):
            self.assertIn(part, line)

    def test_events_results_and_the_explanation_do_not(self):
        # The stage start's event, the round's result, the explanation's play.
        self.assertEqual(self.watch([(4, 6, 7), (4, 6, 13), (3, None, 12)])[0], [])

    def test_a_target_traced_in_the_middle_breaks_the_stretch(self):
        middle = [(100 + t / 4, 320, 240) for t in range(13)]
        self.assertEqual(self.watch([(4, 6, 12)], middle)[0], [])
        edge = [(100 + t / 4, 620, 240) for t in range(13)]
        self.assertEqual(len(self.watch([(4, 6, 12)], edge)[0]), 1)
        # Traced in the middle but not drawn there: the field all around.
        self.assertEqual(len(self.watch([(4, 6, 12)], middle, around=1.0)[0]), 1)

    def test_a_varied_view_does_not(self):
        self.assertEqual(self.watch([(4, 6, 12)], share=0.5)[0], [])


class FakeWatcher:
    play = None

    def want(self, label, delay=0.0):
        pass


class FakeHandGame:
    def take_target_counts(self):
        return 0, 0


class PlayNames(unittest.TestCase):
    def test_versus_rounds_follow_the_match_and_story_rounds_the_scenes_tries(self):
        def played(kind, flow):
            hand = player.Player({"play": kind}, FakeHandGame(), None, player.Screen(), FakeWatcher(),
                                 (0, 0, 640, 480), lambda at=None: "0:00", lambda text: None)
            hand.s.mode, hand.s.sequence, hand.s.game_main = 4, 6, 0
            names = []
            for what, n in flow:
                hand.on_event(0, what, n)
                if what == "scene":
                    names.append(player.play_name(hand.w.play))
            return names

        def round_(scene, end):
            return [("main", 1), ("main", 7), ("main", 11), ("main", 12), ("scene", scene), ("main", end),
                    ("main", 14 if end == 13 else 15), ("main", 24)]

        # Won, lost, won: the second match begins; lost twice: the third.
        flow = round_(22, 13) + round_(22, 15) + round_(22, 13) + round_(22, 13) + round_(22, 15) + \
            round_(22, 15) + round_(22, 13)
        self.assertEqual(played("versus", flow), [
            "versus scene 22 match %d round %d, gun resting middle" % mr
            for mr in [(1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (2, 3), (3, 1)]])
        self.assertEqual(played("story", round_(24, 13) + round_(25, 15) + round_(25, 13)), [
            "story scene 24 round 1, gun resting middle", "story scene 25 round 1, gun resting middle",
            "story scene 25 round 2, gun resting middle"])


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--measure")
    parser.add_argument("--pictures")
    known, rest = parser.parse_known_args()
    MEASURE = known.measure
    PICTURES = known.pictures or PICTURES
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
