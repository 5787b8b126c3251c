"""Hairstyles 1 to 9, drawn on the head of the model space.

Styles 1, 4 and 5 are the natural hair of men 1, 2 and 3; style 9 has one
picture per man in his own hair colour and texture.
"""

import math

from svg import INK, LINE, circle, fmt, group, part, path

HAIR_AT = (376, 762)
HAIR_BOX = (520, 480)
# The parts of the head the hair must leave free (the face below the hairline).
FACE_CUT = "M 204 600 L 204 318 C 250 270 320 252 380 252 C 440 252 510 270 556 318 L 556 600 Z"
HAIRLINE = "M 204 318 C 250 270 320 252 380 252 C 440 252 510 270 556 318"

NATURAL = {1: "#8a5a3b", 2: "#2b211e", 3: "#1f1614"}


def darker(hex_colour, k=0.72):
    r, g, b = (int(hex_colour[i : i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


def cloud(circles, fill, cut=None, name="c"):
    """Circles merged into one outlined shape (outline under fill)."""
    strokes = "".join(circle(x, y, r + LINE / 2, fill=INK, stroke=None) for x, y, r in circles)
    fills = "".join(circle(x, y, r - LINE / 2, fill=fill, stroke=None) for x, y, r in circles)
    highlights = "".join(
        circle(x - r * 0.3, y - r * 0.3, r * 0.35, fill="#ffffff", stroke=None, extra=' opacity="0.12"')
        for x, y, r in circles
    )
    body = strokes + fills + highlights
    if cut is None:
        return body, ""
    mask = (
        f'<mask id="{name}" maskUnits="userSpaceOnUse" x="-2000" y="-2000" width="5000" height="5000">'
        f'<rect x="-2000" y="-2000" width="5000" height="5000" fill="#fff"/>'
        f'<path d="{cut}" fill="#000"/></mask>'
    )
    return f'<g mask="url(#{name})">{body}</g>' + path(HAIRLINE, width=LINE), mask


def arc_circles(cx, cy, rx, ry, a0, a1, count, r, jitter=0.0):
    out = []
    for i in range(count):
        a = math.radians(a0 + (a1 - a0) * i / (count - 1))
        rr = r * (1 + jitter * math.sin(i * 2.7))
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a), rr))
    return out


def side_swept(colour):
    d = (
        "M 186 410 C 168 250 240 124 380 122 C 520 120 596 236 576 410 "
        "C 566 350 552 306 532 280 C 470 262 396 270 336 236 C 300 268 244 276 216 304 "
        "C 202 334 194 366 186 410 Z"
    )
    strands = path("M 250 200 C 300 170 360 168 420 190", stroke=darker(colour), width=8)
    strands += path("M 300 236 C 350 210 420 206 480 226", stroke=darker(colour), width=8)
    return path(d, fill=colour) + strands


def straight_fringe(colour):
    d = (
        "M 186 416 C 166 240 240 116 380 114 C 520 116 594 240 574 416 L 560 306 "
        "C 546 286 524 276 504 282 L 474 252 L 446 284 L 408 248 L 372 286 L 334 250 "
        "L 298 288 L 262 262 C 228 274 208 300 202 330 Z"
    )
    shine = path("M 292 160 C 330 140 390 138 430 150", stroke="#ffffff", width=9, extra=' opacity="0.35"')
    return path(d, fill=colour) + shine


def coils(colour, name):
    pts = arc_circles(380, 330, 186, 196, 180, 360, 16, 30, 0.15)
    pts += arc_circles(380, 320, 130, 130, 200, 340, 8, 34)
    pts += [(380, 190, 70), (300, 220, 50), (460, 220, 50)]
    body, mask = cloud(pts, colour, FACE_CUT, name)
    texture = "".join(
        path(f"M {fmt(x - 10)} {fmt(y)} q 10 -10 20 0", stroke=darker(colour, 1.9), width=4, extra=' opacity="0.5"')
        for x, y, _ in pts[::2]
    )
    return body + f'<g mask="url(#{name})">{texture}</g>', mask


def spiky(colour):
    pts = []
    tips = [(196, 300), (214, 190), (270, 110), (340, 60), (420, 60), (490, 110), (546, 190), (566, 300)]
    bases = [(200, 370), (222, 250), (280, 180), (344, 150), (416, 150), (480, 180), (538, 250), (560, 370)]
    d = "M 192 420 "
    for (bx, by), (tx, ty) in zip(bases, tips):
        d += f"L {bx} {by} L {tx} {ty} "
    d += "L 568 420 C 560 330 540 300 520 290 C 460 262 300 262 240 290 C 220 300 200 330 192 420 Z"
    return path(d, fill=colour) + path("M 300 200 L 330 120 M 400 196 L 420 120", stroke="#ffffff", width=7,
                                       extra=' opacity="0.35"')


