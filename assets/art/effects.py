"""The water-spray atlas and the steam particle system.

The atlas is a property list naming its texture and three frames
"spray_water_1.png" to "spray_water_3.png", in texture pixels with the
origin at the top-left. The game puts the spray's centre 258 points left of
and 148 below the shower head's nozzle, so each frame starts at its top-right
corner and sprays down and to the left.

The steam is a point emitter that puffs soft white clouds upwards.
"""

import math
import random

from svg import circle, doc, path

SPRAY_FRAME = (520, 300)
SPRAY_FRAMES = 3
STEAM_TEXTURE = "steam.png"


def spray_frame(k):
    """Frame k (1..3): the jets reach further in each frame."""
    w, h = SPRAY_FRAME
    nozzle = (w - 4, 6)
    reach = (0.42, 0.72, 1.0)[k - 1]
    rng = random.Random(20 + k)
    out = []
    for j in range(9):
        a = math.radians(200 + j * 6.5)
        length = (560 if j < 4 else 430) * reach * (0.9 + 0.1 * math.sin(j * 1.7))
        ex = nozzle[0] + length * math.cos(a)
        ey = nozzle[1] - length * math.sin(a)
        ex, ey = max(ex, 10), min(ey, h - 10)
        d = f"M {nozzle[0]:.1f} {nozzle[1]:.1f} L {ex:.1f} {ey:.1f}"
        out.append(path(d, stroke="#4fb3e8", width=12, extra=' opacity="0.55"'))
        out.append(path(d, stroke="#dff4ff", width=5, extra=' stroke-dasharray="26 14"'))
    for _ in range(int(40 * reach)):
        t = rng.uniform(0.2, 1.0) * reach
        a = math.radians(rng.uniform(198, 256))
        x = nozzle[0] + 520 * t * math.cos(a)
        y = nozzle[1] - 520 * t * math.sin(a)
        if 8 < x < w - 8 and 8 < y < h - 8:
            out.append(circle(x, y, rng.uniform(4, 9), fill="#bfe6ff", stroke="#4fb3e8", width=2.5))
    return "".join(out)


def spray_atlas():
    w, h = SPRAY_FRAME
    body = "".join(f'<g transform="translate(0 {(k - 1) * h})">{spray_frame(k)}</g>' for k in range(1, SPRAY_FRAMES + 1))
    return doc(w, h * SPRAY_FRAMES, body)


def steam_texture():
    grad = (
        '<radialGradient id="puff" cx="0.5" cy="0.5" r="0.5">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
        '<stop offset="0.55" stop-color="#ffffff" stop-opacity="0.6"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>'
    )
    return doc(64, 64, circle(32, 32, 32, fill="url(#puff)", stroke=None), defs=grad)


def plist(body):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
        f'<plist version="1.0">\n{body}</plist>\n'
    )


def value(v):
    if isinstance(v, str):
        return f"<string>{v}</string>"
    if isinstance(v, int):
        return f"<integer>{v}</integer>"
    return f"<real>{v:g}</real>"


def dictionary(entries, indent="  "):
    lines = [f"{indent}<dict>"]
    for key, v in entries:
        if isinstance(v, list):
            lines.append(f"{indent}  <key>{key}</key>")
            lines.append(dictionary(v, indent + "  ").rstrip("\n"))
        else:
            lines.append(f"{indent}  <key>{key}</key>{value(v)}")
    lines.append(f"{indent}</dict>")
    return "\n".join(lines) + "\n"


def spray_plist():
    w, h = SPRAY_FRAME
    frames = []
    for k in range(1, SPRAY_FRAMES + 1):
        frames.append((f"spray_water_{k}.png", [
            ("x", 0), ("y", (k - 1) * h), ("width", w), ("height", h),
            ("offsetX", 0), ("offsetY", 0), ("sourceWidth", w), ("sourceHeight", h),
        ]))
    return plist(dictionary([("texture", "SparyWaterAnimation.png"), ("frames", frames)]))


STEAM = [
    ("duration", -1.0),
    ("emissionRate", 24.0),
    ("maxParticles", 40),
    ("life", 1.4),
    ("lifeVariance", 0.4),
    ("angle", 90.0),
    ("angleVariance", 18.0),
    ("speed", 70.0),
    ("speedVariance", 20.0),
    ("gravityX", 0.0),
    ("gravityY", 20.0),
    ("sourcePositionVarianceX", 60.0),
    ("sourcePositionVarianceY", 10.0),
    ("startSize", 40.0),
    ("startSizeVariance", 10.0),
    ("endSize", 110.0),
    ("endSizeVariance", 20.0),
    ("startColorRed", 1.0),
    ("startColorGreen", 1.0),
    ("startColorBlue", 1.0),
    ("startColorAlpha", 0.7),
    ("startColorVarianceRed", 0.0),
    ("startColorVarianceGreen", 0.0),
    ("startColorVarianceBlue", 0.0),
    ("startColorVarianceAlpha", 0.1),
    ("endColorRed", 1.0),
    ("endColorGreen", 1.0),
    ("endColorBlue", 1.0),
    ("endColorAlpha", 0.0),
    ("endColorVarianceRed", 0.0),
    ("endColorVarianceGreen", 0.0),
    ("endColorVarianceBlue", 0.0),
    ("endColorVarianceAlpha", 0.0),
    ("textureFileName", STEAM_TEXTURE),
    ("blendSource", 1),
    ("blendDestination", 771),
]


def property_lists():
    return {"SparyWaterAnimation.plist": spray_plist(), "steam.plist": plist(dictionary(STEAM))}


def pictures():
    return {"SparyWaterAnimation.png": spray_atlas(), STEAM_TEXTURE: steam_texture()}
