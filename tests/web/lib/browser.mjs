// Debian's chromium, headless with WebGL on SwiftShader, driven through the DevTools protocol
// (puppeteer-core). A game page opened here runs on a fixed clock (?fixed-clock): frames run
// only when the test steps them, 1/60 s each, as the headless host runs them, so that both
// draw the same pictures.
import puppeteer from 'puppeteer-core';
import fs from 'node:fs';

export const CHROMIUM = process.env.MOSSGROVE_CHROMIUM || '/usr/bin/chromium';

export async function launchBrowser(extraArgs = []) {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--headless=new',
      '--no-sandbox',
      // Containers often give /dev/shm only a few megabytes.
      '--disable-dev-shm-usage',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist',
      // The page's own first-touch rule is what is tested, not the browser's autoplay policy.
      '--autoplay-policy=document-user-activation-required',
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
      ...extraArgs,
    ],
  });
}

// Opens the game and waits until its first scene is up. `query` adds page options.
// `prepare(page)` runs before the page loads (to stand in for what this browser lacks).
// `realClock` runs the page on the browser's own animation frames instead of the fixed clock.
export async function openGame(browser, siteUrl, { width = 768, height = 1024, scale = 1, query = '', context, prepare, realClock = false } = {}) {
  const page = await (context || browser).newPage();
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push('pageerror: ' + error.message));
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: true, isMobile: true });
  const session = await page.createCDPSession();
  await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const game = new GamePage(page, session, log);
  if (prepare) await prepare(page);
  await page.goto(`${siteUrl}?${realClock ? '' : 'fixed-clock&'}no-offline${query ? '&' + query : ''}`);
  await game.started();
  return game;
}

export class GamePage {
  constructor(page, session, log) {
    this.page = page;
    this.session = session;
    this.log = log;
  }

  async started() {
    await this.waitFor(() => window.mossgroveStarted === true || !!window.mossgroveFailed, [], 60000);
    const failed = await this.evaluate(() => window.mossgroveFailed || null);
    if (failed) throw new Error('the game did not start: ' + failed + '\n' + this.log.join('\n'));
  }

  async step(frames) {
    await this.evaluate((n) => Module.ccall('mossgrove_step', null, ['number'], [n]), frames);
  }

  // One touch event with the fingers given ([{id, x, y}]), as a phone's touch screen sends
  // it; returns when the page has handled it.
  async touch(type, points) {
    const seen = await this.evaluate(() => window.mossgroveTouchEvents || 0);
    await this.session.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ id: p.id, x: p.x, y: p.y, radiusX: 1, radiusY: 1, force: 1 })),
    });
    await this.waitFor((n) => (window.mossgroveTouchEvents || 0) > n, [seen]);
  }

  async key(key) {
    const seen = await this.evaluate(() => window.mossgroveKeyEvents || 0);
    const code = { Escape: 27, F1: 112 }[key];
    await this.session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key, code: key, windowsVirtualKeyCode: code });
    await this.session.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code: key, windowsVirtualKeyCode: code });
    await this.waitFor((n) => (window.mossgroveKeyEvents || 0) > n, [seen]);
  }

  // The frame as the game drew it: {width, height, rgba} with the top row first.
  async readScreen() {
    const result = await this.evaluate(() => {
      const pointer = Module.ccall('mossgrove_read_screen', 'number', [], []);
      const width = Module.ccall('mossgrove_screen_width', 'number', [], []);
      const height = Module.ccall('mossgrove_screen_height', 'number', [], []);
      const bytes = Module.HEAPU8.subarray(pointer, pointer + width * height * 4);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return { width, height, data: btoa(text) };
    });
    return { width: result.width, height: result.height, rgba: Buffer.from(result.data, 'base64') };
  }

  // What the browser shows (the composited page), as PNG bytes.
  async pageScreenshot(path) {
    return this.page.screenshot(path ? { path } : {});
  }

  // Runs fn(...args) in the page and returns its (awaited) value. Unlike puppeteer's own
  // evaluate, this is no user gesture: the page must see only the test's touches and keys as
  // the user's activation (sound waits for the first one).
  async evaluate(fn, ...args) {
    const { result, exceptionDetails } = await this.session.send('Runtime.evaluate', {
      expression: `(${fn})(...${JSON.stringify(args)})`,
      awaitPromise: true,
      returnByValue: true,
      userGesture: false,
    });
    if (exceptionDetails) {
      throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
    }
    return result.value;
  }

  // Waits until fn(...args) is true in the page.
  async waitFor(fn, args = [], timeout = 10000) {
    const end = Date.now() + timeout;
    while (!(await this.evaluate(fn, ...args))) {
      if (Date.now() > end) throw new Error(`timed out waiting for ${fn}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  // Hides or shows the page as switching to another tab and back does: another tab of the
  // same browser comes to the front, then goes.
  async setHidden(hidden) {
    if (hidden && !this.cover) {
      this.cover = await this.page.browserContext().newPage();
      await this.cover.bringToFront();
    } else if (!hidden && this.cover) {
      await this.cover.close();
      this.cover = null;
      await this.page.bringToFront();
    }
    await this.waitFor((state) => document.visibilityState === state, [hidden ? 'hidden' : 'visible']);
  }

  // The WebGL context is taken away and given back, as a browser does under memory pressure.
  async loseContext() {
    const outcome = await this.evaluate(async () => {
      const canvas = document.getElementById('canvas');
      const extension = Module.ctx.getExtension('WEBGL_lose_context');
      const event = (type) => new Promise((resolve) => {
        canvas.addEventListener(type, () => setTimeout(() => resolve(true), 0), { once: true });
        setTimeout(() => resolve(false), 10000);
      });
      const lost = event('webglcontextlost');
      extension.loseContext();
      if (!(await lost)) return 'the context was not lost';
      // The browser gives it back only once the lost event has been handled to the end.
      const restored = event('webglcontextrestored');
      extension.restoreContext();
      return (await restored) ? 'restored' : 'the context did not come back';
    });
    if (outcome !== 'restored') throw new Error(outcome);
  }

  async close() {
    await this.page.close();
  }
}

export function siteFolder() {
  const folder = process.env.MOSSGROVE_SITE;
  if (!folder || !fs.existsSync(`${folder}/index.html`)) {
    throw new Error('MOSSGROVE_SITE must name the built page folder (build/web/site)');
  }
  return folder;
}
