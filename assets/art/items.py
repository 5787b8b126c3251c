"""Dress-up items (glasses, hats, accessories, clothes) and the chooser icons.

Items are drawn in model space around the face and body of the men (all three
share the same shapes), then cut around their placement points. Icons show
the same drawing fitted on a card.
"""

import math

import hair
from svg import INK, LINE, circle, doc, ellipse, fmt, group, nested, part, path, rect, star

GLASSES_AT, GLASSES_BOX = (383, 589), (400, 260)
HAT_AT, HAT_BOX = (367, 648), (560, 680)
ACCESSORY_AT, ACCESSORY_BOX = (397, -44), (520, 800)
CLOTHES_AT, CLOTHES_BOX = (385, 208), (768, 432)

EYES = (312, 456)
EYE_Y = 388
LENS_TINT = ' fill-opacity="0.28"'


def temples(colour="#3b2824"):
    return path("M 206 396 L 250 384 M 554 396 L 510 384", stroke=colour, width=10)


def pair(shape, frame, lens="#bfe6ff", lens_extra=LENS_TINT, width=10):
    """shape(x) gives the path of one lens centred on eye x."""
    out = temples()
    out += path(f"M {EYES[0] + 40} {EYE_Y - 6} Q 384 {EYE_Y - 24} {EYES[1] - 40} {EYE_Y - 6}", stroke=frame, width=width)
    for x in EYES:
        out += path(shape(x), fill=lens, stroke=None, extra=lens_extra)
        out += path(shape(x), stroke=INK, width=width + 6)
        out += path(shape(x), stroke=frame, width=width)
    return out


def circle_path(cx, cy, r):
    return f"M {cx - r} {cy} A {r} {r} 0 1 0 {cx + r} {cy} A {r} {r} 0 1 0 {cx - r} {cy} Z"


def rounded_rect_path(x, y, w, h, r):
    return (f"M {x + r} {y} L {x + w - r} {y} Q {x + w} {y} {x + w} {y + r} L {x + w} {y + h - r} "
            f"Q {x + w} {y + h} {x + w - r} {y + h} L {x + r} {y + h} Q {x} {y + h} {x} {y + h - r} "
            f"L {x} {y + r} Q {x} {y} {x + r} {y} Z")


def heart_path(cx, cy, s):
    return (f"M {cx} {cy + s * 0.9} C {cx - s * 1.6} {cy - s * 0.1} {cx - s * 0.9} {cy - s * 1.3} {cx} {cy - s * 0.45} "
            f"C {cx + s * 0.9} {cy - s * 1.3} {cx + s * 1.6} {cy - s * 0.1} {cx} {cy + s * 0.9} Z")


