#!/usr/bin/env node
// Plays the same control-script lines in the headless build and in the browser build (headless
// Chromium) and compares their dumps: scene, overlay, and every object with its kind, id, text
// and position within a pixel of the screen. A puzzle is played to its end by drags (found in
// the puzzle the first dump shows), then the level-complete box, the next level, the menu and
// the settings. Screenshots of both sides go to the output folder.
//
//   node compare.js --native PATH --web DIR --out DIR [--size WxH ...] [--seed N]
//                   [--figures FILE]
// Exit status: 0 when every dump matched, 1 when one did not, 2 when the run itself failed.
'use strict';
const {spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const page = require('./page.js');

function options(argv) {
  const o = {sizes: [], seed: 7};
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const next = () => argv[++i];
    if (a === '--native') o.native = next();
    else if (a === '--web') o.web = next();
    else if (a === '--out') o.out = next();
    else if (a === '--size') o.sizes.push(next());
    else if (a === '--seed') o.seed = Number(next());
    else if (a === '--figures') o.figures = next();
    else throw new Error('unknown option ' + a);
  }
  if (!o.native || !o.web || !o.out) throw new Error('--native, --web and --out are needed');
  if (o.sizes.length === 0) o.sizes = ['720x1280', '1280x720'];
  return o;
}

// Nothing listens there: both builds find the backend unreachable in the same way.
const kNoBackend = 'http://127.0.0.1:9';

// Runs the headless build on `lines`; returns the dump objects in order.
function runNative(o, size, lines, shotDir) {
  const docs = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenta-web-compare-'));
  const script = lines.map((l) => l.startsWith('shot ') ?
    `shot ${path.join(shotDir, 'native-' + l.slice(5))}` : l).join('\n') + '\nquit\n';
  const r = spawnSync(o.native, ['--headless', '--size', size, '--docs', docs, '--seed',
                                 String(o.seed), '--system-dark', '0', '--offline', '--set',
                                 'backendEndpoint=' + kNoBackend, '--script', '-'],
                      {input: script, encoding: 'utf8', timeout: 120000,
                       env: Object.assign({}, process.env, {LANG: 'en_US.UTF-8', LANGUAGE: ''})});
  fs.rmSync(docs, {recursive: true, force: true});
  if (r.status !== 0) throw new Error(`the headless build failed (${r.status}): ${r.stderr}`);
  return r.stdout.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
}

// Plays `lines` in the page; returns the dump objects in order and saves the screenshots.
async function runWeb(opened, lines, shotDir) {
  const dumps = [];
  for (const l of lines) {
    const out = await page.line(opened.page, l);
    for (const text of out.split('\n')) {
      if (text.startsWith('{')) dumps.push(JSON.parse(text));
      else if (text.trim() !== '') console.log(`  web: ${text}`);
    }
    if (l.startsWith('shot ')) {
      const name = l.slice(5);
      const url = await opened.page.evaluate((n) => Module.lumenta.shots[n], name);
      fs.writeFileSync(path.join(shotDir, 'web-' + name),
                       Buffer.from(url.replace(/^data:image\/png;base64,/, ''), 'base64'));
    }
  }
  return dumps;
}

// The drags that find every word of the board in a dump of the game scene: each word is
// looked for in the eight directions of the letter grid.
function solve(dump) {
  const s = dump.state;
  const grid = s.rawPuzzle.split('\n').filter((r) => r.length > 0).map((r) => Array.from(r));
  const b = s.board;
  const centre = (r, c) => [b.left + (c + 0.5) * b.tileWidth, b.top + (r + 0.5) * b.tileHeight];
  const lines = [];
  const dirs = [[0, 1], [1, 0], [1, 1], [-1, 1], [0, -1], [-1, 0], [-1, -1], [1, -1]];
  for (const word of b.wordsToFind) {
    const letters = Array.from(word.replace(/[\s-]/g, '').toLowerCase());
    let found = null;
    for (let r = 0; r < grid.length && !found; r++) {
      for (let c = 0; c < grid[r].length && !found; c++) {
        for (const d of dirs) {
          let ok = true;
          for (let k = 0; k < letters.length && ok; k++) {
            const rr = r + d[0] * k;
            const cc = c + d[1] * k;
            ok = rr >= 0 && rr < grid.length && cc >= 0 && cc < grid[rr].length &&
                 grid[rr][cc].toLowerCase() === letters[k];
          }
          if (ok) {
            found = [r, c, r + d[0] * (letters.length - 1), c + d[1] * (letters.length - 1)];
            break;
          }
        }
      }
    }
    if (!found) throw new Error(`the word ${word} is not on the board`);
    const a = centre(found[0], found[1]);
    const z = centre(found[2], found[3]);
    lines.push(`drag ${a[0].toFixed(2)} ${a[1].toFixed(2)} ${z[0].toFixed(2)} ${z[1].toFixed(2)} 300`);
    lines.push('wait 400');
  }
  return lines;
}

