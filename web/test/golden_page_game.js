#!/usr/bin/env node
// A modern game in the page on its real clock, in Debian's Chromium,
// headless, its keys sent through the DevTools protocol: a climb and a bomb
// run, a pause, Esc, a name typed for the table (whose rows all hold -1),
// the results left with Space. The replay the page kept is written out with
// the page's state at the end, for scripts/golden_replays.sh.
//
//   node golden_page_game.js --site DIR --out FILE.skyreplay --state FILE.json
'use strict';

const fs = require('fs');
const {readOptions, check, runTest, siteUrl, newProfile, openBrowser, onPageError, debugState, waitFor, STORAGE,
       fileEntry, inStorage, readEntries, setStorage, keyboard, playModernGame} = require('./support');

const options = readOptions('golden_page_game.js', {
  values: ['site', 'out', 'state'], required: ['site', 'out', 'state'],
  usage: '--site DIR --out FILE.skyreplay --state FILE.json'
});

function lowTable() {
  const table = Buffer.alloc(128 * 48);
  for (let d = 0; d < 3; d++)
    for (let r = 0; r < 5; r++) {
      table.fill(0xff, (6 * r + d) * 128, (6 * r + d) * 128 + 4);
      table.write('Low         ', (6 * r + 3 + d) * 128, 'latin1');
    }
  return table;
}

runTest('golden_page_game.js', {workPrefix: 'skyrattler-golden-page-', site: options.site}, async work => {
  const context = await openBrowser(newProfile(work));
  await setStorage(context, [[STORAGE.folder + 'hiscore.dat', fileEntry(lowTable())]]);
  const page = await context.newPage();
  onPageError(page, e => console.log('page error: ' + e));
  await page.goto(siteUrl('index.html?debug=1'));
  const keys = keyboard(await context.newCDPSession(page), page);
  await page.mouse.click(10, 10);
  await waitFor(page, s => s.Screen === 0 && s.PassNumber > 30, 'menu', 60000);
  const over = await playModernGame(page, keys);
  check('the score made the table, and a name was typed', over.EnteringName);
  await page.waitForTimeout(1500);
  fs.writeFileSync(options.state, JSON.stringify(await debugState(page)));
  const stored = await inStorage(page, readEntries);
  const kept = Object.keys(stored).filter(k => k.startsWith(STORAGE.folder + 'replays/') && k.endsWith('.skyreplay'));
  check('the page kept one replay', kept.length === 1, JSON.stringify(kept));
  if (kept.length === 1) fs.writeFileSync(options.out, Buffer.from(stored[kept[0]].contents));
  await context.close();
});
