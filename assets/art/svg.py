"""Small helpers for writing the drawings as SVG text.

Every drawing of the man and his parts is made in model space: 768 x 1024,
y pointing down as in SVG. The game places a part by the centre of its
picture, given with y pointing up from the model's bottom edge; `part()` turns
that placement into a viewBox, so parts line up with the model by construction.
"""

MODEL_W = 768
MODEL_H = 1024

INK = "#3b2824"  # the one soft dark outline colour of the whole set
LINE = 7  # outline width at 1:1


def doc(width, height, body, viewbox=None, defs=""):
    """A complete SVG document of width x height pixels."""
    vb = viewbox if viewbox is not None else (0, 0, width, height)
    vb_text = " ".join(fmt(v) for v in vb)
    defs_text = f"<defs>{defs}</defs>" if defs else ""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="{vb_text}">{defs_text}{body}</svg>\n'
    )


def fmt(v):
    if isinstance(v, float):
        text = f"{v:.2f}".rstrip("0").rstrip(".")
        return text if text not in ("", "-0") else "0"
    return str(v)


def model_y(y_up):
    """Model-space y measured up from the bottom edge, as SVG y."""
    return MODEL_H - y_up


def part(body, centre_up, size, defs=""):
    """A part cut from model space: a size[0] x size[1] box centred on the
    placement point centre_up = (x, y measured from the bottom edge)."""
    w, h = size
    cx, cy = centre_up[0], model_y(centre_up[1])
    return doc(w, h, body, (cx - w / 2, cy - h / 2, w, h), defs)


def path(d, fill="none", stroke=INK, width=LINE, extra=""):
    stroke_text = (
        f' stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linejoin="round" stroke-linecap="round"'
        if stroke
        else ""
    )
    return f'<path d="{d}" fill="{fill}"{stroke_text}{extra}/>'


def circle(cx, cy, r, fill="none", stroke=INK, width=LINE, extra=""):
    stroke_text = f' stroke="{stroke}" stroke-width="{fmt(width)}"' if stroke else ""
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"{stroke_text}{extra}/>'


def ellipse(cx, cy, rx, ry, fill="none", stroke=INK, width=LINE, extra=""):
    stroke_text = f' stroke="{stroke}" stroke-width="{fmt(width)}"' if stroke else ""
    return (
        f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
        f'fill="{fill}"{stroke_text}{extra}/>'
    )


def rect(x, y, w, h, r=0, fill="none", stroke=INK, width=LINE, extra=""):
    stroke_text = (
        f' stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linejoin="round"' if stroke else ""
    )
    return (
        f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(r)}" '
        f'fill="{fill}"{stroke_text}{extra}/>'
    )


def group(body, transform=None, extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}{extra}>{body}</g>"


def text(x, y, content, size, fill, anchor="middle", weight="bold", family="Comic Neue", extra=""):
    return (
        f'<text x="{fmt(x)}" y="{fmt(y)}" font-family="{family}" font-size="{fmt(size)}" '
        f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}"{extra}>{content}</text>'
    )


def star(cx, cy, r_out, r_in, points=5, rotation=-90):
    import math

    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180 / points)
        pts.append(f"{fmt(cx + r * math.cos(a))} {fmt(cy + r * math.sin(a))}")
    return "M " + " L ".join(pts) + " Z"


def nested(body, viewbox, x, y, w, h, defs=""):
    """Draw `body` (in its own coordinates, viewbox) fitted into a box."""
    vb = " ".join(fmt(v) for v in viewbox)
    defs_text = f"<defs>{defs}</defs>" if defs else ""
    return (
        f'<svg x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" viewBox="{vb}" '
        f'preserveAspectRatio="xMidYMid meet">{defs_text}{body}</svg>'
    )
