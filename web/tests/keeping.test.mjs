// What the player owns is kept by the page whatever the browser does: two tabs on one
// profile (one plays, the other shows a card and takes over without losing a change), a
// storage that throws (the game says so and runs on), and a reload in the middle of a trade
// (the toys on the table come back). Each test has a browser profile of its own.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  decryptProfile, drag, launchPhone, locate, repo, serve, shot, skip, state, tap, waitForGame,
  waitForState, watchErrors,
} from './phone.mjs';

// The trade under way is kept encrypted as the profile is.

const noticeText = 'Your progress cannot be saved right now';
// The game's notice of a failing save lives in the game's sources; this page is built from
// the same tree.
const hasNotice = (function search(dir) {
  return readdirSync(dir, { withFileTypes: true }).some((e) => (e.isDirectory()
    ? search(path.join(dir, e.name))
    : /\.(cpp|h|json)$/.test(e.name) && readFileSync(path.join(dir, e.name), 'utf8').includes(noticeText)));
})(path.join(repo, 'src'));

let server;
before(async () => {
  if (!skip) server = await serve();
});
after(async () => {
  await server?.stop();
});

async function withPhone(body) {
  const phone = await launchPhone();
  try {
    await body(phone.context);
  } finally {
    await phone.close();
  }
}

const card = (page) => page.locator('#elsewhere');

async function open(context, { init } = {}) {
  const page = await context.newPage();
  const errors = watchErrors(page);
  const log = [];  // the page's console, from the start
  page.on('console', (m) => log.push(m.text()));
  if (init) await page.addInitScript(init);
  await page.goto(`${server.url}?seed=1`);
  return { page, errors, log };
}

async function consent(page) {
  await waitForGame(page);
  await waitForState(page, (st) => st && st.screen === 'consent');
  await tap(page, 'AcceptButton');
  return waitForState(page, (st) => st.screen === 'menu');
}

// Buys a toy the player does not own from the trade screen's shelf, and goes home.
async function buy(page, tab, toy) {
  await tap(page, 'TradeModeButton');
  await waitForState(page, (st) => st.screen === 'trade');
  await tap(page, tab);
  await waitForState(page, new Function('st', `return st.shelf.includes(${JSON.stringify(toy)});`));
  await tap(page, `ScorllerContent/${toy}`);
  const s = await waitForState(page, new Function('st', `return st.owned[${JSON.stringify(toy)}] === 1;`));
  await tap(page, 'HomeBtn');
  await waitForState(page, (st) => st.screen === 'menu');
  return s;
}

// Waits until the game's notice of a failing save is on screen.
async function waitForNotice(page) {
  await page.waitForFunction((t) => Module.ccall('toyswap_shown_text', 'string', ['string'], [t]),
    noticeText, { timeout: 30000, polling: 'raf' });
}

test('two tabs on one profile: one plays, the other takes over without losing a change',
  { skip, timeout: 240000 }, () => withPhone(async (context) => {
    const a = await open(context);
    await consent(a.page);
    let s = await buy(a.page, 'PopTab', 'Popit2');
    assert.equal(s.coins, 100);

    // A second tab does not start the game: it shows the card.
    const b = await open(context);
    await card(b.page).waitFor({ state: 'visible' });
    assert.match(await card(b.page).innerText(), /toyswap is open in another tab/);
    assert.equal(await b.page.evaluate(() => window.toyswapReadyAt), undefined, 'B does not play');
    await shot(b.page, 'tabs-1-card.png');
    // The first tab plays on meanwhile; what it does then is kept as well.
    await tap(a.page, 'MusicButton');
    const music = (await state(a.page)).store;

    // Play here: A saves, steps aside and shows the card; B reads every change A made.
    await b.page.tap('#play-here');
    await card(a.page).waitFor({ state: 'visible' });
    await waitForGame(b.page);
    s = await waitForState(b.page, (st) => st && st.screen === 'menu');
    assert.equal(s.coins, 100, "A's purchase reached B");
    assert.equal(s.owned.Popit2, 1);
    for (const key of Object.keys(music).filter((k) => /music/i.test(k))) {
      assert.deepEqual(s.store[key], music[key], `${key}, changed in A after B opened`);
    }
    assert.ok(await card(b.page).isHidden());
    await shot(a.page, 'tabs-2-handed-over.png');

    s = await buy(b.page, 'SpinnerTab', 'Spinners2');
    assert.equal(s.coins, 0);
    // A's card takes the game back, with B's purchase.
    await a.page.tap('#play-here');
    await card(b.page).waitFor({ state: 'visible' });
    await waitForGame(a.page);
    s = await waitForState(a.page, (st) => st && st.screen === 'menu');
    assert.deepEqual([s.coins, s.owned.Popit2, s.owned.Spinners2], [0, 1, 1]);

    // A new tab after both close finds everything, and plays at once.
    await a.page.close();
    await b.page.close();
    const c = await open(context);
    await waitForGame(c.page);
    s = await waitForState(c.page, (st) => st && st.screen === 'menu');
    assert.deepEqual([s.coins, s.owned.Popit2, s.owned.Spinners2], [0, 1, 1]);
    assert.ok(await card(c.page).isHidden());
    assert.deepEqual([...a.errors, ...b.errors, ...c.errors], []);
  }));

