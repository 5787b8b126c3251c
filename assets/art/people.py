"""The three men: model images, eyes, mouths and expressions.

Each man is drawn with the same shapes and the same care; they differ in skin
tone and in their natural hair and brow colour. Everything is in model space.
"""

from svg import INK, LINE, circle, doc, ellipse, group, part, path

SKINS = {
    # prefix: skin, shade, lip, brow/hair colour, blush
    "w": dict(skin="#f9d8bf", shade="#e9b796", lip="#d77f73", brow="#7a4b2c", blush="#f3a29a"),
    "y": dict(skin="#f0bf7a", shade="#d69e58", lip="#c26a50", brow="#2b211e", blush="#ec9a6e"),
    "b": dict(skin="#8a5636", shade="#6c3f25", lip="#5a2f22", brow="#1f1614", blush="#a8523e"),
}

# Placement points (x, y measured up from the model's bottom edge).
EYE_AT = (384, 636)
MOUTH_AT = (383, 516)
EXPRESSION_AT = (382, 538)

EYE_BOX = (340, 140)
MOUTH_BOX = (190, 110)
EXPRESSION_BOX = (340, 330)

EYE_Y = 388  # SVG y of the eye centres
EYE_X = (312, 456)
MOUTH_Y = 508

HEAD = (
    "M 380 150 C 500 150 566 232 566 362 C 566 442 560 520 548 572 "
    "C 530 642 462 704 380 708 C 298 704 230 642 212 572 "
    "C 200 520 194 442 194 362 C 194 232 260 150 380 150 Z"
)


def model(prefix):
    return doc(768, 1024, model_body(prefix))


def model_body(prefix):
    s = SKINS[prefix]
    body = []
    # Shoulders and chest, bare; the clothes cover them.
    body.append(
        path(
            "M 24 1040 C 40 900 150 832 300 812 L 460 812 C 610 832 720 900 744 1040 Z",
            fill=s["skin"],
        )
    )
    body.append(path("M 250 900 C 300 930 340 936 380 936 C 420 936 460 930 510 900",
                     stroke=s["shade"], width=6))
    # Neck with the shadow under the jaw.
    body.append(path("M 316 620 L 316 800 C 340 840 420 840 444 800 L 444 620 Z", fill=s["skin"]))
    body.append(path("M 318 690 C 350 740 410 740 442 690 L 442 640 L 318 640 Z",
                     fill=s["shade"], stroke=None))
    body.append(path("M 316 640 L 316 800 M 444 640 L 444 800"))
    # Ears.
    for x, flip in ((196, 1), (564, -1)):
        body.append(ellipse(x, 424, 36, 56, fill=s["skin"]))
        body.append(path(f"M {x + 14 * flip} 396 C {x - 10 * flip} 404 {x - 12 * flip} 444 {x + 10 * flip} 456",
                         stroke=s["shade"], width=8))
    body.append(path(HEAD, fill=s["skin"]))
    # Soft shading at the temples and under the cheekbones.
    body.append(path("M 206 300 C 200 360 204 420 214 470", stroke=s["shade"], width=10, extra=' opacity="0.55"'))
    body.append(path("M 554 300 C 560 360 556 420 546 470", stroke=s["shade"], width=10, extra=' opacity="0.55"'))
    # Brows.
    for x, flip in ((EYE_X[0], 1), (EYE_X[1], -1)):
        body.append(path(f"M {x - 34 * flip} 342 C {x - 14 * flip} 326 {x + 14 * flip} 324 {x + 34 * flip} 334",
                         stroke=s["brow"], width=13))
    # Nose.
    body.append(path("M 372 420 C 366 446 352 462 356 474 C 362 486 398 488 406 474 C 410 464 396 450 390 430",
                     fill=s["shade"], stroke=None, extra=' opacity="0.6"'))
    body.append(path("M 378 416 C 374 440 362 454 356 464 C 348 478 362 490 382 488 C 396 488 404 484 408 476", width=6))
    # Cheeks.
    body.append(ellipse(272, 478, 34, 20, fill=s["blush"], stroke=None, extra=' opacity="0.45"'))
    body.append(ellipse(490, 478, 34, 20, fill=s["blush"], stroke=None, extra=' opacity="0.45"'))
    return "".join(body)


def eye_pair(look=0, closed=False, prefix="w"):
    out = []
    for x in EYE_X:
        if closed:
            out.append(path(f"M {x - 28} {EYE_Y + 8} Q {x} {EYE_Y - 26} {x + 28} {EYE_Y + 8}", width=10))
            continue
        out.append(ellipse(x, EYE_Y, 32, 36, fill="#ffffff"))
        ix = x + look
        out.append(circle(ix, EYE_Y + 2, 21, fill="#5b3a24" if prefix != "b" else "#3a2418", stroke=None))
        out.append(circle(ix, EYE_Y + 2, 11, fill="#1c1310", stroke=None))
        out.append(circle(ix - 6, EYE_Y - 6, 5.5, fill="#ffffff", stroke=None))
        out.append(ellipse(x, EYE_Y, 32, 36))
        # a short lash line on top
        out.append(path(f"M {x - 30} {EYE_Y - 16} Q {x} {EYE_Y - 46} {x + 30} {EYE_Y - 16}", width=8))
    return "".join(out)