def glasses(n):
    if n == 1:
        return pair(lambda x: circle_path(x, EYE_Y, 50), "#2b2b2b")
    if n == 2:
        return pair(lambda x: rounded_rect_path(x - 58, EYE_Y - 40, 116, 80, 14), "#e94f4f")
    if n == 3:
        return pair(lambda x: f"M {x - 56} {EYE_Y - 36} L {x + 56} {EYE_Y - 36} C {x + 60} {EYE_Y + 20} {x + 30} "
                              f"{EYE_Y + 52} {x} {EYE_Y + 52} C {x - 30} {EYE_Y + 52} {x - 60} {EYE_Y + 20} {x - 56} "
                              f"{EYE_Y - 36} Z", "#d9a441", lens="#4b7bd1", lens_extra=' fill-opacity="0.55"', width=7)
    if n == 4:
        return pair(lambda x: heart_path(x, EYE_Y + 4, 44), "#ff5fa2", lens="#ff9fd0", lens_extra=' fill-opacity="0.6"')
    if n == 5:
        return pair(lambda x: star(x, EYE_Y, 66, 32), "#ffcc00", lens="#fff3a0", lens_extra=' fill-opacity="0.5"',
                    width=8)
    if n == 6:
        band = path("M 206 386 L 552 386", stroke="#3b2824", width=22)
        lens = rounded_rect_path(232, EYE_Y - 44, 304, 88, 40)
        return (band + path(lens, fill="#ff9d2e", stroke=None, extra=' fill-opacity="0.7"') + path(lens, width=16)
                + path(lens, stroke="#2f7fd9", width=9)
                + path("M 262 360 L 310 360", stroke="#ffffff", width=9, extra=' opacity="0.8"'))
    if n == 7:
        return pair(lambda x: (f"M {x - 60} {EYE_Y - 44} Q {x} {EYE_Y - 30} {x + 60} {EYE_Y - 44} "
                               f"Q {x + 56} {EYE_Y + 40} {x} {EYE_Y + 40} Q {x - 56} {EYE_Y + 40} {x - 60} {EYE_Y - 44} Z")
                    if x > 384 else
                    (f"M {x + 60} {EYE_Y - 44} Q {x} {EYE_Y - 30} {x - 60} {EYE_Y - 44} "
                     f"Q {x - 56} {EYE_Y + 40} {x} {EYE_Y + 40} Q {x + 56} {EYE_Y + 40} {x + 60} {EYE_Y - 44} Z"),
                    "#9b59d0")
    if n == 8:
        body = pair(lambda x: rounded_rect_path(x - 60, EYE_Y - 38, 120, 82, 30), "#1e1e1e", lens="#1e1e1e",
                    lens_extra=' fill-opacity="0.92"')
        for x in EYES:
            body += path(f"M {x - 38} {EYE_Y - 14} L {x - 14} {EYE_Y - 26}", stroke="#ffffff", width=8)
        return body
    if n == 9:
        body = pair(lambda x: circle_path(x, EYE_Y, 44), "#2b2b2b")
        body += path("M 384 400 C 400 430 416 466 400 476 C 390 482 376 482 366 476 C 352 466 368 430 384 400 Z",
                     fill="#f2a58a")
        body += path("M 300 504 C 320 470 370 476 384 490 C 398 476 448 470 468 504 C 440 496 410 500 384 508 "
                     "C 358 500 328 496 300 504 Z", fill="#3b2824")
        return body
    colours = ["#e94f4f", "#ff9d2e", "#ffd23f", "#5ccf6a", "#3aa8f0", "#9b59d0"]
    body = temples()
    for x in EYES:
        for k, c in enumerate(colours):
            body += circle(x, EYE_Y, 58 - k * 4, fill="none", stroke=c, width=5)
        body += circle(x, EYE_Y, 36, fill="#bfe6ff", stroke=INK, width=5, extra=LENS_TINT)
        body += circle(x, EYE_Y, 62, fill="none", stroke=INK, width=5)
    body += path(f"M 374 {EYE_Y - 8} Q 384 {EYE_Y - 20} 394 {EYE_Y - 8}", stroke="#3aa8f0", width=10)
    return body


def brimmed(crown, brim, band=None, band_colour=None):
    out = path(crown[0], fill=crown[1])
    if band:
        out += path(band, fill=band_colour)
    out += path(brim[0], fill=brim[1])
    return out


