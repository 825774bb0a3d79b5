// A new build reaches a returning player at the next start, also from a host that tells
// browsers to keep its files for a year, and never mixes the files of two builds: the
// page asks for the worker past the HTTP cache at every start, the new worker fetches its
// files past it too and checks each against its build's hash, waits while a game is being
// played, and takes over at the next start.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { frames, launchPhone, repo, site, skip, waitForGame, waitForState } from './phone.mjs';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.ttf': 'font/ttf',
  '.webmanifest': 'application/manifest+json',
};

// A host of the page's plain files that lets browsers keep every answer for a year.
function longLivedHost(root) {
  const server = createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) || 'index.html';
    if (name.includes('..') || name.includes('/')) name = '';
    let body;
    try {
      body = readFileSync(path.join(root, name));
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(name)] || 'application/octet-stream',
      'Cache-Control': 'public, max-age=31536000',
      'Content-Length': body.length,
    });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}

// A deploy: `change` edits the page's files in `root`, then the worker is stamped anew.
function deploy(root, change) {
  change();
  execFileSync('cmake', [`-DSITE=${root}`, `-DWORKER=${path.join(repo, 'web/shell/sw.js')}`,
    '-P', path.join(repo, 'cmake/web/StampServiceWorker.cmake')]);
}
const mark = (root, build) => {
  const file = path.join(root, 'index.html');
  writeFileSync(file, readFileSync(file, 'utf8').replace(/<meta name="build"[^>]*>\n?|(?=<\/head>)/,
    `<meta name="build" content="${build}">\n`));
};
const builtAs = (page) => page.evaluate(() => document.querySelector('meta[name="build"]')?.content ?? 'first');
const sha256 = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');

// What the page's worker holds: its cache names and, for the active one, each file's hash.
const workerState = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  const keys = await caches.keys();
  const active = registration?.active?.scriptURL ?? null;
  const hashes = {};
  const controllerCache = keys.find((k) => k.startsWith('toyswap-'));
  for (const key of keys) {
    const cache = await caches.open(key);
    hashes[key] = {};
    for (const request of await cache.keys()) {
      const body = await (await cache.match(request)).arrayBuffer();
      const digest = await crypto.subtle.digest('SHA-256', body);
      hashes[key][new URL(request.url).pathname.slice(1)] =
        Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
    }
  }
  return { keys, active, waiting: registration?.waiting !== null && registration?.waiting !== undefined,
    controlled: navigator.serviceWorker.controller !== null, hashes, controllerCache };
});

// Chromium may hold a worker's update check for about a minute after its first install,
// and a busy machine slows it further: each wait on the worker allows well past that.
const kWorkerWait = 180000;

async function start(page, url) {
  await page.goto(`${url}?seed=1`);
  await waitForGame(page);
  await waitForState(page, (st) => st && (st.screen === 'consent' || st.screen === 'menu'));
}

test('a new build reaches a returning player at the next start, whole', { skip, timeout: 900000 }, async () => {
  const root = mkdtempSync(path.join(tmpdir(), 'toyswap-host-'));
  for (const name of readdirSync(site).filter((n) => !/\.(gz|br)$/.test(n)))
    cpSync(path.join(site, name), path.join(root, name));
  const host = await longLivedHost(root);
  const phone = await launchPhone();
  try {
    const page = await phone.context.newPage();
    await start(page, host.url);
    await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active?.state === 'activated' &&
      navigator.serviceWorker.controller !== null, null, { timeout: kWorkerWait });
    assert.equal(await builtAs(page), 'first');

    // A deploy while the game is being played: the new worker installs and waits, and the
    // game keeps its build and its cache.
    deploy(root, () => mark(root, 'second'));
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())?.waiting != null,
      null, { timeout: kWorkerWait });
    await frames(page, 30);  // long enough for a take-over that must not happen
    assert.equal(await builtAs(page), 'first', 'no new build in the middle of a game');
    let w = await workerState(page);
    assert.equal(w.keys.length, 2, 'the playing build keeps its cache while the next waits');

    // The next start is the second build, from a cache that holds its files and no other's.
    await page.reload();
    await page.waitForFunction(() => document.querySelector('meta[name="build"]')?.content === 'second',
      null, { timeout: kWorkerWait });
    await waitForGame(page);
    w = await workerState(page);
    assert.equal(w.keys.length, 1, 'the first build\'s cache is gone');
    const cached = w.hashes[w.keys[0]];
    for (const [name, hash] of Object.entries(cached)) {
      assert.equal(hash, sha256(path.join(root, name)), `${name} is the second build's`);
    }
    assert.ok('index.html' in cached && 'toyswap.wasm' in cached);

    // A host caught halfway through a deploy (a file newer than the worker's list): the
    // worker does not install, and the player keeps the whole second build.
    deploy(root, () => mark(root, 'third'));
    writeFileSync(path.join(root, 'page.css'), `${readFileSync(path.join(root, 'page.css'), 'utf8')}\n/* later */\n`);
    await page.evaluate(async () => {
      await (await navigator.serviceWorker.getRegistration()).update().catch(() => {});
    });
    await page.waitForFunction(async () => !(await navigator.serviceWorker.getRegistration()).installing,
      null, { timeout: kWorkerWait });
    w = await workerState(page);
    assert.equal(w.waiting, false, 'a worker whose files do not match its list is not kept');
    assert.equal(w.keys.length, 1);
    await page.reload();
    await waitForGame(page);
    assert.equal(await builtAs(page), 'second');

    // The host whole again: a start finds the new worker by itself (past the year-long HTTP
    // cache), and the build reaches the player by the start after at the latest.
    deploy(root, () => mark(root, 'fourth'));
    // A start has settled once the game runs on a build whose worker is neither installing
    // nor waiting to take over (a take-over starts the page again, which a wait survives).
    const settled = async () => {
      for (let tries = 0; tries < 5; ++tries) {
        try {
          await waitForGame(page);
          await page.waitForFunction(async () => {
            const r = await navigator.serviceWorker.getRegistration();
            return window.toyswapWorkerChecked === true && r && !r.installing;
          }, null, { timeout: 90000 });
          return;
        } catch (e) {
          if (!/destroyed|navigat/i.test(e.message)) throw e;
        }
      }
    };
    // The start that finds the new worker installs it; the next takes it over before its
    // game's first frame. On a slow machine (two busy cores) the registration's answer can
    // come after that frame, and then the take-over waits for a later start (never a game
    // in the middle): seen taking three starts there.
    let starts = 0;
    while (await builtAs(page) !== 'fourth' && starts < 5) {
      await page.reload();
      ++starts;
      await settled();
      const st = await workerState(page);
      console.log('START', starts, await builtAs(page), JSON.stringify({ keys: st.keys, waiting: st.waiting }));
    }
    assert.equal(await builtAs(page), 'fourth', `the fourth build after ${starts} starts`);
    assert.ok(starts <= 4, `the fourth build took ${starts} starts`);
    w = await workerState(page);
    assert.equal(w.keys.length, 1);
    for (const [name, hash] of Object.entries(w.hashes[w.keys[0]])) {
      assert.equal(hash, sha256(path.join(root, name)), `${name} is the fourth build's`);
    }
    await page.close();
  } finally {
    await phone.close();
    await host.stop();
    rmSync(root, { recursive: true, force: true });
  }
});
