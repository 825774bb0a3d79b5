// The page's side of the game: a loading bar while the game's files download, the game's
// own messages in the browser's console, and a line on the page when the game cannot
// start. The game calls Module.gameReady after its first frame and Module.gameFailed
// with one line when it cannot start.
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

  progress(0.05);
  var canvas = document.getElementById('canvas');
  // A long press would open the page's menu over the game.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  window.Module = {
    canvas: canvas,
    // The data package reports "Downloading data... (loaded/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) progress(0.05 + 0.8 * Number(m[1]) / Number(m[2]));
    },
    monitorRunDependencies: function (left) {
      if (left === 0) progress(0.9);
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
