// The page around the game in a real browser: what a child's phone or tablet does with it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, openGame, siteFolder } from './lib/browser.mjs';
import { serveFolder } from './lib/server.mjs';
import { loadPlayScript, playScript } from './lib/playscript.mjs';
import { readPng, writePng, difference } from './lib/images.mjs';
import { runHeadless } from './lib/native.mjs';

let server;
let browser;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mossgrove-page-'));
const journey = loadPlayScript(path.resolve('scripts/journey.script'));
// The journey up to (not including) the pen line on the show screen.
const toPen = journey.slice(0, journey.findIndex((c) => c.kind === 'drag'));
const MUSIC_BUTTON = { x: 63, y: 52 };
const CAMERA_BUTTON = { x: 708, y: 698 };

const samePicture = (a, b) => difference(a, b, 6).share <= 0.002;
const musicPlaying = (game) => game.evaluate(() => Module.ccall('mossgrove_music_playing', 'number', [], []) === 1);
const audioStates = (game) => game.evaluate(() => window.mossgroveAudioStates());

// A fresh browser profile: its own storage, as a first visit.
async function freshGame(options = {}) {
  const context = await browser.createBrowserContext();
  const game = await openGame(browser, server.url, { ...options, context });
  game.context = context;
  return game;
}

async function tap(game, { x, y }) {
  await game.touch('touchStart', [{ id: 1, x, y }]);
  await game.step(1);
  await game.touch('touchEnd', []);
}

before(async () => {
  server = await serveFolder(siteFolder());
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test('the music switch is still off after a reload', async () => {
  const game = await freshGame();
  await game.step(60);
  assert.ok(await musicPlaying(game));
  const before = await game.evaluate(() => window.mossgroveSettingsStored || 0);
  await tap(game, MUSIC_BUTTON);
  await game.step(30);
  assert.ok(!(await musicPlaying(game)));
  await game.waitFor((n) => (window.mossgroveSettingsStored || 0) > n, [before]);
  const switchedOff = await game.readScreen();

  await game.page.reload();
  await game.started();
  await game.step(90);
  assert.ok(!(await musicPlaying(game)), 'the home music stays off');
  assert.ok(samePicture(await game.readScreen(), switchedOff), 'the music button shows it off');
  await game.context.close();
});

test('the first touch lets the sound out, and the home music is playing then', async () => {
  const game = await freshGame();
  await game.step(60);
  // Started before any touch, held by the browser until one.
  assert.ok(await musicPlaying(game));
  assert.ok((await audioStates(game)).every((state) => state === 'suspended'), 'sound is held before a touch');
  await tap(game, { x: 384, y: 900 });  // grass: nothing there
  await game.waitFor(() => window.mossgroveAudioStates().every((state) => state === 'running'));
  assert.ok((await audioStates(game)).length > 0);
  assert.ok(await musicPlaying(game), 'the home music goes on');
  await game.context.close();
});

test('a hidden page pauses the music and a shown one resumes it', async () => {
  const game = await freshGame();
  await game.step(60);
  assert.ok(await musicPlaying(game));
  await game.setHidden(true);
  assert.ok(!(await musicPlaying(game)));
  await game.step(10);
  await game.setHidden(false);
  await game.step(10);
  assert.ok(await musicPlaying(game));
  await game.context.close();
});

test('a hidden page stops its sound contexts, and a shown one starts them again', async () => {
  const game = await freshGame();
  await game.step(60);
  await tap(game, { x: 384, y: 900 });  // grass: lets the sound out
  await game.waitFor(() => window.mossgroveAudioStates().every((state) => state === 'running'));
  await game.setHidden(true);
  await game.waitFor(() => window.mossgroveAudioStates().every((state) => state === 'suspended'));
  await game.setHidden(false);
  await game.waitFor(() => window.mossgroveAudioStates().every((state) => state === 'running'));
  assert.ok((await audioStates(game)).length > 0);
  await game.context.close();
});

test('the photo arrives as a downloaded JPEG named as the album names it', async () => {
  const game = await freshGame();
  const folder = fs.mkdtempSync(path.join(work, 'downloads-'));
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: folder, browserContextId: game.context.id, eventsEnabled: true });
  const finished = new Promise((resolve) => session.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed') resolve();
  }));
  await playScript(game, journey.slice(0, journey.findIndex((c) => c.kind === 'lose-context')));
  await tap(game, CAMERA_BUTTON);
  await game.step(120);
  await finished;
  const files = fs.readdirSync(folder);
  assert.equal(files.length, 1, files.join(', '));
  // The page names the download as the album names the photo; Chromium saves the colons,
  // which some file systems cannot hold, as underscores.
  const [offered] = await game.evaluate(() => window.mossgrovePhotos);
  assert.match(offered, /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.jpg$/);
  assert.equal(files[0], offered.replaceAll(':', '_'));
  const bytes = fs.readFileSync(path.join(folder, files[0]));
  assert.deepEqual([...bytes.subarray(0, 3)], [0xff, 0xd8, 0xff], 'a JPEG');
  const photo = readPng(path.join(folder, files[0]));  // ImageMagick reads JPEG as well
  assert.ok(photo.width > 100 && photo.height > 100);
  await session.detach();
  await game.context.close();
});

