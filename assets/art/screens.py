"""Backgrounds, the selection board and portraits, every button and swatch,
the dialog, the drawing brushes and cursors.

Backgrounds are 768 x 1024 and are shown scaled by up to about 1.55 with the
sides cut off, so what matters (the title) stays in the middle 480 points.
Buttons carry pictures only, never words.
"""

import math
import random

import hair
import people
from svg import INK, LINE, circle, doc, ellipse, fmt, group, nested, path, rect, star, text

WHITE = "#ffffff"


def linear(name, stops, vertical=True):
    coords = 'x1="0" y1="0" x2="0" y2="1"' if vertical else 'x1="0" y1="0" x2="1" y2="0"'
    st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{name}" {coords}>{st}</linearGradient>'


def tree(x, y, s, leaf="#5cbf5a"):
    return (rect(x - 10 * s, y - 10 * s, 20 * s, 70 * s, 6 * s, fill="#9a6b43", width=LINE)
            + hair.cloud([(x, y - 40 * s, 46 * s), (x - 36 * s, y - 14 * s, 32 * s), (x + 36 * s, y - 14 * s, 32 * s),
                          (x, y - 86 * s, 34 * s)], leaf)[0])


def cloud_shape(x, y, s):
    return hair.cloud([(x, y, 30 * s), (x + 36 * s, y + 6 * s, 24 * s), (x - 36 * s, y + 6 * s, 24 * s),
                       (x + 14 * s, y - 18 * s, 26 * s)], WHITE)[0]


def home_background():
    defs = linear("sky", [(0, "#7fd1ff"), (0.6, "#d8f3ff"), (1, "#fff6d8")])
    b = rect(0, 0, 768, 1024, fill="url(#sky)", stroke=None)
    b += circle(640, 120, 60, fill="#ffe066", stroke="#ffc933", width=10)
    b += cloud_shape(140, 130, 1.2) + cloud_shape(610, 440, 0.9) + cloud_shape(60, 420, 0.8)
    b += path("M -20 760 C 160 660 300 700 420 740 C 560 690 680 650 800 700 L 800 1040 L -20 1040 Z", fill="#8fd672")
    b += tree(90, 700, 1.4) + tree(690, 690, 1.2, "#4fae52")
    b += path("M -20 850 C 180 780 420 820 800 790 L 800 1040 L -20 1040 Z", fill="#6cc35a")
    rng = random.Random(2)
    for _ in range(18):
        x, y = rng.uniform(20, 748), rng.uniform(880, 1010)
        b += circle(x, y, 9, fill=rng.choice(["#ff8fc8", "#ffe066", WHITE]), width=4)
    # mushrooms
    for x, y, s in ((190, 900, 1.0), (600, 920, 1.2)):
        b += rect(x - 12 * s, y - 10 * s, 24 * s, 40 * s, 8 * s, fill="#fff4dc")
        b += path(f"M {x - 44 * s} {y} C {x - 44 * s} {y - 50 * s} {x + 44 * s} {y - 50 * s} {x + 44 * s} {y} Z",
                  fill="#e94f4f")
        b += circle(x - 14 * s, y - 20 * s, 7 * s, fill=WHITE, stroke=None) + circle(x + 16 * s, y - 14 * s, 6 * s,
                                                                                     fill=WHITE, stroke=None)
    # the title, on a ribbon, kept in the middle of the picture
    b += path("M 128 250 L 96 250 L 116 286 L 96 322 L 150 322 Z M 640 250 L 672 250 L 652 286 L 672 322 L 618 322 Z",
              fill="#e06a3e")
    b += path("M 146 232 C 250 262 518 262 622 232 L 636 300 C 520 330 248 330 132 300 Z", fill="#ff8a5c")
    title_style = f' stroke="{INK}" stroke-width="18" stroke-linejoin="round" paint-order="stroke"'
    b += text(384, 292, "Mossgrove", 104, "#ffd23f", extra=title_style)
    b += text(384, 292, "Mossgrove", 104, "#ffd23f")
    return doc(768, 1024, b, defs=defs)


