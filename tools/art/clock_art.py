"""The countdown clock's test strips: every frame one solid colour of its own,
so a pixel read tells which frame a cell shows.

    clock_art.py OUTDIR  ->  clock_strip11.bmp  (digits 0-9 and the colon, 12 x 18 each)
                             clock_strip12.bmp  (the same, 10 x 16 each, and one mask frame)
                             clock_strip22.bmp  (eleven frames of 8 x 14 and a mask for each)
"""
import os
import sys

import artlib


def frame_colour(k):
    # Eleven colours far apart in every channel pair.
    return (20 + 21 * k, 230 - 19 * k, (60 + 97 * k) % 256)


def strip(fw, fh, frames, masks=0):
    img = artlib.Image(fw * frames, fh)
    for k in range(11):
        img.fill_rect(k * fw, 0, (k + 1) * fw, fh, frame_colour(k))
    for m in range(masks):
        # White (transparent) outside a centre square, black (drawn) inside.
        x0 = (11 + m) * fw
        img.fill_rect(x0, 0, x0 + fw, fh, (255, 255, 255))
        img.fill_rect(x0 + 2, 2, x0 + fw - 2, fh - 2, (0, 0, 0))
    return img


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    artlib.write_file(os.path.join(out, 'clock_strip11.bmp'),
                      artlib.bmp_bytes(strip(12, 18, 11), 24))
    artlib.write_file(os.path.join(out, 'clock_strip12.bmp'),
                      artlib.bmp_bytes(strip(10, 16, 12, masks=1), 24))
    artlib.write_file(os.path.join(out, 'clock_strip22.bmp'),
                      artlib.bmp_bytes(strip(8, 14, 22, masks=11), 24))


if __name__ == '__main__':
    main()
