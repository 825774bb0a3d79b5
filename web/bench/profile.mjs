// Where the page's time goes, as a phone meets it (CPU slowed 4x): a sampling profile from
// the navigation to the first frame, and, with --open, from the consent screen's tap until
// the menu (then the trade screen, or with --pop the pop screen) has settled, once the
// page has made the next screens' pictures ahead. Prints the functions by their own time and
// by their time with what they call. Function names need a build linked with
// --profiling-funcs (TOYSWAP_WEB_SITE names its site folder).
//
//   node web/bench/profile.mjs [--open [--pop] [--at-once]] [--top N]
import { frames, launchPhone, serve, tap, waitForGame, waitForState } from '../tests/phone.mjs';

const open = process.argv.includes('--open');
const top = Number(process.argv[process.argv.indexOf('--top') + 1]) || 30;

function report(profile, title) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  const selfMs = new Map();
  const totalMs = new Map();
  const dt = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; ++i) {
    const ms = (dt[i + 1] ?? 0) / 1000;
    let id = profile.samples[i];
    const name = (n) => n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'anonymous'}:${n.callFrame.lineNumber})`;
    selfMs.set(name(byId.get(id)), (selfMs.get(name(byId.get(id))) ?? 0) + ms);
    const seen = new Set();
    while (id !== undefined) {
      const n = name(byId.get(id));
      if (!seen.has(n)) {
        seen.add(n);
        totalMs.set(n, (totalMs.get(n) ?? 0) + ms);
      }
      id = parent.get(id);
    }
  }
  const print = (label, m) => {
    console.log(`profile: ${title}: ${label}`);
    for (const [n, ms] of [...m].sort((a, b) => b[1] - a[1]).slice(0, top))
      console.log(`profile:   ${ms.toFixed(1).padStart(8)} ms  ${n.slice(0, 140)}`);
  };
  print('own time', selfMs);
  print('with callees', totalMs);
}

const server = await serve();
const phone = await launchPhone();
try {
  const page = phone.context.pages()[0] ?? await phone.context.newPage();
  const cdp = await phone.context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  if (!open) await cdp.send('Profiler.start');
  await page.goto(server.url);
  await waitForGame(page);
  if (!open) {
    report((await cdp.send('Profiler.stop')).profile, 'navigation to the first frame');
  } else {
    await waitForState(page, (st) => st && st.screen === 'consent');
    // As a player who reads the consent: the next screens' pictures are made first (with
    // --at-once, accepted as soon as it shows).
    if (!process.argv.includes('--at-once')) await page.waitForFunction(() => {
      const life = JSON.parse(Module.ccall('toyswap_life', 'string', [], []) || 'null');
      return life && life.frames > 2 && life.picturesAhead === 0;
    }, null, { timeout: 60000, polling: 'raf' });
    const second = process.argv.includes('--pop') ? ['PopModeButton', 'pop'] : ['TradeModeButton', 'trade'];
    for (const [button, screen] of [['AcceptButton', 'menu'], second]) {
      await cdp.send('Profiler.start');
      await tap(page, button);
      await waitForState(page, `(st) => st && st.screen === '${screen}'`);
      await frames(page, 60);
      report((await cdp.send('Profiler.stop')).profile, `the ${screen} opens`);
    }
  }
} finally {
  await phone.close();
  await server.stop();
}
