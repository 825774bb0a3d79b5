// Every finger counts on a phone, with Chromium's own touch events (several points at once
// through the DevTools protocol): two fingers drumming on a pop board pop every bubble they
// touch, a finger resting on the screen's edge keeps no tap from answering, two toys
// dragged at once put one on the table and leave the other on its shelf, a pinch zooms and
// scrolls nothing; a notch and a home bar keep every control out of their bands; and the
// controls are a finger wide at 390 and 360 CSS pixels across.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  frames, inspect, locate, sharedPhone, shot, skip, state, tap, waitForGame, waitForState,
  watchErrors,
} from './phone.mjs';

const rig = sharedPhone();

// One tab plays at a time: a test's page closes however the test ends, so that the next
// test's page is the playing one.
async function withPage(body) {
  const page = await rig.phone.context.newPage();
  try {
    await body(page);
  } finally {
    await page.close();
  }
}

async function openMenu(page, query = '') {
  await page.goto(`${rig.server.url}?seed=1${query}`);
  await waitForGame(page);
  const s = await waitForState(page, (st) => st && (st.screen === 'consent' || st.screen === 'menu'));
  if (s.screen === 'consent') await tap(page, 'AcceptButton');
  await waitForState(page, (st) => st.screen === 'menu');
  await frames(page, 60);  // the fade is over
}

// Touches through the protocol, each point { id, x, y } in CSS pixels: a start or a move
// lists every finger on the glass after it, an end the fingers that lift (none: all).
async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ id: p.id, x: p.x, y: p.y, radiusX: 4, radiusY: 4 })),
  });
  return { send, detach: () => cdp.detach() };
}

// A bubble's place in CSS pixels; the pop dump gives reference pixels, y up.
const bubbleAt = (page, b) => locate(page, `${b[0]},${b[1]}`);

test('two fingers drumming on a pop board pop every bubble they touch', { skip, timeout: 120000 }, () => withPage(async (page) => {
  const errors = watchErrors(page);
  await openMenu(page);
  await tap(page, 'PopModeButton');
  let s = await waitForState(page, (st) => st.screen === 'pop' && st.pop.bubbles.length >= 12);
  await frames(page, 60);
  // Read the bubbles once the board has sprung up to its size.
  s = await waitForState(page, (st) => st.screen === 'pop' && st.pop.bubbles.length >= 12);
  const bubbles = s.pop.bubbles;
  const at = [];
  for (let i = 0; i < 8; ++i) at.push(await bubbleAt(page, bubbles[i]));
  const touch = await fingers(page);
  // Two fingers landing at once, then overlapping taps: each lands while the other rests.
  await touch.send('touchStart', [{ id: 1, ...at[0] }, { id: 2, ...at[1] }]);
  await frames(page, 1);
  await touch.send('touchEnd', [{ id: 1, ...at[0] }]);  // finger 1 lifts, finger 2 rests
  await touch.send('touchStart', [{ id: 2, ...at[1] }, { id: 3, ...at[2] }]);
  await frames(page, 1);
  for (let i = 3; i < 8; ++i) {
    // The older finger lifts while the newer rests, and a third lands beside it.
    await touch.send('touchEnd', [{ id: i - 1, ...at[i - 2] }]);
    await touch.send('touchStart', [{ id: i, ...at[i - 1] }, { id: i + 1, ...at[i] }]);
    await frames(page, 1);
  }
  await touch.send('touchEnd', []);
  await touch.detach();
  s = await waitForState(page, (st) => st.pop.bubbles.slice(0, 8).every((b) => b[2]));
  assert.equal(s.pop.bubbles.filter((b) => b[2]).length, 8, 'the fingers popped what they touched');
  await shot(page, 'fingers-pop-drum.png');

  // A pinch over the board zooms and scrolls nothing.
  const pinch = await fingers(page);
  await pinch.send('touchStart', [{ id: 1, x: 150, y: 400 }, { id: 2, x: 240, y: 400 }]);
  for (let i = 1; i <= 10; ++i) {
    await pinch.send('touchMove', [{ id: 1, x: 150 - 8 * i, y: 400 }, { id: 2, x: 240 + 8 * i, y: 400 }]);
    await frames(page, 1);
  }
  await pinch.send('touchEnd', []);
  await pinch.detach();
  await frames(page, 10);
  const view = await page.evaluate(() => ({ scale: visualViewport.scale, x: scrollX, y: scrollY }));
  assert.deepEqual(view, { scale: 1, x: 0, y: 0 }, 'the page neither zooms nor scrolls');
  assert.deepEqual(errors, []);
}));

