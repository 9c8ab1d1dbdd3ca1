// The browser build's benchmark: time from navigation to the first frame with art, and frame
// times during play, for the game and, beside it, the smallest SDL2 page built the same way; and
// what each page downloads. Run by bench/web/run.sh after tools/web.sh --no-serve:
//
//   node bench/web/bench.js SITE BENCH_SITE [RUNS]
//
// Each start is a fresh browser profile (nothing cached, no saved data), served from 127.0.0.1
// with brotli. Chromium is headless with SwiftShader (software WebGL), so the figures are this
// machine's floor, not a phone's; the ratio to the minimal page is the figure to watch.
'use strict';
const { chromium } = require(require.resolve('playwright-core', { paths: [require('path').join(__dirname, '../../tests/web')] }));
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

const [site, benchSite] = process.argv.slice(2, 4);
const runs = Number(process.argv[4] || 5);

function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '../../tools/web/serve.py'), '--port', '0', folder],
                         { env: { ...process.env, BANANORBIT_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (c) => { const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(c)); if (m) resolve({ server, url: m[1] }); });
    setTimeout(() => reject(new Error('no server')), 10000);
  });
}

function median(values) { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; }
function percentile(values, p) { const s = [...values].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; }

async function measure(browser, url, framesToTime) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  let bytes = 0;
  page.on('response', async (r) => { const h = await r.allHeaders(); bytes += Number(h['content-length'] || 0); });
  await page.goto(url);
  await page.waitForFunction(() => window.bananorbit && window.bananorbit.firstArtAt, null, { timeout: 60000 });
  const firstArt = await page.evaluate(() => window.bananorbit.firstArtAt);
  // Frame times: the intervals between animation frames while the page runs.
  const intervals = await page.evaluate((n) => new Promise((done) => {
    const times = [];
    const tick = (t) => { times.push(t); if (times.length > n) done(times.slice(1).map((v, i) => v - times[i])); else requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  }), framesToTime);
  await context.close();
  return { firstArt, intervals, bytes };
}

async function main() {
  const game = await serve(site);
  const minimal = await serve(benchSite);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'] });
  const results = {};
  for (const [name, url] of [['minimal SDL2 page', minimal.url + 'minimal.html'],
                             ['game (world 1, autoplay)', game.url + '?args=--world+1+--autoplay+--seed+3']]) {
    const starts = [];
    let intervals = [];
    let bytes = 0;
    for (let i = 0; i < runs; ++i) {
      const r = await measure(browser, url, 300);
      starts.push(r.firstArt);
      intervals = intervals.concat(r.intervals);
      bytes = r.bytes;
    }
    results[name] = { firstArtMs: median(starts), frameMedianMs: median(intervals), frameP99Ms: percentile(intervals, 0.99),
                      over20ms: intervals.filter((v) => v > 20).length / intervals.length, downloadBytes: bytes };
  }
  await browser.close();
  game.server.kill();
  minimal.server.kill();
  const sizes = JSON.parse(fs.readFileSync(path.join(site, 'sizes.json'), 'utf8'));
  const [m, g] = Object.values(results);
  console.log('browser benchmark (' + runs + ' fresh starts each, headless Chromium, SwiftShader):');
  for (const [name, r] of Object.entries(results)) {
    console.log(`  ${name.padEnd(26)} first frame with art ${r.firstArtMs.toFixed(0).padStart(5)} ms; frames: median ` +
                `${r.frameMedianMs.toFixed(1)} ms, 99th percentile ${r.frameP99Ms.toFixed(1)} ms, over 20 ms ` +
                `${(r.over20ms * 100).toFixed(1)}%; downloaded ${(r.downloadBytes / 1e6).toFixed(2)} MB`);
  }
  console.log(`  ratio game / minimal: first frame ${(g.firstArtMs / m.firstArtMs).toFixed(2)}, ` +
              `median frame ${(g.frameMedianMs / m.frameMedianMs).toFixed(2)}`);
  console.log(`  sizes (brotli): first visit ${(sizes.firstVisitBrotli / 1e6).toFixed(2)} MB, with the CJK font ` +
              `${(sizes.firstVisitCjkBrotli / 1e6).toFixed(2)} MB`);
}

main().catch((e) => { console.error(e); process.exit(1); });
