// What the browser tests share: the page served from this machine, Debian's Chromium as a
// phone (touch, 390 x 844 at device scale 3) on a fresh profile, and the game read back
// through the page's exported functions. Waits are on the game's state or on the page's
// frames, never on the clock.
import { spawn } from 'node:child_process';
import { createCipheriv, createDecipheriv } from 'node:crypto';
import { accessSync, constants, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');
export const site = process.env.TOYSWAP_WEB_SITE || path.join(repo, 'build/web/site');
export const outputDir = process.env.TOYSWAP_WEB_TEST_OUTPUT || path.join(repo, 'web/test-output');

// The browser on PATH (Debian installs it as /usr/bin/chromium); null when there is none.
export function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir || '.', name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// Starts web/serve.py on a free loopback port; resolves to { url, stop }.
export function serve() {
  return new Promise((resolve, reject) => {
    // The server's standard input is this process's pipe: it ends when this process does.
    const server = spawn('python3', [path.join(repo, 'web/serve.py'), site, '--port', '0',
      '--until-stdin-closes'], { stdio: ['pipe', 'pipe', 'inherit'] });
    let out = '';
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the page's server stopped (${code})`)));
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) {
        server.removeAllListeners('exit');
        resolve({
          url: m[1],
          stop: () => new Promise((done) => {
            server.once('exit', done);
            server.kill('SIGTERM');
          }),
        });
      }
    });
  });
}

// Chromium as a phone, on a profile of its own that lives as long as the context.
export async function launchPhone() {
  const executablePath = findChromium();
  const profile = mkdtempSync(path.join(tmpdir(), 'toyswap-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    // Chromium's sandbox cannot start as root; a user keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// The page's console errors and uncaught exceptions, as they come.
export function watchErrors(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => errors.push(`page: ${e.message}`));
  return errors;
}

export async function shot(page, name) {
  mkdirSync(outputDir, { recursive: true });
  const file = path.join(outputDir, name);
  await page.screenshot({ path: file });
  return file;
}

function call(page, fn, ...args) {
  return page.evaluate(([name, values]) => {
    const text = Module.ccall(name, 'string', values.map(() => 'string'), values);
    return text ? JSON.parse(text) : null;
  }, [fn, args]);
}

export const state = (page) => call(page, 'toyswap_state');
export const inspect = (page, target) => call(page, 'toyswap_inspect', target);
export const children = (page, target) => call(page, 'toyswap_children', target);

// Where to touch a target (an object's path or "X,Y" in reference pixels), in the page's
// CSS pixels.
export async function locate(page, target) {
  const at = await call(page, 'toyswap_locate', target);
  if (!at) throw new Error(`nothing to touch at '${target}'`);
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + at.x, y: box.y + at.y };
}

// Resolves once the page has drawn `count` more frames.
export function frames(page, count = 1) {
  return page.evaluate((n) => new Promise((done) => {
    const step = () => (--n <= 0 ? done() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

// Waits until the predicate (a function of the game's state, run in the page) holds.
// On a time-out the error carries the state the game was in, and the page is pictured in
// failed.png.
export async function waitForState(page, predicate, timeout = 30000) {
  try {
    await page.waitForFunction(
      `(${predicate})(JSON.parse(Module.ccall('toyswap_state', 'string', [], []) || 'null'))`,
      null, { timeout, polling: 'raf' });
  } catch (e) {
    const now = await state(page).catch(() => null);
    await shot(page, 'failed.png').catch(() => {});
    throw new Error(`the game never reached ${predicate}: ${e.message}\nits state: ${JSON.stringify(now)}`);
  }
  return state(page);
}

export async function waitForGame(page) {
  await page.waitForFunction(() => window.toyswapReadyAt !== undefined, null, { timeout: 30000 });
}

// Waits until a touch at the object would reach it (a button still growing in, a fade
// over it), then taps it.
export async function tap(page, target) {
  try {
    await page.waitForFunction((t) => {
      const text = Module.ccall('toyswap_locate', 'string', ['string'], [t]);
      return text && JSON.parse(text).reaches !== false;
    }, target, { timeout: 30000, polling: 'raf' });
  } catch (e) {
    await shot(page, 'failed.png').catch(() => {});
    throw new Error(`'${target}' never became touchable: ${e.message}`);
  }
  const at = await locate(page, target);
  await page.touchscreen.tap(at.x, at.y);
  await frames(page, 2);
}

// A one-finger drag through the browser's own touch events, one step a frame.
export async function drag(page, from, to, steps = 24) {
  const a = typeof from === 'string' ? await locate(page, from) : from;
  const b = typeof to === 'string' ? await locate(page, to) : to;
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [{ x: a.x, y: a.y }]);
  for (let i = 1; i <= steps; ++i) {
    await frames(page, 1);
    const t = i / steps;
    await touch('touchMove', [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }]);
  }
  await frames(page, 1);
  await touch('touchEnd', []);
  await frames(page, 2);
  await cdp.detach();
}

// Why the browser tests cannot run here, or false when they can.
export const skip = !findChromium() ? 'no chromium on PATH (scripts/setup installs it)'
  : !existsSync(path.join(site, 'index.html')) ? `no page built in ${site} (scripts/web --build)`
    : false;

// The page's server and one phone for a test file, made before its tests and closed after
// them: `rig.server.url`, `rig.phone.context`.
export function sharedPhone() {
  const rig = { server: null, phone: null };
  before(async () => {
    if (skip) return;
    rig.server = await serve();
    rig.phone = await launchPhone();
  });
  after(async () => {
    await rig.phone?.close();
    await rig.server?.stop();
  });
  return rig;
}

// The saved profile as the desktop writes it: AES-128-ECB with PKCS#7 padding under the
// build's profile key, then Base64. Node's own crypto library is a third implementation
// that both the desktop's and the browser's must agree with.
const profileKey = JSON.parse(readFileSync(path.join(repo, 'content/settings.json'), 'utf8'))['profile.key'];
export const decryptProfile = (text) => {
  const d = createDecipheriv('aes-128-ecb', Buffer.from(profileKey, 'utf8'), null);
  return JSON.parse(Buffer.concat([d.update(Buffer.from(text, 'base64')), d.final()]).toString('utf8'));
};
export const encryptProfile = (profile) => {
  const c = createCipheriv('aes-128-ecb', Buffer.from(profileKey, 'utf8'), null);
  return Buffer.concat([c.update(JSON.stringify(profile), 'utf8'), c.final()]).toString('base64');
};
