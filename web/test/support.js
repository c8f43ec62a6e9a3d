// What the browser tests of the web build share: their command lines, the
// built page served on 127.0.0.1, Debian's Chromium opened through
// playwright-core, the desktop game run beside it, the page's storage, its
// harness and its debug hook, keys and fingers sent through the DevTools
// protocol, and the tally of checks that makes a test's outcome.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

// The key scripts and pages beside the tests, served with the page.
const FIXTURES = __dirname;

// A test's command line: `values` name the options followed by a file or
// folder (made absolute), `flags` those that stand alone, `skipped` the
// other tests' options (which web_test.sh passes to every test) with the
// number of words each takes; without every one of `required`, the usage.
function readOptions(script, {values = [], flags = [], skipped = {}, required = [], usage}) {
  const options = {};
  for (const name of values) options[name] = null;
  for (const name of flags) options[name] = false;
  const words = process.argv;
  for (let i = 2; i < words.length; i++) {
    const name = words[i].startsWith('--') ? words[i].slice(2) : '';
    if (values.includes(name) && i + 1 < words.length) options[name] = path.resolve(words[++i]);
    else if (flags.includes(name)) options[name] = true;
    else if (Object.hasOwn(skipped, name)) i += skipped[name];
    else {
      console.error(script + ': unknown argument ' + words[i]);
      process.exit(2);
    }
  }
  if (required.some(name => !options[name])) {
    console.error('usage: node ' + script + ' ' + usage);
    process.exit(2);
  }
  return options;
}

// Every check of a test is one line; the test fails if any of them does.
let passed = 0, failed = 0;
function check(name, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log((ok ? 'ok     ' : 'FAILED ') + name + (detail ? ' (' + detail + ')' : ''));
}

// Debian's Chromium, found on the PATH; the tests never fetch a browser.
function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    const found = childProcess.spawnSync('sh', ['-c', 'command -v ' + name], {encoding: 'utf8'});
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.keys': 'text/plain',
  '.webmanifest': 'application/manifest+json'
};

// The build of the page being served, other folders served beside it, and
// where the server listens.
let servedSite = null, siteBase = null;
const servedAlso = [];
// The browser the tests drive, as runTest finds it.
let chromiumPath = null;

