// The game as a phone's player has it: sound after real touches, a turn to landscape and
// back, an offline start after the first visit, the icons a home screen installs, typing
// into the feedback field with the phone's keyboard, and every screen at the shapes of
// phones and tablets. Each leaves screenshots in the output folder.
import assert from 'node:assert/strict';
import { after, test } from 'node:test';

import {
  frames, inspect, launchPhone, locate, serve, sharedPhone, shot, skip, tap, waitForGame,
  waitForState, watchErrors,
} from './phone.mjs';

const rig = sharedPhone();

// The page read through the protocol's own evaluation, which (unlike page.evaluate) is not
// a user gesture: what it sees is what the page has without one. `expression` may be a
// promise; the value comes back as JSON.
async function quietly(cdp, expression) {
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate',
    { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
  return result.value;
}

// Waits, a frame at a time and without a gesture, until `expression` is true.
async function quietlyUntil(cdp, expression, what, frameLimit = 1800) {
  for (let i = 0; i < frameLimit; ++i) {
    if (await quietly(cdp, `new Promise((done) => requestAnimationFrame(() => {
      try { done(!!(${expression})); } catch (e) { done(false); } }))`)) return;
  }
  throw new Error(`never true: ${what}`);
}

// Where to touch an object, in the page's CSS pixels, read without a gesture.
async function quietLocate(cdp, target) {
  return quietly(cdp, `(() => {
    const at = JSON.parse(Module.ccall('toyswap_locate', 'string', ['string'], [${JSON.stringify(target)}]) || 'null');
    const box = document.getElementById('canvas').getBoundingClientRect();
    return at && at.reaches !== false ? { x: box.left + at.x, y: box.top + at.y } : null;
  })()`);
}

const gameState = `JSON.parse(Module.ccall('toyswap_state', 'string', [], []) || 'null')`;

test('sound runs after real touches, with no other gesture', { skip, timeout: 120000 }, async () => {
  // A profile of its own: no earlier gesture, no stored consent.
  const fresh = await launchPhone();
  try {
    const page = fresh.context.pages()[0] ?? await fresh.context.newPage();
    const errors = watchErrors(page);
    const cdp = await page.context().newCDPSession(page);
    await page.goto(`${rig.server.url}?seed=1`);
    await quietlyUntil(cdp, `window.toyswapReadyAt !== undefined && ${gameState}.screen === 'consent'`,
      'the consent screen');
    await quietlyUntil(cdp, `JSON.parse(Module.ccall('toyswap_locate', 'string', ['string'], ['AcceptButton'])).reaches`,
      'the accept button can be touched');
    const accept = await quietLocate(cdp, 'AcceptButton');
    await page.touchscreen.tap(accept.x, accept.y);
    await quietlyUntil(cdp, `${gameState}.screen === 'menu'`, 'the menu');
    // Four more touches on the menu's empty middle, as a player looking round would.
    const empty = await quietLocate(cdp, '540,1350');
    for (let i = 0; i < 4; ++i) await page.touchscreen.tap(empty.x, empty.y);
    await quietlyUntil(cdp, `Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running'`,
      'the audio context runs', 120);
    assert.equal(await quietly(cdp, 'Module.SDL2.audioContext.state'), 'running');
    await shot(page, 'sound-menu.png');
    assert.deepEqual(errors, []);
  } finally {
    await fresh.close();
  }
});

// The menu's buttons, where a touch reaches each.
const menuButtons = ['TradeModeButton', 'PopModeButton', 'RateButton', 'MusicButton', 'EffectsButton'];
async function menuPlaces(page) {
  const out = {};
  for (const name of menuButtons) {
    out[name] = await locate(page, name);
    out[name].reaches = (await page.evaluate((t) =>
      JSON.parse(Module.ccall('toyswap_locate', 'string', ['string'], [t])).reaches, name));
  }
  return out;
}

async function openMenu(page) {
  await page.goto(`${rig.server.url}?seed=1`);
  await waitForGame(page);
  const s = await waitForState(page, (st) => st && (st.screen === 'consent' || st.screen === 'menu'));
  if (s.screen === 'consent') await tap(page, 'AcceptButton');
  await waitForState(page, (st) => st.screen === 'menu');
  await frames(page, 60);  // the fade is over
}

test('a turn to landscape and back keeps the menu in place', { skip, timeout: 120000 }, async () => {
  const page = await rig.phone.context.newPage();
  const errors = watchErrors(page);
  await page.setViewportSize({ width: 390, height: 844 });
  await openMenu(page);
  const upright = await menuPlaces(page);
  await shot(page, 'turn-1-portrait.png');

  await page.setViewportSize({ width: 844, height: 390 });
  await frames(page, 30);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('upright')).display),
    'flex', 'a phone held sideways is asked to turn upright');
  await shot(page, 'turn-2-landscape.png');
  // Under the card the game keeps its layout, in its own smaller size.
  const sideways = await menuPlaces(page);
  const box = await page.locator('#canvas').boundingBox();
  const scale = box.height / 1920;  // CSS pixels per reference pixel
  const popBelowTrade = sideways.PopModeButton.y - sideways.TradeModeButton.y;
  // The pop button stands 340 reference pixels under the trade button; its hop lifts it
  // at most 20.
  assert.ok(Math.abs(popBelowTrade - 340 * scale) <= 21 * scale,
    `the pop button is ${popBelowTrade} px under the trade button, not ${340 * scale}`);

  await page.setViewportSize({ width: 390, height: 844 });
  await frames(page, 30);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('upright')).display), 'none');
  const back = await menuPlaces(page);
  await shot(page, 'turn-3-portrait-again.png');
  for (const name of menuButtons) {
    // The idle motions move a button by at most 20 reference pixels (7 CSS pixels here).
    assert.ok(Math.hypot(back[name].x - upright[name].x, back[name].y - upright[name].y) < 8,
      `${name} at ${JSON.stringify(back[name])}, was ${JSON.stringify(upright[name])}`);
    assert.ok(back[name].reaches, `${name} can be touched`);
  }
  await tap(page, 'TradeModeButton');
  await waitForState(page, (st) => st.screen === 'trade');
  await shot(page, 'turn-4-trade.png');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the page is installable: its icons load', { skip, timeout: 60000 }, async () => {
  const page = await rig.phone.context.newPage();
  await page.goto(`${rig.server.url}?seed=1`);
  await waitForGame(page);
  const found = await page.evaluate(async () => {
    const load = (src) => new Promise((done) => {
      const image = new Image();
      image.onload = () => done({ src, width: image.naturalWidth, height: image.naturalHeight });
      image.onerror = () => done({ src, width: 0, height: 0 });
      image.src = src;
    });
    const link = (rel) => document.querySelector(`link[rel="${rel}"]`)?.href;
    const manifestAt = link('manifest');
    const manifest = await (await fetch(manifestAt)).json();
    const icons = await Promise.all(manifest.icons.map(async (icon) => ({
      sizes: icon.sizes, ...(await load(new URL(icon.src, manifestAt).href)),
    })));
    return {
      manifest, icons, favicon: await load(link('icon')), touch: await load(link('apple-touch-icon')),
    };
  });
  assert.equal(found.manifest.display, 'fullscreen');
  assert.equal(found.manifest.orientation, 'portrait');
  for (const size of [192, 512]) {
    const icon = found.icons.find((i) => i.sizes === `${size}x${size}`);
    assert.ok(icon, `a ${size} px icon is listed`);
    assert.equal(icon.width, size, `${icon.src} loads at ${size} px`);
    assert.equal(icon.height, size);
  }
  assert.ok(found.favicon.width >= 16, 'the favicon loads');
  assert.equal(found.touch.width, 180, 'the apple-touch-icon loads');
  await page.close();
});

