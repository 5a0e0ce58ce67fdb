#!/usr/bin/env python3
# effects_probe.py -- reads an X window dump (xwd, 24 or 32 bits per pixel) of the screen on standard input
# and measures the game's picture at X Y W H (the first four arguments):
#   count                 pixels that are not black
#   fire LIMIT            pixels of even rows above row LIMIT lit in fire colours over a darker odd row
#   blobs                 glowing clusters: "colour x y size" for each patch of one pure colour
#   watch-opening FILE    takes screenshots itself (no dump on standard input) until the opening's first
#                         or second picture shows alone in the middle of the screen, then until one of its
#                         pictures is wiped away step by step: at least three screenshots in a row with less
#                         and less lit and nothing newly lit; appends "opening" and "wiped" to FILE as it
#                         sees them
#   watch-fall FILE       takes two screenshots in quick succession, again and again, until the clusters
#                         of the second lie lower than the same clusters of the first; appends "falling"
#   Both watchers append "watching" to FILE once they have their first screenshot.
import struct
import subprocess
import sys
import time

def read_xwd(data):
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit("unsupported dump: %d bits per pixel" % bits_per_pixel)
    start = header_size + 12 * ncolors
    return width, height, byte_order, bits_per_pixel // 8, bytes_per_line, data[start:]

GAME_X, GAME_Y, GAME_W, GAME_H = map(int, sys.argv[1:5])
command = sys.argv[5]

def load(data):
    global width, height, byte_order, step, stride, pixels, offsets
    width, height, byte_order, step, stride, pixels = read_xwd(data)
    if byte_order == 0:
        offsets = (2, 1, 0)  # least significant byte first: blue, green, red (, pad)
    else:
        offsets = (1, 2, 3) if step == 4 else (0, 1, 2)

def region(x, y, rw, rh):
    global x0, y0, w, h
    x0, y0, w, h = GAME_X + x, GAME_Y + y, rw, rh

def channels(y):
    """Red, green and blue of row y of the region, as three byte strings."""
    row = pixels[(y0 + y) * stride + x0 * step:(y0 + y) * stride + (x0 + w) * step]
    return tuple(row[o::step] for o in offsets)

def count():
    n = 0
    for y in range(h):
        r, g, b = channels(y)
        lit = int.from_bytes(r, "big") | int.from_bytes(g, "big") | int.from_bytes(b, "big")
        n += w - lit.to_bytes(w, "big").count(0)
    return n

def fire(limit):
    n = 0
    for y in range(0, min(limit, h - 1), 2):
        r, g, b = channels(y)
        below = channels(y + 1)[0]
        n += sum(1 for i in range(w) if r[i] >= 100 and b[i] + 80 <= r[i] and g[i] <= r[i] and below[i] + 80 <= r[i])
    return n

def lit_mask():
    """The region's lit pixels as one bit each (row after row) of an integer."""
    zero_or_one = bytes([0] + [1] * 255)
    rows = []
    for y in range(h):
        r, g, b = channels(y)
        lit = (int.from_bytes(r, "big") | int.from_bytes(g, "big") | int.from_bytes(b, "big")).to_bytes(w, "big")
        rows.append(lit.translate(zero_or_one))
    return int.from_bytes(b"".join(rows), "big")

