// What the game costs a phone, measured in one run and printed as one table:
//   download   compressed bytes a first visit takes over the wire (the page, the game, its data,
//              the shell, and what the offline worker fetches to fill its cache)       <= 2 MB
//   memory     the tab's memory after ten levels (each entered, walked and left through the
//              menu, every exit a scene reload): the tab's renderer process, proportional set
//              size; the GPU process is shown beside it, with an empty WebGL2 page's  <= 150 MB
//   start      navigation to the first menu frame on a second visit (the offline cache warm)
//              against an empty WebGL2 page's first frame in the same browser        <= 1.5x
//   and, for scale, the same start in a browser told to compile the game's code as it downloads
//   (what the start costs in work alone, without the compiling of each function at its first run)
//
//   node tests/web/phone/budgets.mjs [WEB_DIR]     (exit 1 when a budget is missed)
import { readFileSync, readdirSync } from 'node:fs';
import { kPhone, launch, menuUp, playFirstLevel, probe, pushStick, serve, tap, until, watchdog, webDir } from './phone.mjs';

const kDownloadBudget = 2 * 1000 * 1000;
const kMemoryBudget = 150 * 1000 * 1000;
const kStartRatio = 1.5;
const kRepeats = 5;

watchdog(900, 'budgets');
const build = webDir();
const server = await serve(build);
const browser = await launch();
const rows = [];
const row = (measure, value, budget, ok, note) => rows.push({ measure, value, budget, ok, note });

// The empty page: a WebGL2 canvas cleared once, its first frame noted.
const kEmpty = `<!doctype html><html><body style="margin:0;background:#000"><canvas id="c" style="width:100vw;height:100vh"></canvas>
<script>const c=document.getElementById('c');c.width=innerWidth*devicePixelRatio;c.height=innerHeight*devicePixelRatio;
const gl=c.getContext('webgl2');gl.clearColor(0.03,0.03,0.05,1);gl.clear(gl.COLOR_BUFFER_BIT);
requestAnimationFrame(()=>{window.karveloFirstFrameAt=performance.now();});</script></body></html>`;

function processTree(rootPid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const cmd = readFileSync(`/proc/${entry}/cmdline`, 'utf8').replace(/\0/g, ' ');
      parents.set(Number(entry), { ppid, cmd });
    } catch {
      // gone meanwhile
    }
  }
  const tree = [];
  const walk = (pid) => {
    for (const [child, info] of parents) {
      if (info.ppid === pid) {
        tree.push({ pid: child, cmd: info.cmd });
        walk(child);
      }
    }
  };
  walk(rootPid);
  return tree;
}

function pss(pid) {
  try {
    const m = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return m ? Number(m[1]) * 1024 : 0;
  } catch {
    return 0;
  }
}

const mb = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// A visit to the game that leaves the offline cache filled, so the next one is a second visit.
async function firstVisit(browserToUse) {
  const page = await browserToUse.newPage();
  await page.setViewport(kPhone);
  await page.goto(server.url);
  await menuUp(page);
  await until('the offline cache filled', () => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && r.active.state === 'activated');
  }), { timeout: 60000 });
  await new Promise((ok) => setTimeout(ok, 500));
  return page;
}

// kRepeats second visits of the game, each after a load of the empty page, in one browser.
// Where the game's time goes: until its code and data are in and its runtime is ready, and
// from there (the game's own start: save, scene, renderer) to the first frame, step by step
// as the game logs it (app/web/web_game.cpp).
async function measureStart(browserToUse) {
  const ready = [];
  const marks = new Map();  // the page's milestones (app/web/index.html): name -> ms, each visit
  const steps = new Map();  // the game's own log of its start: step -> ms, each visit
  const firstFrame = async (url) => {
    const p = await browserToUse.newPage();
    await p.setViewport(kPhone);
    p.on('console', (m) => {
      const line = m.text();
      if (!line.startsWith('web: started ')) return;
      const [started, after = ''] = line.slice('web: '.length).split(' after navigation, then ');
      for (const [, name, ms] of `${started} ${after}`.matchAll(/ ?([a-z][a-z0-9 ]*?) (\d+) ms/g)) {
        if (!steps.has(name)) steps.set(name, []);
        steps.get(name).push(Number(ms));
      }
    });
    await p.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'Module', {
        configurable: true,
        set(module) {
          Object.defineProperty(window, 'Module', { value: module, writable: true, configurable: true });
          module.onRuntimeInitialized = () => { window.karveloRuntimeAt = performance.now(); };
        },
      });
    });
    await p.goto(url);
    const at = await until('the first frame', () => p.evaluate(() => window.karveloFirstFrameAt), { timeout: 60000, every: 20 });
    const runtime = await p.evaluate(() => window.karveloRuntimeAt);
    if (runtime) ready.push(runtime);
    const seen = await p.evaluate(() => performance.getEntriesByType('mark').filter((m) => m.name.startsWith('karvelo: '))
      .map((m) => [m.name.slice('karvelo: '.length), m.startTime]));
    for (const [name, ms] of seen) {
      if (!marks.has(name)) marks.set(name, []);
      marks.get(name).push(ms);
    }
    await p.close();
    return at;
  };
  const game = [];
  const empty = [];
  for (let i = 0; i < kRepeats; i++) {
    empty.push(await firstFrame(`${server.url}empty.html`));
    game.push(await firstFrame(server.url));
  }
  return { game, empty, ready, marks, steps };
}

