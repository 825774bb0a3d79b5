// The game on a phone, in a real browser: the page loads clean, the player accepts the
// consent, enters the trade game, drags toys from the shelf onto the table with a finger,
// trades and claims the win; a reload finds the same coins and owned counts. Each step
// leaves a screenshot in the output folder (web/test-output/ unless
// TOYSWAP_WEB_TEST_OUTPUT says otherwise).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  children, decryptProfile, drag, encryptProfile, inspect, locate, outputDir, sharedPhone, shot,
  skip, state, tap, waitForGame, waitForState, watchErrors,
} from './phone.mjs';

// On the table above the shelf, inside the player's half, in reference pixels.
const onTheTable = '540,1325';

const rig = sharedPhone();

// The trade shelf's buttons whose toy the player owns, where they can be touched.
async function ownedShelfToys(page) {
  const s = await state(page);
  const buttons = await children(page, 'ScorllerContent');
  const box = await page.locator('#canvas').boundingBox();
  // The shelf holds only its buttons, in the order the state lists their items.
  return buttons
    .map((b, i) => ({ item: s.shelf[i], at: b.at }))
    .filter((b) => b.at?.reaches && s.owned[b.item] > 0 && b.at.x > 20 && b.at.x < box.width - 20)
    .map((b) => ({ item: b.item, at: { x: box.x + b.at.x, y: box.y + b.at.y } }));
}

// Toys onto the table until the player's side is worth at least the bot's; `afterFirst`
// runs once the first toy is down. Resolves to the state then.
async function dropUntilEven(page, s, afterFirst = async () => {}) {
  for (let drops = 0; drops < 12; ++drops) {
    const [toy] = await ownedShelfToys(page);
    assert.ok(toy, 'a toy the player owns is on the shelf');
    const owned = s.owned[toy.item];
    const onTable = s.table.player.length;
    await drag(page, toy.at, await locate(page, onTheTable));
    s = await waitForState(page, new Function('st', `return st.table.player.length === ${onTable + 1};`));
    // The bot answers the first drop with a toy of its own; then the table is the player's.
    s = await waitForState(page, (st) => st.canAct === true && st.table.bot.length > 0);
    assert.equal(s.table.player.length, onTable + 1, 'the dropped toy is on the table');
    assert.equal(s.owned[toy.item], owned - 1, 'the dropped toy left the owned count');
    if (drops === 0) await afterFirst();
    if (s.scores.user > 0 && s.scores.bot - s.scores.user <= 0) break;
  }
  assert.ok(s.scores.bot - s.scores.user <= 0, "the player's side caught up");
  return s;
}

