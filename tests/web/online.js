#!/usr/bin/env node
// The browser build against the game's own server over loopback: the page, served from one
// origin, signs in through fetch at the server on another, which allows that origin alone;
// it picks a theme whose background the page fetches only then; and after a reload the saved
// data in local storage brings back the same player.
//   node online.js --web DIR --server PATH_TO_LUMENTA_SERVER
// Exit status: 0 when all of it held, 1 when some did not, 2 when the run itself failed.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const page = require('./page.js');

function options(argv) {
  const o = {};
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--web') o.web = argv[++i];
    else if (argv[i] === '--server') o.server = argv[++i];
    else throw new Error('unknown option ' + argv[i]);
  }
  if (!o.web || !o.server) throw new Error('--web and --server are needed');
  return o;
}

// Starts the server on a free loopback port; resolves with its process and address.
function startServer(program, dir, origin) {
  const config = path.join(dir, 'server.json');
  fs.writeFileSync(config, JSON.stringify({allowed_origins: [origin], geoip_database: '',
                                           geoip_database_v6: ''}));
  const child = spawn(program, ['--db', 'sqlite:' + path.join(dir, 'backend.db'), '--listen',
                                '127.0.0.1:0', '--config', config],
                      {stdio: ['ignore', 'pipe', 'inherit']});
  const timer = setTimeout(() => child.kill(), 300000);
  timer.unref();
  return new Promise((resolve, reject) => {
    child.once('error', reject);
    child.stdout.once('data', (d) => {
      const first = d.toString().split('\n')[0].trim();
      resolve({child: child, address: first.startsWith('http') ? first : 'http://' + first});
    });
  });
}

async function main() {
  const o = options(process.argv.slice(2));
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenta-web-online-'));
  const web = await page.serve(path.resolve(o.web));
  const origin = `http://127.0.0.1:${web.address().port}`;
  const backend = await startServer(o.server, dir, origin);
  const browser = await page.launch();
  const failures = [];
  const check = (ok, what) => {
    console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
    if (!ok) failures.push(what);
  };
  try {
    const params = {script: 1, seed: 7, dark: 0, lang: 'en', backend: backend.address};
    const first = await page.open(browser, web.address().port, 720, 1280, params);
    await page.line(first.page, 'wait 3000');
    const menu = JSON.parse(await page.line(first.page, 'dump'));
    const name = menu.state.account.displayName;
    check(menu.state.account.signedIn === true, `signed in through fetch as ${name}`);
    // A setting switched off is saved data that must survive the reload.
    await page.line(first.page, 'tap-id setting2');
    await page.line(first.page, 'wait 800');
    const settings = JSON.parse(await page.line(first.page, 'dump'));
    const on = settings.objects.find((x) => /On$/.test(x.id));
    const row = on ? on.id.slice(0, -2) : '';
    if (on) {
      await page.line(first.page, `tap ${on.x + on.width / 2} ${on.y + on.height / 2}`);
      await page.line(first.page, 'wait 800');
    }
    const switched = JSON.parse(await page.line(first.page, 'dump'));
    check(on !== undefined && switched.objects.some((x) => x.id === row + 'Off'),
          `the setting "${row}" switched off`);
    for (const l of ['tap-text Appearance', 'wait 800', 'tap-id background', 'wait 1500']) {
      await page.line(first.page, l);
    }
    const themes = JSON.parse(await page.line(first.page, 'dump'));
    const cats = themes.objects.find((x) => x.id === 'cats01_background');
    check(cats !== undefined, 'the themes list the backgrounds the server granted');
    if (cats) {
      await page.line(first.page, `tap ${cats.x + cats.width / 2} ${cats.y + cats.height / 2}`);
      for (const l of ['wait 800', 'key back', 'wait 800', 'key back', 'wait 800', 'key back',
                       'wait 800']) {
        await page.line(first.page, l);
      }
      const arrived = await first.page.waitForFunction(() => {
        const L = Module.lumenta;
        const id = L.imageIds.get('images/cats01_background.png');
        return id !== undefined && L.images[id] !== null;
      }, {timeout: 20000}).then(() => true, () => false);
      check(arrived, 'the chosen background was fetched from beside the page');
    }
    await first.page.close();
    // The same browser profile again: local storage brings the saved data back.
    const again = await page.open(browser, web.address().port, 720, 1280, params);
    await page.line(again.page, 'wait 3000');
    const back = JSON.parse(await page.line(again.page, 'dump'));
    check(back.state.account.signedIn === true && back.state.account.displayName === name,
          `after a reload the same player signs in (${back.state.account.displayName})`);
    await page.line(again.page, 'tap-id setting2');
    await page.line(again.page, 'wait 800');
    const kept = JSON.parse(await page.line(again.page, 'dump'));
    check(kept.objects.some((x) => x.id === row + 'Off'),
          `after a reload the setting "${row}" is still off (local storage)`);
    const stored = await again.page.evaluate(() => {
      const v = JSON.parse(localStorage.getItem(Module.lumenta.config.storageKey) || '{}');
      return Object.keys(v.files || {});
    });
    check(stored.length > 0, `the saved data is one local-storage value (${stored.join(', ')})`);
    // Typing with the keyboard into a field of the contact form, through the page's hidden
    // text field (the one that brings up a phone's keyboard).
    for (const l of ['key back', 'wait 800', 'tap-id help', 'wait 1000']) {
      await page.line(again.page, l);
    }
    const form = JSON.parse(await page.line(again.page, 'dump'));
    const field = form.objects.find((x) => x.id === 'messageField');
    if (field) {
      await page.line(again.page, `tap ${field.x + field.width / 2} ${field.y + field.height / 2}`);
      await page.line(again.page, 'wait 300');
      await again.page.keyboard.type('héllo wörld');
      await again.page.keyboard.press('Backspace');
      await page.line(again.page, 'wait 300');
    }
    const typed = JSON.parse(await page.line(again.page, 'dump'));
    check(typed.objects.some((x) => x.text === 'héllo wörl'), 'typed text reaches the form\'s field');
    await again.page.close();
    // A page of an origin the server does not list gets no answer it may read.
    const other = await browser.newPage();
    await other.goto(`${origin}/lumenta.html`.replace('127.0.0.1', 'localhost'));
    const refused = await other.evaluate((url) =>
      fetch(url + '/Client/LoginWithCustomID', {method: 'POST', headers: {'Content-Type': 'application/json'},
                                                body: '{}'}).then(() => false, () => true),
    backend.address);
    check(refused, 'a page of another origin is refused by the browser');
    await other.close();
  } finally {
    await browser.close();
    web.close();
    backend.child.kill();
    fs.rmSync(dir, {recursive: true, force: true});
  }
  return failures.length === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.error('online: ' + (e.stack || e));
  process.exit(2);
});