def hat(n):
    if n == 1:  # baseball cap
        return (path("M 200 270 C 196 150 270 96 370 96 C 470 96 540 150 540 270 Z", fill="#e94f4f")
                + path("M 370 96 L 370 270 M 280 120 C 300 180 300 230 296 270 M 460 120 C 440 180 440 230 444 270",
                       width=5)
                + circle(370, 94, 12, fill="#e94f4f")
                + path("M 190 268 L 550 268 C 600 270 640 290 630 306 C 560 300 400 290 190 292 Z", fill="#c73a3a"))
    if n == 2:  # top hat
        return brimmed(("M 250 250 L 262 40 L 476 40 L 488 250 Z", "#2b2b33"),
                       ("M 170 262 C 170 236 570 236 570 262 C 570 288 170 288 170 262 Z", "#2b2b33"),
                       "M 254 190 L 484 190 L 487 240 L 251 240 Z", "#e94f4f")
    if n == 3:  # cowboy hat
        return (path("M 110 246 C 150 300 600 300 628 246 C 600 216 560 250 520 240 L 140 240 C 120 236 110 240 110 246 Z",
                     fill="#b07a45")
                + path("M 240 246 C 230 130 270 80 310 90 C 340 100 360 120 370 110 C 380 120 400 100 430 90 "
                       "C 470 80 510 130 500 246 Z", fill="#c68b52")
                + path("M 244 214 L 496 214 L 498 244 L 242 244 Z", fill="#6b3f22"))
    if n == 4:  # wizard hat
        body = path("M 200 262 L 380 30 C 400 60 440 90 470 80 L 540 262 Z", fill="#6a4fc9")
        body += path("M 170 262 C 170 234 570 234 570 262 C 570 290 170 290 170 262 Z", fill="#5a3fb3")
        for x, y, r in ((340, 150, 22), (430, 200, 16), (400, 110, 12), (300, 220, 14)):
            body += path(star(x, y, r, r * 0.45), fill="#ffd23f", width=4)
        return body
    if n == 5:  # crown
        d = "M 226 260 L 210 110 L 290 180 L 370 80 L 450 180 L 530 110 L 514 260 Z"
        body = path(d, fill="#ffcc33") + path("M 226 226 L 514 226", width=5)
        for x, c in ((290, "#e94f4f"), (370, "#3aa8f0"), (450, "#5ccf6a")):
            body += circle(x, 244, 12, fill=c, width=4)
        for x, y in ((210, 110), (370, 80), (530, 110)):
            body += circle(x, y, 13, fill="#ffffff", width=5)
        return body
    if n == 6:  # party hat
        body = path("M 270 262 L 370 40 L 470 262 Z", fill="#3aa8f0")
        body += path("M 300 200 L 440 200 M 330 130 L 410 130", stroke="#ffd23f", width=14)
        body += path("M 270 262 L 370 40 L 470 262 Z")
        body += circle(370, 40, 26, fill="#ff5fa2")
        return body
    if n == 7:  # knit beanie
        body = path("M 196 300 C 186 150 270 90 370 90 C 470 90 554 150 544 300 Z", fill="#3d7fe0")
        for x in range(236, 520, 36):
            body += path(f"M {x} 150 L {x} 262", stroke="#2f66b8", width=8)
        body += rect(186, 246, 368, 64, 26, fill="#2f66b8")
        body += circle(370, 82, 38, fill="#ffffff")
        return body
    if n == 8:  # chef hat
        body = rect(246, 180, 248, 90, 10, fill="#ffffff")
        puff = [(290, 150, 60), (370, 110, 72), (450, 150, 60), (330, 170, 50), (410, 170, 50)]
        c, _ = hair.cloud(puff, "#ffffff")
        return c + body + path("M 290 200 L 290 260 M 370 200 L 370 260 M 450 200 L 450 260", stroke="#d6dde6",
                               width=6)
    if n == 9:  # pirate hat
        body = path("M 150 250 C 200 90 300 120 370 80 C 440 120 540 90 590 250 C 480 214 260 214 150 250 Z",
                    fill="#2b2b33")
        body += path("M 150 250 C 260 214 480 214 590 250", stroke="#ffcc33", width=8)
        body += path(star(370, 170, 34, 15), fill="#ffcc33", width=4)
        return body
    if n == 10:  # captain's cap
        return (path("M 200 210 C 170 150 250 100 370 100 C 490 100 570 150 540 210 Z", fill="#ffffff")
                + rect(220, 200, 300, 60, 10, fill="#1f3b73")
                + path("M 224 258 L 516 258 C 500 290 240 290 224 258 Z", fill="#222222")
                + path("M 300 206 L 440 206", stroke="#ffcc33", width=8)
                + path(star(370, 150, 22, 10), fill="#ffcc33", width=4))
    if n == 11:  # straw sun hat with a flower
        body = path("M 100 260 C 100 220 640 220 640 260 C 640 300 100 300 100 260 Z", fill="#f2cf6b")
        body += path("M 240 252 C 236 150 290 110 370 110 C 450 110 504 150 500 252 Z", fill="#f7dc8a")
        body += path("M 242 220 L 498 220 L 500 250 L 240 250 Z", fill="#ff7aa8")
        for a in range(0, 360, 72):
            x = 450 + 22 * math.cos(math.radians(a))
            y = 218 + 22 * math.sin(math.radians(a))
            body += circle(x, y, 16, fill="#ffffff", width=4)
        body += circle(450, 218, 12, fill="#ffcc33", width=4)
        return body
    if n == 12:  # bowler hat
        return (path("M 244 250 C 230 120 300 80 370 80 C 440 80 510 120 496 250 Z", fill="#3f8f5a")
                + path("M 248 212 L 492 212 L 496 244 L 244 244 Z", fill="#2b5e3d")
                + path("M 190 256 C 190 232 550 232 550 256 C 550 280 190 284 190 256 Z", fill="#3f8f5a")
                + path("M 300 120 C 330 100 380 96 410 104", stroke="#ffffff", width=8, extra=' opacity="0.4"'))
    if n == 13:  # helmet with horns
        body = path("M 220 150 C 170 140 130 90 150 30 C 170 80 200 100 240 110 Z", fill="#fff4dc")
        body += path("M 520 150 C 570 140 610 90 590 30 C 570 80 540 100 500 110 Z", fill="#fff4dc")
        body += path("M 196 290 C 186 150 270 92 370 92 C 470 92 554 150 544 290 Z", fill="#b9c4cf")
        body += path("M 370 92 L 370 290", stroke="#8d9aa6", width=12)
        body += rect(186, 262, 368, 40, 16, fill="#d9a441")
        for x in (230, 300, 440, 510):
            body += circle(x, 282, 7, fill="#8d6a2a", stroke=None)
        return body
    # propeller cap
    body = path("M 200 280 C 196 150 270 110 370 110 C 470 110 544 150 540 280 Z", fill="#ffd23f")
    body += path("M 370 110 C 300 120 250 190 246 280 L 310 280 C 320 200 340 140 370 110 Z", fill="#e94f4f", stroke=None)
    body += path("M 370 110 C 440 120 490 190 494 280 L 430 280 C 420 200 400 140 370 110 Z", fill="#3aa8f0", stroke=None)
    body += path("M 200 280 C 196 150 270 110 370 110 C 470 110 544 150 540 280 Z")
    body += rect(190, 270, 360, 30, 12, fill="#5ccf6a")
    body += path("M 370 110 L 370 74", width=10)
    body += path("M 370 70 C 320 40 270 60 280 76 C 300 90 340 80 370 70 C 400 60 460 50 460 70 C 450 90 410 86 370 70 Z",
                 fill="#e94f4f")
    body += circle(370, 70, 9, fill="#ffd23f", width=4)
    return body


