#!/usr/bin/env node
// The page's own verifier, in Debian's Chromium, headless, against the
// desktop game's: every golden replay of a release is valid there with the
// desktop's figures and game identity, every forged one (written by the
// suite's forge_replays) is refused for what it is, with the desktop's very
// verdict. The page verifies through its harness (index.html?verify=FILE).
//
//   node verify_test.js --site build-web --game build/skyrattler --archives build --forge build/tests/forge_replays
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {readOptions, check, runTest, siteUrl, serveAlso, newProfile, openBrowser, onPageError, runDesktop,
       harnessOutcome} = require('./support');

const options = readOptions('verify_test.js', {
  values: ['site', 'game', 'archives', 'forge'], skipped: {measure: 0}, required: ['site', 'game', 'archives', 'forge'],
  usage: '--site DIR --game EXE --archives DIR --forge EXE'
});

const GOLDEN = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'replays');
// What the two verdicts must agree on.
const FIELDS = ['valid', 'reason', 'game', 'mode', 'difficulty', 'score', 'name', 'passes', 'soldiers_killed',
                'bombs_dropped', 'bombs_on_target', 'soldiers_missed', 'medal'];

async function pageVerdict(context, name) {
  const page = await context.newPage();
  onPageError(page, e => console.log('page error: ' + e));
  await page.goto(siteUrl('index.html?verify=' + encodeURIComponent(name)));
  const outcome = await harnessOutcome(page, 60000);
  await page.close();
  try {
    return JSON.parse(outcome.printed.join('\n'));
  } catch (e) {
    return {reason: 'no verdict: ' + outcome.printed.join(' ') + ' ' + (outcome.log || []).join(' ')};
  }
}

function desktopVerdict(work, file) {
  const run = runDesktop(options, path.join(work, 'desktop'), ['--verify', file]);
  try {
    return JSON.parse(run.stdout);
  } catch (e) {
    return {reason: 'no verdict: ' + run.stdout + run.stderr};
  }
}

runTest('verify_test.js', {workPrefix: 'skyrattler-verify-', site: options.site}, async work => {
  const forged = path.join(work, 'forged');
  fs.mkdirSync(forged);
  const made = childProcess.spawnSync(options.forge, [forged], {encoding: 'utf8'});
  check('the forged replays are written', made.status === 0, made.stderr);
  serveAlso(GOLDEN);
  serveAlso(forged);
  const replays = fs.readdirSync(GOLDEN).filter(f => f.endsWith('.skyreplay')).sort()
    .map(name => ({name, file: path.join(GOLDEN, name), golden: true}));
  for (const f of JSON.parse(fs.readFileSync(path.join(forged, 'forgeries.json'), 'utf8')))
    replays.push({name: f.name, file: path.join(forged, f.name), golden: false, what: f.what, reason: f.reason});
  const context = await openBrowser(newProfile(work));
  for (const replay of replays) {
    const inPage = await pageVerdict(context, replay.name);
    const desktop = desktopVerdict(work, replay.file);
    const differ = FIELDS.filter(k => JSON.stringify(inPage[k]) !== JSON.stringify(desktop[k]));
    if (replay.golden) {
      check(replay.name + ' is valid in the page as on the desktop', inPage.valid === true && differ.length === 0,
            inPage.reason + ' ' + differ.join(', '));
    } else {
      check(replay.what + ': refused in the page as on the desktop',
            inPage.valid === false && String(inPage.reason).includes(replay.reason) && differ.length === 0,
            inPage.reason + ' / ' + desktop.reason);
    }
  }
  await context.close();
});
