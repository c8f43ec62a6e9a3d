#!/usr/bin/env node
// The page served by the score server itself, in Debian's Chromium,
// headless: the server runs on 127.0.0.1 with a throw-away SQLite store and
// the page's folder, the page offers its board only there, sends nothing
// until the player ticks the box, and then a game played by the harness is
// sent, its answer shown below the picture and in the game's console, and
// listed on the board (JSON and HTML) at its verified score. The page's
// service worker keeps it under /game/. --shots DIR writes pictures of the
// page and the board.
//
//   node scores_test.js --site build-web --scores build/skyrattler-scores --game build/skyrattler [--shots DIR]
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const {readOptions, check, runTest, newProfile, openBrowser, onPageError, harnessOutcome} = require('./support');

const options = readOptions('scores_test.js', {
  values: ['site', 'scores', 'game', 'shots'], flags: ['measure'], skipped: {archives: 1},
  required: ['site', 'scores', 'game'], usage: '--site DIR --scores EXE --game EXE [--shots DIR]'
});
// Nothing of this is measured.
if (options.measure) process.exit(0);

// The whole test, server and browser, ends within this, passed or not.
const LIMIT_MS = 240000;
// The harness game of the desktop's submission test: a modern game at the
// first difficulty that ends (score 0) and is left at pass 1010.
const KEYS = '10 RETURN down\n12 RETURN up\n100 UP down\n160 UP up\n170 RIGHT down\n200 SPACE down\n' +
             '400 SPACE up\n420 RIGHT up\n430 LEFT down\n600 SPACE down\n700 SPACE up\n800 LEFT up\n' +
             '900 ESCAPE down\n902 ESCAPE up\n1010 SPACE down\n1012 SPACE up\n';
const GAME = 'seed=3&frames=1100&keys=scores.keys';
const ANSWER = /^Score server: (\S+\.skyreplay) accepted with score 0, rank 1 on the modern board at difficulty 1$/;

// The page's folder as the web build wrote it, with the harness's key script beside it.
function pageFolder(work) {
  const site = path.join(work, 'site');
  fs.mkdirSync(site);
  for (const name of fs.readdirSync(options.site)) {
    const from = path.join(options.site, name);
    if (fs.statSync(from).isFile()) fs.copyFileSync(from, path.join(site, name));
  }
  fs.writeFileSync(path.join(site, 'scores.keys'), KEYS);
  return site;
}

// Resolves with the server's process and port once it listens.
function startServer(work, site) {
  const server = childProcess.spawn(options.scores, [
    '--listen', '127.0.0.1:0', '--db', path.join(work, 'scores.db'), '--web', site, '--verifier', options.game,
    '--per-minute', '1000', '--workers', '1'
  ], {stdio: ['ignore', 'pipe', fs.openSync(path.join(work, 'server.log'), 'a')]});
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', chunk => {
      out += chunk;
      const port = /listening on http:\/\/127\.0\.0\.1:([0-9]+)\//.exec(out);
      if (port) resolve({process: server, port: Number(port[1])});
    });
    server.on('exit', code => reject(new Error('the score server ended (' + code + ') before it listened: ' + out)));
  });
}

function stopServer(server) {
  if (!server || server.process.exitCode !== null) return Promise.resolve();
  return new Promise(resolve => {
    const timer = setTimeout(() => server.process.kill('SIGKILL'), 10000);
    server.process.on('exit', () => { clearTimeout(timer); resolve(); });
    server.process.kill('SIGTERM');
  });
}