test('where the browser can share files, the photo goes to the share sheet instead', async () => {
  const game = await freshGame({
    prepare: (page) => page.evaluateOnNewDocument(() => {
      window.sharedFiles = [];
      navigator.canShare = (data) => !!(data && data.files && data.files.length);
      navigator.share = async (data) => {
        window.sharedFiles.push(...data.files.map((file) => [file.name, file.type, file.size]));
      };
    }),
  });
  await playScript(game, journey.slice(0, journey.findIndex((c) => c.kind === 'lose-context')));
  await tap(game, CAMERA_BUTTON);
  await game.step(120);
  await game.waitFor(() => window.sharedFiles.length > 0);
  const [[name, type, size]] = await game.evaluate(() => window.sharedFiles);
  assert.match(name, /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.jpg$/);
  assert.equal(type, 'image/jpeg');
  assert.ok(size > 1000);
  assert.equal(await game.evaluate(() => window.mossgroveDownloads || 0), 0, 'no download as well');
  await game.context.close();
});

test('a second finger on the show screen does not break the pen line', async () => {
  const headless = runHeadless(path.resolve('scripts/journey.script'), path.join(work, 'headless'));
  const game = await freshGame({ query: 'seed=7' });
  await playScript(game, toPen);
  // The journey's drag (250, 700) to (520, 690) over 0.6 s, with a second finger that comes
  // down a third of the way along, moves, and lifts at two thirds.
  const frames = 36;
  const first = (t) => ({ id: 1, x: 250 + 270 * t, y: 700 - 10 * t });
  const second = (i) => ({ id: 2, x: 560 - 4 * i, y: 420 + 3 * i });
  await game.touch('touchStart', [first(0)]);
  for (let i = 1; i <= frames; ++i) {
    await game.step(1);
    if (i === 12) await game.touch('touchStart', [first((i - 1) / frames), second(i)]);
    const fingers = [first(i / frames)];
    if (i >= 12 && i < 24) fingers.push(second(i));
    if (i === 24) await game.touch('touchEnd', [first((i - 1) / frames)]);
    await game.touch('touchMove', fingers);
  }
  await game.touch('touchEnd', []);
  await game.step(18);
  const drawn = await game.readScreen();
  const diff = difference(drawn, readPng(path.join(headless, 'show-drawing.png')), 6);
  assert.ok(diff.share <= 0.002, `${(diff.share * 100).toFixed(2)}% of pixels differ from the one-finger line`);
  await game.context.close();
});

test('a browser without WebGL shows what is missing', async () => {
  const plain = await launchBrowser(['--disable-webgl', '--disable-3d-apis']);
  try {
    const page = await plain.newPage();
    await page.goto(server.url + '?no-offline');
    await page.waitForFunction(() => window.mossgroveFailed, { timeout: 20000 });
    const shown = await page.evaluate(() => !document.getElementById('nowebgl').classList.contains('hidden'));
    assert.ok(shown);
    assert.match(await page.evaluate(() => document.getElementById('nowebgl').textContent), /needs WebGL/);
  } finally {
    await plain.close();
  }
});

test('once loaded, the game starts again with the network gone', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 768, height: 1024 });
  await page.goto(server.url);
  await page.waitForFunction(() => window.mossgroveStarted === true, { timeout: 60000 });
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active.state;
  });
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    if (names.length !== 1) return false;
    const cache = await caches.open(names[0]);
    return (await cache.keys()).length >= 10;
  }, { timeout: 30000, polling: 200 });
  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForFunction(() => window.mossgroveStarted === true || window.mossgroveFailed, { timeout: 60000 });
  assert.equal(await page.evaluate(() => window.mossgroveStarted), true);
  await context.close();
});

