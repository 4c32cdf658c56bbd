#!/usr/bin/env python3
"""Draws the message box's own 32 x 32 icons (critical, question, exclamation, information)
and the control's face, and writes them as ICO files beside this script."""
import math
import struct

N = 32
GLYPHS = {
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "i": ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
}


def blank():
    return [[(0, 0, 0, 0) for _ in range(N)] for _ in range(N)]


def circle(img, rgb):
    c = (N - 1) / 2
    for y in range(N):
        for x in range(N):
            d = math.hypot(x - c, y - c)
            if d <= 14.5:
                img[y][x] = rgb + (255,)
            elif d <= 15.5:
                img[y][x] = (64, 64, 64, 255)


def triangle(img, rgb):
    for y in range(3, 30):
        half = (y - 3) * 14.5 / 27
        for x in range(N):
            if abs(x - 15.5) <= half:
                img[y][x] = rgb + (255,)
            elif abs(x - 15.5) <= half + 1:
                img[y][x] = (64, 64, 64, 255)
    for x in range(1, 31):
        img[30][x] = (64, 64, 64, 255)


def glyph(img, ch, rgb, top):
    rows = GLYPHS[ch]
    for gy, row in enumerate(rows):
        for gx, bit in enumerate(row):
            if bit == "1":
                for dy in range(3):
                    for dx in range(3):
                        img[top + gy * 3 + dy][8 + gx * 3 + dx] = rgb + (255,)


def cross(img, rgb):
    for t in range(9, 23):
        for w in (-1, 0, 1):
            for x, y in ((t + w, t), (31 - t - w, t)):
                img[y][x] = rgb + (255,)


def face(img):
    for y in range(4, 28):
        for x in range(2, 30):
            edge = y in (4, 27) or x in (2, 29)
            img[y][x] = (64, 64, 64, 255) if edge else (212, 208, 200, 255)
    for y in range(5, 10):
        for x in range(3, 29):
            img[y][x] = (10, 36, 106, 255)
    for y in range(20, 25):
        for x in range(11, 21):
            edge = y in (20, 24) or x in (11, 20)
            img[y][x] = (64, 64, 64, 255) if edge else (236, 233, 216, 255)
    for x in range(6, 26, 2):
        img[14][x] = (0, 0, 0, 255)


def write_ico(path, img):
    pixels = b""
    for y in reversed(range(N)):
        for x in range(N):
            r, g, b, a = img[y][x]
            pixels += bytes((b, g, r, a))
    mask = b""
    for y in reversed(range(N)):
        bits = 0
        for x in range(N):
            bits = (bits << 1) | (1 if img[y][x][3] == 0 else 0)
        mask += bits.to_bytes(4, "big")
    header = struct.pack("<IiiHHIIiiII", 40, N, 2 * N, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    data = header + pixels + mask
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", N, N, 0, 0, 1, 32, len(data), 22))
        f.write(data)


def main():
    img = blank(); circle(img, (200, 30, 30)); cross(img, (255, 255, 255))
    write_ico("critical.ico", img)
    img = blank(); circle(img, (40, 90, 200)); glyph(img, "?", (255, 255, 255), 5)
    write_ico("question.ico", img)
    img = blank(); triangle(img, (250, 210, 40)); glyph(img, "!", (0, 0, 0), 8)
    write_ico("exclamation.ico", img)
    img = blank(); circle(img, (60, 130, 220)); glyph(img, "i", (255, 255, 255), 5)
    write_ico("information.ico", img)
    img = blank(); face(img)
    write_ico("face.ico", img)


main()
