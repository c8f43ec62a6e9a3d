#!/usr/bin/env node
// Replays between the page and the desktop, in Debian's Chromium, headless:
// a game played on the page's real clock with keys sent through the
// DevTools protocol is kept in the browser's storage, listed below the
// picture with its download, verifies with the desktop game and its
// figures and state are the page's; the pruning of kept replays deletes
// them from the storage too; and a desktop replay chosen or dropped on the
// page plays to the desktop's final state.
//
//   node replay_test.js --site build-web --game build/skyrattler --archives build
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const options = {site: null, game: null, archives: null};
for (let i = 2; i < process.argv.length; i++) {
  const arg = process.argv[i];
  if (['--site', '--game', '--archives'].includes(arg) && i + 1 < process.argv.length)
    options[arg.slice(2)] = path.resolve(process.argv[++i]);
  else if (arg !== '--measure') {
    console.error('replay_test.js: unknown argument ' + arg);
    process.exit(2);
  }
}
if (!options.site || !options.game || !options.archives) {
  console.error('usage: node replay_test.js --site DIR --game EXE --archives DIR');
  process.exit(2);
}

let passed = 0, failed = 0;
function check(what, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log((ok ? 'ok   ' : 'FAIL ') + what + (ok || detail === undefined ? '' : ': ' + detail));
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
               '.png': 'image/png'};
function serve() {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://127.0.0.1').pathname.replace(/^\/+/, '') || 'index.html';
    const file = path.join(options.site, name);
    if (!/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(name) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    const found = childProcess.spawnSync('sh', ['-c', 'command -v ' + name], {encoding: 'utf8'});
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

async function openBrowser(profile) {
  const {chromium} = require('playwright-core');
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(profile, {
    executablePath: options.chromium, headless: true, args, viewport: {width: 960, height: 720}, acceptDownloads: true
  });
}

// The desktop game in a folder of its own holding the two archives.
function desktop(work, args) {
  fs.mkdirSync(work, {recursive: true});
  for (const archive of ['graphics.qpk', 'sound.qpk'])
    fs.copyFileSync(path.join(options.archives, archive), path.join(work, archive));
  return childProcess.spawnSync(options.game, ['--data-dir', work, ...args], {
    encoding: 'utf8', env: Object.assign({}, process.env, {SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy'})
  });
}

// The storage's entries under the game's folder, read in the page.
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persist', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const files = {};
      const cursor = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return resolve(files);
        if (at.value && at.value.contents) files[at.key] = Array.from(at.value.contents);
        at.continue();
      };
    };
  }));
}

function storeFiles(page, files) {
  return page.evaluate(files => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persist', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction('FILE_DATA', 'readwrite');
      for (const [name, bytes] of Object.entries(files))
        transaction.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 0x81b6, contents: new Uint8Array(bytes)},
                                                 '/persist/' + name);
      transaction.oncomplete = () => { open.result.close(); resolve(); };
      transaction.onabort = () => reject(transaction.error);
    };
  }), files);
}

const state = page => page.evaluate(() => window.skyrattlerDebug.state());
async function waitFor(page, test, what, timeout = 30000) {
  const end = Date.now() + timeout;
  let s = null;
  while (Date.now() < end) {
    s = await state(page).catch(() => null);
    if (s && test(s)) return s;
    await page.waitForTimeout(100);
  }
  throw new Error('no ' + what + ' within ' + timeout / 1000 + ' s');
}

// Keys as a keyboard sends them, straight through the DevTools protocol.
const KEYS = {
  Enter: ['Enter', 'Enter', 13, '\r'], Space: [' ', 'Space', 32, ' '], Escape: ['Escape', 'Escape', 27],
  ArrowUp: ['ArrowUp', 'ArrowUp', 38], ArrowLeft: ['ArrowLeft', 'ArrowLeft', 37],
  ArrowRight: ['ArrowRight', 'ArrowRight', 39], p: ['p', 'KeyP', 80, 'p'], f: ['f', 'KeyF', 70, 'f']
};
for (const letter of 'ZED') KEYS[letter] = [letter, 'Key' + letter, letter.charCodeAt(0), letter];
function keyboard(cdp, page) {
  const send = (type, name) => {
    const [key, code, keyCode, text] = KEYS[name];
    return cdp.send('Input.dispatchKeyEvent', {
      type: type === 'down' && text ? 'keyDown' : type === 'down' ? 'rawKeyDown' : 'keyUp',
      key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, text: type === 'down' ? text : undefined
    });
  };
  return {
    down: name => send('down', name),
    up: name => send('up', name),
    press: async (name, ms = 100) => {
      await send('down', name);
      await page.waitForTimeout(ms);
      await send('up', name);
    }
  };
}

