// The browser game in a real browser: Debian's Chromium, headless, as a 540 x 960 touch phone,
// loading the page from vantor-backend --web-root. It agrees, signs in as a guest, plays a
// practice game with touch swipes until the game ends, checks that the score rose and that
// the best reached the server, reloads the page and finds the record kept, and compares the
// boards one seed gives in the browser with the desktop game's headless run.
//
//   node browser-test.mjs --site DIR --server VANTOR_BACKEND --desktop VANTOR [--out DIR]
//
// Screenshots (title, board, menu after the reload) and figures.json go to --out (default
// ./browser-test-out). Every wait polls the game's state with a deadline, never a fixed sleep
// that a slow machine could outrun.

import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync, statSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

const options = parseArguments(process.argv.slice(2));
const out = resolve(options.out ?? 'browser-test-out');
mkdirSync(out, { recursive: true });
const scratch = mkdtempSync(join(tmpdir(), 'vantor-browser-test-'));
const figures = {};
let passed = 0;
let failed = 0;

function parseArguments(args) {
  const parsed = {};
  for (let i = 0; i < args.length; i += 2) {
    const name = args[i].replace(/^--/, '');
    if (!['site', 'server', 'desktop', 'out', 'chromium'].includes(name) || i + 1 >= args.length) {
      console.error(`usage: node browser-test.mjs --site DIR --server BIN --desktop BIN [--out DIR]`);
      process.exit(2);
    }
    parsed[name] = args[i + 1];
  }
  for (const needed of ['site', 'server', 'desktop']) {
    if (!parsed[needed]) {
      console.error(`browser-test: --${needed} is missing`);
      process.exit(2);
    }
  }
  return parsed;
}

