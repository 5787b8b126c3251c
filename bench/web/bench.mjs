// The browser build's speed and size, in Debian's chromium (headless, WebGL on SwiftShader),
// beside the desktop build's headless host on the same screen.
//
//   node bench/web/bench.mjs [--size WxH] [--frames N] [--runs N]
//   (MOSSGROVE_SITE: the built page, default build/web/site; MOSSGROVE_NATIVE: the desktop
//    build's mossgrove, default build/default/mossgrove)
//
// Reported:
//  - sizes of mossgrove.wasm, .data and .js, as served and compressed (gzip -9, brotli);
//  - navigation to the first home menu on the screen: a fresh profile each run, the page on
//    its real clock (performance.now() at the frame after the first drawn one);
//  - ms per frame on the grooming screen while the razor moves over the beard: the page on
//    its fixed clock, one frame stepped and the GL finished (a read-back of one pixel) per
//    sample, a touch move between samples; beside it a plain WebGL full-screen blended
//    textured quad of the same size in the same page (the floor one layer costs), and the
//    ratio of the two;
//  - the desktop build's headless host on the same screen and size, every frame drawn: the
//    wall time of a run with the razor moving for N extra frames, less that of the same run
//    without them, divided by N (Mesa's llvmpipe; the figure depends on its thread count).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { launchBrowser, openGame } from '../../tests/web/lib/browser.mjs';
import { serveFolder } from '../../tests/web/lib/server.mjs';
import { parsePlayScript, playScript } from '../../tests/web/lib/playscript.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const [width, height] = option('--size', '768x1024').split('x').map(Number);
const frames = Number(option('--frames', '120'));
const runs = Number(option('--runs', '5'));
const site = process.env.MOSSGROVE_SITE || path.join(root, 'build/web/site');
const native = process.env.MOSSGROVE_NATIVE || path.join(root, 'build/default/mossgrove');

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

// Design coordinates (768 x 1024) to frame pixels: the game fills the frame's width here.
const sx = width / 768;
const sy = height / 1024;
const at = (x, y) => `${Math.round(x * sx)} ${Math.round(y * sy)}`;
// To the white man's grooming screen, tray page 3, the razor in hand over his beard.
const toRazor = `size ${width} ${height}
wait 1
tap ${at(513, 640)}
wait 1.5
tap ${at(469, 290)}
wait 1.5
tap ${at(706, 48)}
wait 0.4
tap ${at(706, 48)}
wait 0.4
down ${at(128, 905)}
wait 0.1
move ${at(300, 660)}
wait 0.1
`;
// The razor's path while measured: back and forth across the beard.
const razorAt = (i) => {
  const t = (i % 60) / 60;
  const x = 300 + 160 * (t < 0.5 ? 2 * t : 2 - 2 * t);
  return { x: x * sx, y: (620 + 60 * Math.sin(i / 7)) * sy };
};

function sizes() {
  const rows = [];
  for (const name of ['mossgrove.wasm', 'mossgrove.data', 'mossgrove.js']) {
    const data = fs.readFileSync(path.join(site, name));
    rows.push({
      file: name,
      served: data.length,
      gzip: zlib.gzipSync(data, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    });
  }
  return rows;
}

async function firstHomeMenu(browser, server) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await page.goto(server.url + '?no-offline');
    await page.waitForFunction(() => window.mossgroveFirstFrameAt || window.mossgroveFailed, { timeout: 60000 });
    times.push(await page.evaluate(() => window.mossgroveFirstFrameAt));
    await context.close();
  }
  return times;
}