// The fields of the two dumps that differ (the console's start-up lines and
// whether sound ran are the run's, not the game's).
function differences(a, b, at = '') {
  if (a && typeof a === 'object' && b && typeof b === 'object') {
    const out = [];
    for (const key of Object.keys(a))
      if (!['ConsoleLines', 'AudioAvailable'].includes(key)) out.push(...differences(a[key], b[key], at + key + '.'));
    return out;
  }
  return JSON.stringify(a) === JSON.stringify(b) ? [] : [at + ' ' + JSON.stringify(a) + ' / ' + JSON.stringify(b)];
}

const FIGURES = [['score', 'Score'], ['soldiers_killed', 'SoldiersKilled'], ['tanks_killed', 'TanksKilled'],
                 ['crates_caught', 'CratesCaught'], ['bombs_dropped', 'BombsDropped'],
                 ['bombs_on_target', 'BombsOnTarget'], ['soldiers_missed', 'SoldiersMissed']];

// A desktop replay kept twice under older dates and a table that keeps
// one replay besides the high-score games: the page's game prunes one.
function seeds(desktopReplay) {
  const bytes = Array.from(desktopReplay);
  return {
    'settings.cfg': Array.from(Buffer.from('replays_kept = 2\n')),
    'replays/2001-01-01_00-00-00_modern_0.skyreplay': bytes,
    'replays/2001-01-02_00-00-00_modern_0.skyreplay': bytes
  };
}

async function playedInThePage(context, work, desktopReplay) {
  const page = await context.newPage();
  page.on('pageerror', e => { if (!/ExitStatus/.test(String(e))) console.log('page error: ' + e); });
  await page.goto(options.base + 'icon.png');
  await storeFiles(page, seeds(desktopReplay));
  await page.goto(options.base + 'index.html?debug=1');
  const keys = keyboard(await context.newCDPSession(page), page);
  await page.mouse.click(10, 10);
  await page.waitForFunction(() => window.Module && Module.skyrattlerPasses > 0, null, {timeout: 60000});
  const listed = await page.$$eval('#replay-list tr[data-file]', rows => rows.map(r => r.getAttribute('data-file')));
  check('the page lists the kept replays below the picture before a game', listed.length === 2, JSON.stringify(listed));

  // The menu, a modern game, a climb, bombs on the way right, a pause, a turn.
  await waitFor(page, s => s.Screen === 0 && s.PassNumber > 30, 'menu', 60000);
  await keys.press('Enter');
  let s = await waitFor(page, s => s.Screen !== 0 && !s.GameOver, 'modern game');
  await page.waitForTimeout(2500);
  await keys.press('ArrowUp', 800);
  await keys.down('ArrowRight');
  for (let i = 0; i < 6; i++) await keys.press('Space', 250);
  await keys.up('ArrowRight');
  await keys.press('p');
  await waitFor(page, s => s.Paused, 'pause');
  await page.waitForTimeout(1000);
  await keys.press('p');
  await waitFor(page, s => !s.Paused, 'end of the pause');
  await keys.down('ArrowLeft');
  for (let i = 0; i < 4; i++) await keys.press('Space', 250);
  await keys.up('ArrowLeft');
  await keys.press('Escape');
  s = await waitFor(page, s => s.GameOver, 'end of the game');
  if (s.EnteringName) {
    for (const letter of 'ZED') await keys.press(letter);
    await keys.press('Enter');
    s = await waitFor(page, s => !s.EnteringName, 'end of the name entry');
  }
  await waitFor(page, s => s.FadeAlpha === 1, 'the results shown whole');
  await keys.press('Space');
  await waitFor(page, s => s.Screen === 0, 'menu after the results');
  await page.waitForTimeout(1500);
  const live = await state(page);

  const stored = await storedFiles(page);
  const names = Object.keys(stored).filter(k => k.startsWith('/persist/replays/'));
  const ours = names.filter(k => !k.startsWith('/persist/replays/2001-'));
  check('the game is kept in the storage under replays/', ours.length === 1 && /_modern_\d+\.skyreplay$/.test(ours[0]),
        JSON.stringify(names));
  check('the pruning deletes the oldest replay from the storage as well',
        !names.includes('/persist/replays/2001-01-01_00-00-00_modern_0.skyreplay') &&
        names.includes('/persist/replays/2001-01-02_00-00-00_modern_0.skyreplay'), JSON.stringify(names));
  if (ours.length !== 1) return page;
  const name = ours[0].slice('/persist/replays/'.length);
  const file = path.join(work, name);
  fs.writeFileSync(file, Buffer.from(stored[ours[0]]));

  const row = await page.$('#replay-list tr[data-file="' + name + '"]');
  const cells = row ? await row.$$eval('td', tds => tds.map(td => td.textContent)) : [];
  check('the list shows the new game: date, mode, difficulty, score, name, length',
        cells[1] === 'modern' && cells[2] === String(live.Difficulty) && cells[3] === String(live.Score) &&
        /^\d+:\d\d$/.test(cells[5]), JSON.stringify(cells));
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('tr[data-file="' + name + '"] a.download')]);
  const downloaded = fs.readFileSync(await download.path());
  check('its download link gives the stored file', downloaded.equals(fs.readFileSync(file)));

  const verify = desktop(path.join(work, 'verify'), ['--verify', file, '--dump-state', path.join(work, 'verified.json')]);
  let verdict = {};
  try { verdict = JSON.parse(verify.stdout); } catch (e) { verdict = {reason: verify.stdout + verify.stderr}; }
  check('the page\'s replay verifies on the desktop', verify.status === 0 && verdict.valid === true, verify.stdout);
  const wrong = FIGURES.filter(([k, d]) => verdict[k] !== live[d]).map(([k, d]) => k + ' ' + verdict[k] + ' / ' + live[d]);
  check('the desktop\'s figures are the page\'s (' + live.Score + ' points, ' + live.BombsDropped + ' bombs)',
        wrong.length === 0 && live.BombsDropped > 0, wrong.join(', '));
  if (fs.existsSync(path.join(work, 'verified.json'))) {
    const verified = JSON.parse(fs.readFileSync(path.join(work, 'verified.json'), 'utf8'));
    // The page's state is read a moment after the game's end, on the menu,
    // whose clock, scrolling, music and the quit of --verify run on.
    const menu = /^(QuitRequested|FrameToggle|AnimTick|FlashTick|ClockTick|MenuMusicStarted|ScrollX|PassNumber)\./;
    const differ = differences(live, verified).filter(d => !menu.test(d));
    check('the desktop replays the page\'s game to the page\'s state', differ.length === 0, differ.slice(0, 12).join('\n'));
  }
  return page;
}