test('typing into the feedback field through the page input', { skip, timeout: 120000 }, async () => {
  const page = await rig.phone.context.newPage();
  const errors = watchErrors(page);
  await openMenu(page);
  await tap(page, 'RateButton');
  await tap(page, 'Star2');
  await waitForState(page, (st) => st.active.includes('Feedback'));
  await tap(page, 'FeedbackField');
  await page.waitForFunction(() => document.activeElement?.id === 'textmirror', null, { timeout: 10000 });
  await page.keyboard.type('More plush toys');
  await frames(page, 3);
  await page.keyboard.press('Backspace');
  await page.keyboard.type('ies!');
  await frames(page, 3);
  await page.waitForFunction(() => JSON.parse(Module.ccall('toyswap_inspect', 'string', ['string'],
    ['FeedbackField/Text'])).text.startsWith('More plush toyies!'), null, { timeout: 10000, polling: 'raf' });
  await shot(page, 'typing-feedback.png');
  assert.equal(await page.evaluate(() => document.getElementById('textmirror').value), 'More plush toyies!');
  // A touch elsewhere ends the editing, and the page's input lets the keyboard go.
  // The card's title, 380 reference pixels under its top (the card is 1000 tall, 140
  // above the middle of the screen).
  const box = await page.locator('#canvas').boundingBox();
  const title = await locate(page, `540,${(1080 * box.height) / box.width / 2 + 260}`);
  await page.touchscreen.tap(title.x, title.y);
  await page.waitForFunction(() => document.activeElement?.id !== 'textmirror', null, { timeout: 10000 });
  assert.equal((await inspect(page, 'FeedbackField/Text')).text.replace(/\|$/, ''), 'More plush toyies!');
  assert.deepEqual(errors, []);
  await page.close();
});

