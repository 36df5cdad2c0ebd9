// The browser half of the web backend: the canvas, the fonts and pictures, sound, input, local
// storage and fetch. The C++ half (src/engine/web) calls the functions below; the page's state
// lives in `Module.lumenta`, made by `lumenta_web_setup`.
mergeInto(LibraryManager.library, {
  // Makes the page's state: the canvas and its 2D context, the configuration, the pictures and
  // fonts that the preloading step (web_preload.js) decoded, and the input listeners, which
  // call the C++ backend `backend` (a pointer handed back to its exported entry points).
  lumenta_web_setup: function (backend) {
    const L = Module.lumenta;
    L.backend = backend;
    const canvas = L.canvas;
    L.ctx = canvas.getContext('2d', {alpha: false});
    L.clipDepth = 0;
    L.tinted = new Map();
    L.sounds = [];
    L.audio = null;
    L.requests = new Map();

    const toPixels = (e) => {
      const r = canvas.getBoundingClientRect();
      return [(e.clientX - r.left) * canvas.width / Math.max(1, r.width),
              (e.clientY - r.top) * canvas.height / Math.max(1, r.height)];
    };
    // Browsers let sound start only after a gesture: the first one starts the audio.
    const unlockAudio = () => {
      if (L.audio === null && (window.AudioContext || window.webkitAudioContext)) {
        L.audio = new (window.AudioContext || window.webkitAudioContext)();
      }
      if (L.audio !== null && L.audio.state === 'suspended') L.audio.resume();
    };
    // Pointer events cover mouse, pen and touch alike; each pointer is one touch id. Phases:
    // 0 began, 1 moved, 2 ended, 3 cancelled.
    const down = new Set();
    const pointer = (phase) => (e) => {
      if (phase === 0) {
        unlockAudio();
        down.add(e.pointerId);
        canvas.setPointerCapture(e.pointerId);
      } else if (!down.has(e.pointerId)) {
        return;
      }
      if (phase >= 2) down.delete(e.pointerId);
      const at = toPixels(e);
      _lumenta_on_touch(L.backend, e.pointerId + 1, phase, at[0], at[1]);
      e.preventDefault();
    };
    canvas.addEventListener('pointerdown', pointer(0));
    canvas.addEventListener('pointermove', pointer(1));
    canvas.addEventListener('pointerup', pointer(2));
    canvas.addEventListener('pointercancel', pointer(3));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.style.touchAction = 'none';

    // Editing keys by the numbers the C++ half knows them by.
    const editKeys = {Backspace: 1, Delete: 2, ArrowLeft: 3, ArrowRight: 4, ArrowUp: 5,
                      ArrowDown: 6, Home: 7, End: 8, Enter: 9};
    const keyEvent = (isDown) => (e) => {
      if (isDown) unlockAudio();
      const withCommand = e.ctrlKey || e.metaKey;
      if (_lumenta_on_editing(L.backend)) {
        if (!isDown) return;
        if (e.key === 'Escape') {
          _lumenta_on_edit_key(L.backend, 0, 0);
        } else if (editKeys[e.key] !== undefined) {
          _lumenta_on_edit_key(L.backend, editKeys[e.key], e.shiftKey ? 1 : 0);
        } else if (withCommand && e.key === 'a') {
          _lumenta_on_edit_key(L.backend, 10, 0);
        } else if (!withCommand && e.key.length > 0 && Array.from(e.key).length === 1) {
          // The hidden field below takes typed characters itself (and an input method's).
          if (document.activeElement === L.textInput) return;
          const text = allocateUTF8(e.key);
          _lumenta_on_text(L.backend, text);
          _free(text);
        } else {
          return;
        }
        e.preventDefault();
        return;
      }
      if (e.key === 'Escape' || e.key === 'Backspace' || e.key === 'BrowserBack') {
        _lumenta_on_back(L.backend, isDown ? 1 : 0);
        e.preventDefault();
      }
    };
    window.addEventListener('keydown', keyEvent(true));
    window.addEventListener('keyup', keyEvent(false));
    // Pasted text goes into the field being edited.
    window.addEventListener('paste', (e) => {
      if (!_lumenta_on_editing(L.backend)) return;
      const text = allocateUTF8(e.clipboardData.getData('text'));
      _lumenta_on_text(L.backend, text);
      _free(text);
      e.preventDefault();
    });
    // The history's back is the back key: one entry of our own is kept on top, so that the
    // browser's back button (or a phone's back gesture) comes to the game instead of leaving.
    if (!L.config.script) {
      history.pushState({lumenta: true}, '');
      window.addEventListener('popstate', () => {
        history.pushState({lumenta: true}, '');
        _lumenta_on_back(L.backend, 1);
        _lumenta_on_back(L.backend, 0);
      });
    }
    document.addEventListener('visibilitychange', () => {
      _lumenta_on_visibility(L.backend, document.hidden ? 1 : 0);
    });
    const fit = () => {
      if (L.config.width > 0) return;
      const ratio = window.devicePixelRatio || 1;
      const w = Math.max(1, Math.round(window.innerWidth * ratio));
      const h = Math.max(1, Math.round(window.innerHeight * ratio));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
        _lumenta_on_resize(L.backend, w, h);
      }
    };
    window.addEventListener('resize', fit);
    L.fit = fit;
  },

  // Starts the animation-frame loop: each frame runs the loop step and paints what changed.
  // The page keeps the time to the first painted frame and the time each painting frame took.
  lumenta_web_run: function () {
    const L = Module.lumenta;
    const tick = (now) => {
      const t0 = performance.now();
      const force = L.repaint ? 1 : 0;
      L.repaint = false;
      const painted = _lumenta_on_frame(L.backend, now, force);
      if (painted) {
        const t1 = performance.now();
        if (L.firstFrameAt === 0) {
          L.firstFrameAt = t1;
          L.ready = true;
        }
        L.frameTimes.push(t1 - t0);
        if (L.frameTimes.length > 2000) L.frameTimes.splice(0, 1000);
      }
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  },

  // The platform's text input follows the game's text field: a hidden field of the page over
  // the game's one takes the focus while it is edited, so that a phone shows its keyboard and
  // an input method works; what is typed into it goes to the game and the field stays empty.
  lumenta_web_text_input: function (editing, x, y, w, h) {
    const L = Module.lumenta;
    if (!L.textInput) {
      const input = document.createElement('textarea');
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('spellcheck', 'false');
      input.style.cssText = 'position:fixed;opacity:0;resize:none;border:0;padding:0;' +
                            'font-size:16px;background:transparent;color:transparent;';
      input.addEventListener('input', () => {
        if (input.value === '') return;
        const text = allocateUTF8(input.value.replace(/\n/g, ''));
        input.value = '';
        _lumenta_on_text(L.backend, text);
        _free(text);
      });
      // The player closed the keyboard (or moved away): the game's field lets go too.
      input.addEventListener('blur', () => {
        if (L.textEditing) _lumenta_on_edit_key(L.backend, 0, 0);
      });
      document.body.appendChild(input);
      L.textInput = input;
    }
    const input = L.textInput;
    L.textEditing = editing !== 0;
    if (!L.textEditing) {
      input.blur();
      return;
    }
    const r = L.canvas.getBoundingClientRect();
    const kx = r.width / Math.max(1, L.canvas.width);
    const ky = r.height / Math.max(1, L.canvas.height);
    input.style.left = (r.left + x * kx) + 'px';
    input.style.top = (r.top + y * ky) + 'px';
    input.style.width = Math.max(1, w * kx) + 'px';
    input.style.height = Math.max(1, h * ky) + 'px';
    if (document.activeElement !== input) input.focus({preventScroll: true});
  },

  // The canvas's size in pixels: fixed by the configuration, or the window's at the screen's
  // pixel density (so that drawing stays sharp on high-density screens).
  lumenta_web_canvas_size: function (which) {
    const L = Module.lumenta;
    const c = L.config;
    const ratio = window.devicePixelRatio || 1;
    const w = c.width > 0 ? c.width : Math.max(1, Math.round(window.innerWidth * ratio));
    const h = c.height > 0 ? c.height : Math.max(1, Math.round(window.innerHeight * ratio));
    if (L.canvas.width !== w || L.canvas.height !== h) {
      L.canvas.width = w;
      L.canvas.height = h;
    }
    if (c.width > 0) {
      L.canvas.style.width = (w / ratio) + 'px';
      L.canvas.style.height = (h / ratio) + 'px';
    } else {
      L.canvas.style.width = '100vw';
      L.canvas.style.height = '100vh';
    }
    return which === 0 ? w : h;
  },

  // Gives the canvas a fixed size in pixels from now on (a script's resize line).
  lumenta_web_set_size__deps: ['lumenta_web_canvas_size'],
  lumenta_web_set_size: function (w, h) {
    const c = Module.lumenta.config;
    c.width = w;
    c.height = h;
    _lumenta_web_canvas_size(0);
  },

  // The page's configuration as JSON text (the C++ half parses it with its bounds).
  lumenta_web_config: function () {
    return allocateUTF8(JSON.stringify(Module.lumenta.config));
  },

  lumenta_web_dark_mode: function () {
    const c = Module.lumenta.config;
    if (c.dark === 0 || c.dark === 1) return c.dark;
    return window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches ? 1 : 0;
  },

  lumenta_web_online: function () {
    if (Module.lumenta.config.offline) return 0;
    return navigator.onLine ? 1 : 0;
  },

  lumenta_web_now: function () {
    return performance.now();
  },

  // ---- painting -------------------------------------------------------------------------

  lumenta_web_begin: function (r, g, b) {
    const L = Module.lumenta;
    const ctx = L.ctx;
    while (L.clipDepth > 0) {
      ctx.restore();
      L.clipDepth--;
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = `rgb(${r},${g},${b})`;
    ctx.fillRect(0, 0, L.canvas.width, L.canvas.height);
  },

  lumenta_web_rect: function (x, y, w, h, radius, fr, fg, fb, fa, sw, sr, sg, sb, sa) {
    const ctx = Module.lumenta.ctx;
    const path = () => {
      ctx.beginPath();
      if (radius > 0) {
        ctx.roundRect(x, y, w, h, Math.min(radius, w / 2, h / 2));
      } else {
        ctx.rect(x, y, w, h);
      }
    };
    if (fa > 0) {
      ctx.fillStyle = `rgba(${fr},${fg},${fb},${fa})`;
      if (radius > 0) {
        path();
        ctx.fill();
      } else {
        ctx.fillRect(x, y, w, h);
      }
    }
    if (sw > 0 && sa > 0) {
      ctx.strokeStyle = `rgba(${sr},${sg},${sb},${sa})`;
      ctx.lineWidth = sw;
      path();
      ctx.stroke();
    }
  },

  // A polyline of `count` points (x, y pairs of floats at `points`).
  lumenta_web_line: function (points, count, width, r, g, b, a, round) {
    const ctx = Module.lumenta.ctx;
    const p = HEAPF32.subarray(points >> 2, (points >> 2) + count * 2);
    ctx.strokeStyle = `rgba(${r},${g},${b},${a})`;
    ctx.lineWidth = width;
    ctx.lineCap = round ? 'round' : 'butt';
    ctx.lineJoin = round ? 'round' : 'miter';
    ctx.beginPath();
    ctx.moveTo(p[0], p[1]);
    if (count === 1) {
      ctx.lineTo(p[0] + 0.01, p[1]);
    }
    for (let i = 1; i < count; i++) ctx.lineTo(p[2 * i], p[2 * i + 1]);
    ctx.stroke();
  },

  // A picture of the resource folder by path; -1 when there is none. A picture the package
  // leaves out (a theme's background) is fetched from beside the page the first time it is
  // asked for; it shows from the frame after it has arrived.
  lumenta_web_image_id: function (path) {
    const L = Module.lumenta;
    const name = UTF8ToString(path);
    const known = L.imageIds.get(name);
    if (known !== undefined) return known;
    if (!/^images\/[A-Za-z0-9_]+_background\.png$/.test(name)) return -1;
    const id = L.images.length;
    L.images.push(null);
    L.imageIds.set(name, id);
    const picture = new Image();
    picture.onload = () => {
      L.images[id] = picture;
      L.repaint = true;
    };
    picture.src = name;
    return id;
  },

  // Draws picture `id` (or its part sx, sy, sw, sh when sw > 0) into the target, tinted.
  lumenta_web_image: function (id, sx, sy, sw, sh, x, y, w, h, r, g, b, a) {
    const L = Module.lumenta;
    const ctx = L.ctx;
    let picture = L.images[id];
    if (!picture || a <= 0) return;
    if (r !== 255 || g !== 255 || b !== 255) {
      // A tint multiplies the colours, as the other painters do: a copy made once per colour.
      const key = `${id}:${r},${g},${b}`;
      let t = L.tinted.get(key);
      if (t === undefined) {
        t = document.createElement('canvas');
        t.width = picture.width;
        t.height = picture.height;
        const tc = t.getContext('2d');
        tc.drawImage(picture, 0, 0);
        tc.globalCompositeOperation = 'multiply';
        tc.fillStyle = `rgb(${r},${g},${b})`;
        tc.fillRect(0, 0, t.width, t.height);
        tc.globalCompositeOperation = 'destination-in';
        tc.drawImage(picture, 0, 0);
        L.tinted.set(key, t);
      }
      picture = t;
    }
    ctx.globalAlpha = a;
    if (sw > 0) {
      ctx.drawImage(picture, sx, sy, sw, sh, x, y, w, h);
    } else {
      ctx.drawImage(picture, x, y, w, h);
    }
    ctx.globalAlpha = 1;
  },

  // The CSS font of a style: the font file's family at `px` pixels, synthetic bold when asked,
  // with the fallback fonts behind it for characters the font lacks.
  $lumentaFont: function (font, px, bold) {
    const L = Module.lumenta;
    const family = L.fontFamily(UTF8ToString(font));
    return `${bold ? 'bold ' : ''}${px}px "${family}", ${L.fallbackFamilies}`;
  },

  lumenta_web_measure__deps: ['$lumentaFont'],
  lumenta_web_measure: function (font, px, bold, text) {
    const ctx = Module.lumenta.ctx;
    ctx.font = lumentaFont(font, px, bold);
    return ctx.measureText(UTF8ToString(text)).width;
  },

  // One line of text, its top-left at (x, y), at `px` pixels, stretched by sx, sy.
  lumenta_web_text__deps: ['$lumentaFont'],
  lumenta_web_text: function (font, px, bold, text, x, y, ascent, sx, sy, r, g, b, a) {
    const ctx = Module.lumenta.ctx;
    ctx.font = lumentaFont(font, px, bold);
    ctx.fillStyle = `rgba(${r},${g},${b},${a})`;
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    if (sx !== 1 || sy !== 1) {
      ctx.save();
      ctx.translate(x, y);
      ctx.scale(sx, sy);
      ctx.fillText(UTF8ToString(text), 0, ascent);
      ctx.restore();
    } else {
      ctx.fillText(UTF8ToString(text), x, y + ascent);
    }
  },

  lumenta_web_push_clip: function (x, y, w, h) {
    const L = Module.lumenta;
    L.ctx.save();
    L.clipDepth++;
    L.ctx.beginPath();
    L.ctx.rect(x, y, w, h);
    L.ctx.clip();
  },

  lumenta_web_pop_clip: function () {
    const L = Module.lumenta;
    if (L.clipDepth === 0) return;
    L.ctx.restore();
    L.clipDepth--;
  },

  // Keeps the canvas's picture under `name` (a data URL) for whoever drives the page.
  lumenta_web_shot: function (name) {
    const L = Module.lumenta;
    L.shots = L.shots || {};
    L.shots[UTF8ToString(name)] = L.canvas.toDataURL('image/png');
    return 1;
  },

  // ---- sound ----------------------------------------------------------------------------

  // Decodes a sound file of the preloaded resources; -1 when it cannot be read.
  lumenta_web_sound_load: function (path) {
    const L = Module.lumenta;
    let bytes;
    try {
      bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
      return -1;
    }
    const id = L.sounds.length;
    L.sounds.push({bytes: bytes, buffer: null});
    return id;
  },

  lumenta_web_sound_play: function (id) {
    const L = Module.lumenta;
    const s = L.sounds[id];
    if (!s || L.audio === null || L.audio.state !== 'running') return;
    const start = (buffer) => {
      const source = L.audio.createBufferSource();
      source.buffer = buffer;
      source.connect(L.audio.destination);
      source.start();
    };
    if (s.buffer !== null) {
      start(s.buffer);
    } else if (!s.decoding) {
      s.decoding = true;
      L.audio.decodeAudioData(s.bytes.slice().buffer).then((buffer) => {
        s.buffer = buffer;
        start(buffer);
      }, () => {});
    }
  },

  // ---- saved data -----------------------------------------------------------------------

  // The stored value of `key`, or null (0) when there is none or storage is refused.
  lumenta_web_storage_get: function (key) {
    try {
      const v = window.localStorage.getItem(UTF8ToString(key));
      return v === null ? 0 : allocateUTF8(v);
    } catch (e) {
      return 0;
    }
  },

  // Replaces the value of `key` in one step: 1 when stored, 0 when refused (quota, privacy).
  lumenta_web_storage_set: function (key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // ---- HTTP -----------------------------------------------------------------------------

  // Starts a POST; its end calls the client's lumenta_web_http_done with `id`. Error numbers:
  // 0 none, 1 time-out, 3 network, 4 cancelled, 5 too large.
  lumenta_web_http_post: function (client, id, url, headers, body, timeoutMs, maxBytes) {
    const L = Module.lumenta;
    const controller = new AbortController();
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      controller.abort();
    }, timeoutMs);
    L.requests.set(id, controller);
    const finish = (status, error, text) => {
      clearTimeout(timer);
      if (!L.requests.has(id)) return;
      L.requests.delete(id);
      const bytes = allocateUTF8(text);
      _lumenta_on_http_done(client, id, status, error, bytes);
      _free(bytes);
    };
    const init = {
      method: 'POST',
      headers: JSON.parse(UTF8ToString(headers)),
      body: UTF8ToString(body),
      signal: controller.signal,
      credentials: 'omit',
    };
    const failed = () => finish(0, timedOut ? 1 : 3, '');
    fetch(UTF8ToString(url), init).then((answer) => {
      answer.text().then((text) => {
        if (text.length > maxBytes) {
          finish(0, 5, '');
        } else {
          finish(answer.status, 0, text);
        }
      }, failed);
    }, failed);
  },

  lumenta_web_http_cancel: function (id) {
    const L = Module.lumenta;
    const controller = L.requests.get(id);
    if (controller === undefined) return;
    L.requests.delete(id);
    controller.abort();
  },
});
