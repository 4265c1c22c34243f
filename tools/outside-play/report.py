"""The outside player's report: report.txt and the contact sheets."""

import os

import screen

EMPTY_SHARE = 0.95   # a play whose target was empty in this share of its frames had nothing to shoot


def write(out, args, hand, watcher, game, status, crashed, notes, clock):
    """Writes <out>/report.txt and <out>/sheet-N.png; returns the exit status."""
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
    if hand.failure:
        faults.append(hand.failure)

    lines = ["outside-play %s, display mode %d, portrait %d, gun resting %s, tutorial %s%s" % (
        args.play, args.mode, args.portrait, args.rest, args.tutorial, ", practice" if args.practice else ""),
        "result: %s" % ("FAILED" if faults else "passed"),
        "game exit status: %s%s" % (status, " (ended by itself)" if crashed else " (after TEST, ended by %s)" %
                                    game.stopped_by), ""]
    if faults:
        lines.append("faults:")
        lines += ["  " + f for f in faults]
        lines.append("")

    lines.append("plays (mission, round, lesson stretch):")
    for p in hand.plays:
        frames, seen = p.get("frames", 0), p.get("seen", 0)
        empty = 1.0 - seen / frames if frames else 1.0
        flag = ""
        if p["outcome"] == "lost" and empty >= EMPTY_SHARE:
            flag = "  <- LOST WHILE THE TRACED TARGET STAYED EMPTY"
        lines.append("  %s %s scene %s, gun resting %s: %.0f s, target traced in %d of %d frames (%.0f%% empty), %s%s" % (
            p["start"], p["kind"], p["scene"], p.get("rest", "?"), p.get("seconds", 0), seen, frames, empty * 100,
            p["outcome"] or "next main %s" % p.get("next"), flag))
    lost_empty = [p for p in hand.plays if p["outcome"] == "lost" and p.get("frames") and
                  1.0 - p["seen"] / p["frames"] >= EMPTY_SHARE]
    lines.append("lost while the traced target stayed empty: %d" % len(lost_empty))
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
    return 1 if faults else 0
