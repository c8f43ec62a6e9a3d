// The score board beside the page. When the page is served by the score
// server itself (skyrattler-scores --web, or scripts/web.sh --serve
// --scores), a line below the picture offers to send the player's finished
// games to this site's board. Nothing is sent until the player ticks it;
// this browser remembers the choice for this site. The game sends each
// finished game with the page's fetch (src/platform/submit_web.cpp), and
// the server's answer shows on that line as it does in the game's console.
(function() {
  'use strict';
  var CHOICE = 'skyrattler send games';
  // The game waits at most this long for the board to answer before it starts.
  var PROBE_MS = 3000;

  var root = document.documentElement;
  var panel = document.getElementById('scores');
  var box = document.getElementById('scores-send');
  var answerLine = document.getElementById('scores-answer');
  var canvas = document.getElementById('canvas');
  var beside = false;
  var running = null;  // the game's module, once it runs

  function remembered() {
    try { return localStorage.getItem(CHOICE) === 'yes'; } catch (e) { return false; }
  }
  function remember(on) {
    try {
      if (on) localStorage.setItem(CHOICE, 'yes');
      else localStorage.removeItem(CHOICE);
    } catch (e) {
      answerLine.textContent = 'This browser will not remember the choice after this visit: ' + e.message;
    }
  }

  // The game is told the page's own origin while the box is ticked, and
  // nothing ("") while it is not.
  function tellGame() {
    var game = running;
    if (!game || !beside || game.skyrattlerEnded) return;
    var url = box.checked ? location.origin : '';
    var length = game.lengthBytesUTF8(url) + 1;
    var at = game._malloc(length);
    game.stringToUTF8(url, at, length);
    game._SkyrattlerUseScoresServer(at);
    game._free(at);
  }

  // The board answers GET /api/scores with its JSON; a plain file server does not.
  function found(board) {
    if (!board || !Array.isArray(board.scores)) return;
    beside = true;
    box.checked = remembered();
    panel.hidden = false;
    root.classList.add('with-scores');
    tellGame();
  }
  var probed = new Promise(function(resolve) {
    var timer = setTimeout(resolve, PROBE_MS);
    fetch('/api/scores', {cache: 'no-store', credentials: 'omit'}).then(function(res) {
      var json = /^application\/json/.test(res.headers.get('Content-Type') || '');
      return res.ok && json ? res.json() : null;
    }).then(found).catch(function() {}).then(function() {
      clearTimeout(timer);
      resolve();
    });
  });

  box.addEventListener('change', function() {
    remember(box.checked);
    tellGame();
    // The game's keys go back to the game, not to the box.
    canvas.focus();
  });

  // Each start of the game (a first visit or Play again) waits for the
  // board's answer, so the games kept from earlier visits and not yet
  // sent go at its start as on the desktop.
  function attach(module) {
    module.skyrattlerScoreAnswer = function(line) { answerLine.textContent = line; };
    module.preRun.push(function() {
      module.addRunDependency('scores');
      probed.then(function() { module.removeRunDependency('scores'); });
    });
    var initialized = module.onRuntimeInitialized;
    module.onRuntimeInitialized = function() {
      running = module;
      tellGame();
      if (initialized) initialized();
    };
    return module;
  }

  window.SkyrattlerScores = {attach: attach};
})();
