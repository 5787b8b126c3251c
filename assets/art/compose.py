"""Compose a man with parts at their placement points into one preview image,
the way the game stacks them (back to front). Used by assets/contact-sheet."""

import struct
import subprocess
import sys

PLACES = {
    "eye": (384, 636),
    "hair": (376, 762),
    "mouth": (383, 516),
    "expression": (382, 538),
    "beard": (376, 460),
    "spot1": (261, 442),
    "spot2": (512, 437),
    "cut1": (475, 405),
    "cut2": (242, 452),
    "hair1": (257, 380),
    "hair2": (482, 372),
    "glasses": (383, 589),
    "hat": (367, 648),
    "accessory": (397, -44),
    "clothes": (385, 208),
}


def png_size(file_name):
    with open(file_name, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def compose(folder, model, layers, out):
    """layers: (picture name, place name) pairs, back to front."""
    args = ["convert", f"{folder}/{model}"]
    for name, place in layers:
        w, h = png_size(f"{folder}/{name}")
        x, y_up = PLACES[place]
        left = round(x - w / 2)
        top = round(1024 - y_up - h / 2)
        args += [f"{folder}/{name}", "-geometry", f"{left:+d}{top:+d}", "-composite"]
    subprocess.run(args + [out], check=True)


if __name__ == "__main__":
    # compose.py FOLDER MODEL OUT name:place ...
    folder, model, out = sys.argv[1:4]
    compose(folder, model, [tuple(a.split(":")) for a in sys.argv[4:]], out)
