"""What the grooming tools paint and remove on the face: the beard layers,
bubbles, foam, ointment, after-shave, red spots, cuts and the two single hairs.

Pictures the painters reveal must be opaque where they should show, since the
painter acts only where the target picture's alpha passes its test.
"""

import random

from svg import INK, LINE, circle, ellipse, part, path, star

BEARD_AT = (376, 460)
BEARD_BOX = (440, 360)
BUBBLE_BOX = (520, 600)
WASH_BOX = (440, 400)

BEARD = (
    "M 198 440 C 196 604 262 736 380 744 C 498 736 564 604 562 440 C 550 500 522 522 494 528 "
    "C 470 500 440 478 380 480 C 320 478 290 500 266 528 C 238 522 210 500 198 440 Z"
)
BEARD_COLOUR = "#5b3a26"


def beard_main():
    body = path(BEARD, fill=BEARD_COLOUR)
    rng = random.Random(7)
    strokes = []
    for _ in range(90):
        x = rng.uniform(230, 530)
        y = rng.uniform(545, 690)
        if abs(x - 380) > 160 - (y - 540) * 0.4 + 20:
            continue
        strokes.append(f"M {x:.0f} {y:.0f} q {rng.uniform(-6, 6):.0f} 14 {rng.uniform(-4, 4):.0f} 24")
    body += path(" ".join(strokes), stroke="#7d5538", width=5)
    # Moustache curls over the upper lip.
    body += path("M 300 512 C 320 478 360 478 380 494 C 400 478 440 478 460 512", stroke="#7d5538", width=7)
    return part(body, BEARD_AT, BEARD_BOX)


def beard_stubble():
    body = path(BEARD, fill=BEARD_COLOUR, stroke=None, extra=' opacity="0.42"')
    rng = random.Random(11)
    dots = "".join(
        circle(rng.uniform(220, 540), rng.uniform(500, 730), 2.5, fill="#3b2418", stroke=None)
        for _ in range(260)
    )
    clip = f'<clipPath id="b"><path d="{BEARD}"/></clipPath>'
    return part(body + f'<g clip-path="url(#b)">{dots}</g>', BEARD_AT, BEARD_BOX, clip)


def foam():
    clip = f'<clipPath id="f"><path d="{BEARD}"/></clipPath>'
    rng = random.Random(5)
    puffs = "".join(
        circle(rng.uniform(200, 560), rng.uniform(470, 740), rng.uniform(16, 30), fill="#e7f3ff", stroke=None)
        for _ in range(70)
    )
    edge = path(BEARD, fill="#ffffff", stroke="#b9d6ef", width=10)
    return part(edge + f'<g clip-path="url(#f)">{puffs}</g>' + path(BEARD, stroke="#9cc3e6", width=4),
                BEARD_AT, BEARD_BOX, clip)


def bubbles():
    rng = random.Random(3)
    cx, cy = BEARD_AT[0], 1024 - BEARD_AT[1]
    out = []
    for _ in range(260):
        x = rng.uniform(cx - 240, cx + 240)
        y = rng.uniform(cy - 280, cy + 280)
        if ((x - cx) / 250) ** 2 + ((y - cy) / 290) ** 2 > 1:
            continue
        r = rng.uniform(16, 34)
        out.append(circle(x, y, r, fill="#d8efff", stroke="#ffffff", width=4, extra=' fill-opacity="0.8"'))
        out.append(circle(x - r * 0.35, y - r * 0.35, r * 0.22, fill="#ffffff", stroke=None))
    return part("".join(out), BEARD_AT, BUBBLE_BOX)


WASH = (
    "M 200 420 C 200 330 270 396 380 396 C 490 396 560 330 560 420 C 566 580 500 744 380 752 "
    "C 260 744 194 580 200 420 Z"
)


def ointment():
    body = path(WASH, fill="#fff3cf", stroke=None, extra=' opacity="0.92"')
    rng = random.Random(9)
    clip = f'<clipPath id="o"><path d="{WASH}"/></clipPath>'
    body += '<g clip-path="url(#o)">' + "".join(
        ellipse(rng.uniform(240, 520), rng.uniform(430, 720), rng.uniform(20, 40), 10, fill="#ffffff", stroke=None,
                extra=' opacity="0.8"')
        for _ in range(26)
    ) + "</g>"
    return part(body, BEARD_AT, WASH_BOX, clip)


def after_shave():
    body = path(WASH, fill="#8ee6dc", stroke=None, extra=' opacity="0.6"')
    rng = random.Random(4)
    body += "".join(
        path(star(rng.uniform(230, 530), rng.uniform(420, 720), 14, 5, 4), fill="#ffffff", stroke=None)
        for _ in range(22)
    )
    return part(body, BEARD_AT, WASH_BOX)


def spots(centre_up, size, marks):
    """Marks are (dx, dy) from the picture's centre, right and up, so they lie
    in the quarter the game tests for a hit."""
    cx, cy = centre_up[0], 1024 - centre_up[1]
    body = ""
    for dx, dy, r in marks:
        body += circle(cx + dx, cy - dy, r + 4, fill="#f7a1a1", stroke=None, extra=' opacity="0.7"')
        body += circle(cx + dx, cy - dy, r, fill="#e5484d", stroke="#b92f35", width=2.5)
        body += circle(cx + dx - r * 0.3, cy - dy - r * 0.3, r * 0.3, fill="#ffd0d0", stroke=None)
    return part(body, centre_up, size)


def cuts(centre_up, size, lines):
    cx, cy = centre_up[0], 1024 - centre_up[1]
    body = ""
    for x0, y0, x1, y1 in lines:
        d = f"M {cx + x0} {cy - y0} L {cx + x1} {cy - y1}"
        body += path(d, stroke="#f6b3b3", width=12)
        body += path(d, stroke="#c7262e", width=5)
    return part(body, centre_up, size)


def single_hair(centre_up, size, flip):
    cx, cy = centre_up[0], 1024 - centre_up[1]
    f = flip
    d = (f"M {cx + 18 * f} {cy - 30} C {cx - 6 * f} {cy - 20} {cx + 16 * f} {cy} {cx - 4 * f} {cy + 10} "
         f"C {cx - 20 * f} {cy + 18} {cx - 6 * f} {cy + 30} {cx - 18 * f} {cy + 34}")
    body = path(d, stroke="#f4e6d8", width=13) + path(d, stroke="#2a1a12", width=7)
    return part(body, centre_up, size)


def pictures():
    return {
        "beard_m_01.png": beard_main(),
        "beard_m_02.png": beard_stubble(),
        "foam.png": foam(),
        "hubble_hubble.png": bubbles(),
        "yaogao.png": ointment(),
        "shave_after.png": after_shave(),
        "red_spot_01.png": spots((261, 442), (120, 120), [(14, 14, 7), (34, 30, 9), (22, 46, 6), (46, 10, 6)]),
        "red_spot_02.png": spots((512, 437), (100, 120), [(13, 14, 7), (26, 32, 8), (13, 48, 6)]),
        "cut_01.png": cuts((475, 405), (120, 120), [(9, 10, 40, 22), (12, 36, 38, 44)]),
        "cut_02.png": cuts((242, 452), (120, 120), [(8, 14, 42, 24), (14, 38, 40, 48)]),
        "beard_01.png": single_hair((257, 380), (60, 80), 1),
        "beard_02.png": single_hair((482, 372), (60, 80), -1),
    }
