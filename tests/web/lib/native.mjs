// The headless host of the desktop build, for the pictures the browser must match.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export function nativeBinary() {
  const binary = process.env.MOSSGROVE_NATIVE;
  if (!binary || !fs.existsSync(binary)) {
    throw new Error('MOSSGROVE_NATIVE must name the desktop build\'s mossgrove (build/default/mossgrove)');
  }
  return binary;
}

// Runs `script` headless into `folder` (screenshots, data, album) and returns the folder.
export function runHeadless(script, folder, seed = 7) {
  fs.mkdirSync(folder, { recursive: true });
  execFileSync(nativeBinary(), ['--headless', '--script', script, '--out', folder,
    '--data', path.join(folder, 'data'), '--album', path.join(folder, 'album'),
    '--log', path.join(folder, 'log.txt'), '--seed', String(seed)], { stdio: ['ignore', 'ignore', 'inherit'] });
  return folder;
}
