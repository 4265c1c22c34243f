"""The outside player's report: report.txt and the contact sheets."""

import os

import player
import screen

EMPTY_SHARE = 0.95   # a play whose target was empty in this share of its frames had nothing to shoot
LESSONS = {1: "Start", 2: "Demo", 3: "BlackOut", 4: "WaitData", 5: "Practice", 6: "Kamae01", 7: "Hide",
           8: "RightPedal", 9: "Mieru", 10: "Kamae03", 11: "Haikei", 12: "Bikkuri", 13: "Zoom", 14: "HeadShot",
           15: "CounterShot", 16: "End", 17: "Kamae02"}


def summary(faults, where, game):
    """A failed run in a few lines (a CI log shows them): the faults, the
    screen it ended on, the tutorial's last lesson and phase, the last flow
    lines and the last target line."""
    lines = ["outside-play FAILED on %s:" % where] + ["  " + f for f in faults]
    if game.lesson is not None:
        lesson, phase, at = game.lesson
        lines.append("  tutorial: lesson %d (%s) phase %d since %.1f s of the game's output" % (
            lesson, LESSONS.get(lesson, "?"), phase, at))
    lines.append("  last flow lines (seconds since the game started):")
    lines += ["    " + l for l in game.recent_flow]
    if game.target_line is not None:
        lines.append("    last target line: " + game.target_line)
    return "\n".join(lines)


def flat_line(f):
    """One flat-view stretch: start, length, the play, the share and colour."""
    return "%s for %.1f s, %s: %d%% of the 3-D area within %d of %s" % (
        f.get("start", "?"), f["seconds"], player.play_name(f["play"]), f["share"] * 100, screen.FLAT_DISTANCE,
        "(%d, %d, %d)" % tuple(f["colour"]))


def still_line(c):
    """One still event: start, length, where, the picture kept."""
    return "%s for %.1f s on %s (%s)" % (c.get("start", "?"), c["seconds"], c["where"], c.get("picture", "no picture"))


def write(out, args, hand, watcher, game, status, crashed, notes, clock, where):
    """Writes <out>/report.txt and <out>/sheet-N.png; returns the exit status
    and, for a failed run, its summary (else None)."""
    faults = []
    if crashed:
        faults.append("the game ended by itself (status %s) before the plan was done" % status)
    elif status != 0 or game.stopped_by != "TEST":
        faults.append("TEST did not end the game with status 0 (status %s, ended by %s)" % (status, game.stopped_by))
    for s in watcher.stalls:
        faults.append("stall: picture and flow trace still for %.0f s from %s on %s (then %s)" % (
            s["seconds"], s["start"], s["where"], s["after"]))
    for b in watcher.blacks:
        faults.append("black %s picture: %d%% of the playing area near black for %.0f s from %s on %s" % (
            "play" if b["play"] else "3-D", b["share"] * 100, b["seconds"], b["start"], b["where"]))
    flats = [flat_line(f) for f in watcher.flats.stretches]
    faults += ["flat view: " + f for f in flats]
    stills = [still_line(c) for c in watcher.stills.stretches]
    if getattr(args, "still_events", "fail") == "fail":
        faults += ["still event: " + c for c in stills]
    if hand.failure:
        faults.append(hand.failure)

    hold = getattr(args, "hold_fire", (0.0, 0.0))
    lines = ["outside-play %s, display mode %d, portrait %d, gun resting %s%s, tutorial %s%s" % (
        args.play, args.mode, args.portrait, args.rest,
        ", fire held %g-%g s a play" % hold if hold[1] > 0 else "", args.tutorial,
        ", practice" if args.practice else ""),
        "result: %s" % ("FAILED" if faults else "passed"),
        "game exit status: %s%s" % (status, " (ended by itself)" if crashed else " (after TEST, ended by %s)" %
                                    game.stopped_by), ""]
    brief = summary(faults, where, game) if faults else None
    if brief:
        lines += [brief, ""]

    lines.append("plays (mission, round, lesson stretch):")
    for p in hand.plays:
        frames, seen = p.get("frames", 0), p.get("seen", 0)
        empty = 1.0 - seen / frames if frames else 1.0
        flag = ""
        if p["outcome"] == "lost" and empty >= EMPTY_SHARE:
            flag = "  <- LOST WHILE THE TRACED TARGET STAYED EMPTY"
        lines.append("  %s %s: %.0f s, target traced in %d of %d frames (%.0f%% empty), %s%s" % (
            p["start"], player.play_name(p), p.get("seconds", 0), seen, frames, empty * 100,
            p["outcome"] or "next main %s" % p.get("next"), flag))
    lost_empty = [p for p in hand.plays if p["outcome"] == "lost" and p.get("frames") and
                  1.0 - p["seen"] / p["frames"] >= EMPTY_SHARE]
    lines.append("lost while the traced target stayed empty: %d" % len(lost_empty))
    lines.append("")
    lines.append("flat views in play (over %.0f s, no traced target in the middle): %d" % (player.FLAT_LIMIT,
                                                                                          len(flats)))
    lines += ["  " + f for f in flats]
    lines.append("")
    lines.append("still events (events and end views over the 3-D stage, still over %.0f s): %d" % (
        player.STILL_EVENT_LIMIT, len(stills)))
    lines += ["  " + c for c in stills]
    lines.append("")

    lines.append("notes:")
    lines += ["  " + n for n in notes]
    if game.other_lines:
        lines.append("game messages (first 40):")
        lines += ["  " + l for l in game.other_lines[:40]]
    lines.append("")
    lines.append("steps (time since start, screen):")
    prev = None
    for t, name in hand.steps:
        if name != prev:
            lines.append("  %s %s" % (t, name))
        prev = name
    sheets = screen.contact_sheets(watcher.pictures, os.path.join(out, "sheet"))
    lines.append("")
    lines.append("contact sheets: %s" % (" ".join(sheets) or "none"))
    lines.append("pictures: %s/pictures (%d), trace: %s/game.log" % (out, len(watcher.pictures), out))
    with open(os.path.join(out, "report.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return (1 if faults else 0), brief