def eyes(prefix, state):
    look = {"": 0, "_l": -13, "_r": 13}.get(state, 0)
    body = eye_pair(look=look, closed=(state == "_c"), prefix=prefix)
    return part(body, EYE_AT, EYE_BOX)


def mouth(prefix):
    return part(mouth_body(prefix), MOUTH_AT, MOUTH_BOX)


def mouth_body(prefix):
    s = SKINS[prefix]
    body = path(f"M 338 {MOUTH_Y - 4} Q 383 {MOUTH_Y + 34} 428 {MOUTH_Y - 4}", stroke=s["lip"], width=14)
    body += path(f"M 338 {MOUTH_Y - 4} Q 383 {MOUTH_Y + 34} 428 {MOUTH_Y - 4}", width=5)
    body += path(f"M 332 {MOUTH_Y - 8} L 344 {MOUTH_Y}", width=5)
    body += path(f"M 434 {MOUTH_Y - 8} L 422 {MOUTH_Y}", width=5)
    return body


def pain(prefix):
    """The whole 'ouch' face: squeezed eyes and a clenched wavy mouth (the
    game hides the eyes while a mouth expression shows)."""
    s = SKINS[prefix]
    out = []
    for x, flip in ((EYE_X[0], 1), (EYE_X[1], -1)):
        out.append(path(f"M {x - 26 * flip} {EYE_Y - 18} L {x + 20 * flip} {EYE_Y} L {x - 26 * flip} {EYE_Y + 18}",
                        width=10))
    # tear drop by the left eye
    out.append(path("M 270 404 C 262 420 258 430 266 438 C 274 444 284 436 280 426 Z", fill="#8fd3ff", width=4))
    y = MOUTH_Y + 10
    out.append(path(f"M 328 {y - 18} Q 383 {y - 40} 438 {y - 18} Q 446 {y + 6} 438 {y + 22} "
                    f"Q 383 {y + 38} 328 {y + 22} Q 320 {y + 6} 328 {y - 18} Z", fill="#7a2b2b"))
    out.append(path(f"M 334 {y - 14} Q 383 {y - 34} 432 {y - 14} L 432 {y} L 334 {y} Z", fill="#ffffff", stroke=None))
    out.append(path(f"M 334 {y + 2} Q 383 {y + 10} 432 {y + 2}", width=4))
    out.append(path(f"M 328 {y - 18} Q 383 {y - 40} 438 {y - 18} Q 446 {y + 6} 438 {y + 22} "
                    f"Q 383 {y + 38} 328 {y + 22} Q 320 {y + 6} 328 {y - 18} Z", stroke=s["lip"], width=5,
                    extra=' opacity="0.8"'))
    return part("".join(out), EXPRESSION_AT, EXPRESSION_BOX)


def smile(prefix):
    s = SKINS[prefix]
    out = [eye_pair(closed=True)]
    y = MOUTH_Y - 6
    big = f"M 318 {y} Q 383 {y + 96} 448 {y} Q 383 {y + 16} 318 {y} Z"
    out.append(path(big, fill="#7a2b2b"))
    out.append(path(f"M 328 {y + 6} Q 383 {y + 24} 438 {y + 6} L 432 {y + 16} Q 383 {y + 32} 334 {y + 16} Z",
                    fill="#ffffff", stroke=None))
    out.append(path(f"M 352 {y + 52} Q 383 {y + 34} 414 {y + 52} Q 383 {y + 70} 352 {y + 52} Z",
                    fill="#ee7474", stroke=None))
    out.append(path(big, stroke=s["lip"], width=5, extra=' opacity="0.8"'))
    out.append(path(big))
    out.append(ellipse(272, 478, 36, 22, fill=s["blush"], stroke=None, extra=' opacity="0.7"'))
    out.append(ellipse(490, 478, 36, 22, fill=s["blush"], stroke=None, extra=' opacity="0.7"'))
    return part("".join(out), EXPRESSION_AT, EXPRESSION_BOX)


def pictures():
    out = {}
    for p in SKINS:
        out[f"{p}_model.png"] = model(p)
        for state in ("", "_l", "_r", "_c"):
            out[f"{p}_eye{state}.png"] = eyes(p, state)
        out[f"{p}_mouth.png"] = mouth(p)
        out[f"{p}_pain.png"] = pain(p)
        out[f"{p}_smile.png"] = smile(p)
    return out