function check(what, ok, detail = '') {
  if (ok) {
    passed += 1;
    console.log(`ok - ${what}`);
  } else {
    failed += 1;
    console.log(`FAILED - ${what}${detail ? `: ${detail}` : ''}`);
  }
  return ok;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Polls `probe` until it gives a truthy value or `seconds` pass; the last value otherwise.
async function until(what, seconds, probe) {
  const deadline = Date.now() + seconds * 1000;
  let value;
  while (Date.now() < deadline) {
    value = await probe();
    if (value) return value;
    await sleep(100);
  }
  throw new Error(`${what}: not within ${seconds} s (last: ${JSON.stringify(value)})`);
}

function findChromium() {
  if (options.chromium) return options.chromium;
  for (const dir of (process.env.PATH ?? '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        if (statSync(join(dir, name)).isFile()) return join(dir, name);
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (scripts/web-packages.txt installs it)');
}

// vantor-backend on a free loopback port, serving the site beside its calls.
async function startServer() {
  const server = spawn(options.server, ['--web-root', options.site, '--port', '0', '--db',
    join(scratch, 'backend.db')], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((done, fail) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const match = text.match(/listening on (http:\/\/[^\s]+)/);
      if (match) done(match[1]);
    });
    server.on('exit', (code) => fail(new Error(`vantor-backend exited with ${code}`)));
    setTimeout(() => fail(new Error('vantor-backend did not start within 30 s')), 30000);
  });
  return { server, url };
}

// The server's record of a player's data key, read from its database.
function serverData(email, key) {
  const query = spawnSync('python3', ['-c', `
import sqlite3, sys
db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)
row = db.execute("SELECT d.value FROM player_data d JOIN players p ON p.id = d.player_id "
                 "WHERE p.email = ? AND d.key = ?", (sys.argv[2], sys.argv[3])).fetchone()
print(row[0] if row else '')
`, join(scratch, 'backend.db'), email, key], { encoding: 'utf8' });
  return query.stdout.trim();
}

class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }
  // A scenario script run on the game as it stands, as the desktop's --script runs one.
  script(text) {
    return this.page.evaluate((t) => Module.ccall('vantor_script', 'string', ['string'], [t]), text);
  }
  async field(name) {
    const printed = await this.script(`print ${name}`);
    const match = printed.match(/ = (.*)\n/);
    return match ? match[1] : undefined;
  }
  async visible(name) {
    return (await this.script(`print visible ${name}`)).includes(`${name} visible`);
  }
  async scene() {
    return this.field('ChangeScene.scene');
  }
  // The centre of where an object is drawn, in the page's CSS pixels.
  async centre(name) {
    return this.page.evaluate((n) => {
      const where = Module.ccall('vantor_where', 'string', ['string'], [n]);
      if (!where) return null;
      const [x, y, w, h] = where.split(' ').map(Number);
      const canvas = Module.canvas;
      const scale = canvas.getBoundingClientRect().width / canvas.width;
      return { x: (x + w / 2) * scale, y: (y + h / 2) * scale };
    }, name);
  }
  // Taps a control until `done` holds: a control may take no press for a moment after it is
  // drawn (a panel still coming in, the screen's fade), as a player would tap again.
  async tapUntil(name, what, done) {
    for (let attempt = 1; attempt <= 5; attempt += 1) {
      await this.tap(name);
      try {
        return await until(what, 3, done);
      } catch (error) {
        if (attempt === 5) throw error;
      }
    }
  }
  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }
  // A finger on a control where it is drawn, as a player presses it: once it has come to rest
  // (panels open with an animation).
  async tap(name) {
    let last = null;
    const at = await until(`${name} on screen and at rest`, 20, async () => {
      const now = await this.centre(name);
      const still = now && last && Math.abs(now.x - last.x) < 0.5 && Math.abs(now.y - last.y) < 0.5;
      last = now;
      if (!still) await sleep(150);
      return still ? now : null;
    });
    await this.touch('touchStart', [{ x: at.x, y: at.y }]);
    await sleep(60);
    await this.touch('touchEnd', []);
  }
  // A picture point (540 x 960, y up, as scripts give them) in the page's CSS pixels: the
  // game letterboxes its 9:16 picture in the canvas.
  async pagePoint(x, y) {
    return this.page.evaluate((px, py) => {
      const box = Module.canvas.getBoundingClientRect();
      const scale = Math.min(box.width / 540, box.height / 960);
      const left = box.left + (box.width - 540 * scale) / 2;
      const top = box.top + (box.height - 960 * scale) / 2;
      return { x: left + px * scale, y: top + (960 - py) * scale };
    }, x, y);
  }
  // A swipe over the board: a finger down at its centre (where the scripts' swipes start),
  // moved 150 picture pixels in five steps.
  async swipe(direction) {
    const at = await this.pagePoint(270, 336);
    const [dx, dy] = { up: [0, -150], down: [0, 150], left: [-150, 0], right: [150, 0] }[direction];
    await this.touch('touchStart', [{ x: at.x, y: at.y }]);
    for (let i = 1; i <= 5; i += 1) {
      await sleep(16);
      await this.touch('touchMove', [{ x: at.x + (dx * i) / 5, y: at.y + (dy * i) / 5 }]);
    }
    await this.touch('touchEnd', []);
  }
  async frames() {
    const counts = await this.page.evaluate(() => Module.ccall('vantor_frames', 'string', [], []));
    const [engine, drawn, fonts] = counts.split(' ');
    return { engine: Number(engine), drawn: Number(drawn), fonts, at: performance.now() };
  }
}

async function openGame(browser, url) {
  const page = await browser.newPage();
  return loadGame(page, url);
}

async function loadGame(page, url) {
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  page.on('response', (response) => {
    if (response.status() >= 400) console.log(`page request: ${response.status()} ${response.request().method()} ${response.url()}`);
  });
  page.on('console', (message) => {
    if (message.type() === 'error' || process.env.VANTOR_DEBUG) console.log(`page console: ${message.text()}`);
  });
  await page.emulate({
    viewport: { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 13; Phone) AppleWebKit/537.36 Mobile Safari/537.36',
  });
  const cdp = await page.createCDPSession();
  const loadStart = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  const game = new Game(page, cdp);
  await until('the game started', 60, () => page.evaluate(() => window.vantorStarted !== undefined));
  const started = Date.now() - loadStart;
  await until('the title scene', 60, async () => (await game.scene()) === 'title');
  const title = Date.now() - loadStart;
  return { page, game, started, title };
}