test('the surface follows the device pixel ratio and a rotation, bars beside a landscape frame', async () => {
  const game = await freshGame({ width: 412, height: 915, scale: 2 });
  await game.step(30);
  let screen = await game.readScreen();
  assert.deepEqual([screen.width, screen.height], [824, 1830]);
  await game.page.setViewport({ width: 915, height: 412, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  await game.waitFor(() => Module.ccall('mossgrove_step', null, ['number'], [1]) === undefined &&
    document.getElementById('canvas').width === 1830);
  await game.step(30);
  screen = await game.readScreen();
  assert.deepEqual([screen.width, screen.height], [1830, 824]);
  // The frame is 618 x 824 (3:4) in the middle: 606 pixels of bar on each side.
  const at = (x, y) => screen.rgba.readUInt32BE((y * screen.width + x) * 4);
  assert.equal(at(10, 400), at(600, 800), 'the left bar is plain');
  assert.equal(at(1230, 10), at(1820, 400), 'the right bar is plain');
  assert.notEqual(at(915, 100), at(915, 700), 'the frame shows the game');
  await game.context.close();
});

test("the browser's back button is the back key, and a game that ends says goodbye", async () => {
  const script = path.resolve('scripts/back.script');
  const headless = runHeadless(script, path.join(work, 'back'));
  const game = await freshGame({ query: 'seed=7' });
  await game.step(59);
  await tap(game, { x: 384, y: 900 });  // grass: nothing there
  await game.page.goBack();
  await game.step(30);
  const question = await game.readScreen();
  const diff = difference(question, readPng(path.join(headless, 'question.png')), 6);
  // Its text is drawn by another rasteriser than the desktop's (see journey.test.mjs).
  if (diff.share > 0.015) writePng(path.join(work, 'back-question.png'), question);
  assert.ok(diff.share <= 0.015, `the quit question is up: ${(diff.share * 100).toFixed(2)}% differ (${work})`);
  assert.ok(game.page.url().startsWith(server.url), 'the page stayed');
  await tap(game, { x: 259, y: 592 });
  await game.step(60);
  await game.waitFor(() => !document.getElementById('ended').classList.contains('hidden'));
  await game.context.close();
});

// Counts every WebGL call of the page, and the calls over the next n animation frames.
const countWebGLCalls = (page) => page.evaluateOnNewDocument(() => {
  window.webglCalls = 0;
  const proto = WebGLRenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const descriptor = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof descriptor.value !== 'function') continue;
    const call = descriptor.value;
    proto[name] = function (...args) {
      ++window.webglCalls;
      return call.apply(this, args);
    };
  }
  window.webglCallsOver = (frames) => new Promise((resolve) => {
    const start = window.webglCalls;
    let left = frames;
    const next = () => (--left > 0 ? requestAnimationFrame(next) : resolve(window.webglCalls - start));
    requestAnimationFrame(next);
  });
});

// Waits (up to `tries` stretches of `frames` animation frames) for a stretch without a call.
async function untilQuiet(game, frames, tries) {
  for (let i = 0; i < tries; ++i) {
    if ((await game.evaluate((n) => window.webglCallsOver(n), frames)) === 0) return true;
  }
  return false;
}

test('on its own clock, a page at rest makes no WebGL call and a touch brings frames back', async () => {
  const game = await freshGame({ realClock: true, prepare: countWebGLCalls });
  assert.ok(await untilQuiet(game, 20, 30), 'the home menu comes to rest');
  assert.equal(await game.evaluate(() => window.webglCallsOver(90)), 0, 'no call over 90 frames at rest');
  const steps = () => game.evaluate(() => Module.ccall('mossgrove_total_frames', 'number', [], []));
  const stepsAtRest = await steps();
  await game.evaluate(() => window.webglCallsOver(30));
  assert.equal(await steps(), stepsAtRest, 'no frame step either: nothing is timed on the home menu');

  const drawn = game.evaluate(() => window.webglCallsOver(30));
  await game.touch('touchStart', [{ id: 1, x: 384, y: 900 }]);  // grass: nothing there
  await game.touch('touchEnd', []);
  assert.ok((await drawn) > 0, 'the touch is drawn');
  assert.ok(await untilQuiet(game, 20, 10), 'and the page rests again');

  // The grooming screen has a timer (the man's idle smile): the page steps without drawing, so
  // that the steps carry the time, and draws only what changes.
  await game.touch('touchStart', [{ id: 1, x: 513, y: 640 }]);  // play
  await game.touch('touchEnd', []);
  assert.ok(await untilQuiet(game, 20, 30), 'the choice of men comes to rest');
  await game.touch('touchStart', [{ id: 1, x: 469, y: 290 }]);  // the white man
  await game.touch('touchEnd', []);
  assert.ok(await untilQuiet(game, 20, 30), 'the grooming screen comes to rest');
  const before = await steps();
  assert.equal(await game.evaluate(() => window.webglCallsOver(30)), 0);
  assert.ok((await steps()) > before, 'steps ran meanwhile without drawing');
  await game.context.close();
});

