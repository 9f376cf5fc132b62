// The browser build played in Debian's Chromium, headless, at a phone's size (taps as touches,
// strokes as mouse drags): the first
// launch's intro, level 1 drawn with pointer events along the prepared apple and won,
// Home to the main menu, then a reload that must come back to the main menu with the
// level still won. A screenshot of each step goes to OUT.
//   node play.js URL OUT_DIR PREPARED_APPLE [BROWSER]
// Exit 0 when every step got where it should; the budgets measured on the way are
// printed as "budget NAME VALUE" lines (bench/web_budgets.sh collects them).
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

const [url, out, applePath, browserPath = '/usr/bin/chromium'] = process.argv.slice(2);
const W = 540, H = 960;  // the game's screen
const STEP_TIMEOUT = 30000;

function fail(message) {
  console.error('web test: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

// The game's log reaches the page's console; each step waits for a line of it.
class GameLog {
  constructor(page, t0) {
    this.lines = [];
    this.waiters = [];
    page.on('console', (m) => this.add(m.text()));
    page.on('pageerror', (e) => this.add('PAGEERROR ' + e.message));
    this.t0 = t0;
  }
  add(text) {
    this.lines.push({ t: (Date.now() - this.t0) / 1000, text });
    for (const w of this.waiters.slice()) if (text.includes(w.part)) { w.resolve(text); this.waiters.splice(this.waiters.indexOf(w), 1); }
  }
  has(part) { return this.lines.some((l) => l.text.includes(part)); }
  wait(part, timeout = STEP_TIMEOUT) {
    if (this.has(part)) return Promise.resolve();
    return new Promise((resolve, reject) => {
      const w = { part, resolve };
      this.waiters.push(w);
      setTimeout(() => reject(new Error(`no "${part}" within ${timeout / 1000} s`)), timeout);
    });
  }
  dump(file) { fs.writeFileSync(file, this.lines.map((l) => `${l.t.toFixed(2)} ${l.text}`).join('\n') + '\n'); }
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const apple = JSON.parse(fs.readFileSync(applePath, 'utf8'));
  const browser = await chromium.launch({
    executablePath: browserPath, headless: true,
    // WebGL 2 without a GPU: ANGLE on SwiftShader.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  let log = null;
  try {
    // One context for both visits: its IndexedDB is the phone's storage.
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true });
    const page = await context.newPage();
    const shot = (name) => page.screenshot({ path: path.join(out, name + '.png') });
    // Game pixels (540 x 960, top-left origin) to the page's, through the letterboxed canvas.
    let box = null;
    const at = async (x, y) => {
      box = box || (await page.locator('#canvas').boundingBox());
      return [box.x + (x * box.width) / W, box.y + (y * box.height) / H];
    };
    // Taps are touches (a phone's finger, held a few frames); the strokes below are mouse drags.
    const cdp = await context.newCDPSession(page);
    const tap = async (x, y) => {
      const [px, py] = await at(x, y);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: px, y: py }] });
      await page.waitForTimeout(60);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };

    let t0 = Date.now();
    log = new GameLog(page, t0);
    await page.goto(url);
    await log.wait('[Tracking]loading_end');
    console.log(`budget first_screen_s ${((Date.now() - t0) / 1000).toFixed(2)}`);
    await log.wait('[Boot]intro story');
    await page.waitForTimeout(3000);
    await shot('01_intro');

    // Through the intro, the character's line and the tutorial overlays (as scripts/tour.sh).
    await page.waitForTimeout(10500);
    const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    const audioBefore = await audioState();
    await tap(270, 860);
    await log.wait('Attempt Level 1');
    // Browsers hold audio until a gesture: the first touch starts it.
    const audioAfter = await audioState();
    console.log(`audio before the first touch: ${audioBefore}, after: ${audioAfter}`);
    if (audioAfter !== 'running') fail(`audio is ${audioAfter} after the first touch`);
    for (const wait of [4000, 2000, 2000]) {
      await page.waitForTimeout(wait);
      await tap(270, 430);
    }
    await page.waitForTimeout(2500);
    await shot('02_board');

    // The prepared apple as pointer strokes (world units: 40 px each, the origin in the middle);
    // the frames' times while drawing are measured (the game's work, not the page's pacing).
    await page.evaluate(() => { window.marrowickWeb.frames = []; });
    for (const stroke of apple.data) {
      const pts = stroke.points.map((p) => [270 + p.x * 40, 480 - p.y * 40]);
      const [x0, y0] = await at(...pts[0]);
      await page.mouse.move(x0, y0);
      await page.mouse.down();
      for (const p of pts.slice(1)) {
        const [x, y] = await at(...p);
        await page.mouse.move(x, y);
        await page.waitForTimeout(16);
      }
      await page.mouse.up();
      // Strokes end more than a second apart, so each one is guessed (as the game's replay does).
      await page.waitForTimeout(1200);
    }
    const frames = await page.evaluate(() => { const f = window.marrowickWeb.frames; window.marrowickWeb.frames = null; return f; });
    frames.sort((a, b) => a - b);
    const q = (p) => frames[Math.min(frames.length - 1, Math.floor(p * frames.length))].toFixed(2);
    console.log(`budget drawing_frame_ms median ${q(0.5)} p95 ${q(0.95)} max ${q(1)} (${frames.length} frames)`);
    await shot('03_drawn');
    await log.wait('[Tracking]completed_level_1');
    await page.waitForTimeout(1500);
    await shot('04_won');

    await page.waitForTimeout(8000);
    await shot('05_result');
    await tap(130, 645);  // Home
    await log.wait('[Tracking]press_home_button');
    await page.waitForTimeout(3000);
    await shot('06_main_menu');

    // The saves reach IndexedDB before the tab goes.
    await page.waitForFunction(() => !window.marrowickWeb.syncing && !window.marrowickWeb.dirty, null, { timeout: 10000 });
    log.dump(path.join(out, 'first_visit.log'));

    t0 = Date.now();
    box = null;
    log = new GameLog(page, t0);
    await page.reload();
    await log.wait('[Tracking]loading_end');
    console.log(`budget reload_to_menu_s ${((Date.now() - t0) / 1000).toFixed(2)}`);
    await page.waitForTimeout(2500);
    await shot('07_reloaded_menu');
    if (log.has('[Boot]intro story')) fail('the reload played the first launch\'s intro again: the progress was lost');
    // Play goes on from the level after the one won.
    await tap(270, 540);
    await log.wait('Attempt Level 2');
    await page.waitForTimeout(2000);
    await shot('08_level2');
    // The browser's back is the game's back key; the page itself stays.
    await page.waitForTimeout(3000);
    await page.goBack();
    await page.waitForTimeout(2500);
    await shot('09_after_back');
    if (!page.url().endsWith('/marrowick.html')) fail('the browser\'s back left the page: ' + page.url());
    log.dump(path.join(out, 'second_visit.log'));
  } catch (e) {
    if (log) log.dump(path.join(out, 'failed.log'));
    console.error('web test: ' + e.message + (log ? ` (log: ${path.join(out, 'failed.log')})` : ''));
    process.exitCode = 1;
  } finally {
    await browser.close();
  }
}

main();
