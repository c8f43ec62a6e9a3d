#!/usr/bin/env node
// The web build in Debian's Chromium, headless: the page's harness plays a
// scripted session and its state dump and picture must equal those of the
// desktop game's headless run of the same script, seed and clock; the high
// scores and settings outlive a visit, a reload, a navigation and a closed
// tab in the browser's storage; a second tab waits for the first; damaged
// entries are set aside; a full, aborting or missing storage is reported
// and the game goes on. With --measure it prints the page's figures instead.
//
//   node browser_test.js --site build-web --game build/skyrattler --archives build [--measure]
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {
  FIXTURES, readOptions, check, runTest, siteUrl, newProfile, openBrowser, onPageError, runDesktop, harnessOutcome,
  stateDifferences, STORAGE, FILE_MODE, FOLDER_MODE, inStorage, readEntries, writeEntries, fileEntry, storagePage,
  setStorage, storedEntries, waitFor
} = require('./support');

const options = readOptions('browser_test.js', {
  values: ['site', 'game', 'archives'], flags: ['measure'], required: ['site', 'game', 'archives'],
  usage: '--site DIR --game EXE --archives DIR [--measure]'
});

// The session of the comparison: its seed, length and the pass pictured.
const SEED = 3;
const FRAMES = 520;
const SHOT_PASS = 450;
const CONSOLE_PASS = 70;
// Both draw with the same software renderer from the same SDL sources, but
// on the desktop SDL blends and stretches with its SSE code for x86-64 and
// in the browser (no SIMD there) with its plain C code, which rounds a few
// levels differently in shaded panels, the console's filtered backdrop and
// translucent sprites. Every position, shape and colour is the same.
const MAX_CHANNEL_DIFFERENCE = 5;

function runNative(work, args) {
  const run = runDesktop(options, work, ['--headless', ...args]);
  if (run.status !== 0) throw new Error('the desktop game failed: ' + run.stderr);
}

async function harnessRun(context, query, before) {
  const page = await context.newPage();
  const errors = [];
  onPageError(page, e => errors.push(e));
  if (before) await page.addInitScript(before);
  await page.goto(siteUrl('index.html?' + query));
  const result = await harnessOutcome(page, 300000);
  result.page = page;
  result.pageErrors = errors;
  return result;
}

// Both pictures decoded by the browser and compared pixel by pixel.
async function comparePictures(page, webBase64, nativeFile) {
  const nativeBase64 = fs.readFileSync(nativeFile).toString('base64');
  return page.evaluate(async ([a, b]) => {
    async function pixels(data) {
      const picture = new Image();
      picture.src = 'data:image/png;base64,' + data;
      await picture.decode();
      const canvas = document.createElement('canvas');
      canvas.width = picture.width;
      canvas.height = picture.height;
      const context = canvas.getContext('2d');
      context.drawImage(picture, 0, 0);
      return {width: picture.width, height: picture.height, data: context.getImageData(0, 0, picture.width,
                                                                                        picture.height).data};
    }
    const web = await pixels(a), native = await pixels(b);
    if (web.width !== native.width || web.height !== native.height)
      return {sizes: [web.width, web.height, native.width, native.height]};
    let differing = 0, largest = 0;
    for (let i = 0; i < web.data.length; i += 4) {
      let pixel = 0;
      for (let c = 0; c < 3; c++) pixel = Math.max(pixel, Math.abs(web.data[i + c] - native.data[i + c]));
      if (pixel > 0) differing++;
      largest = Math.max(largest, pixel);
    }
    return {width: web.width, height: web.height, differing, largest};
  }, [webBase64, nativeBase64]);
}