// The page and the files beside the tests, on 127.0.0.1 only. The build's
// brotli copy goes to a browser that takes it, as web.sh --serve does.
function serve() {
  const server = http.createServer((request, response) => {
    let name = '';
    try {
      name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '') || 'index.html';
    } catch (e) {
      // a malformed address names no file
    }
    let file = null;
    if (/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(name)) {
      for (const folder of [servedSite, FIXTURES, ...servedAlso]) {
        const candidate = path.join(folder, name);
        if (fs.existsSync(candidate) && fs.statSync(candidate).isFile()) {
          file = candidate;
          break;
        }
      }
    }
    if (!file) {
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store'};
    if (/\bbr\b/.test(request.headers['accept-encoding'] || '') && fs.existsSync(file + '.br')) {
      file += '.br';
      headers['Content-Encoding'] = 'br';
    }
    response.writeHead(200, headers);
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The address of a file of the served page ('index.html?debug=1').
function siteUrl(name) {
  return siteBase + name;
}

// From now on the server serves the build in folder (a rebuilt page).
function serveBuild(folder) {
  servedSite = folder;
}

// The files of folder are served beside the page too (a test's own files).
function serveAlso(folder) {
  servedAlso.push(folder);
}

// Runs a test: Debian's Chromium found, a work folder made, the build in
// `site` served (when given) and body(work) awaited; a throw counts as a
// failed check. Ends the process, with 1 when anything failed, keeping
// the work folder for a look then.
async function runTest(script, {workPrefix, site}, body) {
  chromiumPath = findChromium();
  if (!chromiumPath) {
    console.error(script + ': no chromium on the PATH (apt-get install chromium)');
    process.exit(1);
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), workPrefix));
  let server = null;
  try {
    if (site) {
      serveBuild(site);
      server = await serve();
      siteBase = 'http://127.0.0.1:' + server.address().port + '/';
    }
    await body(work);
  } catch (e) {
    console.error(e.stack || String(e));
    failed++;
  } finally {
    if (server) server.close();
  }
  if (passed + failed > 0) console.log(passed + ' passed, ' + failed + ' failed');
  if (!failed) fs.rmSync(work, {recursive: true, force: true});
  else console.log('kept for a look: ' + work);
  process.exit(failed ? 1 : 0);
}

const CHROMIUM_ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                       '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];

// A fresh profile folder in work, for a browser of its own.
function newProfile(work) {
  return fs.mkdtempSync(path.join(work, 'profile-'));
}

// Chromium, headless, on profile, in a 960 x 720 window unless `context`
// (playwright's options of a browser context) says otherwise.
function openBrowser(profile, context) {
  const {chromium} = require('playwright-core');
  const args = [...CHROMIUM_ARGS];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(profile, Object.assign({
    executablePath: chromiumPath, headless: true, args, viewport: {width: 960, height: 720}
  }, context));
}

// Hands each error the page does not catch to report. The program's end
// unwinds the stack by an exception of its own, which is no error.
function onPageError(page, report) {
  page.on('pageerror', e => { if (!/ExitStatus/.test(String(e))) report(String(e)); });
}

// The desktop game (options.game) in the folder work, which gets a copy of
// the two archives of options.archives, with the drivers that need no device.
function runDesktop(options, work, args) {
  fs.mkdirSync(work, {recursive: true});
  for (const archive of ['graphics.qpk', 'sound.qpk'])
    fs.copyFileSync(path.join(options.archives, archive), path.join(work, archive));
  return childProcess.spawnSync(options.game, ['--data-dir', work, ...args], {
    encoding: 'utf8', env: Object.assign({}, process.env, {SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy'})
  });
}

// What the page's harness (index.html?frames=N...) hands back once its run
// is done; a run the page could not make throws, with the page's log.
async function harnessOutcome(page, timeout) {
  await page.waitForFunction(() => window.skyrattlerHarness && window.skyrattlerHarness.done, null,
                             {timeout, polling: 100});
  const result = await page.evaluate(() => window.skyrattlerHarness);
  if (result.error) throw new Error('the page failed: ' + result.error + '\n' + (result.log || []).join('\n'));
  return result;
}

// The game's state through the page's debug hook (index.html?debug=1).
const debugState = page => page.evaluate(() => window.skyrattlerDebug.state());

// The debug state once test holds for it; throws after timeout ms, saying
// what was awaited and the last state seen.
async function waitFor(page, test, what, timeout = 30000) {
  const until = Date.now() + timeout;
  let last = null;
  while (Date.now() < until) {
    try {
      last = await debugState(page);
      if (test(last)) return last;
    } catch (e) {
      last = String(e);
    }
    await page.waitForTimeout(100);
  }
  throw new Error('waited ' + timeout / 1000 + ' s in vain for ' + what + ': ' + JSON.stringify(last).slice(0, 400));
}

// The fields in which two state dumps differ ("Score: 10 / 12"), at most
// twenty; the top-level fields named in `ignored` are left out.
function stateDifferences(a, b, ignored = []) {
  const found = [];
  const compare = (x, y, at) => {
    if (found.length >= 20) return;
    if (x && y && typeof x === 'object' && typeof y === 'object' && Array.isArray(x) === Array.isArray(y)) {
      for (const key of new Set([...Object.keys(x), ...Object.keys(y)]))
        if (at || !ignored.includes(key)) compare(x[key], y[key], at ? at + '.' + key : key);
    } else if (JSON.stringify(x) !== JSON.stringify(y)) {
      found.push(at + ': ' + JSON.stringify(x) + ' / ' + JSON.stringify(y));
    }
  };
  compare(a, b, '');
  return found;
}

// The page's storage as a test sees it, from any page of the site: the
// entries by key, their contents as byte arrays.
const STORAGE = {database: '/persist', version: 21, store: 'FILE_DATA', folder: '/persist/'};
const FILE_MODE = 0o100666, FOLDER_MODE = 0o40777;

// Runs action(database, STORAGE, argument) in the page, on the storage.
function inStorage(page, action, argument) {
  return page.evaluate(async ([storage, actionText, argument]) => {
    const database = await new Promise((resolve, reject) => {
      const request = indexedDB.open(storage.database, storage.version);
      request.onupgradeneeded = () =>
        request.result.createObjectStore(storage.store).createIndex('timestamp', 'timestamp', {unique: false});
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    try {
      return await eval(actionText)(database, storage, argument);
    } finally {
      database.close();
    }
  }, [STORAGE, action.toString(), argument]);
}

// Every entry by key: {contents: a byte array or null, dated, mode}.
const readEntries = async (database, storage) => {
  const found = {};
  const transaction = database.transaction(storage.store, 'readonly');
  const cursor = transaction.objectStore(storage.store).openCursor();
  cursor.onsuccess = () => {
    const at = cursor.result;
    if (!at) return;
    const value = at.value || {};
    found[at.key] = {contents: value.contents instanceof Uint8Array ? Array.from(value.contents) : null,
                     dated: value.timestamp instanceof Date, mode: value.mode};
    at.continue();
  };
  await new Promise(resolve => { transaction.oncomplete = resolve; });
  return found;
};

// Replaces everything stored by entries: [key, {timestamp: 'now' or any
// value, mode, contents: a byte array or anything else}].
const writeEntries = async (database, storage, entries) => {
  const transaction = database.transaction(storage.store, 'readwrite');
  const store = transaction.objectStore(storage.store);
  store.clear();
  for (const [key, spec] of entries)
    store.put({timestamp: spec.timestamp === 'now' ? new Date() : spec.timestamp, mode: spec.mode,
               contents: Array.isArray(spec.contents) ? new Uint8Array(spec.contents) : spec.contents}, key);
  await new Promise((resolve, reject) => { transaction.oncomplete = resolve; transaction.onabort = reject; });
};

// The entry of a file the game would have kept, holding bytes.
const fileEntry = bytes => ({timestamp: 'now', mode: FILE_MODE, contents: Array.from(bytes)});

// A page of the site that runs no game, to look at its storage from.
async function storagePage(context) {
  const page = await context.newPage();
  await page.goto(siteUrl('page.css'));
  return page;
}
async function setStorage(context, entries) {
  const page = await storagePage(context);
  await inStorage(page, writeEntries, entries);
  await page.close();
}
async function storedEntries(context) {
  const page = await storagePage(context);
  const found = await inStorage(page, readEntries);
  await page.close();
  return found;
}

// Keys as a keyboard sends them, straight through the DevTools protocol:
// [key, code, key code, the text typed].
const KEYS = {
  Enter: ['Enter', 'Enter', 13, '\r'], Space: [' ', 'Space', 32, ' '], Escape: ['Escape', 'Escape', 27],
  ArrowUp: ['ArrowUp', 'ArrowUp', 38], ArrowLeft: ['ArrowLeft', 'ArrowLeft', 37],
  ArrowRight: ['ArrowRight', 'ArrowRight', 39], p: ['p', 'KeyP', 80, 'p'], f: ['f', 'KeyF', 70, 'f']
};
for (const letter of 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') KEYS[letter] = [letter, 'Key' + letter, letter.charCodeAt(0), letter];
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

// The fingers of a phone, by DevTools' touch events: each finger keeps its
// own point, and every event lists all fingers down.
function fingers(cdp) {
  const down = new Map();
  const send = type => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: [...down.entries()].map(([id, p]) => ({x: p.x, y: p.y, id}))
  });
  return {
    async press(id, p) { down.set(id, p); await send('touchStart'); },
    async move(id, p) { down.set(id, p); await send('touchMove'); },
    async lift(id) {
      const point = down.get(id);
      down.delete(id);
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [{...point, id}]});
    },
    async tap(p) {
      await this.press(9, p);
      await new Promise(resolve => setTimeout(resolve, 60));
      await this.lift(9);
    }
  };
}

// A modern game from the main menu: the take-off, a climb, bombs on the way
// right, a pause, bombs on the way back, Esc, the name ZED typed if the
// score makes the table, the results left with Space.
async function playModernGame(page, keys) {
  await keys.press('Enter');
  await waitFor(page, s => s.Screen === 2 && !s.GameOver, 'modern game');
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
  const over = await waitFor(page, s => s.GameOver, 'end of the game');
  if (over.EnteringName) {
    for (const letter of 'ZED') await keys.press(letter);
    await keys.press('Enter');
    await waitFor(page, s => !s.EnteringName, 'end of the name entry');
  }
  await waitFor(page, s => s.FadeAlpha === 1, 'the results shown whole');
  await keys.press('Space');
  await waitFor(page, s => s.Screen === 0, 'menu after the results');
  return over;
}

module.exports = {
  FIXTURES, readOptions, check, runTest, siteUrl, serveBuild, serveAlso, newProfile, openBrowser, onPageError, runDesktop,
  harnessOutcome, debugState, waitFor, stateDifferences, STORAGE, FILE_MODE, FOLDER_MODE, inStorage, readEntries,
  writeEntries, fileEntry, storagePage, setStorage, storedEntries, keyboard, fingers, playModernGame
};
