#!/usr/bin/env python3
"""craft_recording.py -- recordings changed or made for the score server's tests, in the layout of
docs/replay-format.md: header fields set, ticks' controls changed (format 3: its runs of controls decoded
and written again as the game writes them; formats 1 and 2: their tick records), files cut short,
checksums made right again (unless --keep-crc), and whole files made from nothing.

  craft_recording.py IN OUT [--switches N] [--end N] [--version N] [--size WxH] [--ticks N] [--score N]
                            [--flip-controls FROM COUNT BITS] [--flip-checkpoint I] [--flip-end-hash]
                            [--cut BYTES] [--keep-crc]
  craft_recording.py --make zero-ticks SCORE OUT           format 3, no tick at all, claiming a score
  craft_recording.py --make steps STEPS TICKS WxH OUT      format 1, every tick a long record of STEPS
                                                           effects steps (only formats 1 and 2 hold steps)
  craft_recording.py --mutations SEED COUNT OUT_DIR IN...  damaged copies that no game reads or plays again,
                                                           none claiming the world of its source

--flip-controls works on ticks, whatever the format: the controls of ticks FROM to FROM + COUNT - 1 are
XORed with BITS (the CONTROL_* bits: 1 left, 2 right, 4 accelerate, 8 fire, 16 nuke) and the tick data is
written again, so the file still reads (unless the change lets go of accelerate in a -turbo game).
"""
import random
import struct
import sys
import zlib

HEADER = 36
TRAILER = 12
CONTROLS = 0x1F
ACCELERATE = 4
RUN_SHORT_LIMIT = 7  # format 3: a run byte holds up to 7 ticks; n = 7 means a number follows
LONG_RECORD = 3  # formats 1 and 2: the steps code of a record followed by two numbers
RUNS_FORMAT = 3  # the first format that keeps runs of controls


def fix_crc(data):
    return data[:-4] + struct.pack("<I", zlib.crc32(bytes(data[:-4])))


def version_of(data):
    (version,) = struct.unpack_from("<H", data, 4)
    return version


def records_span(data):
    (length,) = struct.unpack_from("<I", data, 32)
    return HEADER, HEADER + length


def varint(n):
    out = bytearray()
    while n >= 0x80:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    out.append(n)
    return out


def read_varint(data, pos):
    value, shift = 0, 0
    while True:
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, pos


def read_ticks(data):
    """Every tick of the file: format 3 a list of controls (its runs spread out), formats 1 and 2 a list of
    [controls, effects steps, points]."""
    pos, end = records_span(data)
    ticks = []
    runs = version_of(data) >= RUNS_FORMAT
    while pos < end:
        byte = data[pos]
        pos += 1
        if runs:
            n = byte >> 5
            length = n + 1
            if n == RUN_SHORT_LIMIT:
                more, pos = read_varint(data, pos)
                length = more + RUN_SHORT_LIMIT + 1
            ticks += [byte & CONTROLS] * length
        elif byte >> 6 == LONG_RECORD:
            steps, pos = read_varint(data, pos)
            points, pos = read_varint(data, pos)
            ticks.append([byte & CONTROLS, steps, points])
        else:
            ticks.append([byte & CONTROLS, byte >> 6, (byte >> 5) & 1])
    return ticks


def encode_ticks(version, ticks):
    """The tick data as the game writes it: format 3 whole runs (no two in a row alike), formats 1 and 2 a
    record a tick."""
    out = bytearray()
    if version >= RUNS_FORMAT:
        i = 0
        while i < len(ticks):
            j = i
            while j < len(ticks) and ticks[j] == ticks[i]:
                j += 1
            length = j - i
            if length <= RUN_SHORT_LIMIT:
                out.append(ticks[i] | (length - 1) << 5)
            else:
                out.append(ticks[i] | RUN_SHORT_LIMIT << 5)
                out += varint(length - (RUN_SHORT_LIMIT + 1))
            i = j
        return out
    for controls, steps, points in ticks:
        if steps <= 2 and points <= 1:
            out.append(controls | points << 5 | steps << 6)
        else:
            out.append(controls | LONG_RECORD << 6)
            out += varint(steps) + varint(points)
    return out


def with_ticks(data, ticks):
    """The file with its tick data written again from ticks (the header's L follows; the rest is kept)."""
    start, end = records_span(data)
    records = encode_ticks(version_of(data), ticks)
    out = bytearray(data[:start]) + records + data[end:]
    struct.pack_into("<I", out, 32, len(records))
    return out


def flip_controls(data, first, count, bits):
    ticks = read_ticks(data)
    runs = version_of(data) >= RUNS_FORMAT
    for t in range(first, min(first + count, len(ticks))):
        if runs:
            ticks[t] ^= bits & CONTROLS
        else:
            ticks[t][0] ^= bits & CONTROLS
    return with_ticks(data, ticks)