def accessory(n):
    if n == 1:  # bow tie
        return (path("M 390 800 L 300 760 C 286 790 286 820 300 850 Z", fill="#e94f4f")
                + path("M 404 800 L 494 760 C 508 790 508 820 494 850 Z", fill="#e94f4f")
                + rect(374, 780, 46, 42, 12, fill="#c73a3a")
                + path("M 310 780 L 350 798 M 484 780 L 444 798", stroke="#ffffff", width=5, extra=' opacity="0.6"'))
    if n == 2:  # necktie
        return (path("M 372 810 L 422 810 L 432 850 L 452 1000 L 397 1060 L 342 1000 L 362 850 Z", fill="#3d7fe0")
                + path("M 362 880 L 446 950 M 352 950 L 450 1030", stroke="#ffd23f", width=12)
                + path("M 372 810 L 422 810 L 432 850 L 452 1000 L 397 1060 L 342 1000 L 362 850 Z")
                + path("M 360 780 L 434 780 L 424 830 L 370 830 Z", fill="#2f66b8"))
    if n == 3:  # medal
        return (path("M 330 760 L 380 930 L 414 930 L 464 760", stroke=INK, width=36)
                + path("M 330 760 L 380 930 M 464 760 L 414 930", stroke="#3aa8f0", width=22)
                + circle(397, 950, 50, fill="#ffcc33")
                + path(star(397, 950, 28, 12), fill="#ffe88a", width=4))
    if n == 4:  # striped scarf
        body = path("M 300 770 C 340 810 460 810 500 770 L 510 830 C 460 860 340 860 290 830 Z", fill="#e94f4f")
        body += path("M 440 830 L 470 980 L 530 970 L 496 826 Z", fill="#e94f4f")
        body += path("M 330 800 L 330 850 M 390 810 L 390 856 M 450 806 L 450 852 M 452 900 L 508 890 M 462 950 L 518 940",
                     stroke="#ffffff", width=14)
        body += path("M 470 980 L 466 1004 M 490 977 L 490 1000 M 510 974 L 514 998", width=6)
        return body
    if n == 5:  # bead necklace
        body = path("M 320 780 C 330 880 464 880 474 780", width=4)
        colours = ["#e94f4f", "#ffd23f", "#5ccf6a", "#3aa8f0", "#9b59d0"]
        for k in range(11):
            t = k / 10
            x = (1 - t) ** 3 * 320 + 3 * (1 - t) ** 2 * t * 330 + 3 * (1 - t) * t * t * 464 + t ** 3 * 474
            y = (1 - t) ** 3 * 780 + 3 * (1 - t) ** 2 * t * 880 + 3 * (1 - t) * t * t * 880 + t ** 3 * 780
            body += circle(x, y, 14, fill=colours[k % 5], width=5)
        return body
    if n == 6:  # flower garland
        body = ""
        colours = ["#ff5fa2", "#ffd23f", "#ff9d2e", "#ffffff"]
        for k in range(9):
            t = k / 8
            x = 300 + 194 * t
            y = 790 + 110 * math.sin(math.pi * t)
            for a in range(0, 360, 72):
                body += circle(x + 15 * math.cos(math.radians(a + k * 20)), y + 15 * math.sin(math.radians(a + k * 20)),
                               13, fill=colours[k % 4], width=4)
            body += circle(x, y, 9, fill="#ffcc33", width=3)
        return body
    # neckerchief
    return (path("M 300 790 C 360 820 434 820 494 790 L 397 930 Z", fill="#5ccf6a")
            + path("M 380 810 L 414 810 L 420 840 L 374 840 Z", fill="#3f9f52")
            + "".join(circle(x, y, 7, fill="#ffffff", stroke=None)
                      for x, y in ((350, 815), (440, 815), (397, 880), (372, 845), (424, 845))))


