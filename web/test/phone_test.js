#!/usr/bin/env node
// The web build on an emulated phone in Debian's Chromium, headless: a game
// played by touch only (DevTools touch events), the page's state read
// through its debug hook; then the page kept for visits without a network,
// and a rebuilt page replacing it whole. --shots DIR writes pictures of
// portrait and landscape on two phones and a tablet; --measure prints the
// times to the menu and the passes a second at 1x and 4x CPU slow-down.
//
//   node phone_test.js --site build-web [--shots DIR] [--measure]
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {
  readOptions, check, runTest, siteUrl, serveBuild, newProfile, openBrowser, debugState, waitFor, fingers
} = require('./support');

const options = readOptions('phone_test.js', {
  values: ['site', 'shots'], flags: ['measure'], skipped: {game: 1, archives: 1}, required: ['site'],
  usage: '--site DIR [--shots DIR] [--measure]'
});

// The game's scan codes the test looks for, and its screens.
const PHONE = {width: 390, height: 844};
const SCREEN_MODERN = 2, SCREEN_CLASSIC = 1;

// The browser as a phone: a small screen of twice the pixels, touched.
function openPhone(profile, viewport) {
  return openBrowser(profile, {viewport: viewport || PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
}

// The middle of an element, or a point of the game's picture, on the page.
const centre = (page, selector) => page.evaluate(selector => {
  const box = document.querySelector(selector).getBoundingClientRect();
  return {x: box.left + box.width / 2, y: box.top + box.height / 2};
}, selector);
const gamePoint = (page, x, y) => page.evaluate(([x, y]) => {
  const box = document.getElementById('canvas').getBoundingClientRect();
  return {x: box.left + x * box.width / 640, y: box.top + y * box.height / 480};
}, [x, y]);
const menuRow = (page, row) => gamePoint(page, 300, 208 + 25 * row);

// A high-score table whose last Simple row any score beats, put where the
// game reads it while the page waits for the first gesture.
async function lowTable(page) {
  await page.waitForFunction(() => window.Module && Module.skyrattlerHeld, null, {timeout: 60000});
  await page.evaluate(() => {
    const bytes = new Uint8Array(6144);
    bytes.fill(0xFF, 24 * 128, 24 * 128 + 4);
    FS.writeFile('/skyrattler/hiscore.dat', bytes);
  });
}

async function startGame(page, touch) {
  await touch.tap(await centre(page, '#start .panel'));
  return waitFor(page, s => s.PassNumber > 0, 'the menu after the logo', 60000);
}

async function playsByTouch(page, cdp) {
  const touch = fingers(cdp);
  await page.goto(siteUrl('index.html?debug=1'));
  check('the page shows the start screen and no touch controls before a touch',
        await page.evaluate(() => !document.getElementById('start').hidden &&
                                  getComputedStyle(document.getElementById('touch')).display === 'none'));
  await lowTable(page);
  await startGame(page, touch);
  check('after the tap the touch controls are shown',
        await page.evaluate(() => getComputedStyle(document.getElementById('pad')).display !== 'none'));
  const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  check('the start screen\'s tap lets the logo\'s tune be heard', sound === 'running', sound);

  await touch.tap(await menuRow(page, 0));
  let s = await waitFor(page, s => s.Screen === SCREEN_MODERN, 'a modern game after the tap on its row');
  check('a tap on "Modern Mode" starts a modern game', s.Screen === SCREEN_MODERN);
  s = await waitFor(page, s => s.ChopperFlying, 'the chopper flying');
  const startX = s.ChopperX, startY = s.ChopperY;
  // Two fingers at once: the pad's upper right and the bomb button.
  const pad = await page.evaluate(() => document.getElementById('pad').getBoundingClientRect().toJSON());
  await touch.press(1, {x: pad.x + pad.width * 0.95, y: pad.y + pad.height * 0.5});
  await touch.press(2, await centre(page, '.bomb'));
  await page.waitForTimeout(1500);
  // The finger slides from right to left over the pad.
  await touch.move(1, {x: pad.x + pad.width * 0.05, y: pad.y + pad.height * 0.5});
  await page.waitForTimeout(300);
  s = await debugState(page);
  await touch.lift(1);
  await touch.lift(2);
  check('the pad flies and the bomb button drops bombs, both at once',
        s.ChopperX !== startX && s.BombsDropped > 1, 'x ' + startX + ' -> ' + s.ChopperX + ', y ' + startY + ' -> ' +
        s.ChopperY + ', ' + s.BombsDropped + ' bombs');
  const facing = s.ChopperFacing;
  await page.waitForTimeout(500);
  s = await debugState(page);
  check('a finger sliding left turns the chopper', s.ChopperFacing < facing || s.ChopperVelX < 0,
        'facing ' + facing + ' -> ' + s.ChopperFacing + ', speed ' + s.ChopperVelX);

  await touch.tap(await centre(page, '[data-code="19"]'));
  s = await waitFor(page, s => s.Paused, 'the pause');
  await touch.tap(await centre(page, '[data-code="19"]'));
  s = await waitFor(page, s => !s.Paused, 'the game going on');
  check('Pause stops the game and a second tap goes on', !s.Paused);

  await touch.tap(await centre(page, '[data-code="01"]'));
  s = await waitFor(page, s => s.GameOver && s.EnteringName, 'the name entry after Back');
  check('Back ends the game and the new score asks for a name', s.EnteringName);
  await page.waitForFunction(() => document.body.getAttribute('data-screen') === 'name');
  await touch.tap(await centre(page, '#touch .name'));
  check('the name button opens the text field', await page.evaluate(() => document.activeElement.id === 'name-field'));
  await cdp.send('Input.insertText', {text: 'Ann-e 7'});
  await page.waitForTimeout(800);
  await page.keyboard.press('Enter');
  s = await waitFor(page, s => !s.EnteringName, 'the end of the name entry');
  const row = s.HighScores[0].find(r => r.Name.trim() === 'Anne 7');
  check('the typed name is in the table, as the game takes letters and digits', !!row,
        JSON.stringify(s.HighScores[0].map(r => r.Name)));

  await waitFor(page, s => s.FadeAlpha === 1, 'the results shown whole');
  await touch.tap(await centre(page, '.bomb'));
  s = await waitFor(page, s => s.Screen === 0, 'the menu after Space');
  await touch.tap(await menuRow(page, 1));
  s = await waitFor(page, s => s.Screen === SCREEN_CLASSIC, 'the classic title');
  await page.waitForFunction(() => document.body.getAttribute('data-screen') === 'classic-title');
  const red = s.ClassicBackRed;
  await touch.tap(await centre(page, '[data-code="13"]'));
  s = await waitFor(page, s => s.ClassicBackRed !== red, 'a colour change');
  check('the classic title\'s Red button changes the colour', s.ClassicBackRed !== red, red + ' -> ' + s.ClassicBackRed);
  await touch.tap(await centre(page, '[data-code="3C"]'));
  s = await waitFor(page, s => s.ClassicScreen === 1, 'the classic game');
  check('the classic title\'s Start button starts the classic game', s.ClassicScreen === 1);

  // Back ends it, No goes to the title, Back to the menu; then "Exit" and
  // the page's "Play again".
  await touch.tap(await centre(page, '[data-code="01"]'));
  await waitFor(page, s => s.ClassicOver, 'the classic game\'s end');
  await page.waitForFunction(() => document.body.getAttribute('data-screen') === 'classic-over');
  await touch.tap(await centre(page, '[data-code="31"]'));
  s = await waitFor(page, s => s.ClassicScreen === 0, 'the classic title again');
  check('the classic end\'s No button goes back to the title', s.ClassicScreen === 0);
  await touch.tap(await centre(page, '[data-code="01"]'));
  await waitFor(page, s => s.Screen === 0, 'the menu again');
  await page.evaluate(() => { window.samePage = true; });
  await touch.tap(await menuRow(page, 4));
  await page.waitForFunction(() => !document.getElementById('again').hidden, null, {timeout: 30000});
  await touch.tap(await centre(page, '#again'));
  s = await waitFor(page, s => s.PassNumber > 0, 'the menu of the new game', 60000);
  check('after "Exit" the page\'s "Play again" starts the game anew without a reload',
        s.Screen === 0 && await page.evaluate(() => window.samePage === true));
}

async function worksOffline(context, page) {
  await context.setOffline(true);
  await page.goto(siteUrl('index.html?debug=1'));
  await startGame(page, fingers(await context.newCDPSession(page)));
  check('with the network off the page starts from its kept files and reaches the menu', true);
  await context.setOffline(false);
}

// A rebuild: a copy of the page with every file of the page marked, and its
// worker written again as the build writes it. The old build's compressed
// copies stay behind, so that none of them is served for a marked file.
function rebuild(work) {
  const copy = path.join(work, 'rebuilt');
  fs.cpSync(options.site, copy, {recursive: true, filter: source => !/(\/cmake|\.br|\.gz)$/.test(source)});
  fs.appendFileSync(path.join(copy, 'page.css'), '\nbody { --build: rebuilt; }\n');
  fs.appendFileSync(path.join(copy, 'skyrattler.js'), '\nwindow.skyrattlerBuild = "rebuilt";\n');
  const html = path.join(copy, 'index.html');
  fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<head>', '<head>\n<meta name="build" content="rebuilt">'));
  const run = childProcess.spawnSync('cmake', ['-DSITE=' + copy, '-DTEMPLATE=' + path.join(__dirname, '..', 'sw.js'), '-P',
                                               path.join(__dirname, '..', 'worker.cmake')], {encoding: 'utf8'});
  if (run.status !== 0) throw new Error('the worker could not be written: ' + run.stderr);
  return copy;
}

async function takesTheNewBuild(context, work) {
  serveBuild(rebuild(work));
  const page = await context.newPage();
  await page.goto(siteUrl('index.html?debug=1'));
  const marks = () => page.evaluate(() => [
    (document.querySelector('meta[name=build]') || {}).content,
    getComputedStyle(document.body).getPropertyValue('--build').trim(), window.skyrattlerBuild]);
  let seen = null;
  for (let tries = 0; tries < 200; tries++) {
    try {
      seen = await marks();
      if (seen[0] === 'rebuilt' && seen[2] === 'rebuilt') break;
    } catch (e) {
      // the page is loading itself again
    }
    await page.waitForTimeout(100);
  }
  check('the first visit after a rebuild runs the new page whole', seen && seen.every(m => m === 'rebuilt'),
        JSON.stringify(seen));
  await startGame(page, fingers(await context.newCDPSession(page)));
  check('the new build reaches the menu', true);
  serveBuild(options.site);
  await page.close();
}

async function pictures(work) {
  fs.mkdirSync(options.shots, {recursive: true});
  const sizes = [['phone-390x844', 390, 844], ['phone-360x640', 360, 640], ['tablet-820x1180', 820, 1180]];
  for (const [name, width, height] of sizes) {
    const context = await openPhone(newProfile(work), {width, height});
    try {
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await page.goto(siteUrl('index.html?debug=1'));
      await lowTable(page);
      await startGame(page, fingers(cdp));
      await fingers(cdp).tap(await menuRow(page, 0));
      await waitFor(page, s => s.ChopperFlying, 'the chopper flying');
      await page.screenshot({path: path.join(options.shots, name + '-portrait.png')});
      await page.setViewportSize({width: height, height: width});
      await page.waitForTimeout(100);
      await page.screenshot({path: path.join(options.shots, name + '-landscape.png')});
    } finally {
      await context.close();
    }
  }
  console.log('pictures in ' + options.shots);
}

// Passes a second while a game is flown and bombed, at a CPU slow-down.
async function passRate(page, cdp, slowdown) {
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: slowdown});
  await page.waitForTimeout(1000);
  const before = await page.evaluate(() => [Module.skyrattlerPasses, performance.now()]);
  await page.waitForTimeout(8000);
  const after = await page.evaluate(() => [Module.skyrattlerPasses, performance.now()]);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
  return (after[0] - before[0]) / ((after[1] - before[1]) / 1000);
}

