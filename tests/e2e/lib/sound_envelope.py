#!/usr/bin/env python3
"""sound_envelope.py -- compares the loudness envelopes of two sound tracks (raw, signed 16-bit little-endian
stereo at 48000 Hz): a rendered video's track and the game's live sound captured while it played.

Usage: sound_envelope.py compare RENDERED LIVE      -> "lag S correlation C mean_difference D"
       sound_envelope.py levels TRACK SECONDS       -> the level in dBFS of each window of SECONDS

The envelope is the root mean square of each 0.1 s, in dB below full scale (silence counts as -90 dB). The
live capture begins before play (the start-up dialogs, the opening), so the rendered envelope is slid along
it, 0.05 s at a time, to where the two correlate best (found on 0.05 s windows); there C is the Pearson
correlation of the two envelopes and D the mean absolute difference in dB over the rendered track's length.
"""
import array
import math
import sys

RATE = 48000


def envelope(path, seconds):
    samples = array.array('h')
    with open(path, 'rb') as f:
        samples.frombytes(f.read())
    if sys.byteorder != 'little':
        samples.byteswap()
    window = int(RATE * seconds) * 2
    levels = []
    for start in range(0, len(samples) - window + 1, window):
        squares = sum(x * x for x in samples[start:start + window])
        rms = math.sqrt(squares / window)
        levels.append(20 * math.log10(rms / 32768) if rms >= 1 else -90.0)
    return levels


def correlation(x, y):
    n = len(x)
    mx, my = sum(x) / n, sum(y) / n
    sx = math.sqrt(sum((a - mx) ** 2 for a in x))
    sy = math.sqrt(sum((b - my) ** 2 for b in y))
    return sum((a - mx) * (b - my) for a, b in zip(x, y)) / (sx * sy) if sx and sy else 0.0


def compare(rendered, live):
    fine_r, fine_l = envelope(rendered, 0.05), envelope(live, 0.05)
    if len(fine_l) < len(fine_r):
        sys.exit('the live capture is shorter than the rendered track')
    lag = max(range(len(fine_l) - len(fine_r) + 1), key=lambda o: correlation(fine_l[o:o + len(fine_r)], fine_r))
    r, l = envelope(rendered, 0.1), envelope(live, 0.1)
    part = l[lag // 2:lag // 2 + len(r)]
    r = r[:len(part)]
    c = correlation(part, r)
    d = sum(abs(a - b) for a, b in zip(part, r)) / len(r)
    print('lag %.2f correlation %.3f mean_difference %.2f' % (lag * 0.05, c, d))


if sys.argv[1] == 'compare':
    compare(sys.argv[2], sys.argv[3])
else:
    print(' '.join('%.1f' % v for v in envelope(sys.argv[2], float(sys.argv[3]))))
