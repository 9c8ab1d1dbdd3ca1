// The browser build's tests: the page served from 127.0.0.1, the system's Chromium driven
// through its DevTools protocol (playwright-core; no browser is downloaded).
//
//   node tests/web/run.js SITE [--only NAME]
//
// Each test has a fresh browser profile unless it says otherwise. The last line is
// "N passed, N failed"; the exit status is 1 when a test failed or could not run.
'use strict';
const { chromium } = require('playwright-core');
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

const site = process.argv[2];
const only = process.argv.indexOf('--only') > 0 ? process.argv[process.argv.indexOf('--only') + 1] : null;
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('run.js: no page in ' + site + ' (build it with tools/web.sh --no-serve)');
  console.log('0 passed, 1 failed');
  process.exit(1);
}

// The game's window in the page is 540 x 960 at this viewport (9:16, pixel ratio 1): the points
// below are where the consent form's first button and the loading scene's button are drawn there
// (a failed test leaves a picture of the page in build/web/test-output/).
const DESKTOP = { width: 540, height: 960 };
const AT = { consent: [270, 587], tapToContinue: [270, 720] };

function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '../../tools/web/serve.py'), '--port', '0', folder],
                         { env: { ...process.env, BANANORBIT_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(chunk));
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error('the page server ended (' + code + ')')));
    setTimeout(() => reject(new Error('the page server did not start in 10 s')), 10000);
  });
}

// A page of the game with its console lines kept: the game's log lines arrive there.
async function open(context, url, query) {
  const page = await context.newPage();
  openPages.push(page);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  await page.goto(url + (query || ''));
  return { page, lines };
}

async function waitFor(game, what, pattern, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const found = game.lines.find((l) => pattern.test(l));
    if (found) return found;
    if (Date.now() > until) {
      const tail = game.lines.slice(-15).join('\n    ');
      throw new Error(what + ': no log line matching ' + pattern + ' within ' + seconds + ' s; the last lines:\n    ' + tail);
    }
    await game.page.waitForTimeout(100);
  }
}

async function ready(game) {
  await game.page.waitForFunction(() => window.bananorbit && (window.bananorbit.ready || window.bananorbit.problem),
                                  null, { timeout: 60000 });
  const problem = await game.page.evaluate(() => window.bananorbit.problem);
  if (problem) throw new Error('the page shows a problem: ' + problem);
}

async function ended(game, seconds) {
  await game.page.waitForFunction(() => window.bananorbit.ended !== null, null, { timeout: seconds * 1000 });
  return game.page.evaluate(() => ({ status: window.bananorbit.ended, output: window.bananorbit.output.join('\n') }));
}

// The data folder is in IndexedDB: wait until a save that began after this call has ended (a
// save under way when it is called may have copied the folder before the last change).
async function saved(game) {
  const after = await game.page.evaluate(() => window.bananorbit.saves);
  await game.page.waitForFunction((n) => window.bananorbit.saves > n + 1, after, { timeout: 20000 });
}

// A tap as a player makes one: press and release a few frames apart (the game's buttons act on
// a release that follows a press in an earlier frame).
async function tap(game, [x, y]) {
  await game.page.mouse.click(x, y, { delay: 100 });
}