// The five shapes: 9:16, 9:19.5, 9:20 phones, 3:4 and 2:3 tablets.
const shapes = [
  { name: '9x16', width: 360, height: 640 },
  { name: '9x19.5', width: 390, height: 844 },
  { name: '9x20', width: 360, height: 800 },
  { name: '3x4', width: 768, height: 1024 },
  { name: '2x3', width: 800, height: 1200 },
];

// The page's sides, beside the canvas on a wide screen, in the colour of the screen's edge.
const sides = (page) => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
const backdropEdge = 'rgb(239, 230, 255)';
const popEdge = 'rgb(253, 241, 230)';

test('every screen at the shapes of phones and tablets', { skip, timeout: 420000 }, async () => {
  const page = await rig.phone.context.newPage();
  const errors = watchErrors(page);
  for (const shape of shapes) {
    await page.setViewportSize({ width: shape.width, height: shape.height });
    await openMenu(page);
    await shot(page, `shape-${shape.name}-1-menu.png`);
    assert.equal(await sides(page), backdropEdge, `${shape.name}: the menu's sides`);
    await tap(page, 'TradeModeButton');
    await waitForState(page, (st) => st.screen === 'trade' && st.shelf.length >= 6);
    await frames(page, 30);
    await shot(page, `shape-${shape.name}-2-trade.png`);
    assert.equal(await sides(page), backdropEdge, `${shape.name}: the trade screen's sides`);
    await tap(page, 'HomeBtn');
    await waitForState(page, (st) => st.screen === 'menu');
    await tap(page, 'PopModeButton');
    await waitForState(page, (st) => st.screen === 'pop');
    await frames(page, 60);
    await shot(page, `shape-${shape.name}-3-pop.png`);
    assert.equal(await sides(page), popEdge, `${shape.name}: the pop screen's sides`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('after a first visit the game starts without a network', { skip, timeout: 120000 }, async () => {
  // A server of its own, stopped halfway: the page's origin then answers nothing at all.
  const own = await serve();
  let serving = true;
  const page = await rig.phone.context.newPage();
  const errors = watchErrors(page);
  page.on('requestfailed', (r) => errors.push(`failed: ${r.url()}`));
  try {
    await page.goto(`${own.url}?seed=1`);
    await waitForGame(page);
    await waitForState(page, (st) => st && (st.screen === 'consent' || st.screen === 'menu'));
    // The offline copy is complete once the worker has taken over.
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.ready;
      return registration.active?.state === 'activated' && navigator.serviceWorker.controller !== null;
    }, null, { timeout: 30000 });
    await own.stop();
    serving = false;
    await page.reload();
    await waitForGame(page);
    const s = await waitForState(page, (st) => st && (st.screen === 'consent' || st.screen === 'menu'));
    await shot(page, `offline-${s.screen}.png`);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
    if (serving) await own.stop();
  }
});