def make(version, ticks, score, width, height, records, interval=32):
    # The opening field: format 3 the opening's draws, formats 1 and 2 the generator's state after it.
    body = bytearray(b"VXRP")
    body += struct.pack("<HHHBBIIIiHHI", version, width, height, 0, 0, 1, 1, ticks, score, interval, 0, len(records))
    body += records
    body += b"\0\0\0\0" * (ticks // interval)
    body += struct.pack("<Q", 0)
    body += b"\0\0\0\0"
    return fix_crc(body)


def mutations(seed, count, out_dir, sources):
    """Damaged copies of the sources. None is read or played again to a match, and none claims its source's
    world (size, ticks, score, end hash), so a server that stored the source still plays or refuses each
    rather than knowing it as a game stored before."""
    rng = random.Random(seed)
    for i in range(count):
        data = bytearray(open(rng.choice(sources), "rb").read())
        kind = i % 5
        if kind == 0:  # bytes flipped anywhere (at least one), the checksum left as it was
            for at in rng.sample(range(len(data)), min(len(data), rng.randint(1, 8))):
                data[at] ^= 1 << rng.randrange(8)
        elif kind == 1:  # cut short anywhere, but not to nothing (an empty file is not a recording's damage)
            data = data[: rng.randrange(1, len(data))]
        elif kind == 2:  # a checkpoint's hash and the end hash changed, the checksum made right
            _, end = records_span(data)
            checkpoints = (len(data) - TRAILER - end) // 4
            if checkpoints:
                data[end + 4 * rng.randrange(checkpoints)] ^= 1 << rng.randrange(8)
            data[-TRAILER + rng.randrange(8)] ^= 1 << rng.randrange(8)
            data = fix_crc(data)
        elif kind == 3:  # the tick count off by some, the checksum made right
            (ticks,) = struct.unpack_from("<I", data, 20)
            struct.pack_into("<I", data, 20, max(0, ticks + rng.choice([-40, -1, 1, 33, 100000])))
            data = fix_crc(data)
        else:  # a stretch of ticks steered or fired otherwise (accelerate kept, so -turbo games still read),
            # the tick data written again and one point more claimed, the checksum made right
            (ticks,) = struct.unpack_from("<I", data, 20)
            if ticks:
                bits = rng.choice([1, 2, 8, 16, 1 | 8, 2 | 16, 1 | 2 | 8 | 16])
                data = flip_controls(data, rng.randrange(ticks), rng.randint(1, 64), bits)
            (score,) = struct.unpack_from("<i", data, 24)
            struct.pack_into("<i", data, 24, score + 1)
            data = fix_crc(data)
        open(f"{out_dir}/mutation-{i:03d}.vxr", "wb").write(data)


def main(args):
    if args[0] == "--make":
        if args[1] == "zero-ticks":
            open(args[3], "wb").write(make(RUNS_FORMAT, 0, int(args[2]), 640, 480, b""))
        elif args[1] == "steps":
            steps, ticks = int(args[2]), int(args[3])
            width, height = (int(v) for v in args[4].split("x"))
            records = encode_ticks(1, [[0, steps, 0]] * ticks)
            open(args[5], "wb").write(make(1, ticks, 0, width, height, records))
        else:
            sys.exit(f"unknown kind to make: {args[1]}")
        return
    if args[0] == "--mutations":
        mutations(int(args[1]), int(args[2]), args[3], args[4:])
        return
    data = bytearray(open(args[0], "rb").read())
    out, options = args[1], args[2:]
    keep_crc = "--keep-crc" in options
    i = 0
    while i < len(options):
        option = options[i]
        if option == "--switches":
            data[10] = int(options[i + 1])
        elif option == "--end":
            data[11] = int(options[i + 1])
        elif option == "--version":
            struct.pack_into("<H", data, 4, int(options[i + 1]))
        elif option == "--size":
            width, height = (int(v) for v in options[i + 1].split("x"))
            struct.pack_into("<HH", data, 6, width, height)
        elif option == "--ticks":
            struct.pack_into("<I", data, 20, int(options[i + 1]))
        elif option == "--score":
            struct.pack_into("<i", data, 24, int(options[i + 1]))
        elif option == "--flip-controls":
            first, count, bits = (int(v) for v in options[i + 1 : i + 4])
            data = flip_controls(data, first, count, bits)
            i += 2
        elif option == "--flip-checkpoint":
            _, end = records_span(data)
            data[end + 4 * int(options[i + 1])] ^= 1
        elif option == "--flip-end-hash":
            data[-TRAILER] ^= 1
            i += 1
            continue
        elif option == "--cut":
            data = data[: int(options[i + 1])]
        elif option == "--keep-crc":
            i += 1
            continue
        else:
            sys.exit(f"unknown option {option}")
        i += 2
    if not keep_crc and len(data) >= HEADER + TRAILER:
        data = fix_crc(data)
    open(out, "wb").write(data)


if __name__ == "__main__":
    main(sys.argv[1:])
