// CPU that the browser build burns while nothing happens, in Debian's chromium (headless, WebGL
// on SwiftShader), the page on its own clock: the home menu left alone, the grooming screen
// left alone (the man's idle smile is a timer), and the page hidden behind another tab.
//
//   node bench/web/idle.mjs [--seconds N] [--samples N] [--size WxH]
//   (MOSSGROVE_SITE: the built page, default build/web/site)
//
// Each figure is the user + system CPU time of every process of the browser (its GPU process,
// where SwiftShader draws, included) over a quiet stretch of wall time, as a percentage of one
// core; the median of the samples is printed with all of them, and beside it the page's own
// main-thread task time (the DevTools protocol's TaskDuration) over the same stretch. The
// browser's idle floor is measured first, with an empty page in its place.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { launchBrowser, openGame } from '../../tests/web/lib/browser.mjs';
import { serveFolder } from '../../tests/web/lib/server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const seconds = Number(option('--seconds', '10'));
const samples = Number(option('--samples', '3'));
const [width, height] = option('--size', '768x1024').split('x').map(Number);
const site = process.env.MOSSGROVE_SITE || path.join(root, 'build/web/site');

const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// utime + stime, in clock ticks, of the browser and every process below it.
function treeTicks(rootPid) {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;  // ended meanwhile
    }
    // The command name may hold spaces: the fields after it are counted from its ')'.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(fields[1]));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
  }
  let total = 0;
  for (const [pid, value] of ticks) {
    for (let p = pid; p > 1; p = parents.get(p)) {
      if (p === rootPid) {
        total += value;
        break;
      }
      if (!parents.has(p)) break;
    }
  }
  return total;
}

async function taskSeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// Prints "name median% (samples) page main thread median%".
async function measure(name, browser, session) {
  const pid = browser.process().pid;
  const cpu = [];
  const page = [];
  for (let i = 0; i < samples; ++i) {
    const beforeTicks = treeTicks(pid);
    const beforeTask = await taskSeconds(session);
    const start = process.hrtime.bigint();
    await pause(seconds * 1000);
    const wall = Number(process.hrtime.bigint() - start) / 1e9;
    cpu.push(((treeTicks(pid) - beforeTicks) * 100) / ticksPerSecond / wall);
    page.push(((await taskSeconds(session)) - beforeTask) * 100 / wall);
  }
  const line = (values) => `${median(values).toFixed(1)} % (${values.map((v) => v.toFixed(1)).join(', ')})`;
  console.log(`${name.padEnd(16)} browser ${line(cpu).padEnd(34)} page main thread ${line(page)}`);
}

const server = await serveFolder(site);
const browser = await launchBrowser();
try {
  console.log(`${width} x ${height}; ${samples} samples of ${seconds} s each; % of one core.`);
  const blank = await browser.newPage();
  const blankSession = await blank.createCDPSession();
  await blankSession.send('Performance.enable');
  await pause(2000);
  await measure('empty page', browser, blankSession);
  await blank.close();

  const context = await browser.createBrowserContext();
  const game = await openGame(browser, server.url, { width, height, context, realClock: true, query: 'seed=7' });
  await game.session.send('Performance.enable');
  const tap = async (x, y) => {
    await game.touch('touchStart', [{ id: 1, x: (x * width) / 768, y: (y * height) / 1024 }]);
    await game.touch('touchEnd', []);
  };
  await pause(3000);
  await measure('idle home', browser, game.session);
  await tap(513, 640);  // play
  await pause(2000);
  await tap(469, 290);  // the white man
  await pause(3000);
  await measure('idle grooming', browser, game.session);
  await game.setHidden(true);
  await pause(2000);
  await measure('hidden page', browser, game.session);
  await game.setHidden(false);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