def select_background():
    defs = linear("bg", [(0, "#ffe9b8"), (1, "#ffc9d9")])
    b = rect(0, 0, 768, 1024, fill="url(#bg)", stroke=None)
    for k in range(-10, 20):
        b += path(f"M {k * 80} 0 L {k * 80 + 600} 1024", stroke=WHITE, width=26, extra=' opacity="0.25"')
    rng = random.Random(8)
    for _ in range(40):
        x, y = rng.uniform(0, 768), rng.uniform(0, 1024)
        b += path(star(x, y, rng.uniform(8, 16), 5), fill=WHITE, stroke=None, extra=' opacity="0.6"')
    return doc(768, 1024, b, defs=defs)


def game_background():
    defs = linear("wall", [(0, "#c9f0e6"), (1, "#e9fbf5")])
    b = rect(0, 0, 768, 1024, fill="url(#wall)", stroke=None)
    for y in range(0, 800, 64):
        b += path(f"M 0 {y} L 768 {y}", stroke="#aee0d3", width=4)
    for x in range(0, 800, 64):
        b += path(f"M {x} 0 L {x} 780", stroke="#aee0d3", width=4)
    # round mirror behind the man
    b += circle(384, 420, 330, fill="#f5d7a1", stroke=INK, width=LINE)
    b += circle(384, 420, 302, fill="#e3f6ff", stroke=INK, width=LINE)
    b += path("M 230 250 C 260 190 320 150 380 140", stroke=WHITE, width=22, extra=' opacity="0.8"')
    # little shelves left and right with plants and bottles (cropped on tall phones)
    for x in (40, 728):
        b += rect(x - 46, 560, 92, 16, 6, fill="#d9a55f")
        b += rect(x - 30, 500, 28, 60, 8, fill="#ff9ec4") + rect(x + 6, 514, 24, 46, 8, fill="#8fc9ff")
        b += path(f"M {x - 20} 250 L {x + 20} 250 L {x + 14} 300 L {x - 14} 300 Z", fill="#e98b5a")
        b += hair.cloud([(x, 226, 26), (x - 22, 236, 18), (x + 22, 236, 18)], "#5cbf5a")[0]
    b += path("M 0 780 L 768 780 L 768 1024 L 0 1024 Z", fill="#f2c98a", stroke=None)
    b += path("M 0 780 L 768 780", width=LINE)
    for y in range(830, 1024, 60):
        b += path(f"M 0 {y} L 768 {y}", stroke="#ddb070", width=5)
    return doc(768, 1024, b, defs=defs)


def select_board():
    w, h = 640, 840
    b = rect(8, 8, w - 16, h - 16, 48, fill="#b07a45")
    b += rect(30, 30, w - 60, h - 60, 34, fill="#fff6e0")
    rng = random.Random(6)
    for _ in range(20):
        x, y = rng.uniform(60, w - 60), rng.uniform(60, h - 60)
        b += circle(x, y, rng.uniform(6, 12), fill="#ffe2a8", stroke=None)
    for x, y in ((30, 30), (w - 30, 30), (30, h - 30), (w - 30, h - 30)):
        b += circle(x, y, 12, fill="#ffd23f", width=5)
    return doc(w, h, b)


PORTRAIT = (290, 300)


def portrait(prefix, man, colour):
    w, h = PORTRAIT
    face = people.model_body(prefix) + people.eye_pair(prefix=prefix) + people.mouth_body(prefix)
    hair_body, defs = hair.style_body({1: 1, 2: 4, 3: 5}[man])
    clip = f'<clipPath id="p{man}"><rect x="22" y="22" width="{w - 44}" height="{h - 44}" rx="40"/></clipPath>'
    b = rect(6, 6, w - 12, h - 12, 54, fill="#ffffff", width=8)
    b += rect(22, 22, w - 44, h - 44, 40, fill=colour, stroke=None)
    b += f'<g clip-path="url(#p{man})">' + nested(face + hair_body, (120, 70, 520, 660), 22, 26, w - 44, h - 36,
                                                    defs) + "</g>"
    b += rect(22, 22, w - 44, h - 44, 40, fill="none", width=5)
    return doc(w, h, b, defs=clip)


