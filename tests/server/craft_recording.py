#!/usr/bin/env python3
"""craft_recording.py -- recordings changed or made for the score server's tests, in the layout of
docs/replay-format.md: header fields set, tick records changed, files cut short, checksums made right
again (unless --keep-crc), and whole files made from nothing.

  craft_recording.py IN OUT [--switches N] [--end N] [--version N] [--size WxH] [--ticks N] [--score N]
                            [--flip-controls FROM COUNT BITS] [--flip-checkpoint I] [--cut BYTES] [--keep-crc]
  craft_recording.py --make zero-ticks SCORE OUT           no tick at all, claiming a score
  craft_recording.py --make steps STEPS TICKS WxH OUT      every tick a long record of STEPS effects steps
  craft_recording.py --mutations SEED COUNT OUT_DIR IN...  damaged copies that no game reads or plays again
"""
import random
import struct
import sys
import zlib

HEADER = 36
TRAILER = 12


def fix_crc(data):
    return data[:-4] + struct.pack("<I", zlib.crc32(bytes(data[:-4])))


def records_span(data):
    (length,) = struct.unpack_from("<I", data, 32)
    return HEADER, HEADER + length


def tick_starts(data):
    """The offset of every tick record's first byte."""
    pos, end = records_span(data)
    starts = []
    while pos < end:
        starts.append(pos)
        byte = data[pos]
        pos += 1
        if byte >> 6 == 3:  # a long record: two variable-length numbers follow
            for _ in range(2):
                while data[pos] & 0x80:
                    pos += 1
                pos += 1
    return starts


def make(ticks, score, width, height, records, interval=32):
    body = bytearray(b"VXRP")
    body += struct.pack("<HHHBBIIIiHHI", 1, width, height, 0, 0, 1, 1, ticks, score, interval, 0, len(records))
    body += records
    body += b"\0\0\0\0" * (ticks // interval)
    body += struct.pack("<Q", 0)
    body += b"\0\0\0\0"
    return fix_crc(body)


def varint(n):
    out = bytearray()
    while n >= 0x80:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    out.append(n)
    return out


def mutations(seed, count, out_dir, sources):
    rng = random.Random(seed)
    for i in range(count):
        data = bytearray(open(rng.choice(sources), "rb").read())
        kind = i % 4
        if kind == 0:  # bytes flipped anywhere, the checksum left as it was
            for _ in range(rng.randint(1, 8)):
                data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
        elif kind == 1:  # cut short anywhere
            data = data[: rng.randrange(len(data))]
        elif kind == 2:  # a checkpoint's hash changed, the checksum made right
            _, end = records_span(data)
            checkpoints = (len(data) - TRAILER - end) // 4
            if checkpoints:
                data[end + 4 * rng.randrange(checkpoints)] ^= 1 << rng.randrange(8)
            else:
                data[-TRAILER] ^= 1
            data = fix_crc(data)
        else:  # the tick count off by some, the checksum made right
            (ticks,) = struct.unpack_from("<I", data, 20)
            struct.pack_into("<I", data, 20, max(0, ticks + rng.choice([-40, -1, 1, 33, 100000])))
            data = fix_crc(data)
        open(f"{out_dir}/mutation-{i:03d}.vxr", "wb").write(data)


def main(args):
    if args[0] == "--make":
        if args[1] == "zero-ticks":
            open(args[3], "wb").write(make(0, int(args[2]), 640, 480, b""))
        elif args[1] == "steps":
            steps, ticks = int(args[2]), int(args[3])
            width, height = (int(v) for v in args[4].split("x"))
            records = (bytes([3 << 6]) + varint(steps) + varint(0)) * ticks
            open(args[5], "wb").write(make(ticks, 0, width, height, records))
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
            for at in tick_starts(data)[first : first + count]:
                data[at] ^= bits & 0x1F
            i += 2
        elif option == "--flip-checkpoint":
            _, end = records_span(data)
            data[end + 4 * int(options[i + 1])] ^= 1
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
