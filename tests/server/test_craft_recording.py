#!/usr/bin/env python3
"""test_craft_recording.py -- craft_recording.py, the maker of the server tests' changed recordings, held
to the game's own reader and quick check: it reads the tick data of every golden run (formats 1, 2 and 3)
as the game wrote it, its control changes leave a file the reader takes, and every damaged copy
(--mutations) of the runs the kill run and the hostile test feed the server is refused, by the reader or
by a playback that differs, and never claims the world of its source (which a server that stored the
source would know as a game stored before, 409).

  test_craft_recording.py FORGE_RECORDING GAME GOLDEN_DIR    (no display needed)
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import craft_recording as craft  # noqa: E402

FACTS = re.compile(r"format (\d+) (\d+) x (\d+) cheat (\d) turbo (\d) abandoned (\d) ticks (\d+) score (-?\d+) hash (\w+)")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}")


def facts(path):
    """What the game's reader finds: a dict, or the reason it refuses the file as a string."""
    out = subprocess.run([forge, "--facts", path], capture_output=True, text=True).stdout.strip()
    match = FACTS.fullmatch(out)
    if not match:
        check(out.startswith("refused: "), f"{path}: the reader said neither facts nor a refusal: {out!r}")
        return out
    keys = ("format", "width", "height", "cheat", "turbo", "abandoned", "ticks", "score", "hash")
    return dict(zip(keys, match.groups()))


def world(f):
    return (f["width"], f["height"], f["ticks"], f["score"], f["hash"])


def verify(path):
    """The game's quick check of the file: its end line and exit code."""
    run = subprocess.run([game, "-replay", path, "-verify"], capture_output=True, text=True, cwd=work,
                         env={k: v for k, v in os.environ.items() if k != "DISPLAY"}, timeout=120)
    lines = (run.stdout + run.stderr).strip().splitlines()
    return (lines[-1] if lines else ""), run.returncode


def write(name, data):
    path = os.path.join(work, name)
    open(path, "wb").write(data)
    return path


forge, game, golden = (os.path.abspath(arg) for arg in sys.argv[1:4])
work = tempfile.mkdtemp(prefix="craft-recording.")
format3 = [os.path.join(golden, "format3", name) for name in sorted(os.listdir(os.path.join(golden, "format3")))]
older = [os.path.join(golden, "640x480.vxr"), os.path.join(golden, "format2", "640x480-bulk.vxr")]

# The tick data of every golden run, read and written again, is the file's own bytes.
for path in format3 + older:
    data = open(path, "rb").read()
    ticks = craft.read_ticks(data)
    start, end = craft.records_span(data)
    header_ticks = int(facts(path)["ticks"])
    check(len(ticks) == header_ticks, f"{path}: {len(ticks)} ticks read, the header says {header_ticks}")
    check(craft.encode_ticks(craft.version_of(data), ticks) == data[start:end], f"{path}: its tick data written again differs")

# Controls changed over a stretch of ticks, in each format: the reader takes the file, claiming the same
# world; the ticks outside the stretch keep their controls; a long stretch makes the playback differ (fire
# held or let go for 60 ticks changes the score by at least a shot's 100).
# (source, first tick, count, bits, the playback differs)
for source, first, count, bits, differs in [
    (format3[1], 100, 60, 8, True),  # 640 x 480: fire, from the middle of runs
    (format3[1], 0, 1, 1, False),  # the first tick alone: a run split in two, or merged with the next
    (format3[0], 3000, 60, 8 | 16, True),  # a -cheat game, near its end
    (older[0], 100, 60, 8, True),  # format 1
    (older[1], 100, 60, 8, True),  # format 2
]:
    original = open(source, "rb").read()
    out = write("flipped.vxr", bytes(craft.fix_crc(craft.flip_controls(bytearray(original), first, count, bits))))
    got, want = facts(out), facts(source)
    what = f"{os.path.basename(source)} with controls {bits} flipped at ticks {first}+{count}"
    check(isinstance(got, dict) and world(got) == world(want), f"{what}: the reader found {got}, not {want}")
    before, after = craft.read_ticks(original), craft.read_ticks(open(out, "rb").read())
    controls = (lambda t: t) if craft.version_of(original) >= craft.RUNS_FORMAT else (lambda t: t[0])
    expected = [controls(t) ^ (bits if first <= i < first + count else 0) for i, t in enumerate(before)]
    check([controls(t) for t in after] == expected, f"{what}: other ticks changed, or these did not")
    if differs:
        line, code = verify(out)
        check(code == 1 and "differs from the recording" in line, f"{what}: the quick check said {line!r} (exit {code})")

# Damaged copies, as the kill run and the hostile test make them: every kind, from format 3 games (one
# -cheat, one abandoned) and the older formats. Kinds 0, 1 and 3 are refused by the reader; 2 and 4 read,
# claim another world than their source's, and their playback differs.
sources = format3 + older
os.makedirs(os.path.join(work, "mutations"))
craft.mutations(11, 60, os.path.join(work, "mutations"), sources)
source_worlds = {world(facts(path)) for path in sources}
for i in range(60):
    path = os.path.join(work, "mutations", f"mutation-{i:03d}.vxr")
    got = facts(path)
    kind = i % 5
    check(os.path.getsize(path) > 0, f"mutation {i} (kind {kind}): an empty file, which a form refuses before any reader")
    if kind in (0, 1, 3):
        check(isinstance(got, str), f"mutation {i} (kind {kind}): the reader took it: {got}")
        continue
    if not isinstance(got, dict):
        check(False, f"mutation {i} (kind {kind}): the reader refused it ({got}); it should reach the playback")
        continue
    check(world(got) not in source_worlds, f"mutation {i} (kind {kind}): it claims its source's world {world(got)}")
    line, code = verify(path)
    check(code == 1 and "differs from the recording" in line, f"mutation {i} (kind {kind}): the quick check said {line!r}")

# Files made from nothing: a format 3 game of no tick claiming a score reads, and its playback differs.
zero = os.path.join(work, "zero.vxr")
craft.main(["--make", "zero-ticks", "99999", zero])
got = facts(zero)
check(isinstance(got, dict) and (got["format"], got["ticks"], got["score"]) == ("3", "0", "99999"), f"zero ticks: {got}")
line, code = verify(zero)
check(code == 1 and "differs from the recording at tick 0" in line, f"zero ticks: the quick check said {line!r}")
# (effects steps a tick, ticks, what the reader says): within the work its play time allows a playback
# of format 1 reads; the hostile test's file asks for far more and is refused before it plays.
for per_tick, count, expected in [(3, 64, "format 1"), (100000, 3000, "refused: asks for more effects steps")]:
    steps = os.path.join(work, "steps.vxr")
    craft.main(["--make", "steps", str(per_tick), str(count), "640x480", steps])
    got = facts(steps)
    said = f"format {got['format']} ticks {got['ticks']}" if isinstance(got, dict) else got
    check(said.startswith(expected) and (not isinstance(got, dict) or got["ticks"] == str(count)),
          f"{per_tick} steps a tick for {count} ticks: the reader said {said!r}")
    check(craft.read_ticks(open(steps, "rb").read()) == [[0, per_tick, 0]] * count,
          f"{per_tick} steps a tick: the long records do not read back")

subprocess.run(["rm", "-rf", work])
if failures:
    print(f"{len(failures)} failures")
    sys.exit(1)
print("PASS [craft_recording]")