async function measure(work) {
  const context = await openPhone(newProfile(work));
  try {
    for (const visit of ['first', 'cached']) {
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      const began = Date.now();
      await page.goto(siteUrl('index.html?debug=1'));
      await page.waitForFunction(() => window.Module && Module.skyrattlerHeld, null, {timeout: 60000});
      const ready = Date.now() - began;
      await startGame(page, fingers(cdp));
      console.log(visit + ' visit: ready to start ' + ready + ' ms after navigation; the menu ' +
                  (Date.now() - began) + ' ms after it (the logo and its tune included)');
      if (visit === 'cached') {
        await fingers(cdp).tap(await menuRow(page, 0));
        await waitFor(page, s => s.ChopperFlying, 'the chopper flying');
        const touch = fingers(cdp);
        const pad = await page.evaluate(() => document.getElementById('pad').getBoundingClientRect().toJSON());
        await touch.press(1, {x: pad.x + pad.width * 0.95, y: pad.y + pad.height * 0.5});
        await touch.press(2, await centre(page, '.bomb'));
        for (const slowdown of [1, 4])
          console.log('busy game, real clock, CPU slowed ' + slowdown + 'x: ' +
                      (await passRate(page, cdp, slowdown)).toFixed(1) + ' passes a second');
      }
      await page.close();
    }
  } finally {
    await context.close();
  }
  const added = ['touch.js', 'sw.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'].map(
      name => [name, fs.statSync(path.join(options.site, name)).size]);
  console.log('added to the page: ' + added.map(([name, size]) => name + ' ' + size + ' B').join(', '));
}

runTest('phone_test.js', {workPrefix: 'skyrattler-phone-', site: options.site}, async work => {
  if (options.measure) {
    await measure(work);
  } else if (options.shots) {
    await pictures(work);
  } else {
    const context = await openPhone(newProfile(work));
    try {
      const page = await context.newPage();
      await playsByTouch(page, await context.newCDPSession(page));
      await worksOffline(context, page);
      await page.close();
      await takesTheNewBuild(context, work);
    } finally {
      await context.close();
    }
  }
});
