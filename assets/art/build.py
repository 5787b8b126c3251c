"""Draws every picture of the game into Resources/ImageSource.

The list of names and the sizes they must have is picture-names.txt (the
asset test reads the same file). Drawings are SVG text made by the modules
below and rendered by rsvg-convert, which writes the same bytes for the same
input, so running the build twice changes nothing.
"""

import concurrent.futures
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import effects  # noqa: E402
import grooming  # noqa: E402
import hair  # noqa: E402
import icon  # noqa: E402
import items  # noqa: E402
import people  # noqa: E402
import screens  # noqa: E402
import tools  # noqa: E402

MODULES = (people, hair, grooming, items, tools, screens, effects)


def read_names(file_name):
    entries = {}
    with open(file_name) as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            name, check, w, h = line
            entries[name] = (check, int(w), int(h))
    return entries


def fits(check, want_w, want_h, w, h):
    if check == "exact":
        return (w, h) == (want_w, want_h)
    if check == "within":
        return w <= want_w and h <= want_h
    if check == "atleast":
        return w >= want_w and h >= want_h
    if check == "about":
        return abs(w - want_w) <= want_w * 0.15 and abs(h - want_h) <= want_h * 0.15
    raise ValueError(check)


def png_size(file_name):
    with open(file_name, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


def strip_time_chunks(file_name):
    """Drop tIME chunks, should a renderer ever add one."""
    with open(file_name, "rb") as f:
        data = f.read()
    out, pos = [data[:8]], 8
    changed = False
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        chunk = data[pos : pos + 12 + length]
        if kind == b"tIME":
            changed = True
        else:
            out.append(chunk)
        pos += 12 + length
    if changed:
        with open(file_name, "wb") as f:
            f.write(b"".join(out))


def render(svg_file, png_file, size=None):
    scale = ["-w", str(size), "-h", str(size)] if size else []
    subprocess.run(["rsvg-convert", "-f", "png", *scale, "-o", png_file, svg_file], check=True)
    strip_time_chunks(png_file)


def write_icons(root):
    """The application icon in the hicolor layout: one drawing, every size."""
    out_dir = os.path.join(root, "Resources", "icons", "hicolor")
    svg = icon.icon()
    scalable = os.path.join(out_dir, "scalable", "apps", icon.APP_ID + ".svg")
    os.makedirs(os.path.dirname(scalable), exist_ok=True)
    with open(scalable, "w") as f:
        f.write(svg)
    for size in icon.SIZES:
        png_file = os.path.join(out_dir, f"{size}x{size}", "apps", icon.APP_ID + ".png")
        os.makedirs(os.path.dirname(png_file), exist_ok=True)
        render(scalable, png_file, size)
        if png_size(png_file) != (size, size):
            sys.exit(f"art: {png_file} is not {size}x{size}")
    print(f"art: the icon at {len(icon.SIZES)} sizes in {os.path.relpath(out_dir, root)}")


def main():
    root = os.path.abspath(os.path.join(HERE, "..", ".."))
    out_dir = os.path.join(root, "Resources", "ImageSource")
    os.makedirs(out_dir, exist_ok=True)
    names = read_names(os.path.join(HERE, "picture-names.txt"))

    drawings = {}
    for module in MODULES:
        for name, svg in module.pictures().items():
            if name in drawings:
                sys.exit(f"art: {name} is drawn twice")
            drawings[name] = svg
    missing = sorted(set(names) - set(drawings))
    unlisted = sorted(set(drawings) - set(names))
    if missing or unlisted:
        sys.exit(f"art: not drawn: {missing}; not in picture-names.txt: {unlisted}")

    with tempfile.TemporaryDirectory() as tmp:
        jobs = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            for name, svg in sorted(drawings.items()):
                svg_file = os.path.join(tmp, name[:-4] + ".svg")
                with open(svg_file, "w") as f:
                    f.write(svg)
                jobs.append(pool.submit(render, svg_file, os.path.join(out_dir, name)))
            for job in jobs:
                job.result()

    for file_name, text in effects.property_lists().items():
        with open(os.path.join(out_dir, file_name), "w") as f:
            f.write(text)

    bad = []
    for name, (check, w, h) in sorted(names.items()):
        got = png_size(os.path.join(out_dir, name))
        if not fits(check, w, h, *got):
            bad.append(f"{name} is {got[0]}x{got[1]}, wanted {check} {w}x{h}")
    if bad:
        sys.exit("art: wrong sizes:\n  " + "\n  ".join(bad))
    print(f"art: {len(drawings)} pictures in {os.path.relpath(out_dir, root)}")
    write_icons(root)


if __name__ == "__main__":
    main()
