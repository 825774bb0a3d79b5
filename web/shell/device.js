// The page's side of playing on a phone: sound that starts with the first real gesture,
// portrait asked for in fullscreen, the phone's keyboard for the game's text fields, the
// safe area under a notch and a home bar, and the offline copy of the page (sw.js).
(function () {
  'use strict';

  // --- Sound ---------------------------------------------------------------------------
  // A browser starts audio only inside a gesture it counts as one: the end of a touch, a
  // click, a key, not the start of a touch. Every such gesture tries again until the
  // game's audio context runs (it may also be suspended later, by the system).
  function resumeAudio() {
    var sdl = window.Module && window.Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (context && context.state !== 'running' && context.state !== 'closed') {
      context.resume().catch(function () {});
    }
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });

  // --- Portrait ----------------------------------------------------------------------
  // In fullscreen (from the home screen, or asked for) the page may hold the screen in
  // portrait; elsewhere the browser refuses, and the "turn your phone upright" card (in
  // page.css) covers a phone held sideways.
  function lockPortrait() {
    var o = screen.orientation;
    if (o && o.lock && (document.fullscreenElement ||
        (window.matchMedia && matchMedia('(display-mode: fullscreen)').matches))) {
      o.lock('portrait').catch(function () {});
    }
  }
  document.addEventListener('fullscreenchange', lockPortrait);
  document.addEventListener('pointerup', lockPortrait, { capture: true, passive: true });
  lockPortrait();

  // --- Typing --------------------------------------------------------------------------
  // A game text field that takes the focus is mirrored by an invisible input over it: its
  // focus opens the phone's keyboard, and what the player types (or a hardware keyboard)
  // goes to the game as text and erasures. The game tells the page when a field takes and
  // loses the focus and what the field holds (Module.textFocus / textValue / textBlur).
  var input = document.createElement('input');
  input.id = 'textmirror';
  input.type = 'text';
  input.autocomplete = 'off';
  input.setAttribute('autocapitalize', 'sentences');
  input.setAttribute('aria-label', 'text');
  input.setAttribute('enterkeyhint', 'done');
  input.tabIndex = -1;
  var gameWants = false;
  var mirrored = '';

  function codePoints(text) { return Array.from(text); }

  function send(text, erase, enter) {
    if (window.Module && Module.ccall) {
      Module.ccall('toyswap_type', null, ['string', 'number', 'number'], [text, erase, enter]);
    }
  }

  input.addEventListener('input', function () {
    var before = codePoints(mirrored);
    var after = codePoints(input.value);
    var same = 0;
    while (same < before.length && same < after.length && before[same] === after[same]) ++same;
    var added = after.slice(same).join('');
    var erased = before.length - same;
    mirrored = input.value;
    if (added || erased) send(added, erased, 0);
  });
  input.addEventListener('keydown', function (e) {
    if (e.key === 'Enter') {
      e.preventDefault();
      send('', 0, 1);
    }
  });
  input.addEventListener('blur', function () {
    // A touch on the game takes the page's focus; the game decides in its next frame
    // whether its field keeps it (two frames: after the game's own).
    if (!gameWants) return;
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        if (gameWants && document.activeElement !== input) input.focus({ preventScroll: true });
      });
    });
  });

  function place(at) {
    var canvas = document.getElementById('canvas');
    var box = canvas.getBoundingClientRect();
    var x = at ? at.x : box.width / 2;
    var y = at ? at.y : box.height / 2;
    input.style.left = (box.left + x) + 'px';
    input.style.top = (box.top + y) + 'px';
  }

  function attach(module) {
    // The game asks for the insets once its scene is built, and again as the page changes.
    module.safeArea = function () {
      gameBuilt = true;
      sentInsets = '';
      sendInsets();
    };
    // The sides beside the game continue the screen's edge (the game says its colour).
    module.letterbox = function (colour) {
      document.documentElement.style.background = colour;
      document.body.style.background = colour;
    };
    module.textFocus = function (json) {
      var field = JSON.parse(json);
      gameWants = true;
      mirrored = field.text;
      input.value = field.text;
      place(field.at);
      if (!input.isConnected) document.body.appendChild(input);
      input.focus({ preventScroll: true });
    };
    module.textValue = function (text) {
      if (text === mirrored) return;
      mirrored = text;
      input.value = text;
    };
    module.textBlur = function () {
      gameWants = false;
      if (document.activeElement === input) input.blur();
    };
  }

  // The loader (loader.js) makes the Module object; the game calls these on it.
  if (window.Module) {
    attach(window.Module);
  } else {
    document.addEventListener('DOMContentLoaded', function () { if (window.Module) attach(window.Module); });
  }

  // --- The safe area ------------------------------------------------------------------
  // A phone's notch and home bar lie over the page (viewport-fit=cover): the browser says
  // how far in its env(safe-area-inset-*), which a probe element reads out. The game is
  // told the part of them that lies over its canvas, in CSS pixels of the canvas; its top
  // bar and every control keep out of them while its backdrops still fill the screen.
  var probe = document.createElement('div');
  probe.setAttribute('aria-hidden', 'true');
  probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
      'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
      'env(safe-area-inset-bottom) env(safe-area-inset-left)';
  var sentInsets = '';
  var gameBuilt = false;  // the game's functions answer only once its scene is built

  function sendInsets() {
    var module = window.Module;
    var canvas = document.getElementById('canvas');
    if (!gameBuilt || !module || !module._toyswap_safe_area || !canvas) return;
    if (!probe.isConnected) document.body.appendChild(probe);
    var style = getComputedStyle(probe);
    var box = canvas.getBoundingClientRect();
    var inset = function (name) { return parseFloat(style[name]) || 0; };
    var top = Math.max(0, inset('paddingTop') - box.top);
    var right = Math.max(0, inset('paddingRight') - (innerWidth - box.right));
    var bottom = Math.max(0, inset('paddingBottom') - (innerHeight - box.bottom));
    var left = Math.max(0, inset('paddingLeft') - box.left);
    var key = [top, right, bottom, left].join(',');
    if (key === sentInsets) return;
    sentInsets = key;
    module._toyswap_safe_area(top, right, bottom, left);
  }
  window.addEventListener('resize', sendInsets);
  window.addEventListener('orientationchange', sendInsets);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', sendInsets);

  // --- Offline -------------------------------------------------------------------------
  // After the first visit the page starts from its own copy, also without a network.
  // Every start asks for the worker past the HTTP cache (the registration, made again at
  // each start, checks the worker; updateViaCache keeps the HTTP cache out of it), so a new
  // build is found at once; the new worker installs in the background and waits, so the game
  // being played keeps its files. At the next start, before the game has drawn its first
  // frame, the waiting worker takes over and the page starts again on the new build.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    var workers = navigator.serviceWorker;
    var returning = workers.controller !== null;
    var register = function () {
      workers.register('sw.js', { updateViaCache: 'none' }).then(function (registration) {
        // A first visit's registration has just fetched the worker; a returning player's
        // start checks it anew.
        return returning ? registration.update().then(function () { return registration; })
          : registration;
      }).then(function (registration) {
        // The page notes when the check, and an install it started, are over (the tests
        // wait on it).
        var worker = registration && registration.installing;
        if (!worker) return;
        return new Promise(function (done) {
          worker.addEventListener('statechange', function () {
            if (worker.state !== 'installing') done();
          });
        });
      }).then(function () {
        window.toyswapWorkerChecked = true;
      }).catch(function (e) {
        console.warn('toyswap: no offline copy: ' + e.message);
      });
    };
    if (returning) {
      // A returning player's page comes from the copy: a new build that an earlier start
      // installed takes over now, before the game has drawn a frame, and the page starts
      // again on it; otherwise the check goes at once (it costs next to nothing).
      workers.getRegistration().then(function (registration) {
        if (registration && registration.waiting && window.toyswapReadyAt === undefined) {
          workers.addEventListener('controllerchange', function () { location.reload(); },
            { once: true });
          registration.waiting.postMessage('toyswap-take-over');
          return;
        }
        register();
      });
    } else {
      // A first visit lets the game's own downloads go first.
      window.addEventListener('load', register);
    }
  }
})();