// The differences between two dumps of the same moment, as readable lines.
function differences(native, web, label) {
  const out = [];
  const scale = native.content ? native.content.scale : 1;
  const px = (a, b) => Math.abs(a - b) * scale;
  if (native.scene !== web.scene) out.push(`${label}: scene ${native.scene} / ${web.scene}`);
  if (JSON.stringify(native.overlay) !== JSON.stringify(web.overlay)) {
    out.push(`${label}: overlay ${JSON.stringify(native.overlay)} / ${JSON.stringify(web.overlay)}`);
  }
  const a = native.objects || [];
  const b = web.objects || [];
  if (a.length !== b.length) out.push(`${label}: ${a.length} objects / ${b.length}`);
  const texts = [];
  for (let i = 0; i < Math.min(a.length, b.length); i++) {
    const x = a[i];
    const y = b[i];
    const name = `${label}: object ${i} (${x.kind} "${x.id || x.text}")`;
    if (x.kind !== y.kind || x.id !== y.id || x.text !== y.text) {
      out.push(`${name}: is ${y.kind} "${y.id}" "${y.text}" in the browser`);
      continue;
    }
    if (px(x.x, y.x) > 1 || px(x.y, y.y) > 1) {
      out.push(`${name}: at ${x.x},${x.y} / ${y.x},${y.y}`);
    }
    if (x.kind !== 'text' && (px(x.width, y.width) > 1 || px(x.height, y.height) > 1)) {
      out.push(`${name}: size ${x.width}x${x.height} / ${y.width}x${y.height}`);
    }
    if (x.kind === 'text') {
      texts.push(Math.max(px(x.width, y.width), px(x.height, y.height)));
      if (process.env.LUMENTA_COMPARE_TEXTS) {
        console.log(`  text "${x.text}" ${x.style || ''} width ${((y.width - x.width) * scale).toFixed(2)} px, ` +
                    `height ${((y.height - x.height) * scale).toFixed(2)} px`);
      }
    }
  }
  return {lines: out, textSizes: texts};
}

async function main() {
  const o = options(process.argv.slice(2));
  fs.mkdirSync(o.out, {recursive: true});
  const server = await page.serve(path.resolve(o.web));
  const browser = await page.launch();
  const report = {sizes: {}, mismatches: 0};
  try {
    for (const size of o.sizes) {
      const [w, h] = size.split('x').map(Number);
      const tag = size;
      // The start and the game's first screen, from which the drags are found.
      const opening = ['wait 3000', 'dump', `shot menu-${tag}.png`, 'tap-id setting2',
                       'wait 800', 'dump', `shot settings-${tag}.png`, 'key back', 'wait 800',
                       'dump', 'tap-text Play', 'wait 2000', 'dump', `shot game-${tag}.png`];
      const first = runNative(o, size, opening, o.out);
      const game = first[first.length - 1];
      if (game.scene !== 'game') throw new Error(`no game after Play at ${size}: ${game.scene}`);
      const solution = solve(game);
      const lines = opening.concat(solution.slice(0, 2), ['dump', `shot found-${tag}.png`],
                                   solution.slice(2), ['wait 1500', 'dump',
                                                       `shot complete-${tag}.png`]);
      const native = runNative(o, size, lines, o.out);
      const complete = native[native.length - 1];
      // The box's own button leads on to the next level.
      const next = (complete.objects || []).find((x) => x.id === 'play');
      const tail = next ? [`tap ${(next.x + next.width / 2).toFixed(2)} ` +
                           `${(next.y + next.height / 2).toFixed(2)}`, 'wait 2000', 'dump',
                           `shot next-${tag}.png`, 'key back', 'wait 1500', 'dump'] : [];
      const all = lines.concat(tail);
      const nativeAll = tail.length > 0 ? runNative(o, size, all, o.out) : native;

      const opened = await page.open(browser, server.address().port, w, h,
                                     {script: 1, seed: o.seed, dark: 0, lang: 'en', offline: 1,
                                      backend: kNoBackend}, true);
      const web = await runWeb(opened, all, o.out);
      const result = {dumps: nativeAll.length, differences: [], textSizeWorstPx: 0,
                      firstFrameMs: opened.firstFrameMs, scenes: nativeAll.map((d) =>
                        d.scene + (d.overlay ? '+' + JSON.stringify(d.overlay) : ''))};
      if (web.length !== nativeAll.length) {
        result.differences.push(`${nativeAll.length} dumps / ${web.length} in the browser`);
      }
      for (let i = 0; i < Math.min(web.length, nativeAll.length); i++) {
        const d = differences(nativeAll[i], web[i], `${size} dump ${i + 1}`);
        result.differences.push(...d.lines);
        result.textSizeWorstPx = Math.max(result.textSizeWorstPx, ...d.textSizes, 0);
      }
      const errors = opened.messages.filter((m) => /error/i.test(m));
      if (errors.length > 0) result.pageErrors = errors;
      await opened.page.close();
      await opened.context.close();
      report.sizes[size] = result;
      report.mismatches += result.differences.length;
      console.log(`${size}: ${nativeAll.length} dumps, ${result.differences.length} differences ` +
                  `(texts' sizes within ${result.textSizeWorstPx.toFixed(2)} px)`);
      for (const d of result.differences) console.log('  ' + d);
    }
  } finally {
    await browser.close();
    server.close();
  }
  fs.writeFileSync(path.join(o.out, 'compare.json'), JSON.stringify(report, null, 2));
  return report.mismatches === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.error('compare: ' + (e.stack || e));
  process.exit(2);
});
