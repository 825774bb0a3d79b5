// The page's side of the game: a loading bar while the game's files download (the code
// and the content, each by its share of the bytes), the game's own messages in the
// browser's console, and a line on the page when the game cannot start. The game calls
// Module.gameReady after its first frame and Module.gameFailed with one line when it
// cannot start. The build writes the two files' sizes into the copy it serves.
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

  function fail(text) {
    message.textContent = text;
    message.hidden = false;
    loader.classList.remove('done');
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

  // The game's code, compiled while it streams in, counting what has arrived.
  function instantiate(imports, receive) {
    fetch('toyswap.wasm', { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('toyswap.wasm: HTTP ' + response.status);
      if (!response.body || !WebAssembly.instantiateStreaming) {
        return response.arrayBuffer().then(function (bytes) {
          wasmFraction = 1;
          downloaded();
          return WebAssembly.instantiate(bytes, imports);
        });
      }
      var reader = response.body.getReader();
      var received = 0;
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (chunk) {
            if (chunk.done) {
              controller.close();
              return;
            }
            received += chunk.value.byteLength;
            wasmFraction = Math.min(1, received / wasmBytes);
            downloaded();
            controller.enqueue(chunk.value);
          });
        }
      });
      return WebAssembly.instantiateStreaming(
        new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
    }).then(function (result) {
      receive(result.instance, result.module);
    }).catch(function (e) {
      fail('toyswap cannot load: ' + e.message);
    });
    return {};  // the exports come later, through receive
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
    // The data package reports "Downloading data... (loaded/total)".
    instantiateWasm: instantiate,
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) {
        dataFraction = Math.min(1, Number(m[1]) / Number(m[2]));
        downloaded();
      }
    },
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
    },
    gameFailed: function (text) {
      console.warn('toyswap: ' + text);
      fail('toyswap cannot start: ' + text);
    },
    onAbort: function (what) {
      fail('toyswap stopped: ' + what);
    }
  };
})();