function describeStart({ game, empty, ready, marks, steps }, ratio) {
  return `empty WebGL2 page ${median(empty).toFixed(0)} ms; ratio ${ratio.toFixed(2)}; the game's runtime ready at ${ready.length ? median(ready).toFixed(0) : '?'} ms (medians of ${kRepeats}: game ${game.map((t) => t.toFixed(0)).join('/')}, empty ${empty.map((t) => t.toFixed(0)).join('/')}); ` +
    `the page, medians: ${[...marks].map(([name, ms]) => `${name} at ${median(ms).toFixed(0)} ms`).join(', ')}; ` +
    `the game's start, medians: ${[...steps].map(([name, ms]) => `${name} ${median(ms)} ms`).join(', ')}`;
}

try {
  // ---- the first visit, over the wire ----
  server.sent = 0;
  server.requests.length = 0;
  const page = await firstVisit(browser);
  const biggest = [...server.requests].sort((a, b) => b.bytes - a.bytes).slice(0, 3)
    .map((r) => `${r.path.replace(/^\//, '')} ${mb(r.bytes)}`).join(', ');
  row('download, first visit (gzip)', `${(server.sent / 1e6).toFixed(2)} MB`, `${kDownloadBudget / 1e6} MB`, server.sent <= kDownloadBudget,
    `${server.sent} bytes in ${server.requests.length} requests (${server.requests.filter((r) => r.status === 304).length} answered 304); largest: ${biggest}`);

  // ---- ten levels, then the tab's memory ----
  await page.setOfflineMode(true);  // no interstitial between the levels
  for (let level = 0; level < 10; level++) {
    await playFirstLevel(page);
    await pushStick(page, level % 2 ? 1 : -1, 0, 400);
    await tap(page, 'Menu');  // the corner's way home (the pause card, modal, has none)
    await menuUp(page);
  }
  await page.setOfflineMode(false);
  const cdp = await page.target().createCDPSession();
  await cdp.send('HeapProfiler.collectGarbage');
  await new Promise((ok) => setTimeout(ok, 1000));
  const tree = processTree(browser.process().pid);
  const renderers = tree.filter((p) => p.cmd.includes('--type=renderer'));
  const gpu = tree.filter((p) => p.cmd.includes('--type=gpu-process'));
  // the tab's renderer: the one whose memory holds the game (the largest)
  const renderer = Math.max(...renderers.map((p) => pss(p.pid)));
  const gpuBytes = gpu.reduce((sum, p) => sum + pss(p.pid), 0);
  const wasmHeap = await page.evaluate(() => (window.Module && Module.HEAPU8 ? Module.HEAPU8.length : 0));
  const jsHeap = (await cdp.send('Runtime.getHeapUsage')).usedSize;
  // The same browser's GPU process with only an empty WebGL2 page, for scale: without a GPU,
  // chromium draws in software there, and its framebuffers and compiled shaders are counted
  // in that process rather than in a graphics driver.
  const bare = await launch();
  let bareGpu = 0;
  try {
    const p = await bare.newPage();
    await p.setViewport(kPhone);
    await p.setContent(kEmpty);
    await new Promise((ok) => setTimeout(ok, 1500));
    bareGpu = processTree(bare.process().pid).filter((x) => x.cmd.includes('--type=gpu-process')).reduce((sum, x) => sum + pss(x.pid), 0);
  } finally {
    await bare.close();
  }
  row('memory after ten levels (the tab)', mb(renderer), mb(kMemoryBudget), renderer <= kMemoryBudget,
    `renderer process PSS, of it wasm memory ${mb(wasmHeap)}, JS heap ${mb(jsHeap)}; GPU process ${mb(gpuBytes)} (an empty WebGL2 page's: ${mb(bareGpu)})`);
  await page.close();

  // ---- the first frame: the game on a second visit against an empty WebGL2 page ----
  server.extra = { '/empty.html': kEmpty };
  const start = await measureStart(browser);
  const ratio = median(start.game) / median(start.empty);
  row('first menu frame, second visit', `${median(start.game).toFixed(0)} ms`, `${kStartRatio}x empty`, ratio <= kStartRatio, describeStart(start, ratio));

  // ---- the same with the game's code compiled ahead, for scale (not a budget) ----
  // Chromium compiles a WebAssembly function the first time it runs, on the page's own thread,
  // and a page cannot ask for anything else; this browser is told to compile it all while it
  // downloads, so the row shows what the game's start costs in work alone.
  const ahead = await launch(['--js-flags=--no-wasm-lazy-compilation']);
  try {
    await (await firstVisit(ahead)).close();  // one tab at a time: a second one waits for the save
    const eager = await measureStart(ahead);
    const eagerRatio = median(eager.game) / median(eager.empty);
    row('  the same, code compiled ahead', `${median(eager.game).toFixed(0)} ms`, 'for scale', null, describeStart(eager, eagerRatio));
  } finally {
    await ahead.close();
  }
} finally {
  await browser.close();
  await server.close();
}

const width = Math.max(...rows.map((r) => r.measure.length));
console.log(`${'measure'.padEnd(width)}  ${'value'.padStart(10)}  ${'budget'.padStart(10)}  ok   note`);
for (const r of rows) {
  console.log(`${r.measure.padEnd(width)}  ${r.value.padStart(10)}  ${r.budget.padStart(10)}  ${r.ok === null ? '   ' : r.ok ? 'yes' : 'NO '}  ${r.note}`);
}
const budgets = rows.filter((r) => r.ok !== null);
process.exitCode = budgets.length === 3 && budgets.every((r) => r.ok) ? 0 : 1;
