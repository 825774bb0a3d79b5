// Measures the page as a phone meets it: the bytes it transfers and the time from the
// navigation to the game's first frame (the consent screen on a first visit), cold (a
// fresh profile: nothing cached, nothing stored) and warm (a reload), and both again with
// the CPU slowed four times, nearer a mid-range phone; and, at that speed, the longest task
// that freezes the page when each screen first opens (the menu, the trade screen, the pop
// screen), tapped once the page has made their pictures ahead, as it does while the
// consent screen is read (how long that took is printed too). Prints one line per figure,
// and where the slowed cold start spends its time (each download's end and each step the
// page marks: compiled, main, built, ready).
//
//   node web/bench/load.mjs [--runs N]        (scripts/web --measure runs it)
//     --slow-runs N   the slowed cold starts to take (3, or --runs if fewer)
//     --start-only    the starts alone, without the screens' first opens
//     --open-runs N   the visits that open the screens (1): each figure's median and worst
import { frames, launchPhone, serve, state, tap, waitForGame, waitForState } from '../tests/phone.mjs';

// One visit on a fresh profile: the time from navigation to the game's first frame (the
// page's own clock, which starts at the navigation) and what each response transferred.
async function visit(url, { throttle = 1, reload = false } = {}) {
  const phone = await launchPhone();
  try {
    const page = phone.context.pages()[0] ?? await phone.context.newPage();
    if (throttle > 1) {
      const cdp = await phone.context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    }
    await page.goto(url);
    await waitForGame(page);
    const s = await state(page);
    if (s.screen !== 'consent') throw new Error(`the first frame shows ${s.screen}, not the consent`);
    const ready = await page.evaluate(() => window.toyswapReadyAt);
    // Where the time went: each download's end and each step the page marks.
    const steps = await page.evaluate(() => {
      const at = {};
      for (const e of performance.getEntriesByType('resource')) {
        const file = new URL(e.name).pathname.slice(1);
        if (/^toyswap\.(js|wasm|data)$/.test(file)) at[`${file} downloaded`] = e.responseEnd;
      }
      for (const e of performance.getEntriesByType('mark'))
        if (e.name.startsWith('toyswap:')) at[e.name.slice(8)] = e.startTime;
      return at;
    });
    const files = await page.evaluate(() => [
      ...performance.getEntriesByType('navigation'),
      ...performance.getEntriesByType('resource'),
    ].map((e) => [new URL(e.name).pathname, e.transferSize]));
    let warm = null;
    if (reload) {
      await page.reload();
      await waitForGame(page);
      warm = await page.evaluate(() => window.toyswapReadyAt);
    }
    return { ready, warm, files, steps };
  } finally {
    await phone.close();
  }
}

// The longest task from each tap until the new screen has settled (60 frames after it shows),
// at 4x slower CPU: the menu and the trade screen on one visit, the pop screen on another;
// and the menu once more, its consent accepted as soon as it shows (before the page has made
// the menu's pictures ahead), as an impatient player does.
async function firstOpens(url) {
  const longest = {};
  for (const route of [['TradeModeButton', 'trade'], ['PopModeButton', 'pop'], [null, 'menu (the consent accepted at once)']]) {
    const phone = await launchPhone();
    try {
      const page = phone.context.pages()[0] ?? await phone.context.newPage();
      const cdp = await phone.context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await page.addInitScript(() => {
        window.toyswapLongTasks = [];
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) window.toyswapLongTasks.push([e.startTime, e.duration]);
        }).observe({ type: 'longtask', buffered: true });
      });
      await page.goto(url);
      await waitForGame(page);
      const open = async (button, screen) => {
        const from = await page.evaluate(() => performance.now());
        await tap(page, button);
        await waitForState(page, `(st) => st && st.screen === '${screen}'`);
        await frames(page, 60);
        const worst = await page.evaluate((t) => Math.max(0, ...window.toyswapLongTasks
          .filter(([start]) => start >= t).map(([, duration]) => duration)), from);
        longest[screen] = Math.max(longest[screen] ?? 0, worst);
      };
      await waitForState(page, (st) => st && st.screen === 'consent');
      if (!route[0]) {
        const from = await page.evaluate(() => performance.now());
        await tap(page, 'AcceptButton');
        await waitForState(page, (st) => st && st.screen === 'menu');
        await frames(page, 60);
        longest[route[1]] = await page.evaluate((t) => Math.max(0, ...window.toyswapLongTasks
          .filter(([start]) => start >= t).map(([, duration]) => duration)), from);
        continue;
      }
      // A player reads the consent before accepting: meanwhile the page makes the next
      // screens' pictures (ordered on its second frame), and the taps come once it has.
      await page.waitForFunction(() => {
        const life = JSON.parse(Module.ccall('toyswap_life', 'string', [], []) || 'null');
        return life && life.frames > 2 && life.picturesAhead === 0;
      }, null, { timeout: 60000, polling: 'raf' });
      const made = await page.evaluate(() => performance.now() - window.toyswapReadyAt);
      longest.ahead = Math.max(longest.ahead ?? 0, made);
      const meanwhile = await page.evaluate(() => Math.max(0, ...window.toyswapLongTasks
        .filter(([start]) => start >= window.toyswapReadyAt).map(([, duration]) => duration)));
      longest.aheadTask = Math.max(longest.aheadTask ?? 0, meanwhile);
      await open('AcceptButton', 'menu');
      await open(route[0], route[1]);
    } finally {
      await phone.close();
    }
  }
  return longest;
}

