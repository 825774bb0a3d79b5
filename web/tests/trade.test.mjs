// The game on a phone, in a real browser: the page loads clean, the player accepts the
// consent, enters the trade game, drags toys from the shelf onto the table with a finger,
// trades and claims the win; a reload finds the same coins and owned counts. Each step
// leaves a screenshot in the output folder (web/test-output/ unless
// TOYSWAP_WEB_TEST_OUTPUT says otherwise).
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  children, drag, findChromium, inspect, launchPhone, locate, outputDir, serve, shot, site,
  state, tap, waitForGame, waitForState, watchErrors,
} from './phone.mjs';

const skip = !findChromium() ? 'no chromium on PATH (scripts/setup installs it)'
  : !existsSync(path.join(site, 'index.html')) ? `no page built in ${site} (scripts/web --build)`
    : false;

// On the table above the shelf, inside the player's half, in reference pixels.
const onTheTable = '540,1325';

let server;
let phone;
before(async () => {
  if (skip) return;
  server = await serve();
  phone = await launchPhone();
});
after(async () => {
  await phone?.close();
  await server?.stop();
});

// The trade shelf's buttons whose toy the player owns, where they can be touched.
async function ownedShelfToys(page) {
  const s = await state(page);
  const buttons = await children(page, 'ScorllerContent');
  const box = await page.locator('#canvas').boundingBox();
  // The shelf holds only its buttons, in the order the state lists their items.
  return buttons
    .map((b, i) => ({ item: s.shelf[i], at: b.at }))
    .filter((b) => b.at && s.owned[b.item] > 0 && b.at.x > 20 && b.at.x < box.width - 20)
    .map((b) => ({ item: b.item, at: { x: box.x + b.at.x, y: box.y + b.at.y } }));
}

test('a trade game on a phone, kept across a reload', { skip, timeout: 240000 }, async () => {
  const page = phone.context.pages()[0] ?? await phone.context.newPage();
  const errors = watchErrors(page);

  await page.goto(`${server.url}?seed=1`);
  await waitForGame(page);
  let s = await waitForState(page, (st) => st && st.screen === 'consent');
  await shot(page, '01-consent.png');
  assert.deepEqual(errors, [], 'the page loads with no console error');

  await tap(page, 'AcceptButton');
  s = await waitForState(page, (st) => st.screen === 'menu');
  await shot(page, '02-menu.png');
  assert.equal(s.store.userAgreedGDPR, 1, 'the consent is stored');

  await tap(page, 'TradeModeButton');
  s = await waitForState(page, (st) => st.screen === 'trade' && st.shelf.length >= 6);
  await shot(page, '03-trade.png');
  const coinsBefore = s.coins;

  // Toys onto the table until the player's side is worth at least the bot's.
  let drops = 0;
  for (; drops < 12; ++drops) {
    const [toy] = await ownedShelfToys(page);
    assert.ok(toy, 'a toy the player owns is on the shelf');
    const owned = s.owned[toy.item];
    const onTable = s.table.player.length;
    await drag(page, toy.at, await locate(page, onTheTable));
    s = await waitForState(page, (st) => st.canAct === true && st.table.bot.length > 0);
    assert.equal(s.table.player.length, onTable + 1, 'the dropped toy is on the table');
    assert.equal(s.owned[toy.item], owned - 1, 'the dropped toy left the owned count');
    if (drops === 0) await shot(page, '04-dropped.png');
    if (s.scores.user > 0 && s.scores.bot - s.scores.user <= 0) break;
  }
  assert.ok(s.scores.bot - s.scores.user <= 0, "the player's side caught up");
  await shot(page, '05-table.png');

  await tap(page, 'UserAccept');
  s = await waitForState(page, (st) => st.active.includes('WinPanel'));
  // The panel's show plays out before its plain claim can be touched.
  await page.waitForFunction(() => {
    const text = Module.ccall('toyswap_inspect', 'string', ['string'], ['ClaimButton']);
    const claim = text ? JSON.parse(text) : null;
    return claim && claim.active && Math.abs(claim.scale[0] - 1) < 0.01;
  }, null, { timeout: 30000, polling: 'raf' });
  await shot(page, '06-win.png');
  assert.ok((await inspect(page, 'ClaimButton')).active);

  await tap(page, 'ClaimButton');
  s = await waitForState(page, (st) => !st.active.includes('WinPanel') && st.coins > 0);
  assert.ok(s.coins > coinsBefore, `the claim paid (${coinsBefore} -> ${s.coins})`);
  await shot(page, '07-claimed.png');
  const kept = { coins: s.coins, owned: s.owned };

  await page.reload();
  await waitForGame(page);
  // The consent was given: the game opens its menu by itself.
  s = await waitForState(page, (st) => st && st.screen === 'menu');
  await shot(page, '08-reloaded.png');
  assert.equal(s.coins, kept.coins, 'the coins are kept across the reload');
  assert.deepEqual(s.owned, kept.owned, 'the owned counts are kept across the reload');
  assert.deepEqual(errors, [], 'no console error at any step');
  console.log(`screenshots in ${outputDir}`);
});