async function compareWithDesktop(work) {
  const context = await openBrowser(newProfile(work));
  try {
    for (const [pass, label] of [[CONSOLE_PASS, 'the console on the menu'], [SHOT_PASS, 'a modern game with bombs']]) {
      const native = path.join(work, 'native-' + pass);
      runNative(native, ['--virtual-clock', '16', '--seed', String(SEED), '--frames', String(FRAMES), '--keys',
                         path.join(FIXTURES, 'session.keys'), '--screenshot', pass + ':' + path.join(native, 'shot.png'),
                         '--dump-state', path.join(native, 'state.json')]);
      const web = await harnessRun(context, 'seed=' + SEED + '&frames=' + FRAMES + '&keys=session.keys&screenshot=' + pass);
      check('the page runs the session to its end', web.exitCode === 0 && web.pageErrors.length === 0,
            'exit code ' + web.exitCode + ' ' + web.pageErrors.join(' '));
      const webState = JSON.parse(web.state);
      const nativeState = JSON.parse(fs.readFileSync(path.join(native, 'state.json'), 'utf8'));
      const found = stateDifferences(webState, nativeState);
      check('the state dump equals the desktop\'s (' + label + ')', found.length === 0,
            found.length ? 'web / desktop: ' + found.join('; ') : '');
      fs.writeFileSync(path.join(native, 'web.png'), Buffer.from(web.screenshot, 'base64'));
      const picture = await comparePictures(web.page, web.screenshot, path.join(native, 'shot.png'));
      check('the picture of pass ' + pass + ' matches the desktop\'s (' + label + ')',
            picture.width === 640 && picture.largest <= MAX_CHANNEL_DIFFERENCE,
            picture.sizes ? 'sizes ' + picture.sizes : picture.differing + ' pixels differ, by at most ' + picture.largest);
      await web.page.close();
    }
  } finally {
    await context.close();
  }
}

// High scores that any finished game tops: every row -1, named "Nobody".
function negativeTables() {
  const bytes = Buffer.alloc(6144);
  for (let d = 0; d < 3; d++) {
    for (let r = 0; r < 5; r++) {
      bytes.writeInt32LE(-1, (6 * r + d) * 128);
      Buffer.from('Nobody      ', 'latin1').copy(bytes, (3 + 6 * r + d) * 128);
    }
  }
  return bytes;
}

// A harness page that plays keeps.keys (the voice off, a name "tab" typed
// into the table) and goes on running, once it is past the session's end.
async function playKeptSession(context) {
  const page = await context.newPage();
  await page.goto(siteUrl('index.html?seed=3&keys=keeps.keys&keep=1'));
  await page.waitForFunction(() => window.Module && Module.skyrattlerPasses >= 520, null, {timeout: 60000});
  // The virtual clock runs hundreds of passes a second: the storage gets
  // the second a player's last change would have before leaving.
  await page.waitForTimeout(1000);
  return page;
}

// What the next visit starts with: the first table's best name and the voice.
async function nextVisit(context) {
  const visit = await harnessRun(context, 'frames=5&keep=1');
  await visit.page.close();
  const state = JSON.parse(visit.state);
  return {name: state.HighScores[0][0].Name, voice: state.VoiceEnabled};
}

// Ways of leaving a page, none of which the game hears of in time.
const LEAVINGS = [
  ['reload', async page => {
    await page.evaluate(() => history.replaceState(null, '', 'index.html?frames=5&keep=1'));
    await page.reload();
  }],
  ['navigation to another address', page => page.goto(siteUrl('icon.png'))],
  ['closing the tab', page => page.close()]
];

// Entries no visit of the game could have written, each set aside.
const DAMAGED = [
  ['a time that is not a date', STORAGE.folder + 'hiscore.dat', {timestamp: 'yesterday', mode: FILE_MODE, contents: []}],
  ['no contents', STORAGE.folder + 'hiscore.dat', {timestamp: 'now', mode: FILE_MODE, contents: null}],
  ['a folder\'s mode', STORAGE.folder + 'hiscore.dat', {timestamp: 'now', mode: FOLDER_MODE, contents: []}],
  ['settings with no contents', STORAGE.folder + 'settings.cfg', {timestamp: 'now', mode: FILE_MODE, contents: null}],
  ['an entry under a missing folder', STORAGE.folder + 'old/hiscore.dat', fileEntry(negativeTables())]
];