// A touch of one finger, lifted a few frames later, through the protocol's touch events.
async function touch(game, x, y) {
  const cdp = await game.page.context().newCDPSession(game.page);
  const point = [{ x, y, radiusX: 4, radiusY: 4, force: 1, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await game.page.waitForTimeout(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// Where a failed test leaves a picture of each page it had open.
const artifacts = process.env.BANANORBIT_WEB_ARTIFACTS || path.join(site, '..', 'test-output');
const openPages = [];

const tests = [];
function test(name, body) { tests.push({ name, body }); }

test('first start: the year question and consent lead to the map; world 1 autoplayed to a pass is kept over a reload',
  async (newContext, url) => {
    // A German browser: the consent region comes from its language (EEA), so the form is shown.
    const context = await newContext({ viewport: DESKTOP, locale: 'de-DE' });
      let game = await open(context, url);
      await ready(game);
      await waitFor(game, 'the year question', /PresentNeutralAgeScreenIfNeeded age still not defined/, 20);
      // The year by the keys the question answers to (one year up, then confirm): the same
      // steps as its arrows and its button, and independent of where the panel puts them.
      await game.page.waitForTimeout(800);
      await game.page.keyboard.press('ArrowUp', { delay: 100 });
      await game.page.waitForTimeout(1200);
      await game.page.keyboard.press('Enter', { delay: 100 });
      await waitFor(game, 'the age', /UserAgeChoosen---> \d+/, 10);
      await waitFor(game, 'the consent form', /the consent form is on screen/, 15);
      await game.page.waitForTimeout(800);
      await tap(game, AT.consent);
      await waitFor(game, 'the consent answer', /ConsentPlatform: .*consent|OnConsentFormDismissed|ContinueToApp/i, 15);
      // The loading scene shows its button after at least three seconds.
      await waitFor(game, 'the loading scene', /Podesava se jeizk/, 20);
      for (let i = 0; i < 8 && !game.lines.some((l) => /Aktivan Svet je/.test(l)); ++i) {
        await game.page.waitForTimeout(1000);
        await tap(game, AT.tapToContinue);
      }
      await waitFor(game, 'the map', /Aktivan Svet je/, 10);
      await saved(game);
      await game.page.close();

      // World 1, played by the aiming player, to a pass; then the page is left (its data saved).
      game = await open(context, url, '?args=--world+1+--autoplay+--seed+3');
      await ready(game);
      await waitFor(game, 'world 1', /Biram Svet 1/, 20);
      await waitFor(game, 'a pass of world 1', /Prosao Svet/, 150);
      await saved(game);
      await game.page.close();

      // A new visit: no year question, and the store still holds the pass.
      game = await open(context, url, '?args=--seconds+4+--dump-store');
      await ready(game);
      const end = await ended(game, 60);
      expect(end.status === 0, 'the run ended with status ' + end.status);
      const store = JSON.parse(end.output.slice(end.output.indexOf('{')));
      expect(store.ScoreSvet1 && store.ScoreSvet1.value > 0, 'no score of world 1 after the reload: ' + end.output.slice(0, 400));
      expect(store.Svet2 !== undefined, 'world 2 is not open after the reload');
      expect(!game.lines.some((l) => /PresentNeutralAgeScreenIfNeeded age still not defined/.test(l)),
             'the year question came again after the reload');
      // The pictures rasterized on the first visits are found again: the preloaded drawings have
      // the build's time, not the page load's, so the picture cache (keyed on size and time) hits.
      const pictures = game.lines.map((l) => /video: (\d+) rasterizations; held at the end: (\d+) pictures/.exec(l))
        .find((m) => m);
      expect(pictures, 'no line about the pictures at the end of the run');
      expect(Number(pictures[1]) * 2 < Number(pictures[2]),
             'the new visit rasterized ' + pictures[1] + ' of its ' + pictures[2] + ' pictures again');
  });

test('a phone: the canvas fills a portrait screen and a tap fires a banana', async (newContext, url) => {
  const context = await newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             isMobile: true, hasTouch: true });
    const game = await open(context, url, '?args=--world+1+--log-level+debug');
    await ready(game);
    const box = await game.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const c = document.getElementById('canvas');
      return { x: r.x, y: r.y, w: r.width, h: r.height, pw: c.width, ph: c.height };
    });
    expect(Math.abs(box.w - 390) < 1 && Math.abs(box.h - 390 * 16 / 9) < 2 && box.h <= 844,
           'the canvas does not fill the width in the 9:16 shape: ' + JSON.stringify(box));
    expect(box.ph > box.pw, 'the game does not draw in portrait: ' + JSON.stringify(box));
    expect(box.pw >= 390 * 2, 'the game draws below the screen\'s pixel ratio: ' + JSON.stringify(box));
    await waitFor(game, 'world 1', /Biram Svet 1/, 20);
    // The first world opens with its lesson: its play button goes away by a touch too.
    await game.page.waitForTimeout(2500);
    await touch(game, box.x + box.w / 2, box.y + box.h * 0.73);
    await game.page.waitForTimeout(1500);
    const shotsBefore = game.lines.filter((l) => /kontrola: fires/.test(l)).length;
    expect(shotsBefore === 0, 'closing the lesson fired a banana');
    await touch(game, box.x + box.w / 2, box.y + box.h * 0.45);
    await waitFor(game, 'a banana fired by a tap', /kontrola: fires, \d+ left/, 5);
    const shots = game.lines.filter((l) => /kontrola: fires/.test(l)).length;
    expect(shots === shotsBefore + 1, 'one tap fired ' + (shots - shotsBefore) + ' bananas');
    expect(await game.page.evaluate(() => window.bananorbit.soundResumed === true), 'the tap did not start the sound');
    const soundProblems = game.lines.filter((l) => /audio: (cannot read|error while decoding)|no sound "/.test(l));
    expect(soundProblems.length === 0, 'sounds were not read: ' + soundProblems.join('; '));
});

test('the CJK fonts are fetched only for a Chinese, Japanese or Korean browser', async (newContext, url) => {
  const cases = [
    { locale: 'de-DE', fetched: false }, { locale: 'en-US', fetched: false },
    { locale: 'ko-KR', fetched: true }, { locale: 'ja-JP', fetched: true },
  ];
  for (const c of cases) {
    const context = await newContext({ viewport: DESKTOP, locale: c.locale });
    const fonts = [];
    context.on('request', (r) => { if (/\/fonts\//.test(r.url())) fonts.push(r.url()); });
    const game = await open(context, url, '?args=--frames+5');
    await ready(game);
    const inFolder = await game.page.evaluate(() => FS.readdir('/fonts').filter((n) => !n.startsWith('.')).sort());
    if (c.fetched) {
      expect(fonts.length === 2, c.locale + ': fetched ' + JSON.stringify(fonts));
      expect(inFolder.includes('DroidSansFallbackFull.ttf') && inFolder.includes('NanumGothic.ttf'),
             c.locale + ': the fonts folder holds ' + inFolder.join(', '));
    } else {
      expect(fonts.length === 0, c.locale + ': fetched ' + JSON.stringify(fonts));
      expect(!inFolder.includes('NanumGothic.ttf'), c.locale + ': the fonts folder holds ' + inFolder.join(', '));
    }
    await game.page.close();
  }
});

test('a browser without WebAssembly or WebGL gets a clear message instead of a blank page', async (newContext, url) => {
  const cases = [
    { missing: 'WebAssembly', script: 'delete window.WebAssembly;', says: /cannot run WebAssembly/ },
    { missing: 'WebGL', script: 'HTMLCanvasElement.prototype.getContext = function () { return null; };',
      says: /cannot draw with WebGL/ },
  ];
  for (const c of cases) {
    const context = await newContext({ viewport: DESKTOP });
    await context.addInitScript(c.script);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.bananorbit && window.bananorbit.problem, null, { timeout: 10000 });
    const text = await page.textContent('#problem-text');
    expect(c.says.test(text), c.missing + ': the message is "' + text + '"');
    expect(await page.isVisible('#problem'), c.missing + ': the message is not visible');
  }
});

test('the seams\' own tests in the page: linked libraries, the standard library\'s gaps, no threads, ' +
     'the connection, less motion, notifications allowed and refused, fetch and page errors',
async (newContext, url, seamsUrl) => {
  const cases = [
    { name: 'online, motion, notifications allowed', query: 'online=1&reduced=0&permission=granted',
      context: { permissions: ['notifications'] } },
    { name: 'offline, less motion, not asked yet', query: 'online=0&reduced=1&permission=default',
      offline: true, motion: 'reduce' },
    { name: 'asked at a tap and refused', query: 'online=1&reduced=0&permission=default&answer=denied', tap: true },
  ];
  const problems = [];
  for (const c of cases) {
    const context = await newContext({ viewport: DESKTOP, ...(c.context || {}) });
    const page = await context.newPage();
    openPages.push(page);
    if (c.motion) await page.emulateMedia({ reducedMotion: c.motion });
    if (c.offline) {
      // The page is loaded first, then the browser goes offline before the program starts.
      await page.goto(seamsUrl + 'seams.html?' + c.query + '&hold=1');
      await page.waitForFunction(() => window.seamsHeld === true, null, { timeout: 20000 });
      await context.setOffline(true);
      await page.evaluate(() => window.seamsStart());
    } else {
      await page.goto(seamsUrl + 'seams.html?' + c.query);
    }
    if (c.tap) {
      await page.waitForTimeout(500);
      await page.mouse.click(20, 20, { delay: 50 });
    }
    await page.waitForFunction(() => window.seamsResult, null, { timeout: 30000 });
    const result = await page.evaluate(() => ({ ...window.seamsResult, lines: window.seamsLines }));
    if (result.failed !== 0 || result.passed === 0) {
      problems.push(c.name + ': ' + result.passed + ' passed, ' + result.failed + ' failed\n    ' +
                    result.lines.filter((l) => /^FAIL/.test(l)).join('\n    '));
    }
  }
  expect(problems.length === 0, problems.join('\n  '));
});

async function main() {
  let server;
  let seamsServer;
  let browser;
  let passed = 0;
  let failed = 0;
  try {
    const served = await serve(site);
    server = served.server;
    const seamsSite = path.join(site, '..', 'seams-site');
    const seams = await serve(seamsSite);
    seamsServer = seams.server;
    browser = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'],
    });
    for (const t of tests) {
      if (only && !t.name.includes(only)) continue;
      const started = Date.now();
      // The test's contexts are closed here, after a failed test's pages are pictured.
      const contexts = [];
      const newContext = async (options) => {
        const c = await browser.newContext(options);
        contexts.push(c);
        return c;
      };
      try {
        await t.body(newContext, served.url, seams.url);
        passed++;
        console.log('PASS ' + t.name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
      } catch (e) {
        failed++;
        console.log('FAIL ' + t.name + '\n  ' + (e && e.stack ? e.stack : e));
        fs.mkdirSync(artifacts, { recursive: true });
        for (const [i, page] of openPages.entries()) {
          if (page.isClosed()) continue;
          const file = path.join(artifacts, t.name.replace(/[^a-z0-9]+/gi, '-').slice(0, 40) + '-' + i + '.png');
          await page.screenshot({ path: file }).then(() => console.log('  picture: ' + file), () => {});
        }
      }
      openPages.length = 0;
      for (const c of contexts) await c.close().catch(() => {});
    }
  } catch (e) {
    failed++;
    console.log('FAIL the browser tests could not run: ' + (e && e.stack ? e.stack : e));
  } finally {
    if (browser) await browser.close().catch(() => {});
    if (server) server.kill();
    if (seamsServer) seamsServer.kill();
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}

main();
