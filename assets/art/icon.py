"""The application icon: the warm-skinned man with his big beard, half of it
lathered, on a moss-green tile. One drawing, rendered at every hicolor size
and kept as SVG for the scalable folder. Shapes are large and outlines heavy
so that it still reads at 16 x 16.
"""

from svg import INK, circle, doc, ellipse, path, rect

APP_ID = "com.plumtide.Mossgrove"
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)

SKIN = "#f0bf7a"
BLUSH = "#ec9a6e"
HAIR = "#6b4226"
BEARD = "#8a5a34"
LIP = "#c26a50"
FOAM = "#ffffff"


def icon():
    defs = (
        '<linearGradient id="moss" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#8fd07a"/><stop offset="1" stop-color="#3f8f4a"/>'
        "</linearGradient>"
    )
    body = [
        rect(28, 28, 456, 456, r=104, fill="url(#moss)", stroke="#2f6b37", width=12),
        # Ears, then the head.
        ellipse(118, 250, 30, 44, fill=SKIN, width=12),
        ellipse(394, 250, 30, 44, fill=SKIN, width=12),
        circle(256, 236, 142, fill=SKIN, width=12),
        # Hair: a cap over the crown.
        path(
            "M 120 214 C 118 120 190 84 256 84 C 322 84 394 120 392 214 "
            "C 360 170 300 150 256 150 C 212 150 152 170 120 214 Z",
            fill=HAIR,
            width=12,
        ),
        # The beard from ear to ear, down past the chin.
        path(
            "M 122 250 C 128 330 160 450 256 456 C 352 450 384 330 390 250 "
            "C 360 300 320 300 256 300 C 192 300 152 300 122 250 Z",
            fill=BEARD,
            width=12,
        ),
        # Lather on his right cheek (the viewer's left).
        circle(170, 330, 38, fill=FOAM, width=10),
        circle(206, 380, 34, fill=FOAM, width=10),
        circle(160, 392, 26, fill=FOAM, width=10),
        circle(214, 328, 24, fill=FOAM, width=10),
        # Eyes, cheeks, a smile.
        ellipse(204, 220, 16, 22, fill=INK, stroke=None),
        ellipse(308, 220, 16, 22, fill=INK, stroke=None),
        circle(198, 212, 5, fill="#ffffff", stroke=None),
        circle(302, 212, 5, fill="#ffffff", stroke=None),
        ellipse(322, 270, 22, 14, fill=BLUSH, stroke=None),
        path("M 222 318 C 240 346 272 346 290 318", fill=LIP, width=10),
    ]
    return doc(512, 512, "".join(body), defs=defs)