test('a trade game on a phone, kept across a reload', { skip, timeout: 240000 }, async () => {
  const page = rig.phone.context.pages()[0] ?? await rig.phone.context.newPage();
  const errors = watchErrors(page);

  await page.goto(`${rig.server.url}?seed=1`);
  await waitForGame(page);
  let s = await waitForState(page, (st) => st && st.screen === 'consent');
  await shot(page, '01-consent.png');
  assert.deepEqual(errors, [], 'the page loads with no console error');

  await tap(page, 'AcceptButton');
  s = await waitForState(page, (st) => st.screen === 'menu');
  // The browser lets sound start only after a touch: the first one starts it.
  await page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', null,
    { timeout: 10000 });
  await shot(page, '02-menu.png');
  assert.equal(s.store.userAgreedGDPR, 1, 'the consent is stored');

  await tap(page, 'TradeModeButton');
  s = await waitForState(page, (st) => st.screen === 'trade' && st.shelf.length >= 6);
  await shot(page, '03-trade.png');
  const coinsBefore = s.coins;

  s = await dropUntilEven(page, s, () => shot(page, '04-dropped.png'));
  await shot(page, '05-table.png');

  await tap(page, 'UserAccept');
  s = await waitForState(page, (st) => st.active.includes('WinPanel'));
  // The panel's show plays out before its plain claim can be touched.
  await page.waitForFunction(() => {
    const text = Module.ccall('toyswap_locate', 'string', ['string'], ['ClaimButton']);
    return text && JSON.parse(text).reaches;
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
  const saved = decryptProfile(s.store.PlayerProfile);
  assert.equal(saved.Coins, kept.coins, 'the saved profile is the desktop\'s format');
  for (const item of saved.TradableItems) assert.equal(item.OwnedAmount, kept.owned[item.ID], item.ID);

  await tap(page, 'TradeModeButton');
  await waitForState(page, (st) => st.screen === 'trade' && st.shelf.length >= 6);
  await shot(page, '09-reloaded-trade.png');
  assert.deepEqual(errors, [], 'no console error at any step');
  console.log(`screenshots in ${outputDir}`);
  // One tab plays at a time: the next tests' pages would find this one playing.
  await page.close();
});

test('a profile saved by the desktop opens in the browser', { skip, timeout: 120000 }, async () => {
  const profile = { Coins: 4321, TradableItems: [{ ID: 'Popit0', OwnedAmount: 7 }], FinisedGame: false };
  // The page's storage is written on the game's own origin before the game starts, from a
  // page of its own (whose icon request is no business of the game's).
  const setup = await rig.phone.context.newPage();
  await setup.goto(`${rig.server.url}page.css`);
  await setup.evaluate((text) => {
    localStorage.clear();
    localStorage.setItem('toyswap.store', JSON.stringify({
      'toyswap.store': 1, kv: { PlayerProfile: ['string', text], userAgreedGDPR: ['int', 1] },
    }));
  }, encryptProfile(profile));
  await setup.close();
  const page = await rig.phone.context.newPage();
  const errors = watchErrors(page);
  await page.goto(`${rig.server.url}?seed=1`);
  await waitForGame(page);
  const s = await waitForState(page, (st) => st && st.screen === 'menu');
  assert.equal(s.coins, 4321);
  assert.equal(s.owned.Popit0, 7);
  assert.deepEqual(errors, []);
  await page.close();
});

test('on a wide screen the game keeps its portrait shape', { skip, timeout: 120000 }, async () => {
  const page = await rig.phone.context.newPage();
  await page.setViewportSize({ width: 1200, height: 800 });
  await page.goto(`${rig.server.url}?seed=1`);
  await waitForGame(page);
  const box = await page.locator('#canvas').boundingBox();
  assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, `canvas ${box.width} x ${box.height}`);
  assert.ok(Math.abs(box.x + box.width / 2 - 600) < 1, 'centred');
  await shot(page, '10-wide.png');
  await page.close();
});

test('a reload between the accept and the claim pays the won trade, once', { skip, timeout: 240000 }, async () => {
  const page = await rig.phone.context.newPage();
  const errors = watchErrors(page);
  await page.goto(`${rig.server.url}?seed=1`);
  await waitForGame(page);
  await waitForState(page, (st) => st && st.screen === 'menu');
  await tap(page, 'TradeModeButton');
  let s = await waitForState(page, (st) => st.screen === 'trade' && st.shelf.length >= 6);
  s = await dropUntilEven(page, s);
  await tap(page, 'UserAccept');
  s = await waitForState(page, (st) => st.active.includes('WinPanel') && st.trade.accepted);
  const won = s;
  assert.ok(won.trade.reward > 0, 'the accepted trade has coins to win');

  await page.reload();
  await waitForGame(page);
  s = await waitForState(page, (st) => st && st.screen === 'menu');
  const owed = { ...won.owned };
  for (const toy of won.trade.botToys) owed[toy] = (owed[toy] ?? 0) + 1;
  assert.equal(s.coins, won.coins + won.trade.reward, 'the win is paid as a claim');
  assert.deepEqual(s.owned, owed, "the bot's toys are the player's");
  assert.equal(s.trade.accepted, false);

  // Paid once: the next start finds nothing more to pay.
  await page.reload();
  await waitForGame(page);
  const again = await waitForState(page, (st) => st && st.screen === 'menu');
  assert.deepEqual([again.coins, again.owned], [s.coins, s.owned]);
  assert.deepEqual(errors, []);
  await page.close();
});
