// Pictures as raw RGBA for comparing: PNG files are decoded by ImageMagick (a dependency of
// the desktop tests already), and written back the same way for a look at a failure.
import { execFileSync } from 'node:child_process';

export function readPng(path) {
  const size = execFileSync('identify', ['-format', '%w %h', path], { encoding: 'utf8' }).trim().split(' ').map(Number);
  const rgba = execFileSync('convert', [path, '-depth', '8', 'rgba:-'], { maxBuffer: 1 << 28 });
  return { width: size[0], height: size[1], rgba };
}

export function writePng(path, screen) {
  execFileSync('convert', ['-size', `${screen.width}x${screen.height}`, '-depth', '8', 'rgba:-', path],
    { input: screen.rgba, maxBuffer: 1 << 28 });
}

// How far two pictures are apart: the share of pixels whose largest channel difference is
// above `tolerance`, and the largest difference of all.
export function difference(a, b, tolerance) {
  if (a.width !== b.width || a.height !== b.height) {
    return { sizeMismatch: true, share: 1, largest: 255 };
  }
  let off = 0;
  let largest = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    let pixel = 0;
    for (let c = 0; c < 3; ++c) pixel = Math.max(pixel, Math.abs(a.rgba[i + c] - b.rgba[i + c]));
    largest = Math.max(largest, pixel);
    if (pixel > tolerance) ++off;
  }
  return { share: off / (a.width * a.height), largest };
}

// A picture of where two differ (white where they do), for failure reports.
export function differenceMap(a, b, tolerance) {
  const rgba = Buffer.alloc(a.rgba.length);
  for (let i = 0; i < a.rgba.length; i += 4) {
    let pixel = 0;
    for (let c = 0; c < 3; ++c) pixel = Math.max(pixel, Math.abs(a.rgba[i + c] - b.rgba[i + c]));
    const v = pixel > tolerance ? 255 : 0;
    rgba[i] = rgba[i + 1] = rgba[i + 2] = v;
    rgba[i + 3] = 255;
  }
  return { width: a.width, height: a.height, rgba };
}