async function keepsFiles(work) {
  const context = await openBrowser(newProfile(work));
  const origin = siteUrl('').replace(/\/$/, '');
  try {
    const first = await harnessRun(context, 'frames=5&keep=1');
    await first.page.close();
    const stored = (await storedEntries(context))[STORAGE.folder + 'hiscore.dat'];
    check('the first visit keeps hiscore.dat in the browser\'s storage',
          stored && stored.contents && stored.contents.length === 6144 && stored.dated, JSON.stringify(stored && stored.mode));
    if (!stored) return;
    const edited = Buffer.from(stored.contents);
    Buffer.from('BROWSER     ', 'latin1').copy(edited, 3 * 128);
    await setStorage(context, [[STORAGE.folder + 'hiscore.dat', fileEntry(edited)]]);
    check('the next visit starts with the kept table', (await nextVisit(context)).name === 'BROWSER     ');

    for (const [how, leave] of LEAVINGS) {
      await setStorage(context, [[STORAGE.folder + 'hiscore.dat', fileEntry(negativeTables())]]);
      const page = await playKeptSession(context);
      await leave(page);
      if (!page.isClosed()) await page.close();
      const next = await nextVisit(context);
      check('a name entered and an option switched outlive ' + how, next.name === 'tab         ' && next.voice === false,
            JSON.stringify(next));
    }

    await setStorage(context, [[STORAGE.folder + 'hiscore.dat', fileEntry(negativeTables())]]);
    const playing = await playKeptSession(context);
    const second = await context.newPage();
    await second.goto(siteUrl('index.html?frames=5&keep=1'));
    await second.waitForTimeout(1500);
    const waiting = await second.evaluate(() => ({
      said: document.getElementById('status').textContent, passes: window.Module ? Module.skyrattlerPasses : -1
    }));
    check('a second tab says the game is open in another and does not start', /another tab/.test(waiting.said) &&
          waiting.passes === 0, JSON.stringify(waiting));
    await playing.close();
    const afterwards = JSON.parse((await harnessOutcome(second, 30000)).state);
    await second.close();
    const kept = (await storedEntries(context))[STORAGE.folder + 'hiscore.dat'];
    check('the second tab starts when the first closes, with the first tab\'s score, and keeps it',
          afterwards.HighScores[0][0].Name === 'tab         ' &&
          Buffer.from(kept.contents).toString('latin1', 3 * 128, 3 * 128 + 12) === 'tab         ',
          afterwards.HighScores[0][0].Name);

    for (const [what, key, entry] of DAMAGED) {
      await setStorage(context, [[key, entry]]);
      const run = await harnessRun(context, 'frames=5&keep=1');
      await run.page.close();
      const entries = await storedEntries(context);
      const saved = ['hiscore.dat', 'settings.cfg'].every(name => {
        const found = entries[STORAGE.folder + name];
        return found && found.dated && found.mode === FILE_MODE && found.contents && found.contents.length > 0;
      });
      const table = JSON.parse(run.state).HighScores[0][0];
      check('a stored entry with ' + what + ' is set aside, the defaults used and saved',
            run.exitCode === 0 && run.log.some(line => /set aside/.test(line) && line.includes(key)) &&
            !run.log.some(line => /Could not keep/.test(line)) && table.Name.trim() === 'Marlo' && saved &&
            (key.split('/').length === 3 || !(key in entries)) && Object.keys(entries).some(name => name.startsWith('set aside ') && name.endsWith(key)),
            run.exitCode + ' ' + table.Name + ' ' + saved + ' ' + Object.keys(entries).join(', ') + ' ' +
            JSON.stringify(run.log.filter(line => /storage|Could not/.test(line))));
    }

    // A full quota, which the browser reports by aborting the write at its
    // commit; an aborted write; a storage that cannot be opened at all.
    // Chromium reckons a site's room once it has used some, so the quota
    // is filled in a profile of its own before the site stores anything.
    const fullQuota = async () => {
      const full = await openBrowser(newProfile(work));
      const cdp = await full.newCDPSession(await storagePage(full));
      await cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1});
      return full;
    };
    const aborted = () => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function(...args) {
        const request = put.apply(this, args);
        this.transaction.abort();
        return request;
      };
    };
    const switchedOff = () => {
      Object.defineProperty(window, 'indexedDB', {get() { throw new Error('storage switched off'); }});
    };
    const REFUSALS = [
      ['a full quota at the first visit', [], fullQuota, null, 'frames=5&keep=1'],
      ['a full quota through a game to its exit', [], fullQuota, null, 'seed=3&keys=keeps.keys&frames=520&keep=1'],
      ['an aborted write', [], null, aborted, 'frames=5&keep=1'],
      ['a storage that cannot be opened', [], null, switchedOff, 'frames=5&keep=1']
    ];
    for (const [what, entries, before, script, query] of REFUSALS) {
      await setStorage(context, entries);
      const profile = before ? await before() : context;
      const started = Date.now();
      const run = await harnessRun(profile, query, script);
      const seconds = (Date.now() - started) / 1000;
      const shown = await run.page.evaluate(() => document.getElementById('status').textContent);
      await run.page.close();
      if (profile !== context) await profile.close();
      const lines = JSON.parse(run.state).ConsoleLines.join('\n');
      check('the game goes on and ends despite ' + what + ', and says so in the page',
            /Could not write hiscore\.dat/.test(lines) && run.log.some(line => /Could not keep hiscore\.dat/.test(line)) &&
            /Could not keep/.test(shown) && seconds < 15 && run.exitCode === 1 &&
            run.log.some(line => /The high scores could not be saved/.test(line)),
            seconds.toFixed(1) + ' s, exit code ' + run.exitCode + ', ' + shown);
    }
  } finally {
    await context.close();
  }
}

