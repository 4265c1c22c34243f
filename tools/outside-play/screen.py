"""What the player's eye sees: pictures of the X display (xwd), whether the
picture changed, whether the playing area is mostly black, PNG files and the
contact sheet (ImageMagick)."""

import collections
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
        # Pixel size from the bits a pixel: Xvfb's 24-bit root comes as 3
        # bytes a pixel over lines padded to 4 bytes a pixel.
        self.pixel = bits_per_pixel // 8
        if self.pixel not in (3, 4) or bytes_per_line < screen_w * self.pixel:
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

    def sample(self, step=4, y0=0, y1=None):
        """Every step-th pixel of every step-th row from y0 up to y1, as bytes
        (red, green, blue)."""
        out = bytearray()
        for y in range(y0, self.height if y1 is None else y1, step):
            out += self._rgb(self.row(y), step)
        return bytes(out)

    def _rgb(self, span, step=1):
        """Every step-th pixel of a span of a row, as bytes (red, green, blue)."""
        r, g, b = self.channels
        n = self.pixel * step
        return bytes(v for t in zip(span[r::n], span[g::n], span[b::n]) for v in t)

    def box(self, x0, y0, x1, y1):
        """Every pixel of the box (window pixels, x1 and y1 past its last),
        as bytes (red, green, blue)."""
        n = self.pixel
        out = bytearray()
        for y in range(max(0, y0), min(self.height, y1)):
            out += self._rgb(self.row(y)[max(0, x0) * n:min(self.width, x1) * n])
        return bytes(out)

    def flat(self):
        """(share, colour): the flat-view measure of the window, read from
        the pixels it looks at only."""
        return flat_share(self.sample(FLAT_STEP, *flat_rows(self.height)))

    def dark_fraction(self, box=(0.1, 0.15, 0.9, 0.85), step=6, level=24):
        """The share of sampled pixels in box (fractions of the window) whose
        every channel is below level."""
        return self.near_share(self.width * box[0], self.height * box[1], self.width * box[2],
                               self.height * box[3], (0, 0, 0), level - 1, step)

    def near_share(self, x0, y0, x1, y1, colour, distance, step=2):
        """The share of every step-th pixel of every step-th row in the box
        (window pixels, clipped to the window) within distance of colour in
        every channel."""
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(x1)), min(self.height, int(y1))
        near = total = 0
        for y in range(y0, y1, step):
            span = self._rgb(self.row(y)[x0 * self.pixel:x1 * self.pixel], step)
            for i in range(0, len(span), 3):
                total += 1
                if (abs(span[i] - colour[0]) <= distance and abs(span[i + 1] - colour[1]) <= distance
                        and abs(span[i + 2] - colour[2]) <= distance):
                    near += 1
        return near / total if total else 0.0


# The HUD's fight clock in play (TIME over two digits that count down the
# seconds): the same window pixels in both display modes.
CLOCK_BOX = (480, 36, 560, 84)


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


def flat_rows(height):
    """The first row of the 3-D area and the row past its last."""
    return int(height * FLAT_TOP_BAND), int(height * (1.0 - FLAT_BOTTOM_BAND))


def flat_measure(rgb, width, height):
    """(share, colour) of an RGB picture given as bytes, rows from the top."""
    y0, y1 = flat_rows(height)
    step = FLAT_STEP * 3
    samples = bytearray()
    for y in range(y0, y1, FLAT_STEP):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        samples += bytes(v for t in zip(row[0::step], row[1::step], row[2::step]) for v in t)
    return flat_share(bytes(samples))


_BIN = bytes(v >> 4 for v in range(256))


def flat_share(samples):
    """(share, colour) of sampled pixels (bytes: red, green, blue): the share
    within FLAT_DISTANCE of the commonest bin's mean colour (of bins with
    equal counts the lowest, as tests/support/flat_view.h picks)."""
    count = len(samples) // 3
    if count == 0:
        return 0.0, (0, 0, 0)
    bins = samples.translate(_BIN)
    keys = [bins[i:i + 3] for i in range(0, count * 3, 3)]
    counts = collections.Counter(keys)
    top = max(counts.values())
    best = min(k for k, n in counts.items() if n == top)
    sums = [0, 0, 0]
    for i, k in enumerate(keys):
        if k == best:
            sums[0] += samples[i * 3]
            sums[1] += samples[i * 3 + 1]
            sums[2] += samples[i * 3 + 2]
    r, g, b = (v // top for v in sums)
    d = FLAT_DISTANCE
    near = sum(1 for i in range(0, count * 3, 3)
               if abs(samples[i] - r) <= d and abs(samples[i + 1] - g) <= d and abs(samples[i + 2] - b) <= d)
    return near / count, (r, g, b)


def is_flat(share):
    return share >= FLAT_SHARE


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