def blobs():
    def colour_class(r, g, b):
        bits = tuple(1 if c >= 230 else 0 if c <= 25 else -1 for c in (r, g, b))
        if -1 in bits or sum(bits) in (0, 3):
            return None
        return "rgb"[bits.index(1)] if sum(bits) == 1 else "cmy"[bits.index(0)]
    mask = {}
    for y in range(h):
        r, g, b = channels(y)
        if max(r) < 230 and max(g) < 230 and max(b) < 230:
            continue
        for i in range(w):
            c = colour_class(r[i], g[i], b[i])
            if c:
                mask[(i, y)] = c
    seen = set()
    found = []
    for start, c in mask.items():
        if start in seen:
            continue
        seen.add(start)
        todo, members = [start], []
        while todo:
            x, y = todo.pop()
            members.append((x, y))
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if (nx, ny) not in seen and mask.get((nx, ny)) == c:
                    seen.add((nx, ny))
                    todo.append((nx, ny))
        if len(members) >= 40:
            found.append((c, sum(p[0] for p in members) // len(members),
                          sum(p[1] for p in members) // len(members), len(members)))
    return found

def screen_dump():
    return subprocess.run(["xwd", "-root", "-silent"], capture_output=True).stdout

def note(out, word):
    with open(out, "a") as f:
        f.write(word + "\n")

# "watching" once the first screenshot is in: the test acts only then, as starting the probe can take
# seconds on a busy machine.
noted = set()
def note_once(out, word):
    if word not in noted:
        noted.add(word)
        note(out, word)

# Each cluster of the first picture is matched with the nearest patch of its colour in the second that
# lies at most 40 pixels to either side and between 20 above and 120 below.
def falls_and_rises(first, second):
    falls = rises = 0
    for c, x, y, _ in first:
        near = [(abs(x2 - x) + abs(y2 - y), y2 - y) for c2, x2, y2, _ in second
                if c2 == c and abs(x2 - x) <= 40 and -20 <= y2 - y <= 120]
        if near:
            dy = min(near)[1]
            falls += dy >= 2
            rises += dy <= -2
    return falls, rises

def watch_fall(out):
    deadline = time.time() + 240
    while time.time() < deadline:
        dumps = [screen_dump(), screen_dump()]
        note_once(out, "watching")
        found = []
        for dump in dumps:
            load(dump)
            region(0, 0, GAME_W, GAME_H)
            found.append(blobs())
        falls, rises = falls_and_rises(found[0], found[1])
        if falls >= 2 and falls > 2 * rises:
            note(out, "falling")
            return

def count_in(x, y, rw, rh):
    region(x, y, rw, rh)
    return count()

# Whether one of the opening's pictures stands alone in the middle of a black screen, at the size it has
# with this divisor: 2/5 of the width by 1/5 of the height for the first picture (5), 1/2 by 1/4 for the
# second (4). The title screen never looks like that: its logo fills the left of the middle.
def picture_alone(divisor):
    box_w, box_h = min(GAME_W * 2 // divisor, GAME_W), GAME_H // divisor
    left, top = (GAME_W - box_w) // 2, (GAME_H - box_h) // 2
    return (count_in(0, 0, GAME_W, top) == 0 and count_in(0, top + box_h, GAME_W, GAME_H - top - box_h) == 0
            and count_in(0, top, left, box_h) == 0 and count_in(left + box_w, top, GAME_W - left - box_w, box_h) == 0
            and count_in(left, top, box_w, box_h) * 4 > box_w * box_h)

def watch_opening(out):
    opening, history = False, []
    deadline = time.time() + 240
    while time.time() < deadline:
        load(screen_dump())
        note_once(out, "watching")
        if not opening:
            opening = any(picture_alone(divisor) for divisor in (5, 4))
            if opening:
                note(out, "opening")
            continue
        # A wipe only blacks out: each screenshot's lit pixels are (nearly) a subset of the one before,
        # while a new picture or a frame of play lights pixels that were dark.
        region(0, 0, GAME_W, GAME_H)
        history = (history + [lit_mask()])[-3:]
        if len(history) == 3:
            a, b, c = history
            na, nb, nc = (bin(m).count("1") for m in history)
            only_darker = bin(b & ~a).count("1") * 100 <= na and bin(c & ~b).count("1") * 100 <= nb
            if na * 20 >= GAME_W * GAME_H and na > nb > nc > 0 and nc * 10 <= na * 9 and only_darker:
                note(out, "wiped")
                return

if command == "watch-opening":
    watch_opening(sys.argv[6])
    sys.exit(0)
if command == "watch-fall":
    watch_fall(sys.argv[6])
    sys.exit(0)
load(sys.stdin.buffer.read())
region(0, 0, GAME_W, GAME_H)
if command == "count":
    print(count())
elif command == "fire":
    print(fire(int(sys.argv[6])))
elif command == "blobs":
    for found in blobs():
        print("%s %d %d %d" % found)
