// Runs before the game's code: reads the page's configuration and gets the fonts and the
// pictures ready, so that the first frame is measured and drawn with them. The resource files
// come in the preloaded package under /resources; the browser decodes its pictures while the
// package loads (the file packager's image handling), and the fonts here are made into web
// fonts from the same bytes. The big fallback fonts (Arabic, CJK, symbols) are not in the
// package: the browser fetches each only when a text holds a character of its range.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  const query = new URLSearchParams(window.location.search);
  const page = window.lumentaConfig || {};
  const number = (v, fallback) => {
    const n = Number(v);
    return v !== null && v !== undefined && v !== '' && Number.isFinite(n) ? n : fallback;
  };
  let width = 0;
  let height = 0;
  const size = query.get('size') || page.size || '';
  const m = /^(\d{2,5})x(\d{2,5})$/.exec(size);
  if (m) {
    width = Number(m[1]);
    height = Number(m[2]);
  }
  const config = {
    width: width,
    height: height,
    // A control-script run: the clock moves only when a script line waits, as headless.
    script: query.get('script') === '1' || page.script === true,
    seed: number(query.get('seed'), number(page.seed, -1)),
    backendEndpoint: page.backendEndpoint || '',
    language: (query.get('lang') || page.language || navigator.language || 'en')
                  .slice(0, 2).toLowerCase(),
    dark: number(query.get('dark'), number(page.dark, -1)),
    offline: query.get('offline') === '1' || page.offline === true,
    storageKey: page.storageKey || 'lumenta',
  };
  if (query.get('backend')) config.backendEndpoint = query.get('backend');

  const fonts = ['fonts/ui-regular.ttf', 'fonts/ui-bold.ttf', 'fonts/board.ttf', 'fonts/logo.ttf'];
  const fallbacks = [
    ['fonts/fallback-arabic.ttf', 'U+0600-06FF, U+0750-077F, U+08A0-08FF, U+FB50-FDFF, U+FE70-FEFF'],
    ['fonts/fallback-cjk.ttf',
     'U+1100-11FF, U+2E80-2FFF, U+3000-30FF, U+3100-9FFF, U+AC00-D7AF, U+F900-FAFF, U+FF00-FFEF'],
    ['fonts/fallback-symbols.ttf', 'U+2000-2BFF, U+1F000-1FAFF'],
  ];
  const family = (file) => 'lumenta-' + file.replace(/^fonts\//, '').replace(/\.[a-z]+$/, '');

  const state = {
    config: config,
    canvas: document.getElementById('canvas'),
    images: [],
    imageIds: new Map(),
    fontFamily: (file) => family(file === '' ? 'fonts/ui-regular.ttf' : file),
    fallbackFamilies: fallbacks.map((f) => `"${family(f[0])}"`).join(', ') + ', sans-serif',
    startedAt: performance.now(),
    firstFrameAt: 0,
    frameTimes: [],
  };
  Module.lumenta = state;
  Module.canvas = state.canvas;

  // The package's files and their decoded pictures are there once every other run dependency
  // of the start has gone; only then are the fonts made, and the game starts after them.
  const prepare = function () {
    const decoded = Module.preloadedImages || {};
    for (const path of Object.keys(decoded)) {
      const name = path.replace(/^\/?resources\//, '');
      state.imageIds.set(name, state.images.length);
      state.images.push(decoded[path]);
    }
    const loads = [];
    for (const file of fonts) {
      let bytes;
      try {
        bytes = FS.readFile('/resources/' + file);
      } catch (e) {
        continue;
      }
      // The bytes are a view into the whole package: the font gets a copy of its own part.
      const face = new FontFace(family(file), bytes.slice().buffer);
      document.fonts.add(face);
      loads.push(face.load().catch(() => {}));
    }
    for (const f of fallbacks) {
      document.fonts.add(new FontFace(family(f[0]), `url(${f[0]})`, {unicodeRange: f[1]}));
    }
    Promise.all(loads).then(() => removeRunDependency('lumenta-fonts'));
  };
  let prepared = false;
  let last = 0;
  const previousMonitor = Module.monitorRunDependencies;
  Module.monitorRunDependencies = function (left) {
    if (previousMonitor) previousMonitor(left);
    const dropped = left < last;
    last = left;
    // Down to ours alone: the package's loading (which starts after this) is done.
    if (left === 1 && dropped && !prepared && state.waiting) {
      prepared = true;
      // Not from inside the count's own bookkeeping.
      setTimeout(prepare, 0);
    }
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    state.waiting = true;
    addRunDependency('lumenta-fonts');
  });
})();
