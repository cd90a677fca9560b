// The page's side of the game (casebook.html loads it): the build's files fetched, kept and
// handed to the game, the messages and bars over the canvas, and `window.casebook` for
// scripts and tests. What the page and the game ask of each other is listed in page.h.
(function () {
  'use strict';

  // The page's options with their defaults, each set by the address's query: `?hold` (or
  // `?hold=1`) turns a true-or-false one on, `?NAME=VALUE` gives another its value.
  var optionTable = {
    // Frames run only on casebook.advance(seconds), for scripts that step the game themselves.
    hold: false
  };
  var options = (function () {
    var query = new URLSearchParams(location.search);
    var out = {};
    Object.keys(optionTable).forEach(function (name) {
      var value = query.get(name);
      var fallback = optionTable[name];
      out[name] = value === null ? fallback
                : typeof fallback === 'boolean' ? value !== '0' && value !== 'false'
                : typeof fallback === 'number' ? Number(value) : value;
    });
    return out;
  })();

  var loading = document.getElementById('loading');
  var statusLine = document.getElementById('status');
  var barFill = document.querySelector('#bar > div');
  var message = document.getElementById('message');
  var messageText = document.getElementById('message-text');
  var again = document.getElementById('again');
  var turn = document.getElementById('turn');
  var canvas = document.getElementById('canvas');

  // Replaces whatever is on the page with one message, and a "Play again" button if asked.
  function show(text, playAgain) {
    loading.style.display = 'none';
    canvas.style.display = 'none';
    messageText.textContent = text;
    again.hidden = !playAgain;
    message.style.display = 'block';
  }

  // Back is the game's back. While the game runs the page keeps one history entry of its own
  // above the one it was opened on (pushed at the player's first input, so that the browser
  // does not skip it), and the browser's back (a gesture, a button, Alt+Left) leaving it goes
  // to the game as its back key; the entry comes back while the game goes on. Once the game
  // has ended the page gives the entry up, so the next back leaves the page.
  var ended = false;
  var gameStarted = false;
  var onOwnEntry = function () { return !!(history.state && history.state.casebook === 'game'); };
  function keepEntry() {
    if (!ended && gameStarted && !onOwnEntry()) history.pushState({casebook: 'game'}, '');
  }
  ['pointerdown', 'keydown', 'touchend'].forEach(function (type) {
    addEventListener(type, keepEntry, true);
  });
  addEventListener('popstate', function () {
    if (ended || !gameStarted || onOwnEntry()) return;
    // The entry comes back at once; a back that ends the game (on the title) gives it up when
    // the game tells so, at its next frame.
    keepEntry();
    Module.ccall('casebook_web_back', null, [], []);
  });
  function gameEnded() {
    ended = true;
    show('The game has ended.', true);
    again.focus();
    if (onOwnEntry()) history.back();
  }

  // A fresh game in place of the one that ended.
  again.addEventListener('click', function () {
    message.style.display = 'none';
    canvas.style.display = 'block';
    ended = false;
    Module.ccall('casebook_web_play_again', null, [], []);
    canvas.focus();
    keepEntry();
  });

  // On a phone held sideways, the first touch asks for the whole screen and for it to stay
  // sideways, where the browser offers that; where it does not, the game plays on as it is.
  var askedForScreen = false;
  canvas.addEventListener('touchend', function () {
    if (askedForScreen || innerHeight > innerWidth) return;
    askedForScreen = true;
    var root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    root.requestFullscreen().then(function () {
      if (screen.orientation && screen.orientation.lock)
        return screen.orientation.lock('landscape');
    }).catch(function () {});
  });

  function progress(fraction, text) {
    var percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    barFill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (text) statusLine.textContent = text;
  }

  // WebGL is checked by making the game's own context on its canvas, with the attributes the
  // game asks for (page.h), so that the code finds it made and its start-up does not pay for it.
  function hasWebGL() {
    try {
      return !!(window.WebGLRenderingContext &&
                canvas.getContext('webgl', {alpha: false, depth: false, stencil: false, antialias: false}));
    } catch (e) {
      return false;
    }
  }

  var ready;
  var readyPromise = new Promise(function (resolve, reject) { ready = {resolve: resolve, reject: reject}; });
  readyPromise.catch(function () {});  // the page shows why; a script that waits sees it too
  var ccall = function (name, result, types, args) { return Module.ccall(name, result, types, args); };

  // The game's handles for scripts and tests (the README lists them).
  window.casebook = {
    ready: readyPromise,
    dump: function () { return JSON.parse(ccall('casebook_web_dump', 'string', [], [])); },
    hold: function (on) { ccall('casebook_web_hold', null, ['number'], [on ? 1 : 0]); },
    // Held frames step only once the game has all it waits for, so a tap made before its
    // files came plays as it would have with them.
    advance: function (seconds) {
      return new Promise(function (resolve) {
        (function check() {
          if (ccall('casebook_web_pending', 'number', [], [])) return setTimeout(check, 5);
          ccall('casebook_web_advance', null, ['number'], [seconds]);
          resolve();
        })();
      });
    },
    flag: function (number, value) { ccall('casebook_web_flag', null, ['number', 'number'], [number, value]); },
    // The session so far as a sim script (F9 saves it as a download).
    record: function () { return ccall('casebook_web_record', 'string', [], []); },
    // Mean and worst milliseconds of the game's frames since the last call.
    frameMs: function () {
      var mean = ccall('casebook_web_frame_ms', 'number', ['number'], [0]);
      return {mean: mean, worst: ccall('casebook_web_frame_ms', 'number', ['number'], [1])};
    },
    audio: function () {
      var a = Module.casebookAudio;
      return a ? {state: a.context.state, events: a.events.slice()} : null;
    }
  };

  if (!hasWebGL()) {
    show('This browser cannot show WebGL, which the game needs to draw. ' +
         'Try another browser, or turn on hardware acceleration in this one.');
    ready.reject(new Error('no WebGL'));
    return;
  }

  // The build's files (the packager fills the page's table in): the code, the pack's bundles
  // in the order play needs them, and the page's own files, each named by its content's hash.
  var build = JSON.parse(document.getElementById('casebook-build').textContent);

  // Every file fetched is kept in the build's cache, so a second visit plays offline.
  var cacheReady = ('caches' in window ? caches.open('casebook-' + build.id) : Promise.reject())
      .catch(function () { return null; });

  // Copies into the build's cache are made one after another, from the title's first frame on:
  // a copy costs the page's thread about as long as reading its bytes, and before the title
  // that is time the player waits. `kept()` is once every copy asked for so far is made.
  var startKeeping;
  var keeping = new Promise(function (resolve) { startKeeping = resolve; });
  // The buffer must stay whole until then: one handed to a worker is a copy.
  function keep(cache, url, buffer, type) {
    keeping = keeping.then(function () {
      return cache.put(url, new Response(buffer, {headers: {'Content-Type': type}})).catch(function () {});
    });
  }
  function kept() { return keeping; }

  var pause = function (ms) { return new Promise(function (resolve) { setTimeout(resolve, ms); }); };

  // Every build file is checked against the table's SHA-256 before it is used or kept: by the
  // page where the browser offers the digest (as it does wherever it offers the cache), else
  // by the browser's own integrity check of the fetch.
  var subtle = window.crypto && crypto.subtle;
  var hexOf = function (buffer) {
    return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return (b + 256).toString(16).slice(1); }).join('');
  };
  function integrity(url) {
    var hex = build.sha256[url];
    var text = '';
    for (var i = 0; i < hex.length; i += 2) text += String.fromCharCode(parseInt(hex.substr(i, 2), 16));
    return 'sha256-' + btoa(text);
  }
  function damaged(url) {
    var error = new Error(url + ' came damaged');
    error.damaged = true;
    return error;
  }
  function checked(url, buffer) {
    if (!subtle) return Promise.resolve(buffer);
    return subtle.digest('SHA-256', buffer).then(function (digest) {
      if (hexOf(digest) !== build.sha256[url]) throw damaged(url);
      return buffer;
    });
  }

  // The bytes of one fetch of a build file, checked: from the build's cache, or else the
  // network (then kept); `onBytes(n)` as they come. A kept copy that is not the file is
  // dropped. `fresh` goes past every cache, the browser's and the worker's.
  function fetchOnce(url, onBytes, fresh) {
    return cacheReady.then(function (cache) {
      var fromNetwork = function () {
        return fetch(url, {cache: fresh ? 'reload' : 'default', integrity: subtle ? '' : integrity(url)})
            .catch(function (error) { throw new Error(url + ': ' + error.message); })
            .then(function (response) {
              if (!response.ok) throw new Error(url + ': ' + response.status);
              var reader = response.body.getReader();
              var chunks = [];
              var length = 0;
              var pump = function () {
                return reader.read().then(function (r) {
                  if (r.done) return;
                  chunks.push(r.value);
                  length += r.value.length;
                  onBytes(r.value.length);
                  return pump();
                });
              };
              return pump().then(function () {
                var bytes = new Uint8Array(length);
                var at = 0;
                chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
                return checked(url, bytes.buffer);
              }).then(function (buffer) {
                if (cache) keep(cache, url, buffer, response.headers.get('Content-Type') || 'application/octet-stream');
                return buffer;
              });
            });
      };
      if (!cache || fresh) return fromNetwork();
      return cache.match(url).then(function (kept) {
        if (!kept) return fromNetwork();
        return kept.arrayBuffer().then(function (buffer) { return checked(url, buffer); }).catch(function () {
          console.warn('casebook: the kept ' + url + ' is damaged; it is fetched again');
          return cache.delete(url).then(fromNetwork);
        });
      });
    });
  }

  // A build file's bytes. A fetch that fails is tried again after a pause, past every cache:
  // a dropped connection `tries` times in all (for ever when not given), damaged bytes four
  // times. `onBytes(n)` counts what comes, and takes back (n < 0) what a failed try brought.
  function fetchFile(url, onBytes, tries) {
    var dropped = 0, spoilt = 0;
    return (function attempt(fresh) {
      var got = 0;
      return fetchOnce(url, function (n) { got += n; onBytes(n); }, fresh).catch(function (error) {
        onBytes(-got);
        if (error.damaged ? ++spoilt >= 4 : ++dropped >= (tries || Infinity)) throw error;
        console.warn('casebook: ' + error.message + ', trying again');
        return pause(1000).then(function () { return attempt(true); });
      });
    })(false);
  }

  // The pack's bundles: fetched a few at a time in the build's order, those the game waits for
  // first; each written into the game's files whole, once the game's file system is up.
  var files = (function () {
    var bundles = {};
    var order = build.bundles.map(function (b) { return b.name; });
    var fsReady = false;
    // Bundles in flight: a few at once on the way to the first case, so that each does not
    // wait a round trip for the last.
    var inFlight = 3;
    var firstCase = order.indexOf('case-1');
    var loading = {};
    var codeIn = false;
    var waitingFor = [];
    var waitingSince = 0;
    var titleWait = false;
    var waitBox = document.getElementById('waiting');
    var allHere;
    var allHerePromise = new Promise(function (resolve) { allHere = resolve; });
    var waits = [];  // {bundles, file, ms}: each wait the game had, for scripts and tests
    build.bundles.forEach(function (b) { bundles[b.name] = {info: b, received: 0, bytes: null, here: false}; });

    function write(b) {
      var at = 0;
      FS.mkdirTree('/assets');
      b.info.files.forEach(function (f) {
        FS.writeFile('/assets/' + f[0], new Uint8Array(b.bytes, at, f[1]));
        at += f[1];
      });
      b.bytes = null;
      b.here = true;
    }
    function missing(names) {
      return names.filter(function (n) { return bundles[n] && !bundles[n].here; });
    }
    function showWait() {
      var left = missing(waitingFor);
      if (!left.length) return;
      var got = 0, total = 0;
      left.forEach(function (n) { got += bundles[n].received; total += bundles[n].info.bytes; });
      var percent = Math.round(100 * got / Math.max(total, 1));
      waitBox.querySelector('.bar > div').style.width = percent + '%';
      waitBox.setAttribute('aria-valuenow', String(percent));
    }
    function next() {
      var free = function (n) { return !bundles[n].here && !bundles[n].bytes && !loading[n]; };
      // What the game waits for goes at once. Then the next in play order: only the title's
      // beside the code; once the code and the title's are in, those on the way to the first
      // case (case select's, the shared files, case 1's) three at a time, since every one of
      // them is needed before that case opens; the rest one at a time, so that they never
      // share the link with what play needs next.
      missing(waitingFor).filter(free).forEach(fetchBundle);
      var titleIn = bundles[order[0]].bytes || bundles[order[0]].here;
      for (;;) {
        var pick = order.filter(free)[0];
        if (!pick) return;
        var busy = Object.keys(loading).length;
        var early = order.indexOf(pick) <= firstCase;
        if (busy >= (titleIn && codeIn && early ? inFlight : 1)) return;
        fetchBundle(pick);
      }
    }
    function fetchBundle(name) {
      var b = bundles[name];
      loading[name] = true;
      // A dropped connection only delays a bundle; one that never comes whole stops the game.
      fetchFile(b.info.url, function (n) { b.received += n; progressed(); }).then(function (bytes) {
        b.bytes = bytes;
        b.received = b.info.bytes;
        delete loading[name];
        arrived();
        next();
      }, notLoaded);
    }
    function progressed() {
      if (waitingFor.length) showWait();
      if (!fsReady) titleProgress();
    }
    function arrived() {
      if (!fsReady) return;
      var written = false;
      order.forEach(function (n) {
        if (!bundles[n].bytes) return;
        write(bundles[n]);
        written = true;
      });
      if (written && Module.calledRun) Module._casebook_web_files_written();
      if (waitingFor.length && !missing(waitingFor).length) {
        waits[waits.length - 1].ms = performance.now() - waitingSince;
        waitingFor = [];
        waitBox.style.display = 'none';
        if (titleWait) Module.removeRunDependency('casebook-title');
        else Module._casebook_web_files_arrived();
        titleWait = false;
      }
      if (order.every(function (n) { return bundles[n].here; })) allHere();
    }
    return {
      start: next,
      // The code's bytes are in: more bundles may come beside its compiling and running.
      codeArrived: function () {
        codeIn = true;
        next();
      },
      // The game's file system is up: what has come is written, the title's run waits for it.
      mount: function () {
        fsReady = true;
        arrived();
        if (!bundles[order[0]].here) {
          Module.addRunDependency('casebook-title');
          titleWait = true;
          waitingFor = [order[0]];
          waits.push({bundles: waitingFor.slice(), file: null, ms: 0, title: true});
          waitingSince = performance.now();
        }
      },
      // True when every named bundle is here; else they come next, the page shows the wait,
      // and the game hears once they are here.
      need: function (names) {
        var left = missing(names);
        if (!left.length) return true;
        if (waitingFor.length) return false;
        waitingFor = left;
        waitingSince = performance.now();
        var first = bundles[left[0]].info.files[0][0];
        var count = left.reduce(function (n, x) { return n + bundles[x].info.files.length; }, 0);
        console.log('casebook: waiting for ' + first + (count > 1 ? ' and ' + (count - 1) + ' more files' : '') +
                    ' (' + left.join(', ') + ')');
        waits.push({bundles: left.slice(), file: first, ms: 0});
        waitBox.querySelector('.text').textContent = 'Loading ' + left.map(function (n) {
          return bundles[n].info.label;
        }).join(', ') + '…';
        waitBox.style.display = 'block';
        showWait();
        next();
        return false;
      },
      state: function () {
        var out = {};
        order.forEach(function (n) { out[n] = bundles[n].here ? 'here' : loading[n] ? 'loading' : 'waiting'; });
        return out;
      },
      waits: function () { return waits.slice(); },
      // [name, width, height, opaque] of every picture the build's table gives a header.
      pictures: function () {
        var out = [];
        build.bundles.forEach(function (b) {
          b.files.forEach(function (f) { if (f.length === 5) out.push([f[0], f[2], f[3], f[4]]); });
        });
        return out;
      },
      all: allHerePromise,
      bundles: bundles
    };
  })();

  // The title's progress bar: the code and the title's bundle.
  var codeBytes = {got: 0, total: build.jsBytes + build.wasmBytes};
  function titleProgress() {
    var title = files.bundles[build.bundles[0].name];
    progress((codeBytes.got + title.received) / Math.max(1, codeBytes.total + title.info.bytes), 'Loading the game…');
  }

  window.casebook.files = files.state;
  window.casebook.waits = files.waits;
  window.casebook.loaded = files.all;
  // Once every bundle is here and kept in the build's cache.
  var allKept = files.all.then(kept);
  window.casebook.kept = allKept;

  // The code, given up after a few tries: then the page says so and `casebook.ready` fails.
  function fetchCode(url) {
    return fetchFile(url, function (n) { codeBytes.got += n; titleProgress(); }, 4);
  }
  function notLoaded(error) {
    show('The game could not be loaded (' + error.message + '). Check the connection and reload.');
    ready.reject(error);
  }

  // The page's own files, checked, and the page itself when the server's is still this
  // build's (a newer build's page is never kept in this build's cache).
  function keepPage(cache) {
    return Promise.all(build.pageFiles.map(function (url) {
      return fetch(url, {cache: 'reload', integrity: integrity(url)}).then(function (response) {
        if (response.ok) return cache.put(url, response);
      });
    })).then(function () {
      return fetch(location.pathname, {cache: 'no-cache'});
    }).then(function (response) {
      return response.ok && response.text();
    }).then(function (text) {
      var id = text && /<script id="casebook-build" type="application\/json">\{"id":"([0-9a-f]+)"/.exec(text);
      if (id && id[1] === build.id)
        return cache.put(location.pathname, new Response(text, {headers: {'Content-Type': 'text/html; charset=utf-8'}}));
    });
  }

  // The picture decoder: a worker running the game's own PNG decoder (its code fetched and
  // checked as the game's is), so that big pictures are not decoded on the page's thread. Until
  // it is up requests wait for it; when it cannot be had, every one is answered failed and the
  // game decodes the picture itself.
  var decoder = (function () {
    var worker = null, broken = false;
    var queued = [];   // requests made before the worker is up
    var waiting = {};  // every request not yet answered, by id
    function answer(m) {
      if (!waiting[m.id]) return;
      delete waiting[m.id];
      var pixels = m.pixels ? Module._malloc(m.pixels.byteLength) : 0;
      if (pixels) {
        Module.HEAPU8.set(new Uint8Array(m.pixels), pixels);
        ++self.answered;
      }
      Module._casebook_web_decoded(m.id, pixels, pixels ? m.width : 0, pixels ? m.height : 0);
    }
    function fail() {
      broken = true;
      if (worker) worker.terminate();
      worker = null;
      queued = [];
      Object.keys(waiting).forEach(function (id) { answer({id: Number(id)}); });
    }
    function send(r) {
      worker.postMessage(r, [r.bytes]);
    }
    Promise.all([fetchFile(build.decodeJs, function () {}, 4), fetchFile(build.decodeWasm, function () {}, 4)])
        .then(function (code) {
          worker = new Worker(URL.createObjectURL(new Blob([code[0]], {type: 'text/javascript'})));
          worker.onmessage = function (e) { if (e.data.broken) fail(); else answer(e.data); };
          worker.onerror = fail;
          var wasmCopy = code[1].slice(0);  // the page keeps its own in the cache
          worker.postMessage({wasm: wasmCopy}, [wasmCopy]);
          queued.splice(0).forEach(send);
        }).catch(function (error) {
          console.warn('casebook: no picture decoder (' + error.message + '); the game decodes its pictures itself');
          fail();
        });
    var self = {
      // Pictures the worker has given pixels for (tests).
      answered: 0,
      // Decodes a picture's PNG bytes (an ArrayBuffer, taken) in the worker; false when there
      // is no worker to do it.
      post: function (id, bytes) {
        if (broken) return false;
        waiting[id] = true;
        if (worker) send({id: id, bytes: bytes});
        else queued.push({id: id, bytes: bytes});
        return true;
      }
    };
    return self;
  })();

  var wasm = fetchCode(build.wasm);
  window.Module = {
    canvas: canvas,
    casebookOptions: options,
    casebookFiles: files,
    casebookDecoder: decoder,
    casebookPage: {
      ready: function () {
        if (gameStarted) return;  // a new game after "Play again"
        gameStarted = true;
        loading.style.display = 'none';
        ready.resolve();
        setTimeout(startKeeping, 0);  // not in the task that shows the first frame
        // Once every file is here and kept: the page and its own files kept too, and the
        // worker that answers from the cache on the next visit (registered last, so that it
        // fetches nothing this one needs).
        allKept.then(function () { return cacheReady; }).then(function (cache) {
          return cache && keepPage(cache);
        }).catch(function () {}).then(function () {
          if ('serviceWorker' in navigator) return navigator.serviceWorker.register('casebook-sw.js');
        }).catch(function () {});
      },
      failed: function (text) { show(text); ready.reject(new Error(text)); },
      ended: gameEnded,
      turn: function (on) { turn.style.display = on ? 'flex' : 'none'; }
    },
    preRun: [function () { files.mount(); }],
    instantiateWasm: function (imports, done) {
      wasm.then(function (bytes) { return WebAssembly.instantiate(bytes, imports); }).then(function (r) {
        // The code starts in a task of its own, not in the one that made its instance.
        setTimeout(function () { done(r.instance, r.module); }, 0);
      }, notLoaded);
      return {};
    },
    onAbort: function (what) { show('The game stopped: ' + what); ready.reject(new Error(String(what))); }
  };
  files.start();

  var js = fetchCode(build.js);
  js.then(function (bytes) {
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([bytes], {type: 'text/javascript'}));
    document.body.appendChild(script);
  }, notLoaded);
  Promise.all([wasm, js]).then(files.codeArrived, function () {});
})();