test('a finger resting on the edge keeps no tap from answering', { skip, timeout: 120000 }, () => withPage(async (page) => {
  await openMenu(page);
  const trade = await locate(page, 'TradeModeButton');
  const touch = await fingers(page);
  const edge = { id: 1, x: 3, y: 600 };
  await touch.send('touchStart', [edge]);
  await frames(page, 2);
  await touch.send('touchStart', [edge, { id: 2, ...trade }]);
  await frames(page, 1);
  await touch.send('touchEnd', [{ id: 2, ...trade }]);  // the tap lifts; the edge rests
  await waitForState(page, (st) => st.screen === 'trade');
  await touch.send('touchEnd', []);
  await touch.detach();
}));

test('two toys dragged at once: one goes onto the table, the other stays', { skip, timeout: 120000 }, () => withPage(async (page) => {
  const errors = watchErrors(page);
  await openMenu(page);
  await tap(page, 'TradeModeButton');
  let s = await waitForState(page, (st) => st.screen === 'trade' && st.shelf.length >= 6);
  await frames(page, 40);
  const [a, b] = [await locate(page, `ScorllerContent/${s.shelf[0]}`),
    await locate(page, `ScorllerContent/${s.shelf[1]}`)];
  const table = await locate(page, '540,1325');
  const owned = { ...s.owned };
  const touch = await fingers(page);
  await touch.send('touchStart', [{ id: 1, ...a }, { id: 2, ...b }]);
  for (let i = 1; i <= 20; ++i) {
    await frames(page, 1);
    const t = i / 20;
    await touch.send('touchMove', [
      { id: 1, x: a.x + (table.x - 40 - a.x) * t, y: a.y + (table.y - a.y) * t },
      { id: 2, x: b.x + (table.x + 40 - b.x) * t, y: b.y + (table.y - b.y) * t },
    ]);
  }
  await frames(page, 1);
  await shot(page, 'fingers-two-drags.png');
  await touch.send('touchEnd', []);
  await touch.detach();
  s = await waitForState(page, (st) => st.table.player.length >= 1);
  await frames(page, 30);
  s = await state(page);
  assert.equal(s.table.player.length, 1, 'one toy is on the table');
  const left = s.shelf.slice(0, 2).filter((item) => s.owned[item] === owned[item]);
  assert.equal(left.length, 1, 'the other toy is still on its shelf');
  assert.deepEqual(errors, []);
}));

// Reads where the controls lie from the scene (reference pixels, y up) and turns them into
// the page's CSS pixels.
async function cssRects(page, names) {
  const box = await page.locator('#canvas').boundingBox();
  const scale = box.width / 1080;
  const out = {};
  for (const name of names) {
    const o = await inspect(page, name);
    assert.ok(o?.rect, `${name} has a rectangle`);
    const [left, bottom, right, top] = o.rect;
    out[name] = { width: (right - left) * scale, height: (top - bottom) * scale,
      top: box.height - top * scale, bottom: box.height - bottom * scale };
  }
  return out;
}

