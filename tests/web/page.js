// Serves the browser build from a loopback port and drives it in headless Chromium: loads the
// page, plays control-script lines through the page's hook, and takes screenshots.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.ttf': 'font/ttf', '.png': 'image/png',
};

// A static server of `root` on 127.0.0.1 (a free port); it serves at most `maxRequests`
// requests and closes itself after `lifetimeMs`, so that a stuck run never leaves it behind.
function serve(root, maxRequests = 500, lifetimeMs = 600000) {
  return new Promise((resolve) => {
    let served = 0;
    const server = http.createServer((req, res) => {
      served++;
      if (served >= maxRequests) server.close();
      const url = new URL(req.url, 'http://127.0.0.1');
      const file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
      if (!file.startsWith(path.normalize(root)) || !fs.existsSync(file) ||
          !fs.statSync(file).isFile()) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      fs.createReadStream(file).pipe(res);
    });
    const timer = setTimeout(() => server.close(), lifetimeMs);
    timer.unref();
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

function chromiumPath() {
  const candidates = [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'];
  return candidates.find((c) => c && fs.existsSync(c));
}

// Opens the page at `width`x`height` pixels with the query `params`; resolves once the first
// frame is painted. With `fresh` the page gets a browser context of its own, so it starts with
// empty local storage as a native run starts with an empty documents folder.
async function open(browser, port, width, height, params, fresh = false) {
  const context = fresh ? await browser.createIncognitoBrowserContext() : null;
  const page = await (context || browser).newPage();
  await page.setViewport({width: width, height: height, deviceScaleFactor: 1});
  const messages = [];
  page.on('console', (m) => messages.push(m.text()));
  page.on('pageerror', (e) => messages.push('page error: ' + e.message));
  const query = new URLSearchParams(Object.assign({size: `${width}x${height}`}, params));
  const started = Date.now();
  await page.goto(`http://127.0.0.1:${port}/lumenta.html?${query}`);
  await page.waitForFunction(() => window.Module && Module.lumenta && Module.lumenta.ready,
                             {timeout: 60000});
  const firstFrameMs = await page.evaluate(() => Module.lumenta.firstFrameAt);
  return {page: page, context: context, messages: messages, firstFrameMs: firstFrameMs,
          loadMs: Date.now() - started};
}

// Plays one script line in the page and returns what it printed. Network work the game started
// ends first, as the headless run waits for it.
async function line(page, text) {
  return page.evaluate(async (t) => {
    const L = Module.lumenta;
    for (let i = 0; i < 2000 && Module._lumenta_on_busy(L.backend); i++) {
      await new Promise((r) => setTimeout(r, 5));
    }
    return Module.ccall('lumenta_on_script', 'string', ['number', 'string'], [L.backend, t]);
  }, text);
}

async function launch() {
  const executablePath = chromiumPath();
  if (!executablePath) throw new Error('chromium is missing');
  return puppeteer.launch({
    executablePath: executablePath,
    headless: 'new',
    args: ['--no-sandbox', '--disable-gpu', '--font-render-hinting=none',
           '--autoplay-policy=no-user-gesture-required'],
  });
}

module.exports = {serve, open, line, launch, chromiumPath};
