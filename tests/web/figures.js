#!/usr/bin/env node
// Figures of the browser build: the download (every file of the page, compressed as a web
// server would send it), the time to the first frame in headless Chromium, and the time the
// frames take while a finger drags across the board.
//   node figures.js --web DIR [--size WxH] [--out FILE]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const page = require('./page.js');

function options(argv) {
  const o = {size: '720x1280'};
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--web') o.web = argv[++i];
    else if (argv[i] === '--size') o.size = argv[++i];
    else if (argv[i] === '--out') o.out = argv[++i];
    else throw new Error('unknown option ' + argv[i]);
  }
  if (!o.web) throw new Error('--web is needed');
  return o;
}

function percentile(values, p) {
  if (values.length === 0) return 0;
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function download(dir) {
  const files = ['lumenta.html', 'lumenta.js', 'lumenta.wasm', 'lumenta.data'];
  const out = {files: {}, raw: 0, gzip: 0};
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(dir, f));
    const packed = zlib.gzipSync(bytes, {level: 9}).length;
    out.files[f] = {raw: bytes.length, gzip: packed};
    out.raw += bytes.length;
    out.gzip += packed;
  }
  return out;
}

// The content point of a dump's object centre, in the page's CSS pixels.
function centreOf(dump, match) {
  const o = dump.objects.find(match);
  if (!o) throw new Error('not on screen');
  const c = dump.content;
  return [(o.x + o.width / 2) * c.scale, (o.y + o.height / 2) * c.scale];
}

async function main() {
  const o = options(process.argv.slice(2));
  const [w, h] = o.size.split('x').map(Number);
  const figures = {size: o.size, download: download(o.web)};
  const server = await page.serve(path.resolve(o.web));
  const browser = await page.launch();
  try {
    const firsts = [];
    for (let i = 0; i < 3; i++) {
      const opened = await page.open(browser, server.address().port, w, h, {offline: 1});
      firsts.push(opened.firstFrameMs);
      if (i < 2) await opened.page.close();
      else figures.page = opened;
    }
    figures.firstFrameMs = {runs: firsts.map((v) => Math.round(v)), median: Math.round(percentile(firsts, 0.5))};
    const p = figures.page.page;
    delete figures.page;
    const dump = async () => JSON.parse(await p.evaluate(() =>
      Module.ccall('lumenta_on_dump', 'string', ['number'], [Module.lumenta.backend])));
    await new Promise((r) => setTimeout(r, 3000));
    const menu = await dump();
    const play = centreOf(menu, (x) => x.kind === 'text' && x.text === 'Play');
    await p.mouse.click(play[0], play[1]);
    await new Promise((r) => setTimeout(r, 2500));
    const game = await dump();
    if (game.scene !== 'game') throw new Error('no game after Play: ' + game.scene);
    const b = game.state.board;
    const s = game.content.scale;
    const at = (r, c) => [(b.left + (c + 0.5) * b.tileWidth) * s, (b.top + (r + 0.5) * b.tileHeight) * s];
    await p.evaluate(() => { Module.lumenta.frameTimes = []; });
    // Back and forth along the first row and down the first column, as a searching finger does.
    const a = at(0, 0);
    await p.mouse.move(a[0], a[1]);
    await p.mouse.down();
    const path2 = [at(0, 9), at(0, 0), at(9, 0), at(0, 0), at(9, 9), at(0, 0)];
    let from = a;
    for (const to of path2) {
      for (let k = 1; k <= 30; k++) {
        await p.mouse.move(from[0] + (to[0] - from[0]) * k / 30, from[1] + (to[1] - from[1]) * k / 30);
        await new Promise((r) => setTimeout(r, 16));
      }
      from = to;
    }
    await p.mouse.up();
    const times = await p.evaluate(() => Module.lumenta.frameTimes.slice());
    figures.dragFrameMs = {frames: times.length, median: +percentile(times, 0.5).toFixed(2),
                           p95: +percentile(times, 0.95).toFixed(2),
                           max: +Math.max(0, ...times).toFixed(2)};
  } finally {
    await browser.close();
    server.close();
  }
  const text = JSON.stringify(figures, null, 2);
  if (o.out) fs.writeFileSync(o.out, text);
  console.log(text);
}

main().catch((e) => {
  console.error('figures: ' + (e.stack || e));
  process.exit(2);
});
