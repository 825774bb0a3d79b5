// The page on a web server of someone else's: one that sends the code with another type
// than application/wasm still plays (the loader compiles it from its bytes), and the
// page's own server speaks HTTP/1.1, keeping the connection for the page's downloads.
import assert from 'node:assert/strict';
import http from 'node:http';
import { test } from 'node:test';

import { sharedPhone, skip, waitForGame, waitForState, watchErrors } from './phone.mjs';

const rig = sharedPhone();

test('a host that sends the code as another type still plays', { skip, timeout: 180000 }, async () => {
  const page = rig.phone.context.pages()[0] ?? await rig.phone.context.newPage();
  const errors = watchErrors(page);
  const warnings = [];
  page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
  // The host's answer, as it comes, but typed as any file.
  await page.route('**/toyswap.wasm', async (route) => {
    const response = await route.fetch();
    const headers = { ...response.headers(), 'content-type': 'application/octet-stream' };
    delete headers['content-encoding'];  // the body here is the decoded one
    delete headers['content-length'];
    await route.fulfill({ response, headers });
  });
  await page.goto(`${rig.server.url}?seed=3`);
  await waitForGame(page);
  await waitForState(page, (st) => st && st.screen === 'consent');
  assert.ok(warnings.some((w) => w.includes('compiled from its bytes')), warnings.join('\n'));
  assert.deepEqual(errors, []);
});

test('the page\'s server speaks HTTP/1.1 and keeps the connection', { skip }, async () => {
  const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
  const get = (name) => new Promise((resolve, reject) => {
    http.get(new URL(name, rig.server.url), { agent }, (res) => {
      res.resume();
      res.on('end', () => resolve({ version: res.httpVersion, socket: res.socket, res }));
    }).on('error', reject);
  });
  const first = await get('index.html');
  const second = await get('loader.js');
  agent.destroy();
  assert.equal(first.version, '1.1');
  assert.equal(first.res.headers['cache-control'], 'no-cache');
  assert.equal(first.res.headers.vary, 'Accept-Encoding');
  assert.equal(second.socket, first.socket, 'the second file came over the same connection');
});