// The page played by hand, on the real clock: the game's keys do not
// scroll the page, and a game controller's Start chooses "Modern Mode".
// A point of the picture: the menu's blue panel, or the sky of a game.
const sample = page => page.evaluate(() => {
  const pixel = document.getElementById('canvas').getContext('2d').getImageData(300, 150, 1, 1).data;
  return Array.from(pixel.slice(0, 3));
});
const isPanel = p => p[2] > 100 && p[1] < 60 && p[0] < 60;
const isSky = p => p[2] > 200 && p[1] > 150;

// The point of the picture once the menu's panel shows, or at thirty
// seconds whatever shows then.
async function menuAfterLogo(page) {
  let menu = null;
  for (let tries = 0; tries < 300 && !(menu && isPanel(menu)); tries++) {
    await page.waitForTimeout(100);
    menu = await sample(page);
  }
  return menu;
}

// window.testPad: a pad the page's getGamepads gives once plugged (at once
// when `plugged`), connected with an event, its buttons pressed, and
// whether the page listens for pads.
function addTestPad(page, plugged) {
  return page.addInitScript(pluggedAtStart => {
    const pad = {id: 'Test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1, axes: [0, 0, 0, 0],
                 buttons: Array.from({length: 17}, () => ({pressed: false, value: 0, touched: false}))};
    let plugged = pluggedAtStart, listeners = 0;
    Navigator.prototype.getGamepads = function() { return [plugged ? pad : null, null, null, null]; };
    const add = window.addEventListener, remove = window.removeEventListener;
    window.addEventListener = function(kind, ...rest) {
      if (kind === 'gamepadconnected') listeners++;
      return add.call(this, kind, ...rest);
    };
    window.removeEventListener = function(kind, ...rest) {
      if (kind === 'gamepadconnected') listeners--;
      return remove.call(this, kind, ...rest);
    };
    window.testPad = {
      listening: () => listeners > 0,
      connect() {
        plugged = true;
        const event = new Event('gamepadconnected');
        event.gamepad = pad;
        window.dispatchEvent(event);
      },
      press(button, down) {
        pad.buttons[button] = {pressed: down, value: down ? 1 : 0, touched: down};
        pad.timestamp++;
      }
    };
  }, plugged);
}

