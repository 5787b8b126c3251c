// The headless host's play scripts, played in the browser: each line becomes real touch or
// key events and fixed 1/60 s frames, in the order the headless host runs them
// (hosts/HeadlessHost.cpp), so the same script draws the same pictures in both.
import fs from 'node:fs';

const FPS = 60;
const ARITY = { size: 2, seed: 1, wait: 1, down: 2, move: 2, up: 2, tap: 2, drag: 5 };

export function parsePlayScript(text) {
  const commands = [];
  text.replace(/^\uFEFF/, '').split('\n').forEach((raw, index) => {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) return;
    const [word, ...rest] = line.split(/\s+/);
    const where = `line ${index + 1}`;
    if (word in ARITY) {
      const numbers = rest.map(Number);
      if (numbers.length !== ARITY[word] || numbers.some((n) => !Number.isFinite(n))) {
        throw new Error(`${where}: ${word} takes ${ARITY[word]} numbers`);
      }
      commands.push({ kind: word, numbers, line: index + 1 });
    } else if (word === 'key' && (rest[0] === 'back' || rest[0] === 'menu') && rest.length === 1) {
      commands.push({ kind: 'key', name: rest[0], line: index + 1 });
    } else if (['background', 'foreground', 'lose-context'].includes(word) && rest.length === 0) {
      commands.push({ kind: word, line: index + 1 });
    } else if (word === 'shot' && rest.length === 1 && /^[\w.-]+\.png$/.test(rest[0])) {
      commands.push({ kind: 'shot', name: rest[0], line: index + 1 });
    } else {
      throw new Error(`${where}: cannot read "${line}"`);
    }
  });
  return commands;
}

export function scriptFrameSize(commands) {
  const size = commands.find((c) => c.kind === 'size');
  return size ? { width: size.numbers[0], height: size.numbers[1] } : { width: 768, height: 1024 };
}

const framesFor = (seconds) => Math.max(1, Math.round(seconds * FPS));

// Plays the script on `game` (a GamePage); onShot(name, screen) receives every screenshot,
// beforeCommand(command) runs before each line. Touches are at `origin` plus the script's
// frame pixels.
export async function playScript(game, commands, { onShot, beforeCommand, origin = { x: 0, y: 0 } } = {}) {
  const at = (x, y) => [{ id: 1, x: x + origin.x, y: y + origin.y }];
  for (const command of commands) {
    if (beforeCommand) await beforeCommand(command);
    const n = command.numbers || [];
    switch (command.kind) {
      case 'size':
        break;
      case 'seed':
        await game.evaluate((seed) => Module.ccall('mossgrove_seed', null, ['number'], [seed]), n[0]);
        break;
      case 'wait':
        if (n[0] > 0) await game.step(framesFor(n[0]));
        break;
      case 'down':
        await game.touch('touchStart', at(n[0], n[1]));
        break;
      case 'move':
        await game.touch('touchMove', at(n[0], n[1]));
        break;
      case 'up':
        await game.touch('touchEnd', []);
        break;
      case 'tap':
        await game.touch('touchStart', at(n[0], n[1]));
        await game.step(1);
        await game.touch('touchEnd', []);
        break;
      case 'drag': {
        const frames = framesFor(n[4]);
        await game.touch('touchStart', at(n[0], n[1]));
        for (let i = 1; i <= frames; ++i) {
          await game.step(1);
          const t = i / frames;
          await game.touch('touchMove', at(n[0] + (n[2] - n[0]) * t, n[1] + (n[3] - n[1]) * t));
        }
        await game.touch('touchEnd', []);
        break;
      }
      case 'key':
        await game.key(command.name === 'back' ? 'Escape' : 'F1');
        break;
      case 'background':
        await game.setHidden(true);
        break;
      case 'foreground':
        await game.setHidden(false);
        break;
      case 'lose-context':
        await game.loseContext();
        break;
      case 'shot':
        if (onShot) await onShot(command.name, await game.readScreen());
        break;
    }
  }
}

export function loadPlayScript(path) {
  return parsePlayScript(fs.readFileSync(path, 'utf8'));
}
