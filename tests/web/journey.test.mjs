// The same play script, run by the headless host and in the browser, draws the same pictures
// (within a small per-pixel tolerance: SwiftShader and llvmpipe round a little differently).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, openGame, siteFolder } from './lib/browser.mjs';
import { serveFolder } from './lib/server.mjs';
import { loadPlayScript, playScript, scriptFrameSize } from './lib/playscript.mjs';
import { readPng, writePng, difference, differenceMap } from './lib/images.mjs';
import { runHeadless } from './lib/native.mjs';

// A channel may be off by this much (filtering and blending round differently) ...
const TOLERANCE = 6;
// ... and this share of pixels by more (edges of scaled sprites land on other pixels). A pen
// line missing from the show screen is 0.6 % of the frame.
const MAX_SHARE = 0.002;
// Screens full of text: the browser's glyphs come from stb_truetype, the desktop's from
// FreeType, whose edges differ by a pixel here and there (0.8 % of the grown-ups' gate).
const MAX_SHARE_TEXT = 0.015;

let server;
let browser;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mossgrove-web-'));
const failures = process.env.MOSSGROVE_WEB_FAILURES || path.join(work, 'failures');

before(async () => {
  server = await serveFolder(siteFolder());
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

export function assertSamePicture(name, browserShot, headlessShot, t, maxShare = MAX_SHARE) {
  const diff = difference(browserShot, headlessShot, TOLERANCE);
  t?.diagnostic(`${name}: ${(diff.share * 100).toFixed(3)}% of pixels off by more than ${TOLERANCE}, largest difference ${diff.largest}`);
  if (diff.sizeMismatch || diff.share > maxShare) {
    fs.mkdirSync(failures, { recursive: true });
    writePng(path.join(failures, `browser-${name}`), browserShot);
    if (!diff.sizeMismatch) writePng(path.join(failures, `diff-${name}`), differenceMap(browserShot, headlessShot, TOLERANCE));
  }
  assert.ok(!diff.sizeMismatch, `${name}: ${browserShot.width}x${browserShot.height} in the browser, ` +
    `${headlessShot.width}x${headlessShot.height} headless`);
  assert.ok(diff.share <= maxShare, `${name}: ${(diff.share * 100).toFixed(2)}% of pixels differ by more than ` +
    `${TOLERANCE} (largest ${diff.largest}); pictures in ${failures}`);
}

test('a play script draws in the browser what it draws headless', async (t) => {
  const script = path.resolve('scripts/journey.script');
  const headless = runHeadless(script, path.join(work, 'headless'));
  const commands = loadPlayScript(script);
  const game = await openGame(browser, server.url, { ...scriptFrameSize(commands), query: 'seed=7' });
  const requests = [];
  game.page.on('request', (request) => requests.push(request.url()));
  const shots = {};
  await playScript(game, commands, {
    onShot: async (name, screen) => {
      shots[name] = screen;
      assertSamePicture(name, screen, readPng(path.join(headless, name)), t);
    },
  });
  assert.deepEqual(Object.keys(shots),
    ['home.png', 'selection.png', 'razor.png', 'dressed.png', 'show-drawing.png', 'after-loss.png']);
  // The browser's own lost context (not only the headless host's) keeps the pen line.
  assertSamePicture('after-loss.png against show-drawing.png', shots['after-loss.png'], shots['show-drawing.png'], t);
  // Nothing is fetched from anywhere but the page's own server.
  assert.deepEqual(requests.filter((url) => !url.startsWith(server.url) && !/^(blob|data):/.test(url)), []);
  await game.close();
});

test('the privacy policy and more games open in a new tab only once the grown-ups gate is passed', async (t) => {
  const script = path.resolve('../game/scripts/home_platform_pages.script');
  const headless = runHeadless(script, path.join(work, 'pages'));
  const commands = loadPlayScript(script);
  const game = await openGame(browser, server.url, { ...scriptFrameSize(commands), query: 'seed=7' });
  const pagesOpened = () => game.evaluate(() => window.mossgrovePagesOpened || []);
  // A page opened in a new tab is in front, and the game hidden behind it, until the grown-up
  // closes it.
  const opened = [];
  const closeOpenedTabs = async () => {
    for (const page of await browser.pages()) {
      if (page !== game.page && page.url().includes('/pages/')) {
        opened.push(page.url());
        await page.close();
        await game.page.bringToFront();
      }
    }
  };
  await playScript(game, commands, {
    beforeCommand: closeOpenedTabs,
    onShot: async (name, screen) => {
      assertSamePicture(name, screen, readPng(path.join(headless, name)), t, MAX_SHARE_TEXT);
      if (name === 'gate.png' || name === 'after-back.png') {
        assert.deepEqual(await pagesOpened(), [], `${name}: nothing opened before the answer`);
      }
    },
  });
  assert.deepEqual(await pagesOpened(), ['privacy.html', 'moregames.html']);
  const end = Date.now() + 10000;
  while (opened.length < 2 && Date.now() < end) {
    await closeOpenedTabs();
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  // Our own shipped pages, from the game's own server.
  assert.deepEqual(opened, [`${server.url}pages/privacy.html`, `${server.url}pages/moregames.html`]);
  await game.close();
});

test('a landscape window shows the portrait frame between bars, as the headless host does', async (t) => {
  const script = path.resolve('scripts/landscape.script');
  const headless = runHeadless(script, path.join(work, 'landscape'));
  const commands = loadPlayScript(script);
  const game = await openGame(browser, server.url, { ...scriptFrameSize(commands), query: 'seed=7' });
  const shots = {};
  await playScript(game, commands, {
    onShot: async (name, screen) => {
      shots[name] = screen;
      assertSamePicture(name, screen, readPng(path.join(headless, name)), t);
    },
  });
  // The bars are plain, the frame is not, and the tap in the bar changed nothing.
  const home = shots['landscape-home.png'];
  const columnColours = (x) => {
    const colours = new Set();
    for (let y = 0; y < home.height; ++y) colours.add(home.rgba.readUInt32BE((y * home.width + x) * 4));
    return colours.size;
  };
  for (const x of [0, 223, 800, 1023]) assert.equal(columnColours(x), 1, `column ${x} is a bar`);
  assert.ok(columnColours(512) > 1, 'the middle column is the game');
  assert.ok(difference(shots['landscape-selection.png'], home, TOLERANCE).share > 0.2, 'play went on');
  await game.close();
});
