"""The eleven grooming tools, the tray plate and the held pictures.

A held picture is drawn upright as a hand holds it. Its working tip sits at the
offset, from the picture's centre (x right, y up), at which the game applies
the tool; TIPS lists them and the drawings are built around those points.
The tray picture is the same drawing fitted into a tray slot.
"""

from svg import INK, LINE, circle, doc, ellipse, fmt, group, nested, path, rect

SLOT = (220, 190)
TIPS = {3: (-172, 268), 4: (4, 84), 6: (-38, 91), 7: (-25, 84), 8: (-53, 90), 10: (0, -80), 11: (-43, 101)}
HELD_SIZES = {1: (220, 200), 2: (220, 220), 3: (420, 960), 4: (150, 260), 5: (230, 200), 6: (200, 280),
              7: (180, 280), 8: (160, 240), 9: (230, 200), 10: (200, 240), 11: (180, 260)}
METAL = "#c9d3dc"
METAL_DARK = "#8d9aa6"


def tip_point(n):
    """The tip in SVG coordinates of the held picture."""
    w, h = HELD_SIZES[n]
    dx, dy = TIPS[n]
    return w / 2 + dx, h / 2 - dy


def towel_folded(main, stripe):
    body = path("M 24 70 C 24 52 36 44 56 44 L 170 44 C 190 44 198 56 198 74 L 198 160 C 198 176 188 184 170 184 "
                "L 50 184 C 32 184 24 174 24 158 Z", fill=main)
    body += path("M 24 100 L 198 100 M 24 124 L 198 124", stroke=stripe, width=12)
    body += path("M 24 70 C 60 84 160 84 198 70", width=5)
    body += path("M 36 184 L 36 196 M 60 184 L 60 196 M 84 184 L 84 196 M 108 184 L 108 196 M 132 184 L 132 196 "
                 "M 156 184 L 156 196 M 180 184 L 180 196", stroke=INK, width=4)
    return body


def towel_rolled(main, stripe):
    body = path("M 40 48 L 186 48 C 214 48 222 72 222 100 C 222 128 214 152 186 152 L 40 152 Z", fill=main)
    body += path("M 88 48 L 88 152 M 136 48 L 136 152", stroke=stripe, width=14)
    body += path("M 40 48 L 186 48 C 214 48 222 72 222 100 C 222 128 214 152 186 152 L 40 152", width=LINE)
    body += ellipse(40, 100, 30, 52, fill=main)
    body += path("M 40 72 C 22 74 22 126 40 128 C 56 126 56 84 40 84 C 32 86 32 112 40 114", width=5)
    # little wavy lines: it is hot
    for x in (90, 140, 190):
        body += path(f"M {x} 36 C {x - 12} 26 {x + 12} 16 {x} 4", stroke="#ff8a5c", width=6)
    return group(body, "translate(0 24)")


def bath_flower():
    out = []
    import math

    pts = [(110 + 62 * math.cos(math.radians(a)), 120 + 58 * math.sin(math.radians(a)), 44) for a in range(0, 360, 40)]
    pts.append((110, 120, 60))
    out.append("".join(circle(x, y, r + LINE / 2, fill=INK, stroke=None) for x, y, r in pts))
    out.append("".join(circle(x, y, r - LINE / 2, fill="#ff8fc8", stroke=None) for x, y, r in pts))
    for x, y, r in pts:
        out.append(path(f"M {fmt(x - r * 0.5)} {fmt(y)} Q {fmt(x)} {fmt(y - r * 0.5)} {fmt(x + r * 0.5)} {fmt(y)}",
                        stroke="#ffd1ea", width=5))
    out.append(path("M 110 62 C 90 20 130 8 140 30 C 146 44 128 56 116 62", stroke="#5ec4e8", width=9))
    out.append(path("M 110 62 C 90 20 130 8 140 30 C 146 44 128 56 116 62", width=3))
    return "".join(out)