SHIRT = ("M 6 1040 C 20 890 140 816 296 798 C 326 846 436 846 466 798 C 622 816 746 890 760 1040 Z")


def clothes(n):
    colours = {1: "#e94f4f", 2: "#ffffff", 3: "#5ccf6a", 4: "#f8f8f2", 5: "#ffd23f", 6: "#2b2b33",
               7: "#ff9d2e", 8: "#9b59d0", 9: "#2bb5a8", 10: "#e23b3b", 11: "#f8f8f2", 12: "#ff7aa8"}
    base = colours[n]
    clip = '<clipPath id="s"><path d="' + SHIRT + '"/></clipPath>'
    body = path(SHIRT, fill=base)
    extra = ""
    if n == 2:
        extra = "".join(path(f"M 0 {y} L 768 {y}", stroke="#2f66b8", width=18) for y in range(850, 1040, 44))
    elif n == 3:
        extra = path("M 300 800 C 330 900 436 900 466 800", width=8) + path(
            "M 350 860 L 344 960 M 416 860 L 422 960", width=6) + rect(270, 940, 228, 90, 30, fill="#4bb85a")
    elif n == 4:
        extra = (path("M 296 798 L 350 880 L 382 830 Z", fill="#ffffff") + path("M 466 798 L 412 880 L 382 830 Z",
                                                                              fill="#ffffff")
                 + "".join(circle(384, y, 7, fill="#d6dde6", width=3) for y in (890, 950, 1010)))
    elif n == 5:
        extra = path(star(384, 940, 70, 30), fill="#ffffff", width=6)
    elif n == 6:
        extra = (path("M 300 800 L 384 1040 L 464 800 C 436 846 326 846 300 800 Z", fill="#ffffff")
                 + path("M 300 800 L 340 900 L 384 1040 M 464 800 L 424 900 L 384 1040", width=6)
                 + path("M 350 850 L 384 866 L 418 850 L 418 880 L 384 866 L 350 880 Z", fill="#e94f4f", width=4))
    elif n == 7:
        extra = "".join(circle(x, y, 14, fill="#ffffff", stroke=None)
                        for x in range(40, 760, 70) for y in range(860, 1040, 60) if (x // 70 + y // 60) % 2)
    elif n == 8:
        extra = path("M 0 930 " + " ".join(f"L {x} {930 + (30 if (x // 48) % 2 else -30)}" for x in range(48, 800, 48)),
                     stroke="#ffd23f", width=14)
    elif n == 9:
        extra = ""
        for x, y in ((120, 940), (270, 1000), (520, 900), (650, 990), (400, 990)):
            for a in range(0, 360, 72):
                extra += circle(x + 18 * math.cos(math.radians(a)), y + 18 * math.sin(math.radians(a)), 16,
                                fill="#ffffff", stroke=None)
            extra += circle(x, y, 10, fill="#ffcc33", stroke=None)
    elif n == 10:
        extra = (circle(384, 940, 66, fill="#ffd23f", width=6)
                 + path("M 396 890 L 360 946 L 392 946 L 372 992 L 412 928 L 382 928 Z", fill="#e23b3b", width=4))
    elif n == 11:
        extra = (path("M 236 1040 L 236 900 L 532 900 L 532 1040 Z", fill="#4a7bd1")
                 + path("M 250 830 L 280 910 M 518 830 L 488 910", stroke="#4a7bd1", width=30)
                 + circle(280, 912, 9, fill="#ffd23f", width=3) + circle(488, 912, 9, fill="#ffd23f", width=3)
                 + rect(330, 930, 108, 70, 10, fill="#3b66b0"))
    elif n == 12:
        body = path("M 150 1040 C 160 900 210 830 250 806 C 300 880 466 880 516 806 C 556 830 606 900 616 1040 Z",
                    fill=base)
        extra = "".join(circle(x, y, 9, fill="#ffffff", stroke=None)
                        for x in range(200, 600, 50) for y in (930, 990))
        return body + extra + path("M 150 1040 C 160 900 210 830 250 806 C 300 880 466 880 516 806 C 556 830 606 900 616 1040 Z")
    return body + f'<g clip-path="url(#s)">{extra}</g>' + path(SHIRT), clip


KINDS = {
    # kind: (count, draw, placement, box, icon view in model space, card colour)
    "glasses": (10, glasses, GLASSES_AT, GLASSES_BOX, (190, 310, 390, 210), "#e3f4ff"),
    "hat": (14, hat, HAT_AT, HAT_BOX, (96, 20, 548, 300), "#fff1d6"),
    "accessories": (7, accessory, ACCESSORY_AT, ACCESSORY_BOX, (250, 740, 294, 300), "#ffe3ef"),
    "clothes": (12, clothes, CLOTHES_AT, CLOTHES_BOX, (0, 780, 768, 260), "#e6f9e6"),
}

ICON = 170
MANNEQUIN = "#e6dcd2"


def body_and_defs(result):
    return result if isinstance(result, tuple) else (result, "")


# The chooser puts hat icons in rows 150 apart, every other kind 200 apart.
HAT_ICON_HEIGHT = 146


def card(colour, inner, height=ICON):
    return doc(ICON, height, rect(6, 6, ICON - 12, height - 12, 30, fill=colour, width=6) + inner)


def icon(body, view, colour, defs="", pad=18, height=ICON):
    return card(colour, nested(body, view, pad, pad - 4, ICON - 2 * pad, height - 2 * pad + 8, defs), height)


def hair_icon(n, man=1):
    from people import HEAD, SKINS

    skin = {1: MANNEQUIN, 2: MANNEQUIN, 3: MANNEQUIN}[man] if n != 9 else SKINS["wyb"[man - 1]]["skin"]
    body, defs = hair.style_body(n, man)
    head = path(HEAD, fill=skin) + ellipse(196, 424, 36, 56, fill=skin) + ellipse(564, 424, 36, 56, fill=skin)
    return icon(head + body, hair.ICON_VIEW, "#efe6ff", defs, pad=14)


def pictures():
    out = {}
    for kind, (count, draw, at, box, view, colour) in KINDS.items():
        for n in range(1, count + 1):
            body, defs = body_and_defs(draw(n))
            out[f"{kind}_0{n}.png"] = part(body, at, box, defs)
            height = HAT_ICON_HEIGHT if kind == "hat" else ICON
            out[f"icon_{kind}_0{n}.png"] = icon(body, view, colour, defs, height=height)
    for n in range(1, 9):
        out[f"icon_hair_0{n}.png"] = hair_icon(n)
    for man in (1, 2, 3):
        out[f"icon_hair_09_{man}.png"] = hair_icon(9, man)
    return out