async function groomingFrames(browser, server) {
  const context = await browser.createBrowserContext();
  const game = await openGame(browser, server.url, { width, height, context, query: 'seed=7' });
  await playScript(game, parsePlayScript(toRazor));
  const samples = [];
  for (let i = 0; i < frames + 10; ++i) {
    const p = razorAt(i);
    await game.touch('touchMove', [{ id: 1, x: p.x, y: p.y }]);
    const ms = await game.evaluate(() => {
      const start = performance.now();
      Module.ccall('mossgrove_step', null, ['number'], [1]);
      Module.ccall('mossgrove_finish', null, [], []);
      return performance.now() - start;
    });
    if (i >= 10) samples.push(ms);  // the first few warm the caches
  }
  await game.touch('touchEnd', []);
  // The floor: one blended, textured quad over a frame of the same size, in plain WebGL.
  const quad = await game.evaluate((w, h, count) => {
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const gl = canvas.getContext('webgl', { antialias: false, alpha: false });
    const shader = (type, text) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, text);
      gl.compileShader(s);
      return s;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER,
      'attribute vec2 p; varying vec2 uv; void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
      'precision mediump float; varying vec2 uv; uniform sampler2D t; void main() { gl_FragColor = texture2D(t, uv) * 0.5; }'));
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    const pixels = new Uint8Array(512 * 512 * 4).map((_, i) => (i * 37) & 255);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 512, 512, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    const one = new Uint8Array(4);
    const times = [];
    for (let i = 0; i < count; ++i) {
      const start = performance.now();
      for (let k = 0; k < 10; ++k) gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, one);
      times.push((performance.now() - start) / 10);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  }, width, height, 30);
  await context.close();
  return { samples, quad };
}

function nativeFrame() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'mossgrove-bench-'));
  const script = (extra) => {
    let text = toRazor;
    for (let i = 0; i < extra; ++i) {
      const p = razorAt(i);
      text += `move ${Math.round(p.x)} ${Math.round(p.y)}\nwait 0.016\n`;
    }
    const file = path.join(folder, `razor-${extra}.script`);
    fs.writeFileSync(file, text + 'up 300 660\n');
    return file;
  };
  const run = (file) => {
    const start = process.hrtime.bigint();
    execFileSync(native, ['--headless', '--draw-every-frame', '--script', file, '--out', folder,
      '--data', path.join(folder, 'data'), '--album', path.join(folder, 'album'), '--seed', '7'], { stdio: 'ignore' });
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const short = script(0);
  const long = script(frames);
  const perFrame = [];
  for (let i = 0; i < runs; ++i) perFrame.push((run(long) - run(short)) / frames);
  return perFrame;
}

const server = await serveFolder(site);
const browser = await launchBrowser();
try {
  console.log(`Frame ${width} x ${height}; ${frames} measured frames; ${runs} runs.`);
  console.log('\nSizes (as served / gzip -9 / brotli 11):');
  let total = [0, 0, 0];
  for (const row of sizes()) {
    console.log(`  ${row.file.padEnd(16)} ${mb(row.served).padStart(9)} ${mb(row.gzip).padStart(9)} ${mb(row.brotli).padStart(9)}`);
    total = [total[0] + row.served, total[1] + row.gzip, total[2] + row.brotli];
  }
  console.log(`  ${'together'.padEnd(16)} ${mb(total[0]).padStart(9)} ${mb(total[1]).padStart(9)} ${mb(total[2]).padStart(9)}`);

  const first = await firstHomeMenu(browser, server);
  console.log(`\nNavigation to the first home menu on screen (loopback server): median ${median(first).toFixed(0)} ms` +
    ` (runs: ${first.map((t) => t.toFixed(0)).join(', ')})`);

  const { samples, quad } = await groomingFrames(browser, server);
  const frameMs = median(samples);
  console.log(`\nGrooming screen, razor moving, browser (SwiftShader): median ${frameMs.toFixed(2)} ms per frame,` +
    ` p95 ${percentile(samples, 0.95).toFixed(2)} ms`);
  console.log(`  plain WebGL full-screen blended quad: ${quad.toFixed(2)} ms; frame / quad = ${(frameMs / quad).toFixed(1)}`);

  const nativeMs = nativeFrame();
  console.log(`Grooming screen, razor moving, desktop headless host (llvmpipe, LP_NUM_THREADS=${process.env.LP_NUM_THREADS || 'unset'}):` +
    ` median ${median(nativeMs).toFixed(2)} ms per frame (runs: ${nativeMs.map((t) => t.toFixed(2)).join(', ')})`);
} finally {
  await browser.close();
  await server.close();
}
