#!/usr/bin/env python3
"""The outside player's check of its two programs: a game or make_sample_data
older than a library or object its link takes is named (a build of the game
alone left make_sample_data from hours before; its sample data put the car
of the desert's charge mission where the old data had it, and the run lost
every play of it), and outside-play refuses to run on it.
Usage: stale_program_test.py [unittest arguments]"""

import os
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
TOOL = os.path.join(TOP, "tools", "outside-play")
sys.path.insert(0, TOOL)

import game_process  # noqa: E402

# The two links as CMake writes them: the unity object, then after "|" the
# libraries (the build's own and the system's), after "||" the order-only ones.
NINJA = """rule LINK
  command = true
build bin/game: LINK CMakeFiles/game.dir/unity.o | libgame_lib.a libframework.a /usr/lib/libX11.so || libgen
build bin/make_sample_data: LINK CMakeFiles/make_sample_data.dir/unity.o | libgame_lib.a $
    libtools_formats.a /usr/lib/libGL.so || libgen
"""
FILES = ["CMakeFiles/game.dir/unity.o", "CMakeFiles/make_sample_data.dir/unity.o", "libgame_lib.a",
         "libframework.a", "libtools_formats.a", "libgen", "bin/game", "bin/make_sample_data"]


class StaleProgramTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.build = self.dir.name
        with open(os.path.join(self.build, "build.ninja"), "w") as f:
            f.write(NINJA)
        for name in FILES:
            path = os.path.join(self.build, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").close()
        self.built()

    def built(self):
        """Every input built, then both programs linked."""
        for name in FILES:
            self.age(name, 100 if name.startswith("bin/") else 1000)

    def tearDown(self):
        self.dir.cleanup()

    def age(self, name, seconds):
        when = 2_000_000_000 - seconds
        os.utime(os.path.join(self.build, name), (when, when))

    def stale(self):
        return game_process.stale_programs(self.build, ["bin/game", "bin/make_sample_data"])

    def test_names_the_program_older_than_what_its_link_takes(self):
        # (file built again after both programs, the programs then stale)
        cases = [
            (None, []),
            ("libgame_lib.a", ["bin/game", "bin/make_sample_data"]),
            ("libtools_formats.a", ["bin/make_sample_data"]),   # on the continued line
            ("CMakeFiles/game.dir/unity.o", ["bin/game"]),
            ("libgen", []),                                      # order-only: no part of the link
        ]
        for newer, expected in cases:
            with self.subTest(newer=newer):
                self.built()
                if newer is not None:
                    self.age(newer, 10)
                self.assertEqual(self.stale(), expected)

    def test_a_build_without_build_ninja_or_program_is_not_judged(self):
        self.age("libgame_lib.a", 10)
        os.remove(os.path.join(self.build, "bin/game"))
        self.assertEqual(self.stale(), ["bin/make_sample_data"])
        os.remove(os.path.join(self.build, "build.ninja"))
        self.assertEqual(self.stale(), [])

    def test_outside_play_refuses_a_stale_program(self):
        self.age("libtools_formats.a", 10)
        for tool in ("Xvfb", "xdotool", "xwd", "convert", "montage", "xdpyinfo"):
            if subprocess.run(["sh", "-c", "command -v " + tool], capture_output=True).returncode != 0:
                self.skipTest(tool + " is not installed")
        for name in ("bin/game", "bin/make_sample_data"):
            os.chmod(os.path.join(self.build, name), 0o755)
        out = os.path.join(self.build, "out")
        run = subprocess.run([sys.executable, os.path.join(TOOL, "outside-play"), "story", "--build-dir",
                              self.build, "--out", out], capture_output=True, text=True)
        self.assertEqual(run.returncode, 2, run.stderr)
        self.assertIn("bin/make_sample_data older than the code it links", run.stderr)
        self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
