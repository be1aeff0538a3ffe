#!/usr/bin/env python3
"""Checks G-code programs on their own terms, sharing nothing with the writer.

Usage: check_gcode.py FILE...  Prints one line per fault; exits 1 on any.
"""
import re
import sys

WORD = re.compile(r"^[GMTSFXYZIJRQPH][+-]?(\d+\.?\d*|\.\d+)$")
MOTION = {"G1", "G2", "G3"}


def faults(text):
    if not text.endswith("\n"):
        yield "does not end with a line feed"
    if "\r" in text:
        yield "holds a carriage return"
    unit_seen = False
    feed_seen = False
    for number, line in enumerate(text.split("\n")[:-1], 1):
        rest = ""
        depth = 0
        for c in line:
            if c == "(":
                if depth:
                    yield f"line {number}: nested comment"
                depth += 1
            elif c == ")":
                if not depth:
                    yield f"line {number}: ')' outside a comment"
                depth = max(0, depth - 1)
            elif not depth:
                rest += c
        if depth:
            yield f"line {number}: comment not closed"
        for word in rest.split():
            if not WORD.match(word):
                yield f"line {number}: bad word {word!r}"
                continue
            if word in ("G20", "G21"):
                unit_seen = True
            if word == "G91":
                yield f"line {number}: relative moves"
            if word[0] in "XYZ" and not unit_seen:
                yield f"line {number}: motion before G20 or G21"
            if word[0] == "F":
                feed_seen = True
            if re.fullmatch(r"G0*[123]", word) and not feed_seen and "F" not in "".join(w[0] for w in rest.split()):
                yield f"line {number}: {word} before the first F"


def main(paths):
    bad = False
    for path in paths:
        with open(path, encoding="utf-8", newline="") as handle:
            for fault in faults(handle.read()):
                print(f"{path}: {fault}")
                bad = True
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