def quiff(colour):
    d = (
        "M 190 400 C 176 280 210 200 270 170 C 250 120 300 56 400 52 C 470 50 540 90 520 140 "
        "C 580 180 590 300 572 400 C 560 340 548 306 528 290 C 470 270 400 280 330 258 "
        "C 290 272 240 280 220 300 C 204 330 196 360 190 400 Z"
    )
    return path(d, fill=colour) + path("M 300 130 C 350 90 430 80 480 104", stroke="#ffffff", width=9,
                                       extra=' opacity="0.4"')


def mohawk(colour, skin_shade="#000000"):
    sides = path(
        "M 196 380 C 190 260 260 170 380 166 C 500 170 570 260 564 380 C 550 320 520 290 480 280 "
        "C 420 268 340 268 280 280 C 240 290 210 320 196 380 Z",
        fill=skin_shade, stroke=None, extra=' opacity="0.18"',
    )
    d = "M 330 290 L 318 200 L 300 150 L 344 160 L 340 90 L 380 120 L 392 40 L 424 116 L 456 76 L 444 160 L 474 170 L 440 210 L 434 290 C 400 278 360 278 330 290 Z"
    return sides + path(d, fill=colour)


def long_wavy(colour):
    d = (
        "M 150 490 C 176 460 150 420 170 380 C 190 340 160 300 180 260 C 200 170 270 116 380 114 "
        "C 490 116 560 170 580 260 C 600 300 570 340 590 380 C 610 420 584 460 610 490 "
        "C 580 500 552 480 548 450 C 556 400 556 350 548 310 C 520 270 440 252 380 258 "
        "C 320 252 240 270 212 310 C 204 350 204 400 212 450 C 208 480 180 500 150 490 Z"
    )
    waves = path("M 176 300 C 196 330 176 360 196 390", stroke=darker(colour), width=7)
    waves += path("M 584 300 C 564 330 584 360 564 390", stroke=darker(colour), width=7)
    waves += path("M 270 170 C 320 146 400 140 460 156", stroke="#ffffff", width=9, extra=' opacity="0.35"')
    return path(d, fill=colour) + waves


def afro(colour, name):
    pts = arc_circles(380, 250, 200, 190, 150, 390, 20, 44, 0.12)
    pts += [(380, 250, 170), (300, 200, 90), (460, 200, 90)]
    return cloud(pts, colour, FACE_CUT, name)


def bun(colour, man, name):
    cap = path(
        "M 188 400 C 172 250 240 132 380 130 C 520 132 588 250 572 400 C 560 340 546 300 526 282 "
        "C 470 262 290 262 234 282 C 214 300 200 340 188 400 Z",
        fill=colour,
    )
    tie = path("M 344 132 C 360 146 400 146 416 132", stroke="#e94f64", width=14)
    if man == 3:
        knot, mask = cloud(arc_circles(380, 84, 44, 40, 0, 330, 10, 24) + [(380, 84, 40)], colour, None, name)
        return knot + cap + tie, mask
    knot = circle(380, 86, 60, fill=colour) + path("M 340 80 C 360 50 400 50 420 74", stroke=darker(colour, 1.8),
                                                    width=7, extra=' opacity="0.6"')
    return knot + cap + tie, ""


def style_body(n, man=1):
    """(body, defs) of hairstyle n in model space; man picks style 9's variant."""
    if n == 1:
        return side_swept(NATURAL[1]), ""
    if n == 2:
        return spiky("#f28c28"), ""
    if n == 3:
        return quiff("#f5c84c"), ""
    if n == 4:
        return straight_fringe(NATURAL[2]), ""
    if n == 5:
        return coils(NATURAL[3], "coils")
    if n == 6:
        return mohawk("#3aa8f0"), ""
    if n == 7:
        return long_wavy("#f27eb8"), ""
    if n == 8:
        return afro("#9b6bd6", "afro")
    return bun(NATURAL[man], man, f"bun{man}")


# Box of model space that shows every style well in an icon.
ICON_VIEW = (130, 20, 500, 520)


def pictures():
    out = {}
    for n in range(1, 9):
        body, defs = style_body(n)
        out[f"hair_0{n}.png"] = part(body, HAIR_AT, HAIR_BOX, defs)
    for man in (1, 2, 3):
        body, defs = style_body(9, man)
        out[f"hair_09_{man}.png"] = part(body, HAIR_AT, HAIR_BOX, defs)
    return out