function get(base, address) {
  return new Promise((resolve, reject) => {
    http.get(base + address, response => {
      const chunks = [];
      response.on('data', chunk => chunks.push(chunk));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers,
                                        body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

async function board(base) {
  const answer = await get(base, 'api/scores?mode=modern&difficulty=1');
  return JSON.parse(answer.body.toString('utf8')).scores;
}

async function harnessGame(page, base) {
  await page.goto(base + 'game/index.html?' + GAME);
  const result = await harnessOutcome(page, 120000);
  result.answer = await page.textContent('#scores-answer');
  return result;
}

async function shot(page, name) {
  if (!options.shots) return;
  fs.mkdirSync(options.shots, {recursive: true});
  await page.screenshot({path: path.join(options.shots, name)});
  console.log('picture: ' + path.join(options.shots, name));
}

// The board is offered only by the server of this page, and the box starts unticked.
async function offersTheBoard(page, base) {
  await page.goto(base + 'game/');
  await page.waitForSelector('#scores:not([hidden])', {timeout: 20000});
  check('the page served by the score server offers its board below the picture, unticked',
        !(await page.isChecked('#scores-send')) &&
        await page.evaluate(() => document.getElementById('scores').getBoundingClientRect().top >=
                                  document.getElementById('canvas').getBoundingClientRect().bottom));
  const scope = await page.evaluate(() => navigator.serviceWorker.ready.then(r => r.scope));
  check('the page\'s service worker keeps it under /game/', scope === base + 'game/', scope);
  await page.reload();
  const kept = await page.evaluate(() => !!navigator.serviceWorker.controller);
  check('a later visit comes from the worker\'s copy', kept);
}

async function run(context, base) {
  const page = await context.newPage();
  const errors = [];
  onPageError(page, e => errors.push(e));

  const before = await harnessGame(page, base);
  check('unticked, a finished game is not sent', before.exitCode === 0 && before.answer === '' &&
        (await board(base)).length === 0, before.answer);

  await offersTheBoard(page, base);
  await page.check('#scores-send');
  check('the box is ticked above the start screen, which it leaves waiting, and gives the keys to the game',
        await page.evaluate(() => !document.getElementById('start').hidden && !Module.calledRun &&
                                  document.activeElement && document.activeElement.id === 'canvas'));

  const game = await harnessGame(page, base);
  const answered = ANSWER.exec(game.answer);
  check('ticked, the finished game is sent and its answer shows below the picture', answered !== null, game.answer);
  const consoleHistory = JSON.stringify(JSON.parse(game.state));
  check('the same answer is a line of the game\'s console', consoleHistory.includes(game.answer), game.answer);
  await shot(page, 'page-answered.png');

  const rows = await board(base);
  const row = rows.find(r => answered && r.score === 0 && r.passes === 1001);
  check('the board lists the game once at its verified score', rows.length === 1 && !!row, JSON.stringify(rows));
  const replay = row ? await get(base, 'api/replays/' + row.id) : null;
  check('its replay can be fetched from the board',
        !!replay && replay.status === 200 && replay.body.subarray(0, 8).toString('latin1') === 'SKYRPLY\n');

  await page.goto(base);
  const listed = row && await page.$('a[href="/api/replays/' + row.id + '"]');
  const cells = listed ? await page.$$eval('table tr', trs => trs.map(tr => tr.textContent)) : [];
  check('the board page lists it with a link to its replay', !!listed && cells.some(c => /^1\s*0\s*1001/.test(c)),
        JSON.stringify(cells));
  await shot(page, 'board.png');

  check('no errors on the page', errors.length === 0, errors.join('; '));
  await page.close();
}

let server = null;
const limit = setTimeout(() => {
  console.error('scores_test.js: still running after ' + LIMIT_MS / 1000 + ' s: stopped');
  if (server) server.process.kill('SIGKILL');
  process.exit(1);
}, LIMIT_MS);
runTest('scores_test.js', {workPrefix: 'skyrattler-scores-page-'}, async work => {
  try {
    server = await startServer(work, pageFolder(work));
    const base = 'http://127.0.0.1:' + server.port + '/';
    const context = await openBrowser(newProfile(work));
    try {
      await run(context, base);
    } finally {
      await context.close();
    }
  } finally {
    await stopServer(server);
    clearTimeout(limit);
  }
});