// What the page downloaded before the title, as the browser counted it.
async function transferred(page) {
  return page.evaluate(() => {
    const sizes = {};
    for (const entry of performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))) {
      const name = entry.name.split('/').pop() || 'index.html';
      sizes[name] = entry.transferSize;
    }
    return sizes;
  });
}

// The boards of a practice game after a fixed list of swipes from one board and one seed: the
// spawns are the seed's draws. The seed goes after the scene and its panels, whose draws
// depend on the player's record (a new player on the desktop, a signed-in one here).
const seedScript = [
  'record mission 100', 'record level 1', 'scene Game', 'wait 3',
  'call MissionUIManager.StartGame',
  'board . . . . / . 1 . . / . . . . / . . 1 .', 'seed 42',
  ...['up', 'right', 'down', 'left', 'up', 'up', 'right', 'down', 'left', 'left', 'down', 'right']
    .flatMap((d) => [`swipe ${d}`, 'wait 0.5', 'print board', 'print GameManager.score']),
].join('\n');

function desktopBoards() {
  const run = spawnSync(options.desktop, ['--headless', '--seed', '1', '--data-dir',
    join(scratch, 'desktop'), '--fresh-data', '--script', '-'],
  { input: seedScript, encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy', ASAN_OPTIONS: 'detect_leaks=0' } });
  return `${run.stdout}status ${run.status}\n`;
}

async function main() {
  const { server, url } = await startServer();
  const chromiumArgs = ['--headless=new', '--disable-gpu', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${join(scratch, 'profile')}`];
  if (process.getuid?.() === 0) chromiumArgs.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true,
    args: chromiumArgs, protocolTimeout: 120000 });
  try {
    // --- First visit: the title within a few seconds, the agreement, a guest sign-in.
    let { page, game, started, title } = await openGame(browser, `${url}/${process.env.VANTOR_DEBUG ? "?log" : ""}`);
    figures.firstFrameMs = started;
    figures.titleMs = title;
    figures.transferredBytes = await transferred(page);
    check('the page is cross-origin isolated (threads)', await page.evaluate(() => crossOriginIsolated));
    console.log(`figure: first frame ${started} ms, title ${title} ms after the page was asked for`);
    check('the agreement is asked on the first visit', await game.visible('inforUI'));
    await page.screenshot({ path: join(out, 'title.png') });

    await game.tap('AgreeBtn');
    await until('the agreement taken', 10, async () => (await game.field('GameData.agree')) === '1');
    check('a touch on Agree records the agreement', true);
    await game.tap('StartBtn');
    await game.tap('GuestBtn');
    await until('the menu after the guest sign-in', 60, async () => (await game.scene()) === 'menu');
    const guest = await game.field('GameData.playerId');
    check('the guest has an account on the server', /x@/.test(guest ?? ''), guest);

    // A new player's menu greets with the first magic: its OK closes the notice.
    await until('the first-magic notice', 20, () => game.visible('StartUI'));
    await game.tapUntil('StartUIClose', 'the notice closed', async () => !(await game.visible('StartUI')));

    // --- A practice game, played with touch swipes.
    await game.tap('PracticeBtn');
    await until('the practice board', 30, async () => (await game.scene()) === 'Game' &&
      (await game.field('GameManager.score')) !== undefined);
    // The panels that open a first game, each closed with its button as a player would: the
    // mission, the first game's explanation, how to play, the start.
    await until('the mission panel', 20, () => game.visible('MissionUI'));
    await until('the game started from its panels', 60, async () => {
      for (const [panel, button] of [['MissionUI', 'MissionOk'], ['gameUI', 'gameUIOk'],
        ['tipUI', 'tipNext'], ['StartUI', 'StartBtn']]) {
        if (await game.visible(panel)) {
          await game.tapUntil(button, `${panel} closed`, async () => !(await game.visible(panel)));
          return false;
        }
      }
      await sleep(500);  // the next panel may come a moment later
      for (const panel of ['MissionUI', 'gameUI', 'tipUI', 'StartUI'])
        if (await game.visible(panel)) return false;
      return true;
    });
    const before = await game.frames();
    const directions = ['up', 'right', 'down', 'left'];
    for (let i = 0; i < 16; i += 1) {
      await game.swipe(directions[i % 4]);
      await sleep(250);
    }
    const after = await game.frames();
    const seconds = (after.at - before.at) / 1000;
    figures.playFps = {
      engineFrames: +((after.engine - before.engine) / seconds).toFixed(1),
      drawnFrames: +((after.drawn - before.drawn) / seconds).toFixed(1),
      seconds: +seconds.toFixed(1),
    };
    // Speed is a figure to read, not a pass or fail: a loaded machine must not fail the test.
    console.log(`figure: ${figures.playFps.engineFrames} game frames/s, ${figures.playFps.drawnFrames} drawn/s while swiping`);
    const score = Number(await game.field('GameManager.score'));
    check(`the swipes merged runes: the score rose to ${score}`, score > 0);
    await page.screenshot({ path: join(out, 'board.png') });

    // A best is kept only for a cleared game: the goal rune sooner from a board where one
    // more real swipe merges the two runes below it (and the game's record of the best rune
    // made so far says the one below the goal was made).
    const goal = Number(await game.field('GameManager.levelclearrune'));
    await game.script(`board ${goal - 1} ${goal - 1} . . / . . . . / . . . . / . . . .\n` +
      `set GameManager.clearrune ${goal - 1}`);
    await game.swipe('left');
    await until('the result panel', 30, () => game.visible('ResultUI'));
    const best = await until('the best on the server', 30, async () => {
      const final = Number(await game.field('GameManager.score'));
      return final > score && serverData(guest, 'practice') === String(final) && final;
    });
    check(`the cleared game's best (${best}) is written on the server`, true);
    await game.tap('ResultMenuBtn');
    await until('the menu', 30, async () => (await game.scene()) === 'menu');
    await page.close();

    // --- The next visit: the record kept in the browser, the guest signed in again.
    ({ page, game } = await openGame(browser, `${url}/${process.env.VANTOR_DEBUG ? "?log" : ""}`));
    check('the agreement is not asked again', !(await game.visible('inforUI')));
    await game.tap('StartBtn');
    await until('the menu after the reload', 60, async () => (await game.scene()) === 'menu');
    check('the same guest signs in again', (await game.field('GameData.playerId')) === guest);
    await until('the best loaded', 30, async () => (await game.field('ScoreManager.practicescore')) === String(best));
    check(`the menu has the best ${best} again`, true);
    await sleep(1000);
    await page.screenshot({ path: join(out, 'menu-after-reload.png') });

    // --- Typing a name: the first focus of a text field (the sign-in's account name) brings the
    // full fonts, in a page of its own.
    await page.close();
    ({ page, game } = await loadGame(await (await browser.createBrowserContext()).newPage(), `${url}/`));
    await game.tap('AgreeBtn');
    await game.tap('StartBtn');
    await game.tap('GoogleBtn');
    await game.tap('ProviderAccountInput');
    check('a text field with the focus brings the full fonts',
      await until('the full fonts', 60, async () => (await game.frames()).fonts === 'full'));

    // --- One seed, the same boards in both builds: a page of its own, in a context with no
    // saved data and no touch yet, like the desktop's fresh headless run.
    await page.close();
    const fresh = await browser.createBrowserContext();
    ({ game } = await loadGame(await fresh.newPage(), `${url}/`));
    const inBrowser = await game.script(seedScript);
    const onDesktop = desktopBoards();
    console.log('boards in the browser (seed 42):\n' + inBrowser);
    console.log('boards on the desktop (seed 42):\n' + onDesktop);
    check('one seed gives the same boards in the browser and on the desktop',
      inBrowser === onDesktop && /status 0/.test(inBrowser));
  } catch (error) {
    check('the browser test ran to its end', false, error.stack);
    for (const open of await browser.pages())
      await open.screenshot({ path: join(out, 'failure.png') }).catch(() => {});
  } finally {
    await browser.close();
    server.kill('SIGTERM');
    figures.siteBytes = Object.fromEntries(readdirSync(options.site).map((f) => [f, statSync(join(options.site, f)).size]));
    writeFileSync(join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
    rmSync(scratch, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}

main();