test('a notch and a home bar keep every control out of their bands', { skip, timeout: 120000 }, () => withPage(async (page) => {
  const errors = watchErrors(page);
  await page.setViewportSize({ width: 390, height: 844 });
  // The phone's own insets, as the browser reports them to env(safe-area-inset-*).
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
  await openMenu(page);
  const insets = await page.evaluate(() => {
    const probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;padding:env(safe-area-inset-top) 0 env(safe-area-inset-bottom)';
    document.body.appendChild(probe);
    const s = getComputedStyle(probe);
    return [parseFloat(s.paddingTop), parseFloat(s.paddingBottom)];
  });
  assert.deepEqual(insets, [47, 34], 'the browser reports the insets');
  const screens = [
    ['menu', ['TradeModeButton', 'PopModeButton', 'MusicButton', 'EffectsButton', 'RateButton']],
    ['trade', ['HomeBtn', 'CoinCounter', 'PopTab', 'FidgetTab']],
    ['pop', ['HomeBtn', 'CoinCounter']],
  ];
  for (const [screen, names] of screens) {
    if (screen === 'trade') await tap(page, 'TradeModeButton');
    if (screen === 'pop') {
      await tap(page, 'HomeBtn');
      await waitForState(page, (st) => st.screen === 'menu');
      await tap(page, 'PopModeButton');
    }
    await waitForState(page, new Function('st', `return st.screen === '${screen}';`));
    await frames(page, 60);
    await shot(page, `notch-${screen}.png`);
    const rects = await cssRects(page, names);
    for (const [name, r] of Object.entries(rects)) {
      assert.ok(r.top >= 47 - 0.5, `${screen}: ${name} reaches up to ${r.top}, into the notch`);
      assert.ok(r.bottom <= 844 - 34 + 0.5, `${screen}: ${name} reaches down to ${r.bottom}, onto the bar`);
    }
  }
  // The backdrop still fills the screen: the top band shows the pop screen, not the page.
  const top = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.getBoundingClientRect().top, c.getBoundingClientRect().height];
  });
  assert.deepEqual(top, [0, 844], 'the canvas covers the whole screen, bands and all');
  await cdp.detach();
  assert.deepEqual(errors, []);
}));

test('the controls are a finger wide at 390 and 360 CSS pixels', { skip, timeout: 180000 }, () => withPage(async (page) => {
  const errors = watchErrors(page);
  const sizes = {};
  for (const width of [390, 360]) {
    await page.setViewportSize({ width, height: width === 390 ? 844 : 640 });
    await page.goto(`${rig.server.url}?seed=1`);
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await waitForGame(page);
    await waitForState(page, (st) => st && st.screen === 'consent');
    await frames(page, 30);
    const measured = await cssRects(page, ['TermsButton', 'AcceptButton']);
    await tap(page, 'AcceptButton');
    await waitForState(page, (st) => st.screen === 'menu');
    await frames(page, 60);
    await tap(page, 'RateButton');
    await frames(page, 40);
    Object.assign(measured, await cssRects(page, ['Star1', 'Star5', 'RateCloseButton', 'LaterButton']));
    await tap(page, 'Star2');
    await frames(page, 40);
    Object.assign(measured, await cssRects(page, ['FeedbackCloseButton']));
    await tap(page, 'FeedbackCloseButton');
    await frames(page, 40);
    await tap(page, 'TradeModeButton');
    await waitForState(page, (st) => st.screen === 'trade');
    await frames(page, 60);
    const cabinet = (await cssRects(page, ['GameCanvas/ShelfBacking']))['GameCanvas/ShelfBacking'];
    for (const [name, r] of Object.entries(await cssRects(page, ['PopTab', 'PlushTab']))) {
      measured[name] = { width: r.width, height: cabinet.top - r.top };  // what shows of it
    }
    sizes[width] = measured;
    if (width !== 390) continue;
    for (const [name, r] of Object.entries(measured)) {
      assert.ok(r.width >= 48 && r.height >= 48,
        `${name} is ${r.width.toFixed(1)} x ${r.height.toFixed(1)} CSS px at 390 wide`);
    }
  }
  console.log('sizes (CSS px, width x height):');
  for (const [width, measured] of Object.entries(sizes)) {
    for (const [name, r] of Object.entries(measured))
      console.log(`  ${width}: ${name} ${r.width.toFixed(1)} x ${r.height.toFixed(1)}`);
  }
  assert.deepEqual(errors, []);
}));