// A desktop game, watched in the page from a chosen file and a dropped one.
async function watchedInThePage(context, work, replayFile, expected) {
  for (const how of ['chosen', 'dropped']) {
    const page = await context.newPage();
    await page.goto(options.base + 'index.html?debug=1');
    const bytes = Array.from(fs.readFileSync(replayFile));
    if (how === 'chosen') {
      await page.setInputFiles('#replay-file', replayFile);
    } else {
      await page.evaluate(bytes => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(bytes)], 'desktop game.skyreplay'));
        document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
      }, bytes);
    }
    await page.waitForURL(/replay-file=/, {timeout: 10000});
    await page.mouse.click(10, 10);
    const keys = keyboard(await context.newCDPSession(page), page);
    await page.waitForFunction(() => window.Module && Module.skyrattlerPasses > 0, null, {timeout: 60000});
    for (let i = 0; i < 3; i++) await keys.press('f');
    await page.waitForFunction(() => window.Module && Module.skyrattlerEnded, null, {timeout: 120000});
    const end = await state(page);
    const differ = end ? differences(expected, end) : ['no state at the end'];
    check('a ' + how + ' desktop replay plays in the page to the desktop\'s final state', differ.length === 0,
          differ.slice(0, 12).join('\n'));
    await page.close();
  }
}

async function main(work) {
  // A desktop game, kept by the desktop, and where its replay ends.
  const made = desktop(path.join(work, 'desktop'), ['--headless', '--virtual-clock', '16', '--seed', '3', '--frames', '1500',
                                                    '--keys', path.join(__dirname, 'session.keys')]);
  if (made.status !== 0) throw new Error('the desktop game failed: ' + made.stderr);
  const shelf = path.join(work, 'desktop', 'replays');
  const replayFile = path.join(shelf, fs.readdirSync(shelf)[0]);
  const replayed = desktop(path.join(work, 'desktop'), ['--headless', '--virtual-clock', '16', '--replay', replayFile,
                                                        '--dump-state', path.join(work, 'desktop.json')]);
  if (replayed.status !== 0) throw new Error('the desktop replay failed: ' + replayed.stderr);
  const expected = JSON.parse(fs.readFileSync(path.join(work, 'desktop.json'), 'utf8'));

  const context = await openBrowser(fs.mkdtempSync(path.join(work, 'profile-')));
  try {
    await (await playedInThePage(context, work, fs.readFileSync(replayFile))).close();
    await watchedInThePage(context, work, replayFile, expected);
  } finally {
    await context.close();
  }
}

(async () => {
  options.chromium = findChromium();
  if (!options.chromium) {
    console.error('replay_test.js: no chromium on the PATH (apt-get install chromium)');
    process.exit(1);
  }
  const server = await serve();
  options.base = 'http://127.0.0.1:' + server.address().port + '/';
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'skyrattler-replays-'));
  try {
    await main(work);
    console.log(passed + ' passed, ' + failed + ' failed');
  } catch (e) {
    console.error(e.stack || String(e));
    failed++;
  } finally {
    server.close();
    if (!failed) fs.rmSync(work, {recursive: true, force: true});
    else console.log('kept for a look: ' + work);
  }
  process.exit(failed ? 1 : 0);
})();
