#!/usr/bin/env python3
"""video_frames.py -- compares frames decoded from a video (with ffmpeg) with the game's own frames (PPM).

Usage: video_frames.py exact|psnr VIDEO REFERENCE_FOLDER SCALE FRAME...
exact: every pixel equal at the game's 5-6-5 bits (the 8-bit components of both cut to 5, 6 and 5 bits);
psnr:  prints each frame's peak signal-to-noise ratio over the 8-bit RGB components, in dB.
Each line: FRAME VALUE (differing pixels, or dB). A frame at SCALE above 1 is compared pixel by pixel
with the reference's pixel it enlarges.
"""
import math
import subprocess
import sys


def read_ppm(path):
    with open(path, 'rb') as f:
        data = f.read()
    magic, size, depth, pixels = data.split(b'\n', 3)
    width, height = map(int, size.split())
    return width, height, pixels


def decoded_frame(video, n, width, height):
    out = subprocess.run(['ffmpeg', '-v', 'error', '-i', video, '-vf', 'select=eq(n\\,%d)' % n, '-vsync', '0',
                          '-frames:v', '1', '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'],
                         capture_output=True, check=True).stdout
    if len(out) != width * height * 3:
        sys.exit('frame %d of %s: %d bytes, not %d x %d' % (n, video, len(out), width, height))
    return out


def enlarged(pixels, width, height, scale):
    if scale == 1:
        return pixels
    rows = []
    for y in range(height):
        row = b''.join(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] * scale for x in range(width))
        rows.extend([row] * scale)
    return b''.join(rows)


def main():
    mode, video, folder, scale = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    for frame in sys.argv[5:]:
        width, height, reference = read_ppm('%s/frame-%s.ppm' % (folder, frame))
        reference = enlarged(reference, width, height, scale)
        got = decoded_frame(video, int(frame), width * scale, height * scale)
        if mode == 'exact':
            cut = (3, 2, 3)
            differing = sum(1 for i in range(0, len(reference), 3)
                            if any((reference[i + c] >> cut[c]) != (got[i + c] >> cut[c]) for c in range(3)))
            print(frame, differing)
        else:
            squares = sum((a - b) * (a - b) for a, b in zip(reference, got))
            mean = squares / len(reference)
            print(frame, '%.2f' % (10 * math.log10(255 * 255 / mean)) if mean else 'inf')


main()