async function playsWithKeysAndPad(work) {
  const context = await openBrowser(newProfile(work));
  try {
    const page = await context.newPage();
    await addTestPad(page, true);
    await page.goto(siteUrl('index.html'));
    await page.mouse.click(10, 10);
    const menu = await menuAfterLogo(page);
    check('the page shows the menu after the logo', menu && isPanel(menu), JSON.stringify(menu));
    const kept = await page.evaluate(() => ['ArrowUp', 'ArrowDown', 'Space', 'PageDown', 'F3'].map(code => {
      const event = new KeyboardEvent('keydown', {code, key: code, cancelable: true, bubbles: true});
      document.body.dispatchEvent(event);
      return event.defaultPrevented;
    }));
    check('arrows, Space and the like do not scroll or search the page', kept.every(Boolean), JSON.stringify(kept));
    const browsers = await page.evaluate(() => [['F5'], ['F11'], ['KeyR', true], ['KeyW', true]].map(([code, ctrl]) => {
      const event = new KeyboardEvent('keydown', {code, key: code, ctrlKey: !!ctrl, cancelable: true, bubbles: true});
      document.body.dispatchEvent(event);
      return event.defaultPrevented;
    }));
    check('F5, F11, Ctrl+R and Ctrl+W are left to the browser', !browsers.some(Boolean), JSON.stringify(browsers));
    // Closing the tab saves the tables at once: the stored copies are taken
    // away, the page told it is going, and the storage read back afterwards.
    await inStorage(page, writeEntries, []);
    await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
    await page.waitForTimeout(1000);
    const entries = await inStorage(page, readEntries);
    const size = name => (entries[STORAGE.folder + name] || {contents: []}).contents.length;
    const savedOnClose = {scores: size('hiscore.dat'), settings: size('settings.cfg')};
    check('closing the page saves the high scores and the settings at once',
          savedOnClose.scores === 6144 && savedOnClose.settings > 0, JSON.stringify(savedOnClose) + ' bytes kept');
    await page.evaluate(() => testPad.connect());
    await page.waitForTimeout(300);
    await page.evaluate(() => testPad.press(9, true));
    await page.waitForTimeout(200);
    await page.evaluate(() => testPad.press(9, false));
    let game = null;
    for (let tries = 0; tries < 50 && !(game && isSky(game)); tries++) {
      await page.waitForTimeout(100);
      game = await sample(page);
    }
    check('a game controller\'s Start begins a modern game', game && isSky(game), JSON.stringify(game));
    await page.close();
  } finally {
    await context.close();
  }
}

// The browser polls its pads all the while a page listens for them, so the
// game listens at the menus and the pause, and during a flight only once a
// pad has come; and it keeps a sound output running while anything sounds.
async function padsAndSoundOnlyWhenNeeded(work) {
  const context = await openBrowser(newProfile(work));
  try {
    const page = await context.newPage();
    await addTestPad(page, false);
    await page.goto(siteUrl('index.html?debug=1'));
    await page.mouse.click(10, 10);
    if (!isPanel(await menuAfterLogo(page) || [])) throw new Error('no menu after the logo');
    const heard = [await page.evaluate(() => testPad.listening())];
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.body.getAttribute('data-screen') === 'flying', null, {timeout: 30000});
    await page.waitForTimeout(300);
    heard.push(await page.evaluate(() => testPad.listening()));
    await page.keyboard.press('KeyP');
    await page.waitForTimeout(300);
    heard.push(await page.evaluate(() => testPad.listening()));
    // The pause is silent once the title tune has ended: the sound output
    // rests, and a bomb's sound wakes it.
    const sound = () => page.evaluate(() => (Module.skyrattlerSoundResting ? 'resting ' : '') + Module.SDL2.audioContext.state);
    let paused = '';
    for (let tries = 0; tries < 60 && paused !== 'resting suspended'; tries++) {
      await page.waitForTimeout(500);
      paused = await sound();
    }
    await page.evaluate(() => testPad.connect());
    await page.waitForTimeout(300);
    await page.keyboard.press('KeyP');
    await page.waitForTimeout(300);
    heard.push(await page.evaluate(() => testPad.listening()));
    check('pads are listened for at the menu and the pause, during a flight only once one came',
          JSON.stringify(heard) === '[true,false,true,true]', 'menu, flying, paused, flying with a pad: ' + JSON.stringify(heard));
    // Up into the air, where bombs can drop.
    await page.keyboard.down('ArrowUp');
    await waitFor(page, state => state.ChopperFlying, 'the chopper in the air');
    await page.keyboard.down('Space');
    await page.waitForTimeout(400);
    const bombed = await sound();
    await page.keyboard.up('Space');
    await page.keyboard.up('ArrowUp');
    const state = await page.evaluate(() => window.skyrattlerDebug.state());
    check('the sound output rests through a silent pause and wakes for the next sound',
          paused === 'resting suspended' && bombed === 'running',
          paused + ', then ' + bombed + ' with ' + state.Ammo + ' bombs left');
    await page.close();
  } finally {
    await context.close();
  }
}

