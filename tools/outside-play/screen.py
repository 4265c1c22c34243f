"""What the player's eye sees: pictures of the X display (xwd), whether the
picture changed, whether the playing area is mostly black, PNG files and the
contact sheet (ImageMagick)."""

import os
import struct
import subprocess


# The labels' font (package fonts-dejavu-core): ImageMagick's default font
# needs Ghostscript's fonts, which a lean machine lacks.
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


class Picture:
    """One picture of the game's window, cut from an XWD dump of the root."""

    def __init__(self, xwd, left, top, width, height):
        self.xwd = xwd
        (header_size, _version, _format, _depth, screen_w, screen_h, _xoff, byte_order, _unit, _bit_order,
         _pad, bits_per_pixel, bytes_per_line, _class, red, green, blue, _bits_rgb, _entries,
         ncolors) = struct.unpack(">20I", xwd[:80])
        # Pixel size from the line length (xwd of a 24-bit Xvfb root says 24
        # bits per pixel over lines of 4 bytes a pixel).
        self.pixel = bytes_per_line // screen_w if screen_w else 0
        if self.pixel not in (3, 4):
            raise ValueError("xwd: %d bits per pixel, %d bytes a line" % (bits_per_pixel, bytes_per_line))
        self.data_start = header_size + ncolors * 12
        self.stride = bytes_per_line
        self.left, self.top = max(0, left), max(0, top)
        self.width = max(0, min(width, screen_w - self.left))
        self.height = max(0, min(height, screen_h - self.top))
        # Byte offsets of red, green and blue within a pixel.
        shifts = {0xff0000: 16, 0xff00: 8, 0xff: 0}
        lsb = byte_order == 0
        self.channels = [(shifts.get(m, 0) // 8) if lsb else self.pixel - 1 - shifts.get(m, 0) // 8
                         for m in (red, green, blue)]

    def row(self, y):
        start = self.data_start + (self.top + y) * self.stride + self.left * self.pixel
        return self.xwd[start:start + self.width * self.pixel]

    def sample(self, step=4):
        """Every step-th pixel of every step-th row, as bytes (red, green, blue)."""
        r, g, b = self.channels
        n = self.pixel
        out = bytearray()
        for y in range(0, self.height, step):
            row = self.row(y)
            reds, greens, blues = row[r::n * step], row[g::n * step], row[b::n * step]
            out += bytes(v for t in zip(reds, greens, blues) for v in t)
        return bytes(out)

    def rgb(self):
        """The window's pixels as bytes (red, green, blue), rows from the top."""
        r, g, b = self.channels
        n = self.pixel
        out = bytearray()
        for y in range(self.height):
            row = self.row(y)
            out += bytes(v for t in zip(row[r::n], row[g::n], row[b::n]) for v in t)
        return bytes(out)

    def flat(self):
        """(share, colour): the flat-view measure of the window."""
        return flat_measure(self.rgb(), self.width, self.height)

    def dark_fraction(self, box=(0.1, 0.15, 0.9, 0.85), step=6, level=24):
        """The share of sampled pixels in box (fractions of the window) whose
        every channel is below level."""
        x0, y0 = int(self.width * box[0]), int(self.height * box[1])
        x1, y1 = int(self.width * box[2]), int(self.height * box[3])
        dark = total = 0
        r, g, b = self.channels
        for y in range(y0, y1, step):
            row = self.row(y)
            n = self.pixel
            span = row[x0 * n:x1 * n]
            reds, greens, blues = span[r::n * step], span[g::n * step], span[b::n * step]
            for cr, cg, cb in zip(reds, greens, blues):
                total += 1
                if cr < level and cg < level and cb < level:
                    dark += 1
        return dark / total if total else 0.0


# A flat view (tests/support/flat_view.h keeps the same rule): the 3-D area,
# the window less the HUD's bands, read every STEP-th pixel; flat when
# FLAT_SHARE of it lies within FLAT_DISTANCE (the largest channel difference)
# of its commonest colour (bins of 16 a channel, that bin's mean).
FLAT_TOP_BAND = 0.20
FLAT_BOTTOM_BAND = 0.12
FLAT_SHARE = 0.8
FLAT_DISTANCE = 16
FLAT_STEP = 4
# A traced target inside this middle share of the window (each way) makes
# the picture a view of the target.
FLAT_MIDDLE = 0.8


def flat_measure(rgb, width, height):
    """(share, colour) of an RGB picture given as bytes, rows from the top."""
    y0, y1 = int(height * FLAT_TOP_BAND), int(height * (1.0 - FLAT_BOTTOM_BAND))
    samples = []
    for y in range(y0, y1, FLAT_STEP):
        start = y * width * 3
        row = rgb[start:start + width * 3]
        step = FLAT_STEP * 3
        samples.extend(zip(row[0::step], row[1::step], row[2::step]))
    if not samples:
        return 0.0, (0, 0, 0)
    bins = {}
    for c in samples:
        key = (c[0] >> 4, c[1] >> 4, c[2] >> 4)
        entry = bins.get(key)
        if entry is None:
            bins[key] = [1, c[0], c[1], c[2]]
        else:
            entry[0] += 1
            entry[1] += c[0]
            entry[2] += c[1]
            entry[3] += c[2]
    n, r, g, b = max(bins.values(), key=lambda e: e[0])
    colour = (r // n, g // n, b // n)
    d = FLAT_DISTANCE
    near = sum(1 for c in samples
               if abs(c[0] - colour[0]) <= d and abs(c[1] - colour[1]) <= d and abs(c[2] - colour[2]) <= d)
    return near / len(samples), colour


def in_middle(x, y, width, height):
    """A window point inside the middle FLAT_MIDDLE of the window."""
    mx, my = width * (1 - FLAT_MIDDLE) / 2, height * (1 - FLAT_MIDDLE) / 2
    return mx <= x < width - mx and my <= y < height - my


def changed_share(a, b, level=48):
    """The share of sampled pixels that differ by more than level in a
    channel: a figure's sub-pixel sway or a blinking dot stays far below 1 %."""
    if a is None or b is None or len(a) != len(b):
        return 1.0
    changed = 0
    for i in range(0, len(a), 3):
        if abs(a[i] - b[i]) > level or abs(a[i + 1] - b[i + 1]) > level or abs(a[i + 2] - b[i + 2]) > level:
            changed += 1
    return changed / (len(a) // 3 or 1)


def grab(display, window):
    """A picture of the window (left, top, width, height) on display, or None."""
    try:
        xwd = subprocess.run(["xwd", "-root", "-silent", "-display", display], capture_output=True,
                             timeout=30).stdout
        return Picture(xwd, *window) if len(xwd) > 100 else None
    except (subprocess.TimeoutExpired, ValueError, struct.error):
        return None


def save_png(picture, path):
    """Writes the window's part of the picture as a PNG (in the background)."""
    raw = path + ".xwd"
    with open(raw, "wb") as f:
        f.write(picture.xwd)
    geometry = "%dx%d+%d+%d" % (picture.width, picture.height, picture.left, picture.top)
    return subprocess.Popen(["sh", "-c", 'convert "xwd:$1" -crop "$2" +repage "$3" && rm -f "$1"', "sh", raw,
                             geometry, path])


def contact_sheets(pictures, out_prefix, per_sheet=42):
    """pictures: (png path, label). Writes <out_prefix>-N.png, 6 a row, and
    returns their paths."""
    sheets = []
    pictures = [(p, l) for p, l in pictures if os.path.exists(p)]
    for n in range(0, len(pictures), per_sheet):
        part = pictures[n:n + per_sheet]
        path = "%s-%d.png" % (out_prefix, n // per_sheet + 1)
        args = ["montage", "-font", FONT, "-pointsize", "11", "-background", "#202020", "-fill", "white"]
        for p, label in part:
            args += ["-label", label.replace("%", "%%"), p]
        args += ["-tile", "6x", "-geometry", "320x192+3+3", path]
        made = subprocess.run(args, capture_output=True, text=True)
        if made.returncode == 0:
            sheets.append(path)
        else:
            print("outside-play: montage failed: " + made.stderr.strip())
    return sheets
