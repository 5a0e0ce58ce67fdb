#!/usr/bin/env python3
"""sound_level.py -- how loud a stretch of the sound the game played into a capture file is.

The capture holds what the library's ALSA driver wrote: 44100 Hz, stereo, unsigned 16-bit little-endian
samples (silence is 32768). Usage: sound_level.py FILE START END prints the root-mean-square distance from
silence of the samples between byte offsets START and END (0 for silence, up to 32768)."""
import math
import struct
import sys


def main():
    path, start, end = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    start -= start % 4
    with open(path, "rb") as capture:
        capture.seek(start)
        data = capture.read(max(0, end - start) // 4 * 4)
    if not data:
        print(0)
        return
    samples = struct.unpack("<%dH" % (len(data) // 2), data)
    print(round(math.sqrt(sum((s - 32768) ** 2 for s in samples) / len(samples))))


main()