// The page's files (not the compressed copies beside them), as they are,
// with gzip -9 and with brotli at its best.
function compressedSize() {
  let total = 0, plain = 0, brotli = 0;
  const files = fs.readdirSync(options.site).filter(name => fs.statSync(path.join(options.site, name)).isFile() &&
                                                            !/\.(br|gz)$/.test(name));
  for (const name of files) {
    const bytes = fs.readFileSync(path.join(options.site, name));
    plain += bytes.length;
    total += zlib.gzipSync(bytes, {level: 9}).length;
    brotli += zlib.brotliCompressSync(bytes, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
  }
  return {plain, total, brotli, files};
}

// The processor time of every process of the browser whose profile is
// PROFILE (the browser itself, its renderers, its GPU and other helpers),
// in seconds by process, from /proc.
function browserCpuSeconds(profile) {
  const parents = {}, ticks = {}, roots = new Set();
  for (const pid of fs.readdirSync('/proc').filter(name => /^[0-9]+$/.test(name))) {
    try {
      const stat = fs.readFileSync('/proc/' + pid + '/stat', 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents[pid] = fields[1];
      ticks[pid] = Number(fields[11]) + Number(fields[12]);
      if (fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8').includes(profile)) roots.add(pid);
    } catch (e) {
      // a process that ended meanwhile
    }
  }
  const inBrowser = pid => {
    for (let at = pid, steps = 0; at && at !== '0' && steps < 64; at = parents[at], steps++)
      if (roots.has(at)) return true;
    return false;
  };
  const perSecond = Number(childProcess.execSync('getconf CLK_TCK', {encoding: 'utf8'}));
  const seconds = {};
  for (const pid of Object.keys(ticks).filter(inBrowser)) seconds[pid] = ticks[pid] / perSecond;
  return seconds;
}

// The share of one core each browser takes over the same `seconds` of real
// time, by the profile it runs on: what each of its processes took
// meanwhile. A process that ended meanwhile (the last page's, going away)
// is left out rather than taken off.
async function cpuShares(profiles, seconds) {
  const before = profiles.map(browserCpuSeconds), started = Date.now();
  await new Promise(resolve => setTimeout(resolve, seconds * 1000));
  const elapsed = (Date.now() - started) / 1000;
  return profiles.map((profile, i) => {
    const after = browserCpuSeconds(profile);
    return Object.keys(after).reduce((sum, pid) => sum + after[pid] - (before[i][pid] || 0), 0) / elapsed;
  });
}

const MEASURED_TURNS = 7;

// A second for a closed page's processes to go before the next pages are timed.
const settle = () => new Promise(resolve => setTimeout(resolve, 1000));

// A game flown and bombed by key presses on the real clock, from its
// title on. The first turn also tells whether the sound waited for a key.
async function startBusyGame(context, tellSound) {
  const page = await context.newPage();
  // As in a browser that waits for a gesture: the page's sound starts held.
  await page.addInitScript(() => {
    const Original = window.AudioContext;
    window.AudioContext = function(...args) {
      const context = new Original(...args);
      context.suspend();
      return context;
    };
  });
  await page.goto(siteUrl('index.html'));
  await page.mouse.click(10, 10);
  await page.waitForFunction(() => window.Module && Module.skyrattlerPasses > 0, null, {timeout: 60000});
  await page.waitForTimeout(7000);
  const soundBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext.state);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(500);
  const soundAfter = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext.state);
  if (tellSound) console.log('sound before the first key: ' + soundBefore + ', after it: ' + soundAfter);
  await page.waitForTimeout(2000);
  await page.keyboard.down('ArrowRight');
  await page.keyboard.down('Space');
  return page;
}

// The presents and the animation frames a second, on the real clock.
async function gameRates(page, during) {
  const before = await page.evaluate(() => [Module.skyrattlerPasses, performance.now()]);
  await during;
  const after = await page.evaluate(() => [Module.skyrattlerPasses, performance.now()]);
  const frames = await page.evaluate(() => new Promise(resolve => {
    let count = 0;
    const start = performance.now();
    function tick() {
      if (++count === 120) resolve(count / ((performance.now() - start) / 1000));
      else requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  }));
  return {rate: (after[0] - before[0]) / ((after[1] - before[1]) / 1000), frames};
}

// The floor: a plain page putting a picture of the same size on its canvas
// every frame, with a sound output beside it when `withSound`.
async function startPlainCanvas(context, withSound) {
  const plain = await context.newPage();
  await plain.goto(siteUrl('plain_canvas.html' + (withSound ? '?sound=1' : '')));
  await plain.mouse.click(10, 10);
  await plain.waitForFunction(() => window.plainCanvasFrames > 60, null, {timeout: 30000});
  return plain;
}

async function measure(work) {
  const size = compressedSize();
  console.log('download: ' + (size.plain / 1048576).toFixed(2) + ' MB, ' + (size.total / 1048576).toFixed(2) +
              ' MB with gzip -9, ' + (size.brotli / 1048576).toFixed(2) + ' MB with brotli (' + size.files.join(', ') + ')');
  // The game and the two floors each in a browser of their own, timed over
  // the same seconds: whatever else the machine does then weighs on all three.
  const profiles = [newProfile(work), newProfile(work), newProfile(work)];
  const [context, plainContext, soundContext] = await Promise.all(profiles.map(profile => openBrowser(profile)));
  try {
    const menu = await harnessRun(context, 'seed=1&frames=5');
    console.log('load to the menu (virtual clock, pass 5): ' + Math.round(menu.endedMs) + ' ms after navigation, ' +
                Math.round(menu.endedMs - menu.loadedMs) + ' ms of it in the game');
    await menu.page.close();
    const busy = await harnessRun(context, 'seed=' + SEED + '&frames=2000&keys=session.keys');
    const passes = 2000 - 100;
    console.log('busy game, virtual clock, unpaced: ' +
                Math.round(passes / ((busy.endedMs - busy.loadedMs) / 1000)) + ' passes a second at most');
    await busy.page.close();
    // The real clock against the floors, in turns: each turn's ratios are
    // printed and the middle ones stand for the page. The floor with a
    // sound output shows how much of the difference is the browser's sound alone.
    const ratios = [], soundRatios = [];
    for (let turn = 1; turn <= MEASURED_TURNS; turn++) {
      const game = await startBusyGame(context, turn === 1);
      const plain = await startPlainCanvas(plainContext, false);
      const sound = await startPlainCanvas(soundContext, true);
      const timed = cpuShares(profiles, 10);
      const rates = await gameRates(game, timed);
      const [gameCpu, plainCpu, soundCpu] = await timed;
      await Promise.all([game.close(), plain.close(), sound.close()]);
      await settle();
      ratios.push(gameCpu / plainCpu);
      soundRatios.push(gameCpu / soundCpu);
      console.log('busy game, real clock: ' + rates.rate.toFixed(1) + ' passes a second at ' + rates.frames.toFixed(1) +
                  ' animation frames a second');
      console.log('processor, each browser over the same seconds (turn ' + turn + '): busy game ' +
                  (100 * gameCpu).toFixed(1) + ' % of a core, plain canvas page ' + (100 * plainCpu).toFixed(1) +
                  ' %, with a sound output ' + (100 * soundCpu).toFixed(1) + ' %: ' + (gameCpu / plainCpu).toFixed(2) +
                  ' and ' + (gameCpu / soundCpu).toFixed(2) + ' times those');
    }
    const middle = list => {
      const sorted = [...list].sort((a, b) => a - b);
      return sorted[(sorted.length - 1) >> 1].toFixed(2) + ' (middle of ' + sorted.map(r => r.toFixed(2)).join(', ') + ')';
    };
    console.log('processor: the busy game takes ' + middle(ratios) + ' times the plain page\'s');
    console.log('processor: the busy game takes ' + middle(soundRatios) + ' times the plain page\'s with a sound output');
  } finally {
    await Promise.all([context.close(), plainContext.close(), soundContext.close()]);
  }
}

runTest('browser_test.js', {workPrefix: 'skyrattler-web-', site: options.site}, async work => {
  if (options.measure) {
    await measure(work);
  } else {
    await compareWithDesktop(work);
    await keepsFiles(work);
    await playsWithKeysAndPad(work);
    await padsAndSoundOnlyWhenNeeded(work);
  }
});
