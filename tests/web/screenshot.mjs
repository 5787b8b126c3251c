// The README's pictures of the game in the browser: the page as headless Chromium shows it on
// a phone-sized portrait screen (412 x 915 CSS pixels, 2 device pixels each) and in a
// landscape desktop window.
//   node tests/web/screenshot.mjs OUTPUT_FOLDER   (MOSSGROVE_SITE: the built page)
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { launchBrowser, openGame, siteFolder } from './lib/browser.mjs';
import { serveFolder } from './lib/server.mjs';
import { parsePlayScript, playScript } from './lib/playscript.mjs';

const out = process.argv[2] || '.';
const server = await serveFolder(siteFolder());
const browser = await launchBrowser();
try {
  // Phone: home, then the grooming screen with lather on his cheeks (frame pixels are twice
  // the CSS pixels here; the script's touches are in CSS pixels).
  const phone = await openGame(browser, server.url, { width: 412, height: 915, scale: 2, query: 'seed=7' });
  await phone.step(60);
  await phone.pageScreenshot(path.join(out, 'browser-home.png'));
  await playScript(phone, parsePlayScript(`tap 275 574
wait 1.5
tap 252 260
wait 1.5
down 206 811
wait 0.1
move 206 628
wait 0.1
move 161 466
wait 0.1
move 252 466
wait 0.1
move 161 538
wait 0.1
move 252 538
wait 0.1
up 252 538
wait 0.5`));
  await phone.pageScreenshot(path.join(out, 'browser-grooming.png'));
  await phone.close();
  // A landscape window: the portrait frame between bars.
  const wide = await openGame(browser, server.url, { width: 1280, height: 720, query: 'seed=7' });
  await wide.step(60);
  await wide.pageScreenshot(path.join(out, 'browser-landscape.png'));
  await wide.close();
} finally {
  await browser.close();
  await server.close();
}
for (const name of ['browser-home.png', 'browser-grooming.png']) {
  // Half size is plenty for the README.
  execFileSync('convert', [path.join(out, name), '-resize', '50%', '-strip', path.join(out, name)]);
}