async function firstFrame(runs) {
  const server = await serve();
  try {
    const cold = [];
    const warm = [];
    const throttled = [];
    const throttledWarm = [];
    let files = [];
    await visit(server.url);  // the server's and the disk's first read
    for (let i = 0; i < runs; ++i) {
      const v = await visit(server.url, { reload: true });
      cold.push(v.ready);
      warm.push(v.warm);
      files = v.files;
    }
    const steps = {};
    for (let i = 0; i < slowRuns; ++i) {
      const v = await visit(server.url, { throttle: 4, reload: true });
      throttled.push(v.ready);
      throttledWarm.push(v.warm);
      for (const [step, ms] of Object.entries(v.steps)) (steps[step] ??= []).push(ms);
    }
    const transfer = files.reduce((sum, [, bytes]) => sum + bytes, 0);
    const freezes = [];
    for (let i = 0; opens && i < openRuns; ++i) freezes.push(await firstOpens(server.url));
    return { cold, warm, throttled, throttledWarm, steps, freezes, files, transfer, requests: files.length };
  } finally {
    await server.stop();
  }
}

const flag = (name, otherwise) => (process.argv.includes(name)
  ? Number(process.argv[process.argv.indexOf(name) + 1]) : otherwise);
const runs = flag('--runs', 5);
const slowRuns = flag('--slow-runs', Math.min(runs, 3));
const opens = !process.argv.includes('--start-only');
const openRuns = flag('--open-runs', 1);
const result = await firstFrame(runs);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const line = (name, xs) =>
  console.log(`web-load: ${name}: median ${median(xs).toFixed(0)} ms, max ${Math.max(...xs).toFixed(0)} ms (${xs.length} runs)`);
console.log(`web-load: transfer ${result.transfer} bytes (${(result.transfer / 1e6).toFixed(2)} MB), ${result.requests} requests`);
for (const [file, bytes] of result.files) console.log(`web-load:   ${file} ${bytes} bytes`);
line('navigation to the consent screen, cold', result.cold);
line('navigation to the first frame, warm reload', result.warm);
line('navigation to the consent screen, cold, CPU slowed 4x', result.throttled);
line('navigation to the first frame, warm reload, CPU slowed 4x', result.throttledWarm);
const order = Object.entries(result.steps).map(([step, xs]) => [step, median(xs)]).sort((a, b) => a[1] - b[1]);
console.log(`web-load: the cold start, CPU slowed 4x, median ms from the navigation: ${order
  .map(([step, ms]) => `${step} ${ms.toFixed(0)}`).join(', ')}`);
if (result.freezes.length) {
  // Each figure's median over the visits, and its worst when there were several.
  const figure = (key) => {
    const xs = result.freezes.map((f) => f[key]);
    return xs.length > 1 ? `median ${median(xs).toFixed(0)} ms, max ${Math.max(...xs).toFixed(0)} ms (${xs.length} runs)`
      : `${xs[0].toFixed(0)} ms`;
  };
  console.log(`web-load: the next screens' pictures made ahead, CPU slowed 4x: ${figure('ahead')} after the first frame; the longest task meanwhile ${figure('aheadTask')}`);
  for (const screen of Object.keys(result.freezes[0]).filter((k) => k !== 'ahead' && k !== 'aheadTask'))
    console.log(`web-load: the longest task as the ${screen} first opens, CPU slowed 4x: ${figure(screen)}`);
}