def round_button(size, colour, icon, ring="#ffffff"):
    """A round button: dark outline, coloured face, soft shadow, white icon.
    The icon is drawn in a 100 x 100 box."""
    s = size
    r = s / 2 - 5
    b = circle(s / 2, s / 2 + 3, r, fill=INK, stroke=None, extra=' opacity="0.25"')
    b += circle(s / 2, s / 2, r - 2, fill=colour, stroke=INK, width=LINE)
    b += circle(s / 2, s / 2, r - 11, fill="none", stroke=ring, width=4, extra=' opacity="0.45"')
    b += path(f"M {fmt(s * 0.28)} {fmt(s * 0.3)} Q {fmt(s * 0.4)} {fmt(s * 0.18)} {fmt(s * 0.55)} {fmt(s * 0.18)}",
              stroke="#ffffff", width=s * 0.05, extra=' opacity="0.5"')
    k = s / 100
    b += group(icon, f"translate({fmt(s * 0.5 - 50 * k * 0.62)} {fmt(s * 0.5 - 50 * k * 0.62)}) scale({fmt(k * 0.62)})")
    return doc(s, s, b)


def square_button(size, colour, icon):
    s = size
    b = rect(5, 8, s - 10, s - 12, 24, fill=INK, stroke=None, extra=' opacity="0.25"')
    b += rect(5, 4, s - 10, s - 12, 24, fill=colour, stroke=INK, width=LINE)
    k = s / 100
    b += group(icon, f"translate({fmt(s * 0.5 - 50 * k * 0.7)} {fmt(s * 0.46 - 50 * k * 0.7)}) scale({fmt(k * 0.7)})")
    return doc(s, s, b)


def white(d, width=10):
    return path(d, fill="#ffffff", stroke=INK, width=width)


