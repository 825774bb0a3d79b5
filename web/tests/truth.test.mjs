// What the page tells a player is true: a storage that will not save keeps a mark up for as
// long as saving fails; saved toys that cannot be read are said to be kept safe, not shown
// as a new game, and come back once they can be read; five stars on a page without a store
// thank the player and open no empty tab. Also the page's own cards, in the game's font.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  frames, inspect, launchPhone, sharedPhone, shot, skip, state, tap, waitForGame,
  waitForState, watchErrors,
} from './phone.mjs';

const rig = sharedPhone();

async function withPage(body, context = rig.phone.context) {
  const page = await context.newPage();
  try {
    await body(page);
  } finally {
    await page.close();
  }
}

const shown = async (page, name) => (await inspect(page, name))?.active === true;

test('a storage that will not save keeps its mark up', { skip, timeout: 120000 }, () => withPage(async (page) => {
  await page.goto(`${rig.server.url}?seed=1`);
  await page.evaluate(() => localStorage.clear());
  // The quota is full: every write throws, reads still work.
  await page.addInitScript(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException('full', 'QuotaExceededError');
    };
  });
  await page.reload();
  await waitForGame(page);
  await waitForState(page, (st) => st && st.screen === 'consent');
  await tap(page, 'AcceptButton');  // a save that fails
  await waitForState(page, (st) => st.screen === 'menu');
  await page.waitForFunction(() => JSON.parse(Module.ccall('toyswap_inspect', 'string',
    ['string'], ['SaveNotice'])).active, null, { timeout: 10000 });
  await shot(page, 'truth-save-notice.png');
  await tap(page, 'TradeModeButton');
  await waitForState(page, (st) => st.screen === 'trade');
  await frames(page, 300);  // the pill has come and gone
  assert.equal(await shown(page, 'SaveNotice'), false);
  assert.equal(await shown(page, 'SaveMark'), true, 'the mark stays while saving fails');
  await shot(page, 'truth-save-mark.png');
  await tap(page, 'SaveMark');
  assert.equal(await shown(page, 'SaveNotice'), true, 'the mark shows the notice again');
}));

test('saved toys that cannot be read are said to be kept safe, and come back', { skip, timeout: 120000 }, () => withPage(async (page) => {
  const errors = watchErrors(page);
  await page.goto(`${rig.server.url}?seed=1`);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await waitForGame(page);
  await waitForState(page, (st) => st && st.screen === 'consent');
  await tap(page, 'AcceptButton');
  let s = await waitForState(page, (st) => st.screen === 'menu');
  const coins = s.coins;
  const stored = await page.evaluate(() => localStorage.getItem('toyswap.store'));
  assert.ok(stored, 'the first run saved');

  // Reads throw (storage switched off for a while): the words, not a new game.
  await page.addInitScript(() => {
    if (sessionStorage.getItem('reads-work') === '1') return;
    Storage.prototype.getItem = function () { throw new DOMException('off', 'SecurityError'); };
  });
  await page.reload();
  await waitForGame(page);
  await waitForState(page, (st) => st && st.screen === 'consent');
  await page.waitForFunction(() => JSON.parse(Module.ccall('toyswap_inspect', 'string',
    ['string'], ['SaveUnreadable'])).active, null, { timeout: 10000 });
  await frames(page, 30);
  const said = (await inspect(page, 'UnreadableCard/Message')).text;
  assert.match(said, /Your saved toys can't be read right now; they are kept safe/);
  await shot(page, 'truth-unreadable.png');
  await tap(page, 'PlayAnywayButton');
  assert.equal(await shown(page, 'SaveUnreadable'), false);
  await tap(page, 'AcceptButton');
  await waitForState(page, (st) => st.screen === 'menu');
  assert.equal(await page.evaluate(() => localStorage.length), 1, 'nothing was written meanwhile');

  // Reads work again: the saved profile is back, untouched.
  await page.evaluate(() => sessionStorage.setItem('reads-work', '1'));
  await page.reload();
  await waitForGame(page);
  s = await waitForState(page, (st) => st && st.screen === 'menu');
  assert.equal(s.coins, coins);
  assert.equal(await page.evaluate(() => localStorage.getItem('toyswap.store')), stored,
    'the stored item is as the first run left it');
  assert.deepEqual(errors.filter((e) => !/SecurityError|off/.test(e)), []);
}));

test('five stars on a page thank the player and open no tab', { skip, timeout: 120000 }, () => withPage(async (page) => {
  await page.goto(`${rig.server.url}?seed=1`);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await waitForGame(page);
  await waitForState(page, (st) => st && st.screen === 'consent');
  await tap(page, 'AcceptButton');
  await waitForState(page, (st) => st.screen === 'menu');
  await frames(page, 60);
  const tabs = [];
  page.context().on('page', (p) => tabs.push(p));
  await tap(page, 'RateButton');
  await frames(page, 40);
  await tap(page, 'Star5');
  await frames(page, 10);
  assert.equal((await inspect(page, 'Question')).text, 'Thank you for your stars!');
  await shot(page, 'truth-thanks.png');
  await frames(page, 120);
  assert.equal(tabs.length, 0, 'no tab was opened');
  assert.equal(await inspect(page, 'RateUsCanvas'), null, 'the prompt has gone');
  assert.equal((await state(page)).store.SpecialRate, 1);
}));

test("the page's own cards in the game's font", { skip, timeout: 120000 }, async () => {
  // The loading card, held while the game's data does not come (a fresh phone: no offline
  // copy answers for the network).
  const fresh = await launchPhone();
  try {
    await withPage(async (page) => {
      await page.route('**/toyswap.data', () => {});
      await page.goto(`${rig.server.url}?seed=1`);
      await page.waitForFunction(() => document.fonts.check('700 44px toyswap'));
      await page.evaluate(() => document.fonts.ready);
      await shot(page, 'card-loading.png');
      const loader = await page.evaluate(() => {
        const l = document.getElementById('loader');
        const title = getComputedStyle(l.querySelector('.title'));
        return { shown: !l.classList.contains('done'), name: l.getAttribute('aria-label'),
          font: title.fontFamily.split(',')[0].replace(/"/g, ''), shadow: title.textShadow };
      });
      assert.deepEqual(loader, { shown: true, name: 'Loading toyswap', font: 'toyswap', shadow: 'none' });
    }, fresh.context);
  } finally {
    await fresh.close();
  }
  // The turn-upright card, on a phone held sideways.
  await withPage(async (page) => {
    await page.setViewportSize({ width: 844, height: 390 });
    await page.goto(`${rig.server.url}?seed=1`);
    await waitForGame(page);
    await page.evaluate(() => document.fonts.ready);
    await shot(page, 'card-upright.png');
    assert.match(await page.evaluate(() => getComputedStyle(document.querySelector('#upright')).fontFamily),
      /^"?toyswap"?/);
  });
  // The second tab's card.
  const first = await rig.phone.context.newPage();
  try {
    await first.goto(`${rig.server.url}?seed=1`);
    await waitForGame(first);
    await withPage(async (page) => {
      await page.goto(`${rig.server.url}?seed=1`);
      await page.waitForSelector('#elsewhere:not([hidden])');
      await page.evaluate(() => document.fonts.ready);
      await shot(page, 'card-second-tab.png');
      const style = await page.evaluate(() => {
        const s = getComputedStyle(document.querySelector('#elsewhere .title'));
        return { font: s.fontFamily, shadow: s.textShadow };
      });
      assert.match(style.font, /^"?toyswap"?/);
      assert.equal(style.shadow, 'none');
    });
  } finally {
    await first.close();
  }
});