test('a storage that throws: the game says so, runs on and saves once it can again',
  { skip, timeout: 180000 }, () => withPhone(async (context) => {
    // Writes throw as a full storage does, until the test lets them through.
    const { page, log } = await open(context, {
      init: () => {
        const write = Storage.prototype.setItem;
        window.storageFull = true;
        Storage.prototype.setItem = function (...args) {
          if (window.storageFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          return write.apply(this, args);
        };
      },
    });
    await consent(page);
    // The player sees the notice; a tree without it still has the store say so.
    if (hasNotice) await waitForNotice(page);
    assert.ok(log.some((line) => line.includes('could not flush')), 'the failure is reported');
    await shot(page, 'storage-full.png');
    const s = await buy(page, 'PopTab', 'Popit2');
    assert.equal(s.coins, 100, 'the game runs on');
    // The store tries again by itself, with no change to carry it.
    await page.evaluate(() => { window.storageFull = false; });
    await page.waitForFunction(() => localStorage.getItem('toyswap.store') !== null, null,
      { timeout: 30000, polling: 'raf' });
    await page.reload();
    await waitForGame(page);
    const again = await waitForState(page, (st) => st && st.screen === 'menu');
    assert.deepEqual([again.coins, again.owned.Popit2], [100, 1]);
  }));

test('a storage that cannot be read: the game runs without saving over the player',
  { skip, timeout: 180000 }, () => withPhone(async (context) => {
    const saved = JSON.stringify({ 'toyswap.store': 1, kv: { userAgreedGDPR: ['int', 1], Coins: ['int', 7] } });
    const setup = await context.newPage();
    await setup.goto(`${server.url}page.css`);
    await setup.evaluate((text) => localStorage.setItem('toyswap.store', text), saved);
    const { page, log } = await open(context, {
      init: () => {
        Storage.prototype.getItem = () => { throw new DOMException('The operation is insecure.', 'SecurityError'); };
      },
    });
    // An empty game, which saves nothing, and says so: in words on a card over the
    // consent, again through the mark that stays up, and in the log.
    await waitForGame(page);
    await tap(page, 'PlayAnywayButton');
    await consent(page);
    await tap(page, 'SaveMark');
    await page.waitForFunction((t) => Module.ccall('toyswap_shown_text', 'string', ['string'], [t]),
      "Your saved toys can't be read right now; they are kept safe", { timeout: 30000, polling: 'raf' });
    assert.ok(log.some((line) => line.includes('runs without saving')), 'the game says so');
    await buy(page, 'PopTab', 'Popit2');
    assert.equal(await setup.evaluate(() => localStorage.getItem('toyswap.store')), saved,
      "the player's item is as it was");
  }));

test('a reload in the middle of a trade gives the toys on the table back',
  { skip, timeout: 180000 }, () => withPhone(async (context) => {
    const { page, errors } = await open(context);
    await consent(page);
    await tap(page, 'TradeModeButton');
    let s = await waitForState(page, (st) => st.screen === 'trade' && st.shelf.includes('Popit0'));
    const owned = s.owned;
    await drag(page, 'ScorllerContent/Popit0', await locate(page, '540,1325'));
    s = await waitForState(page, (st) => st.table.player.length === 1);
    assert.equal(s.owned.Popit0, owned.Popit0 - 1, 'the toy left the owned count');
    // Written with the drop, not only as the tab goes away: a tab that crashes keeps it too.
    const kv = await page.evaluate(() => JSON.parse(localStorage.getItem('toyswap.store')).kv);
    assert.ok(kv.TradeInProgress, 'the trade under way is in the page\'s storage');
    assert.match(JSON.stringify(decryptProfile(kv.TradeInProgress[1])), /Popit0/);
    await shot(page, 'mid-trade.png');

    await page.reload();
    await waitForGame(page);
    s = await waitForState(page, (st) => st && st.screen === 'menu');
    assert.deepEqual(s.owned, owned, 'the toy on the table came back');
    assert.equal(s.table.player.length, 0);
    assert.deepEqual(errors, []);
  }));