ICONS = {
    "play": white("M 30 14 L 86 50 L 30 86 Z", 9),
    "back": white("M 14 50 L 50 16 L 50 34 L 86 34 L 86 66 L 50 66 L 50 84 Z", 8),
    "next": white("M 86 50 L 50 16 L 50 34 L 14 34 L 14 66 L 50 66 L 50 84 Z", 8),
    "close": path("M 24 24 L 76 76 M 76 24 L 24 76", stroke=INK, width=30) + path("M 24 24 L 76 76 M 76 24 L 24 76",
                                                                                stroke="#ffffff", width=16),
    "note": white("M 36 70 L 36 18 L 82 8 L 82 62 C 82 74 62 80 58 70 C 54 60 72 52 74 56 L 74 26 L 44 32 L 44 78 "
                  "C 44 90 22 94 18 84 C 14 72 32 66 36 70 Z", 7),
    "more": "".join(rect(x, y, 36, 36, 9, fill=c, stroke=INK, width=7)
                    for (x, y), c in (((10, 10), "#ffffff"), ((54, 10), "#ffd23f"), ((10, 54), "#ffd23f"),
                                      ((54, 54), "#ffffff"))),
    "privacy": white("M 50 6 L 88 20 C 88 56 74 80 50 94 C 26 80 12 56 12 20 Z", 8)
               + rect(36, 46, 28, 24, 4, fill="#3aa8f0", stroke=INK, width=5)
               + path("M 42 46 L 42 38 C 42 28 58 28 58 38 L 58 46", width=6),
    "house": white("M 50 10 L 92 48 L 80 48 L 80 88 L 58 88 L 58 64 L 42 64 L 42 88 L 20 88 L 20 48 L 8 48 Z", 8),
    "camera": white("M 10 34 C 10 28 14 26 20 26 L 32 26 L 38 14 L 62 14 L 68 26 L 80 26 C 86 26 90 28 90 34 "
                    "L 90 78 C 90 84 86 86 80 86 L 20 86 C 14 86 10 84 10 78 Z", 8)
              + circle(50, 56, 18, fill="#3aa8f0", stroke=INK, width=7) + circle(44, 50, 5, fill="#ffffff", stroke=None),
    "pen": group(path("M 14 86 L 22 64 L 70 16 L 84 30 L 36 78 Z", fill="#ffd23f", stroke=INK, width=8)
                 + path("M 14 86 L 22 64 L 36 78 Z", fill="#f5d7a1", stroke=INK, width=6)
                 + path("M 62 24 L 76 38", stroke=INK, width=6)),
    "eraser": group(path("M 12 66 L 52 26 L 86 60 L 56 90 L 36 90 Z", fill="#ff8fc8", stroke=INK, width=8)
                    + path("M 12 66 L 32 46 L 66 80 L 56 90 L 36 90 Z", fill="#ffffff", stroke=INK, width=6)),
    "comb": rect(10, 20, 80, 22, 8, fill="#ffffff", stroke=INK, width=7)
            + path(" ".join(f"M {x} 42 L {x} 78" for x in range(18, 90, 12)), stroke=INK, width=14)
            + path(" ".join(f"M {x} 42 L {x} 76" for x in range(18, 90, 12)), stroke="#ffffff", width=6),
    "glasses": path("M 8 44 L 92 44", stroke=INK, width=8)
               + circle(28, 52, 18, fill="#bfe6ff", stroke=INK, width=8) + circle(72, 52, 18, fill="#bfe6ff",
                                                                                   stroke=INK, width=8),
    "cap": white("M 14 62 C 14 30 30 16 52 16 C 74 16 88 30 88 62 Z", 8)
           + path("M 10 62 L 92 62 C 98 70 96 76 90 76 L 10 76 C 4 76 4 66 10 62 Z", fill="#ffd23f", stroke=INK,
                  width=7),
    "bow": path("M 48 50 L 10 28 C 4 42 4 58 10 72 Z M 52 50 L 90 28 C 96 42 96 58 90 72 Z", fill="#ffffff",
                stroke=INK, width=8) + rect(38, 38, 24, 24, 7, fill="#ffd23f", stroke=INK, width=7),
    "shirt": white("M 30 12 L 40 12 C 42 22 58 22 60 12 L 70 12 L 94 32 L 82 48 L 74 40 L 74 90 L 26 90 L 26 40 "
                   "L 18 48 L 6 32 Z", 8),
    "tick": path("M 16 52 L 40 76 L 86 24", stroke=INK, width=30) + path("M 16 52 L 40 76 L 86 24", stroke="#ffffff",
                                                                         width=16),
}


def music_button(on):
    icon = ICONS["note"]
    if not on:
        icon += path("M 14 14 L 86 86", stroke=INK, width=24) + path("M 14 14 L 86 86", stroke="#ff5a5a", width=12)
    return round_button(96, "#9b6bd6" if on else "#a9a1b6", icon)


def swatch(colour):
    s = 100
    b = circle(50, 53, 44, fill=INK, stroke=None, extra=' opacity="0.25"')
    b += circle(50, 50, 44, fill="#ffffff", stroke=INK, width=LINE)
    b += circle(50, 50, 31, fill=colour, stroke=INK, width=5)
    b += path("M 34 38 Q 40 28 52 28", stroke="#ffffff", width=6, extra=' opacity="0.7"')
    return doc(s, s, b)


def dialog_background():
    w, h = 650, 400
    b = rect(6, 10, w - 12, h - 14, 46, fill=INK, stroke=None, extra=' opacity="0.35"')
    b += rect(6, 4, w - 12, h - 14, 46, fill="#5a3fa8", stroke=INK, width=8)
    b += rect(24, 22, w - 48, h - 50, 32, fill="#6d52bd", stroke="#8f78d8", width=5)
    for x, y in ((60, 56), (w - 60, 56)):
        b += path(star(x, y, 18, 8), fill="#ffd23f", stroke=INK, width=4)
    return doc(w, h, b)