def shower_held():
    tx, ty = tip_point(3)  # (38, 212): centre of the spray face
    out = []
    out.append(path("M 262 400 C 300 520 230 600 270 700 C 310 800 360 860 350 980", stroke=INK, width=44))
    out.append(path("M 262 400 C 300 520 230 600 270 700 C 310 800 360 860 350 980", stroke="#b7c4cf", width=30))
    out.append(path("M 262 400 C 300 520 230 600 270 700 C 310 800 360 860 350 980", stroke="#ffffff", width=8,
                    extra=' stroke-dasharray="6 22" opacity="0.8"'))
    # handle
    out.append(path("M 84 170 L 130 134 L 286 400 C 290 416 260 430 250 416 Z", fill="#4fb3e8"))
    out.append(path("M 124 164 L 262 396", stroke="#ffffff", width=8, extra=' opacity="0.5"'))
    # the head: a cone whose face looks down and to the left
    face = f"translate({fmt(tx + 8)} {fmt(ty - 8)}) rotate(45)"
    out.append(path("M -52 0 C -48 -90 48 -90 52 0 Z", fill="#e8eef3", extra=f' transform="{face}"'))
    out.append(ellipse(0, 0, 52, 15, fill=METAL, extra=f' transform="{face}"'))
    for i in range(-2, 3):
        out.append(circle(i * 17, 0, 3.5, fill=METAL_DARK, stroke=None, extra=f' transform="{face}"'))
    return "".join(out)


def foam_held():
    tx, ty = tip_point(4)  # (79, 46)
    out = []
    out.append(rect(22, 100, 106, 150, 22, fill="#4aa3f0"))
    out.append(rect(22, 136, 106, 56, 0, fill="#ffffff", stroke=None))
    out.append(path("M 22 136 L 128 136 M 22 192 L 128 192", width=5))
    out.append(circle(62, 164, 14, fill="#bfe4ff", stroke=INK, width=4) + circle(88, 158, 9, fill="#bfe4ff", stroke=INK, width=4))
    out.append(path("M 34 100 C 34 78 116 78 116 100 Z", fill=METAL))
    out.append(rect(tx - 16, ty + 8, 32, 34, 8, fill="#ffffff"))
    out.append(path(f"M {tx - 10} {ty + 10} L {tx} {ty - 4} L {tx + 10} {ty + 10}", fill="#ffffff"))
    out.append(circle(tx, ty - 14, 13, fill="#ffffff", stroke="#9cc3e6", width=4))
    out.append(path("M 40 120 L 40 230", stroke="#ffffff", width=8, extra=' opacity="0.45"'))
    return "".join(out)


def razor_held():
    tx, ty = tip_point(6)  # (62, 49)
    out = []
    out.append(path(f"M {tx + 6} {ty + 16} L 156 262", stroke=INK, width=34))
    out.append(path(f"M {tx + 6} {ty + 16} L 156 262", stroke="#ff7a59", width=20))
    for k in range(4):
        y = 150 + k * 26
        x = tx + 6 + (156 - tx - 6) * (y - ty - 16) / (262 - ty - 16)
        out.append(circle(x, y, 4, fill="#ffffff", stroke=None, extra=' opacity="0.7"'))
    head = f"translate({fmt(tx)} {fmt(ty)}) rotate(-20)"
    out.append(rect(-52, -16, 104, 32, 10, fill=METAL, extra=f' transform="{head}"'))
    out.append(path("M -46 -4 L 46 -4", stroke="#ffffff", width=5, extra=f' transform="{head}"'))
    out.append(path("M -50 14 L 50 14", stroke=METAL_DARK, width=5, extra=f' transform="{head}"'))
    return "".join(out)


def shaver_held():
    tx, ty = tip_point(7)  # (65, 56)
    out = []
    out.append(path("M 40 90 L 120 90 C 150 150 156 230 130 268 L 64 268 C 40 230 28 150 40 90 Z", fill="#3d4a63"))
    out.append(rect(72, 150, 44, 54, 14, fill="#6fd38f"))
    out.append(circle(94, 177, 9, fill="#ffffff", stroke=None))
    out.append(path("M 52 110 C 46 160 50 210 62 250", stroke="#ffffff", width=7, extra=' opacity="0.35"'))
    out.append(rect(tx - 52, ty - 22, 104, 50, 18, fill=METAL))
    for i in range(-3, 4):
        out.append(path(f"M {tx + i * 12} {ty - 14} L {tx + i * 12} {ty + 16}", stroke=METAL_DARK, width=4))
    return "".join(out)


def tweezers(pinched):
    tx, ty = tip_point(8)  # (27, 30)
    hx, hy = 136, 226
    length = ((tx - hx) ** 2 + (ty - hy) ** 2) ** 0.5
    px, py = -(ty - hy) / length, (tx - hx) / length
    open_by = 3 if pinched else 18
    out = []
    for side in (-1, 1):
        d = (f"M {fmt(hx + side * 9 * px)} {fmt(hy + side * 9 * py)} "
             f"L {fmt(tx + side * open_by * px)} {fmt(ty + side * open_by * py)}")
        out.append(path(d, stroke=INK, width=22))
        out.append(path(d, stroke="#f2b84b", width=10))
    out.append(circle(hx, hy, 16, fill="#f2b84b"))
    out.append(path(f"M {fmt(hx - 40)} {fmt(hy - 60)} L {fmt(hx - 70)} {fmt(hy - 120)}", stroke="#ffffff", width=4,
                    extra=' opacity="0.7"'))
    return "".join(out)


