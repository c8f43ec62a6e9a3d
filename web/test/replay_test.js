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

const fs = require('fs');
const path = require('path');
const {
  FIXTURES, readOptions, check, runTest, siteUrl, newProfile, openBrowser, onPageError, runDesktop, debugState,
  waitFor, stateDifferences, STORAGE, fileEntry, inStorage, readEntries, setStorage, keyboard, playModernGame
} = require('./support');

const options = readOptions('replay_test.js', {
  values: ['site', 'game', 'archives'], skipped: {measure: 0}, required: ['site', 'game', 'archives'],
  usage: '--site DIR --game EXE --archives DIR'
});

// The fields of the two dumps that are the run's, not the game's: the
// console's start-up lines and whether sound ran.
const RUN_FIELDS = ['ConsoleLines', 'AudioAvailable'];

const FIGURES = [['score', 'Score'], ['soldiers_killed', 'SoldiersKilled'], ['tanks_killed', 'TanksKilled'],
                 ['crates_caught', 'CratesCaught'], ['bombs_dropped', 'BombsDropped'],
                 ['bombs_on_target', 'BombsOnTarget'], ['soldiers_missed', 'SoldiersMissed']];

// A desktop replay kept twice under older dates and a table that keeps
// one replay besides the high-score games: the page's game prunes one.
function seeds(desktopReplay) {
  return [
    [STORAGE.folder + 'settings.cfg', fileEntry(Buffer.from('replays_kept = 2\n'))],
    [STORAGE.folder + 'replays/2001-01-01_00-00-00_modern_0.skyreplay', fileEntry(desktopReplay)],
    [STORAGE.folder + 'replays/2001-01-02_00-00-00_modern_0.skyreplay', fileEntry(desktopReplay)]
  ];
}

async function playedInThePage(context, work, desktopReplay) {
  await setStorage(context, seeds(desktopReplay));
  const page = await context.newPage();
  onPageError(page, e => console.log('page error: ' + e));
  await page.goto(siteUrl('index.html?debug=1'));
  const keys = keyboard(await context.newCDPSession(page), page);
  await page.mouse.click(10, 10);
  await page.waitForFunction(() => window.Module && Module.skyrattlerPasses > 0, null, {timeout: 60000});
  const listed = await page.$$eval('#replay-list tr[data-file]', rows => rows.map(r => r.getAttribute('data-file')));
  check('the page lists the kept replays below the picture before a game', listed.length === 2, JSON.stringify(listed));

  // The menu, a modern game, a climb, bombs on the way right, a pause, a turn.
  await waitFor(page, s => s.Screen === 0 && s.PassNumber > 30, 'menu', 60000);
  await playModernGame(page, keys);
  await page.waitForTimeout(1500);
  const live = await debugState(page);

  const stored = await inStorage(page, readEntries);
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
  fs.writeFileSync(file, Buffer.from(stored[ours[0]].contents));

  const row = await page.$('#replay-list tr[data-file="' + name + '"]');
  const cells = row ? await row.$$eval('td', tds => tds.map(td => td.textContent)) : [];
  check('the list shows the new game: date, mode, difficulty, score, name, length',
        cells[1] === 'modern' && cells[2] === String(live.Difficulty) && cells[3] === String(live.Score) &&
        /^\d+:\d\d$/.test(cells[5]), JSON.stringify(cells));
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('tr[data-file="' + name + '"] a.download')]);
  const downloaded = fs.readFileSync(await download.path());
  check('its download link gives the stored file', downloaded.equals(fs.readFileSync(file)));

  const verify = runDesktop(options, path.join(work, 'verify'), ['--verify', file, '--dump-state', path.join(work, 'verified.json')]);
  let verdict = {};
  try { verdict = JSON.parse(verify.stdout); } catch (e) { verdict = {reason: verify.stdout + verify.stderr}; }
  const verified = verify.status === 0 && verdict.valid === true;
  check('the page\'s replay verifies on the desktop', verified, verified ? '' : verify.stdout);
  const wrong = FIGURES.filter(([k, d]) => verdict[k] !== live[d]).map(([k, d]) => k + ' ' + verdict[k] + ' / ' + live[d]);
  check('the desktop\'s figures are the page\'s (' + live.Score + ' points, ' + live.BombsDropped + ' bombs)',
        wrong.length === 0 && live.BombsDropped > 0, wrong.join(', '));
  if (fs.existsSync(path.join(work, 'verified.json'))) {
    const verified = JSON.parse(fs.readFileSync(path.join(work, 'verified.json'), 'utf8'));
    // The page's state is read a moment after the game's end, on the menu,
    // whose clock, scrolling, music and the quit of --verify run on.
    const menu = ['QuitRequested', 'FrameToggle', 'AnimTick', 'FlashTick', 'ClockTick', 'MenuMusicStarted', 'ScrollX',
                  'PassNumber'];
    const differ = stateDifferences(live, verified, [...RUN_FIELDS, ...menu]);
    check('the desktop replays the page\'s game to the page\'s state', differ.length === 0, differ.slice(0, 12).join('\n'));
  }
  return page;
}

// A desktop game, watched in the page from a chosen file and a dropped one.
async function watchedInThePage(context, work, replayFile, expected) {
  for (const how of ['chosen', 'dropped']) {
    const page = await context.newPage();
    await page.goto(siteUrl('index.html?debug=1'));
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
    const end = await debugState(page);
    const differ = end ? stateDifferences(expected, end, RUN_FIELDS) : ['no state at the end'];
    check('a ' + how + ' desktop replay plays in the page to the desktop\'s final state', differ.length === 0,
          differ.slice(0, 12).join('\n'));
    await page.close();
  }
}

async function main(work) {
  // A desktop game, kept by the desktop, and where its replay ends.
  const made = runDesktop(options, path.join(work, 'desktop'), ['--headless', '--virtual-clock', '16', '--seed', '3',
                                                              '--frames', '1500', '--keys',
                                                              path.join(FIXTURES, 'session.keys')]);
  if (made.status !== 0) throw new Error('the desktop game failed: ' + made.stderr);
  const shelf = path.join(work, 'desktop', 'replays');
  const replayFile = path.join(shelf, fs.readdirSync(shelf)[0]);
  const replayed = runDesktop(options, path.join(work, 'desktop'), ['--headless', '--virtual-clock', '16', '--replay',
                                                                  replayFile, '--dump-state',
                                                                  path.join(work, 'desktop.json')]);
  if (replayed.status !== 0) throw new Error('the desktop replay failed: ' + replayed.stderr);
  const expected = JSON.parse(fs.readFileSync(path.join(work, 'desktop.json'), 'utf8'));

  const context = await openBrowser(newProfile(work), {acceptDownloads: true});
  try {
    await (await playedInThePage(context, work, fs.readFileSync(replayFile))).close();
    await watchedInThePage(context, work, replayFile, expected);
  } finally {
    await context.close();
  }
}

runTest('replay_test.js', {workPrefix: 'skyrattler-replays-', site: options.site}, main);
