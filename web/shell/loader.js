// The page's side of the game: a loading bar while the game's files download (the code
// and the content, each by its share of the bytes), the game's own messages in the
// browser's console, and a line on the page when the game cannot start. The game calls
// Module.gameReady after its first frame and Module.gameFailed with one line when it
// cannot start. The build writes the two files' sizes into the copy it serves.
//
// One tab plays at a time, so that two tabs never write over each other's saves. The tab
// that plays holds the browser's lock "toyswap.play" while it plays; the game starts only
// once this tab has it. A tab that finds it taken shows a card, whose "Play here" asks the
// playing tab, over the channel "toyswap", to hand over: that tab writes what is pending,
// stops playing and saving, shows the card itself and names the text it left in the page's
// storage; the asking tab waits until its own view of the storage shows that text, says
// so, and only then does the playing tab let go of the lock, so the profile the new tab
// reads holds every change the old one made. The game writes what is pending as the tab goes
// out of sight; a tab that goes away hands over to whichever tab waits, and its lock goes
// with it. A page without the lock API
// (an address that is not secure) plays as before, and says so in the console.
(function () {
  'use strict';
  var loader = document.getElementById('loader');
  var fill = document.getElementById('fill');
  var message = document.getElementById('message');
  var shown = 0;

  function progress(fraction) {
    fraction = Math.max(shown, Math.min(1, fraction));
    shown = fraction;
    fill.style.width = (fraction * 100).toFixed(1) + '%';
    loader.setAttribute('aria-valuenow', String(Math.round(fraction * 100)));
  }

  // The steps of the start, on the page's timeline (the measurements read them):
  // toyswap:compiled, toyswap:main (the game's code starts), toyswap:built (its scene is
  // built), toyswap:ready (its first frame is drawn).
  function mark(step) {
    if (performance.mark) performance.mark('toyswap:' + step);
  }

  function fail(text) {
    message.textContent = text;
    message.hidden = false;
    loader.classList.remove('done');
  }

  // Over plain HTTP (other than this machine) the browser gives the page no offline
  // worker, no install and no lock: the game plays, and the loading screen says what is
  // missing in one line.
  if (!window.isSecureContext) {
    message.textContent = 'Served without HTTPS: this page cannot start offline, install or ' +
      'keep to one tab.';
    message.hidden = false;
  }

  // The two downloads, weighted by their sizes (written in by the build).
  var wasmBytes = Number('@TOYSWAP_WASM_BYTES@') || 1;
  var dataBytes = Number('@TOYSWAP_DATA_BYTES@') || 1;
  var wasmFraction = 0;
  var dataFraction = 0;
  function downloaded() {
    progress(0.05 + 0.85 * (wasmFraction * wasmBytes + dataFraction * dataBytes) /
      (wasmBytes + dataBytes));
  }

  // The game's code, fetched and compiled from the moment the page runs, while toyswap.js
  // downloads and is read (the compiler used to wait for it, a tenth of a second on a slow
  // phone). The stream goes to the compiler as it comes: counting its chunks in the page's
  // script costs a slow phone more than the download, so the bar moves for the code when it
  // arrives and when it is compiled.
  var code = fetch('toyswap.wasm', { credentials: 'same-origin' }).then(function (response) {
    if (!response.ok) throw new Error('toyswap.wasm: HTTP ' + response.status);
    wasmFraction = 0.5;
    downloaded();
    // The streaming compiler takes only a file sent as application/wasm; a host that
    // sends another type gets the code compiled from its bytes, a little later.
    var type = (response.headers.get('Content-Type') || '').split(';')[0].trim().toLowerCase();
    if (!WebAssembly.compileStreaming || type !== 'application/wasm') {
      if (WebAssembly.compileStreaming) {
        console.warn('toyswap: toyswap.wasm came as "' + type + '", not application/wasm: ' +
          'compiled from its bytes (see "Hosting the page" in the README)');
      }
      return response.arrayBuffer().then(function (bytes) {
        return WebAssembly.compile(bytes);
      });
    }
    return WebAssembly.compileStreaming(response);
  });
  // A failure is told when the game asks for its code (below), not as an unhandled one now.
  code.catch(function () {});

  function instantiate(imports, receive) {
    code.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        mark('compiled');
        wasmFraction = 1;
        downloaded();
        receive(instance, module);
      });
    }).catch(function (e) {
      fail('toyswap cannot load: ' + e.message);
    });
    return {};  // the exports come later, through receive
  }

  // --- one tab at a time ---
  var lockName = 'toyswap.play';
  var itemName = 'toyswap.store';
  var card = document.getElementById('elsewhere');
  var hint = document.getElementById('elsewhere-hint');
  var playHere = document.getElementById('play-here');
  var tab = Math.random().toString(36).slice(2) + '-' + Date.now().toString(36);
  var locks = navigator.locks;
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('toyswap') : null;
  var mayStart = false;     // this tab plays: the game may read the profile
  var startWaiting = null;  // lets the game's start go on, once it waits for this tab
  var letGo = null;         // releases the lock this tab holds
  var settled = false;      // the game has drawn its first frame, or cannot start
  var takeLater = null;     // a request to hand over that came before that
  var asking = false;       // this tab has asked to play
  var left = false;         // this tab handed the game to another

  function showCard(text, canAsk) {
    hint.textContent = text;
    playHere.disabled = !canAsk;
    card.hidden = false;
  }

  function allowStart() {
    mayStart = true;
    card.hidden = true;
    if (startWaiting) startWaiting();
    if (channel) channel.postMessage({ type: 'playing', from: tab });
  }

  // Calls `then` once this tab's view of the storage shows `text` (another tab's writes
  // reach this one's view a moment later).
  function whenStored(text, then) {
    var seen = function () {
      try {
        return !text || window.localStorage.getItem(itemName) === text;
      } catch (e) {
        return true;  // a storage that cannot be read: the game runs without saving
      }
    };
    var check = function () {
      if (!seen()) return;
      window.removeEventListener('storage', check);
      then();
    };
    window.addEventListener('storage', check);
    check();
  }

  var handed = null;  // the last hand-over this tab heard of, while it asks

  // Holds the lock until another tab has taken the game over; starts once the storage
  // shows what the last tab to play left there.
  function hold() {
    return new Promise(function (release) {
      letGo = release;
      if (handed) whenStored(handed.text, allowStart);
      else allowStart();
    });
  }

  function game(name) {
    return Module.ccall(name, 'string', [], []);
  }

  // The playing tab steps aside for `to`.
  function handOver(to) {
    if (!settled) {
      takeLater = to;
      return;
    }
    left = true;
    var text = window.toyswapReadyAt !== undefined ? game('toyswap_hand_over') : '';
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.suspend) audio.suspend();
    showCard('toyswap plays in the other tab now. Play here, and that tab saves and steps aside.',
      true);
    channel.postMessage({ type: 'handing', from: tab, to: to, text: text });
  }

  function ask() {
    if (asking) return;
    asking = true;
    showCard('Waiting for the other tab to save and step aside\u2026', false);
    // Queued behind the playing tab: granted once it lets go, or closes.
    locks.request(lockName, hold);
    channel.postMessage({ type: 'take', from: tab });
  }

  if (locks && channel) {
    channel.onmessage = function (event) {
      var m = event.data || {};
      if (m.type === 'take' && letGo && !left) handOver(m.from);
      else if (m.type === 'handing' && asking) {
        handed = m;
        if (m.to === tab) {
          whenStored(m.text, function () {
            channel.postMessage({ type: 'seen', from: tab, to: m.from });
          });
        }
      }
      else if (m.type === 'seen' && m.to === tab && letGo) letGo();
      // A tab that asked while another was also waiting asks the new player.
      else if (m.type === 'playing' && asking && !mayStart) channel.postMessage({ type: 'take', from: tab });
    };
    playHere.addEventListener('click', function () {
      if (left) {
        // The profile changed in the other tab: this tab starts again and asks for it.
        try {
          sessionStorage.setItem('toyswap.ask', '1');
        } catch (e) {
          // no session storage: the reloaded tab shows its card, and asks from there
        }
        location.reload();
      } else {
        ask();
      }
    });
    var askAtOnce = false;
    try {
      askAtOnce = sessionStorage.getItem('toyswap.ask') === '1';
      sessionStorage.removeItem('toyswap.ask');
    } catch (e) {
      // no session storage: the card asks
    }
    locks.request(lockName, { ifAvailable: true }, function (lock) {
      if (lock) return hold();
      if (askAtOnce) ask();
      else showCard('Your toys and coins are safe there. Play here, and that tab saves and steps aside.', true);
      return undefined;
    });
    // Out of sight or going away: what is pending is written now.
    var flush = function () {
      if (mayStart && !left && window.toyswapReadyAt !== undefined) game('toyswap_flush');
    };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flush();
    });
    // A tab that goes for good hands over as for a request: a tab waiting for the lock then
    // also waits until its storage shows what this one wrote last.
    window.addEventListener('pagehide', function (event) {
      if (event.persisted || !mayStart || left || window.toyswapReadyAt === undefined) {
        flush();
        return;
      }
      left = true;
      channel.postMessage({ type: 'handing', from: tab, to: null, text: game('toyswap_hand_over') });
    });
  } else {
    console.log('toyswap: this page cannot keep a second tab from playing (no lock API here)');
    mayStart = true;
  }

  function settle() {
    settled = true;
    if (takeLater !== null) handOver(takeLater);
  }

  // The canvas is drawn at no more than twice its CSS size: a phone at 3 would draw 2.25x
  // the pixels for a difference nobody sees at arm's length. The game reads the ratio from
  // the window, so the window answers the capped one.
  var ratio = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
  if (ratio && ratio.get && ratio.configurable) {
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      enumerable: ratio.enumerable,
      get: function () { return Math.min(2, ratio.get.call(window) || 1); },
      set: ratio.set
    });
  }

  progress(0.05);
  var canvas = document.getElementById('canvas');
  // A long press would open the page's menu over the game.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  window.Module = {
    canvas: canvas,
    // The game reads the profile only once this tab plays.
    preRun: [function () {
      if (mayStart) return;
      Module.addRunDependency('toyswap-tab');
      startWaiting = function () {
        startWaiting = null;
        Module.removeRunDependency('toyswap-tab');
      };
    }],
    // The data package reports "Downloading data... (loaded/total)".
    instantiateWasm: instantiate,
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) {
        dataFraction = Math.min(1, Number(m[1]) / Number(m[2]));
        downloaded();
        // Once the content is in, there is no more to show: without this hook the code's
        // runtime starts the game at once, not on a timer after a "Running..." status
        // (which a slow phone fires tens of milliseconds late).
        if (dataFraction >= 1) delete Module.setStatus;
      }
    },
    onRuntimeInitialized: function () { mark('main'); },
    gameBuilt: function () { mark('built'); },
    monitorRunDependencies: function (left) {
      if (left === 0) progress(0.95);
    },
    // The game's log: information and warnings, never the page's errors.
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    gameReady: function () {
      progress(1);
      loader.classList.add('done');
      window.toyswapReadyAt = performance.now();
      mark('ready');
      settle();
    },
    gameFailed: function (text) {
      console.warn('toyswap: ' + text);
      fail('toyswap cannot start: ' + text);
      settle();
    },
    onAbort: function (what) {
      fail('toyswap stopped: ' + what);
    }
  };
})();