def ointment_held():
    tx, ty = tip_point(10)  # (100, 200)
    out = []
    out.append(path("M 46 22 L 154 22 L 146 150 C 140 168 120 176 112 180 L 88 180 C 80 176 60 168 54 150 Z",
                    fill="#ffffff"))
    out.append(path("M 46 22 L 154 22 L 152 38 L 48 38 Z", fill=METAL))
    out.append(rect(62, 70, 76, 54, 10, fill="#ff6f91"))
    out.append(path("M 86 97 L 114 97 M 100 83 L 100 111", stroke="#ffffff", width=9))
    out.append(rect(84, 180, 32, 18, 4, fill="#ff6f91"))
    out.append(path(f"M {tx - 10} {ty + 2} C {tx - 14} {ty + 26} {tx + 14} {ty + 26} {tx + 10} {ty + 2} Z",
                    fill="#fff3cf", width=4))
    return "".join(out)


def after_shave_held():
    tx, ty = tip_point(11)  # (47, 29)
    out = []
    out.append(path("M 52 120 C 52 100 70 92 90 92 L 130 92 C 150 92 166 100 166 120 L 166 236 C 166 248 156 254 144 254 "
                    "L 74 254 C 62 254 52 248 52 236 Z", fill="#6ad1d0", extra=' fill-opacity="0.95"'))
    out.append(path("M 66 130 L 66 230", stroke="#ffffff", width=8, extra=' opacity="0.5"'))
    out.append(rect(82, 150, 56, 60, 12, fill="#ffffff"))
    out.append(path("M 110 164 L 110 196 M 96 180 L 124 180", stroke="#6ad1d0", width=8))
    out.append(rect(92, 60, 36, 34, 6, fill=METAL))
    out.append(rect(80, 18, 56, 44, 12, fill="#2f6f9f"))
    out.append(rect(tx - 4, ty - 7, 40, 14, 5, fill=METAL))
    for k, (dx, dy) in enumerate(((-18, -10), (-22, 4), (-14, 16))):
        out.append(circle(tx + dx, ty + dy, 4, fill="#8ee6dc", stroke=None))
    return "".join(out)


HELD = {
    1: lambda: towel_folded("#7ed957", "#ffffff"),
    2: bath_flower,
    3: shower_held,
    4: foam_held,
    5: lambda: towel_rolled("#ff9ec4", "#ffffff"),
    6: razor_held,
    7: shaver_held,
    8: lambda: tweezers(False),
    9: lambda: towel_rolled("#8fc9ff", "#ffffff"),
    10: ointment_held,
    11: after_shave_held,
}


def held_picture(n, body=None):
    w, h = HELD_SIZES[n]
    return doc(w, h, body if body is not None else HELD[n]())


def tray_picture(n):
    w, h = HELD_SIZES[n]
    view = (0, 0, w, h)
    if n == 3:
        view = (0, 80, 420, 420)  # the head and the start of its hose
    sw, sh = SLOT
    fit = min(sw / view[2], sh / view[3], 1.0)
    pw, ph = round(view[2] * fit), round(view[3] * fit)
    return doc(pw, ph, nested(HELD[n](), view, 0, 0, pw, ph))


def plate():
    body = path("M 20 40 C 20 24 32 16 50 16 L 718 16 C 736 16 748 24 748 40 L 760 118 L 8 118 Z", fill="#f5d7a1")
    body += path("M 8 118 L 760 118 L 760 170 C 760 184 750 192 736 192 L 32 192 C 18 192 8 184 8 170 Z",
                 fill="#d9a55f")
    body += path("M 40 42 L 728 42", stroke="#ffffff", width=8, extra=' opacity="0.5"')
    body += path("M 40 156 L 728 156", stroke="#b9853f", width=6)
    return doc(768, 200, body)


def pictures():
    out = {"plate.png": plate()}
    for n in range(1, 12):
        out[f"tool{n}.png"] = tray_picture(n)
        out[f"tool{n}_2.png"] = held_picture(n)
    out["tool8_3.png"] = held_picture(8, tweezers(True))
    return out