def dialog_button(positive):
    w, h = 200, 104
    colour = "#42c463" if positive else "#ef5a5a"
    icon = ICONS["tick"] if positive else ICONS["close"]
    b = rect(6, 10, w - 12, h - 14, 34, fill=INK, stroke=None, extra=' opacity="0.3"')
    b += rect(6, 4, w - 12, h - 14, 34, fill=colour, stroke=INK, width=LINE)
    b += path("M 30 24 L 120 24", stroke="#ffffff", width=7, extra=' opacity="0.4"')
    b += group(icon, f"translate({w / 2 - 34} {h / 2 - 39}) scale(0.68)")
    return doc(w, h, b)


def disc(size, radius=None):
    r = radius if radius is not None else size / 2 - 1
    return doc(size, size, circle(size / 2, size / 2, r, fill="#ffffff", stroke=None))


def pen_cursor():
    # the pencil's tip is the picture's lower-left corner
    b = path("M 0 72 L 8 48 L 52 4 L 68 20 L 24 64 Z", fill="#ffd23f", stroke=INK, width=5)
    b += path("M 0 72 L 8 48 L 24 64 Z", fill="#f5d7a1", stroke=INK, width=4)
    b += path("M 0 72 L 3 62 L 10 69 Z", fill=INK, stroke=None)
    return doc(72, 72, b)


def eraser_cursor():
    b = group(rect(-22, -30, 44, 60, 10, fill="#ff8fc8", stroke=INK, width=5)
              + rect(-22, 6, 44, 24, 8, fill="#ffffff", stroke=INK, width=4), "translate(36 36) rotate(30)")
    return doc(72, 72, b)


def pictures():
    out = {
        "bg_ipad.png": home_background(),
        "select_bg_ipad.png": select_background(),
        "gamelayer_bg_ipad.png": game_background(),
        "select_board.png": select_board(),
        "model_white.png": portrait("w", 1, "#bfe6ff"),
        "model_yellow.png": portrait("y", 2, "#c9f2c0"),
        "model_black.png": portrait("b", 3, "#ffd9a8"),
        "play.png": round_button(240, "#42c463", ICONS["play"]),
        "privacy_policy.png": round_button(96, "#3aa8f0", ICONS["privacy"]),
        "music_1.png": music_button(True),
        "music_2.png": music_button(False),
        "more_games.png": round_button(96, "#ff8a5c", ICONS["more"]),
        "back.png": round_button(96, "#ffb020", ICONS["back"]),
        "next.png": round_button(96, "#42c463", ICONS["next"]),
        "close.png": round_button(96, "#ef5a5a", ICONS["close"]),
        "hair.png": square_button(116, "#9b6bd6", ICONS["comb"]),
        "glasses.png": square_button(116, "#3aa8f0", ICONS["glasses"]),
        "cap.png": square_button(116, "#ef5a5a", ICONS["cap"]),
        "decorate.png": square_button(116, "#ff8fc8", ICONS["bow"]),
        "clothes.png": square_button(116, "#42c463", ICONS["shirt"]),
        "black.png": swatch("#000000"),
        "blue.png": swatch("#00ffff"),
        "green.png": swatch("#1aff00"),
        "red.png": swatch("#ff0000"),
        "yellow.png": swatch("#ffff00"),
        "signature.png": round_button(92, "#ffb020", ICONS["house"]),
        "photo.png": round_button(92, "#3aa8f0", ICONS["camera"]),
        "pen.png": round_button(92, "#42c463", ICONS["pen"]),
        "eraser.png": round_button(92, "#ff8fc8", ICONS["eraser"]),
        "dialog_bg.png": dialog_background(),
        "dialog_btn_positive.png": dialog_button(True),
        "dialog_btn_negative.png": dialog_button(False),
        "solid_brush.png": disc(64),
        "warter_brush.png": disc(120),
        "pen_brush_1.png": disc(18),
        "pen_brush_3.png": disc(56),
        "pen_1.png": pen_cursor(),
        "eraser1.png": eraser_cursor(),
    }
    return out
