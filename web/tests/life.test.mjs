// The page in the background and back, in a real browser: hidden, the game steps no frame
// (even though this page keeps drawing frames), its sound is suspended and its store is
// flushed; shown again, it carries on without a jump in game time, and a finger that was
// down as the page went is not still pressed.
//
// Chromium without a desktop keeps a page visible whatever its tab or window does, so
// the page is hidden the way the browser tells a page: the document reports it hidden and
// gets the visibilitychange (and pagehide) events.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  frames, locate, sharedPhone, shot, skip, tap, waitForGame, waitForState, watchErrors,
} from './phone.mjs';

const rig = sharedPhone();

const life = (page) => page.evaluate(() => JSON.parse(Module.ccall('toyswap_life', 'string', [], [])));

// The page goes out of view (another app, the phone locked). With `transition` the page is
// also left (pagehide, kept for the back button).
function hide(page, transition) {
  return page.evaluate((t) => {
    for (const [name, value] of [['visibilityState', 'hidden'], ['hidden', true]]) {
      Object.defineProperty(document, name, { configurable: true, get: () => value });
    }
    if (t) window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
    document.dispatchEvent(new Event('visibilitychange'));
    return performance.now() / 1000;
  }, transition);
}

// The page comes back into view (with `transition`, pageshow too), and waits for the first
// frame the game steps after `frames`: its life then, the page's time of the return and of
// that frame, and whether the game was still paused right after the events.
function showAndWatch(page, transition, frames) {
  return page.evaluate(([t, n]) => new Promise((done) => {
    const lifeNow = () => JSON.parse(Module.ccall('toyswap_life', 'string', [], []));
    for (const [name, value] of [['visibilityState', 'visible'], ['hidden', false]]) {
      Object.defineProperty(document, name, { configurable: true, get: () => value });
    }
    const shownAt = performance.now() / 1000;
    document.dispatchEvent(new Event('visibilitychange'));
    if (t) window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true }));
    const pausedAtOnce = lifeNow().paused;
    const look = () => {
      const now = lifeNow();
      if (now.frames > n) done({ ...now, pausedAtOnce, shownAt, steppedAt: performance.now() / 1000 });
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }), [transition, frames]);
}

test('hidden, the page pauses; back, it carries on', { skip, timeout: 180000 }, async () => {
  const page = rig.phone.context.pages()[0] ?? await rig.phone.context.newPage();
  const errors = watchErrors(page);
  await page.goto(`${rig.server.url}?seed=3`);
  await waitForGame(page);
  await waitForState(page, (st) => st && st.screen === 'consent');
  await tap(page, 'AcceptButton');
  await waitForState(page, (st) => st.screen === 'menu');
  await page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', null,
    { timeout: 10000 });
  await frames(page, 10);

  for (const transition of [false, true]) {
    const how = transition ? 'pagehide and pageshow' : 'visibilitychange';
    // A finger on the trade button as the page goes.
    const button = await locate(page, 'TradeModeButton');
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [button] });
    await frames(page, 2);

    const before = await life(page);
    assert.equal(before.paused, false, how);
    const hiddenAt = await hide(page, transition);
    const away = await life(page);
    assert.equal(away.paused, true, `${how}: paused at once`);
    assert.equal(away.pauses, before.pauses + 1, how);
    assert.equal(away.flushes, before.flushes + 1, `${how}: the store was flushed as the page went`);
    const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('toyswap.store')));
    assert.equal(kept['toyswap.store'], 1, `${how}: the page's storage holds the store`);
    assert.ok(Object.keys(kept.kv).length > 0, how);
    assert.equal(away.soundPaused, true, how);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', null,
      { timeout: 10000 });

    // The page keeps drawing frames here; the game steps none of them.
    await frames(page, 30);
    const still = await life(page);
    assert.equal(still.frames, away.frames, `${how}: no frame stepped while hidden`);
    assert.equal(still.time, away.time, how);

    // Shown again, and in the same breath the page waits for the game's first frame since:
    // its game time then is at most the real time since the return.
    const back = await showAndWatch(page, transition, still.frames);
    assert.equal(back.pausedAtOnce, false, `${how}: carries on at once`);
    const gained = back.time - still.time;
    assert.ok(back.frames - still.frames <= 2, `${how}: ${back.frames - still.frames} frames`);
    assert.ok(back.shownAt - hiddenAt > gained,
      `${how}: the pause (${back.shownAt - hiddenAt} s) is not in game time (${gained} s)`);
    assert.ok(gained <= back.steppedAt - back.shownAt + 0.001,
      `${how}: game time since the return (${gained} s) is no more than the real time to its ` +
      `first frame (${back.steppedAt - back.shownAt} s)`);
    assert.equal(back.soundPaused, false, how);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null,
      { timeout: 10000 });

    // The finger that went down before the pause lifts: no press is left to click.
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
    await frames(page, 30);
    const s = await waitForState(page, (st) => st.screen === 'menu');
    assert.equal(s.screen, 'menu', `${how}: the lift after the return clicked nothing`);
  }
  await shot(page, 'life-back.png');
  assert.deepEqual(errors, [], 'no console error at any step');
});
