// The page around the game: loads it, waits for the player's first gesture
// (which lets the page make sound) before the game starts, keeps the game's
// keys from scrolling the page, offers to play again after "Exit", keeps
// its files for offline visits (sw.js), and runs the test harness when the
// address asks for it:
//   ?seed=N&frames=N&keys=FILE&screenshot=N[&clock=MS][&keep=1]
// (FILE is a key script served beside the page). The harness runs headless
// on the virtual clock; at the end window.skyrattlerHarness holds the state
// dump and the screenshot for the test driver. ?verify=FILE verifies a
// replay served beside the page, as --verify does: window.skyrattlerHarness
// then holds the lines the game printed (the verdict). With ?debug=1 the page's
// window.skyrattlerDebug reads the running game's state dump and screen.
// ?replay=NAME watches a kept replay instead of a game (web/replays.js).
(function() {
  'use strict';
  var folder = '/skyrattler';
  var statusLine = document.getElementById('status');
  var canvas = document.getElementById('canvas');

  function say(text, fault) {
    statusLine.textContent = text;
    statusLine.className = fault ? 'fault' : '';
  }

  // Only plain whole numbers and plain file names come in from the address:
  // nothing in it can point the page at another folder or another site.
  var query = new URLSearchParams(location.search);
  function whole(name) {
    var text = query.get(name);
    if (text === null) return null;
    if (!/^[0-9]{1,9}$/.test(text)) throw new Error('"' + name + '" must be a whole number, not "' + text + '"');
    return text;
  }
  function fileName(name) {
    var text = query.get(name);
    if (text === null) return null;
    if (!/^[A-Za-z0-9_-][A-Za-z0-9_.-]{0,99}$/.test(text)) throw new Error('"' + name + '" must be a plain file name beside the page');
    return text;
  }

  var harness = null;
  try {
    var asked = ['seed', 'frames', 'keys', 'screenshot', 'verify'].some(function(name) { return query.has(name); });
    if (asked) {
      harness = {
        seed: whole('seed'),
        frames: whole('frames'),
        keys: fileName('keys'),
        screenshot: whole('screenshot'),
        verify: fileName('verify'),
        clock: whole('clock') || '16',
        keep: query.get('keep') === '1'
      };
    }
    var watchArguments = harness ? [] : SkyrattlerReplays.begin(query);
  } catch (e) {
    say((harness ? 'Harness: ' : 'Replay: ') + e.message, true);
    if (harness) window.skyrattlerHarness = {done: true, exitCode: 2, error: e.message};
    return;
  }

  var args = ['--data-dir', folder];
  var log = [], printed = [];
  if (harness && harness.verify !== null) {
    args.push('--verify', '/harness/' + harness.verify);
  } else if (harness) {
    args.push('--headless', '--virtual-clock', harness.clock, '--dump-state', '/harness/state.json');
    if (harness.seed !== null) args.push('--seed', harness.seed);
    if (harness.frames !== null) args.push('--frames', harness.frames);
    if (harness.keys !== null) args.push('--keys', '/harness/' + harness.keys);
    if (harness.screenshot !== null) args.push('--screenshot', harness.screenshot + ':/harness/shot.png');
    // A harness run on the storage keeps the settings too, as a visit does.
    if (harness.keep) args.push('--settings', folder + '/settings.cfg');
  }
  args = args.concat(watchArguments);

  var keep = SkyrattlerReplays.watchingStorage(SkyrattlerStorage.keeper(function(text) {
    console.error(text);
    log.push(text);
    say(text, true);
  }));
  var letGoOfStorage = function() {};

  function base64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function readOrNull(path, how) {
    try { return FS.readFile(path, how); } catch (e) { return null; }
  }

  var ended = false;
  function finished(code, error) {
    ended = true;
    SkyrattlerReplays.ended();
    letGoOfStorage();
    Module.skyrattlerEnded = true;
    if (harness) {
      var shot = readOrNull('/harness/shot.png');
      window.skyrattlerHarness = {
        done: true,
        exitCode: code,
        error: error || null,
        state: readOrNull('/harness/state.json', {encoding: 'utf8'}),
        printed: printed,
        screenshot: shot ? base64(shot) : null,
        log: log,
        loadedMs: Module.skyrattlerStarted,
        endedMs: performance.now()
      };
      if (error || !statusLine.classList.contains('fault'))
        say(error ? 'Harness: ' + error : 'Harness run ended (exit code ' + code + ').', !!error || code !== 0);
      if (shot) {
        var picture = new Image();
        picture.className = 'harness';
        picture.src = 'data:image/png;base64,' + window.skyrattlerHarness.screenshot;
        canvas.replaceWith(picture);
      }
      return;
    }
    if (error) {
      say('The game stopped: ' + error, true);
    } else if (code !== 0) {
      // A fatal error leaves its report in the log, which the page shows
      // in the browser's console since no folder outlives the page.
      var report = readOrNull(folder + '/debug.txt', {encoding: 'utf8'});
      if (report) console.error('debug.txt:\n' + report);
      if (!statusLine.classList.contains('fault')) say('The game stopped after an error (the report is in the browser\'s console). Reload the page to play again.', true);
    } else if (!statusLine.classList.contains('fault')) {
      document.getElementById('again').hidden = false;
    }
  }

  // The game is started anew in the same page, as on a first visit.
  document.getElementById('again').addEventListener('click', function(event) {
    event.currentTarget.hidden = true;
    ended = false;
    // The game's script keeps its run-time in the page's globals, and a
    // second load of it declares them again without clearing the flag that
    // says the program already ran.
    window.calledRun = undefined;
    Module = window.Module = SkyrattlerScores.attach(newModule());
    start();
  });

  var waitingForGesture = !harness;
  // Set once the player has started a game in this page: from then on a
  // newer build waits for the next visit (Play again keeps the page).
  var begun = false;
  var Module;
  function newModule() { return {
    arguments: args,
    canvas: canvas,
    skyrattlerFolder: folder,
    skyrattlerKeep: harness && !harness.keep ? null : keep,
    skyrattlerPasses: 0,
    preRun: [function() {
      if (waitingForGesture) {
        addRunDependency('gesture');
        Module.skyrattlerHeld = true;
      }
      Module.skyrattlerStarted = performance.now();
      FS.mkdirTree('/harness');
      if (harness && harness.keysText !== undefined) FS.writeFile('/harness/' + harness.keys, harness.keysText);
      if (harness && harness.verifyBytes !== undefined) FS.writeFile('/harness/' + harness.verify, harness.verifyBytes);
      SkyrattlerReplays.prepare();
    }],
    print: function(text) { log.push(text); printed.push(text); console.log(text); },
    printErr: function(text) { log.push(text); console.warn(text); },
    setStatus: function(text) {
      if (!ended && !statusLine.classList.contains('fault')) say(text.replace(/\(([0-9]+)\/([0-9]+)\)/, function(all, done, total) {
        return '(' + Math.round(done / 1048576 * 10) / 10 + ' of ' + Math.round(total / 1048576 * 10) / 10 + ' MB)';
      }));
    },
    onRuntimeInitialized: function() {
      if (!ended && !statusLine.classList.contains('fault')) say('');
      if (!harness) SkyrattlerReplays.started();
    },
    onExit: function(code) { finished(code, null); },
    onAbort: function(reason) { finished(1, String(reason)); }
  }; }
  Module = window.Module = SkyrattlerScores.attach(newModule());

  // The game waits behind the start screen for the first gesture, so that
  // its logo and tune come after it, with sound.
  var startScreen = document.getElementById('start');
  startScreen.hidden = !waitingForGesture;
  function gesture(event) {
    // The score board's line stays the page's: ticking its box starts nothing.
    if (!waitingForGesture || event.target.closest && event.target.closest('#scores')) return;
    waitingForGesture = false;
    begun = true;
    startScreen.hidden = true;
    canvas.focus();
    if (Module.skyrattlerHeld) {
      Module.skyrattlerHeld = false;
      removeRunDependency('gesture');
    }
  }
  ['keydown', 'pointerdown', 'touchstart'].forEach(function(kind) { window.addEventListener(kind, gesture, true); });

  if (query.get('debug') === '1') {
    window.skyrattlerDebug = {
      // Only a started game has its state: a new one (Play again) is looked
      // at once its run has begun, not while its module is still being made.
      // After a watched replay, the state it ended in.
      state: function() {
        var watched = ended && SkyrattlerReplays.finalState();
        if (watched) return watched;
        if (!Module.calledRun || Module.skyrattlerEnded) throw new Error('no game is running');
        return JSON.parse(UTF8ToString(Module._SkyrattlerStateDump()));
      },
      screen: function() { return document.body.getAttribute('data-screen'); }
    };
  }

  // Browsers let a page make sound only after a gesture of the player: the
  // first key press, click or touch starts it, and the game is silent until
  // then. An output the game let rest is the game's to wake.
  function startSound() {
    var sdl = Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (context && context.state !== 'running' && !Module.skyrattlerSoundResting) context.resume();
  }
  ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function(kind) {
    window.addEventListener(kind, startSound, true);
  });

  // The game's keys play the game, not the page: no scrolling, no find bar,
  // no going back. Alt+Enter asks for the whole screen, as on the desktop.
  var gameKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'PageUp', 'PageDown', 'Home', 'End',
                  'Backspace', 'Tab', 'F1', 'F2', 'F3', 'Quote', 'Slash', 'Backquote', 'Enter', 'Pause'];
  // The browser's own keys (reload, full screen, closing the tab and the
  // like) are the browser's: the game never hears them, so nothing keeps them.
  var browserKeys = ['F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11', 'F12'];
  function browserKey(event) {
    return event.ctrlKey || event.metaKey || browserKeys.indexOf(event.code) >= 0;
  }
  ['keydown', 'keyup', 'keypress'].forEach(function(kind) {
    window.addEventListener(kind, function(event) { if (browserKey(event)) event.stopImmediatePropagation(); }, true);
  });
  window.addEventListener('keydown', function(event) {
    if (browserKey(event) || event.target.id === 'name-field') return;
    if (event.altKey && event.code === 'Enter') {
      if (document.fullscreenElement) document.exitFullscreen();
      else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
      event.preventDefault();
      return;
    }
    if (gameKeys.indexOf(event.code) >= 0) event.preventDefault();
  }, true);
  // The end of the program unwinds the stack by an exception of its own.
  window.addEventListener('error', function(event) {
    if (event.error && event.error.name === 'ExitStatus') event.preventDefault();
  });
  canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });

  // The page's files are kept for visits without a network. A build newer
  // than the one kept takes over at once while the game has not begun (the
  // page is loaded again, whole, from it), else at the next visit.
  if ('serviceWorker' in navigator && !harness) {
    var hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function() {
      if (hadWorker && !begun) location.reload();
    });
    navigator.serviceWorker.register('sw.js').then(function(registration) {
      function takeOver(worker) {
        if (hadWorker && worker && !begun) worker.postMessage('take over');
      }
      takeOver(registration.waiting);
      registration.addEventListener('updatefound', function() {
        var worker = registration.installing;
        worker.addEventListener('statechange', function() { if (worker.state === 'installed') takeOver(worker); });
      });
    }).catch(function(e) { console.warn('The page cannot be kept for offline visits: ' + e); });
  }

  function load() {
    var script = document.createElement('script');
    script.src = 'skyrattler.js';
    script.onerror = function() { say('The game could not be loaded (skyrattler.js).', true); };
    document.body.appendChild(script);
  }
  // A second tab waits for the first one's end, which would otherwise
  // write its high scores over the second's (or the other way round).
  function start() {
    if (!Module.skyrattlerKeep) return load();
    SkyrattlerStorage.claim(function() {
      say('The game is open in another tab or window of this browser already: it starts here once that one is closed.');
    }).then(function(letGo) {
      letGoOfStorage = letGo;
      say('Loading\u2026');
      load();
    });
  }

  // The harness's file beside the page: a key script, or a replay to verify.
  function fetchBeside(name, what, read) {
    return fetch(name, {cache: 'no-store'}).then(function(response) {
      if (!response.ok) throw new Error(what + ' "' + name + '" not found beside the page');
      return read(response);
    });
  }
  var fetched = null;
  if (harness && harness.keys !== null) {
    fetched = fetchBeside(harness.keys, 'key script', function(r) { return r.text(); })
      .then(function(text) { harness.keysText = text; });
  } else if (harness && harness.verify !== null) {
    fetched = fetchBeside(harness.verify, 'replay', function(r) { return r.arrayBuffer(); })
      .then(function(bytes) { harness.verifyBytes = new Uint8Array(bytes); });
  }
  if (fetched) {
    fetched.then(start).catch(function(e) {
      say('Harness: ' + e.message, true);
      window.skyrattlerHarness = {done: true, exitCode: 2, error: e.message};
    });
  } else {
    start();
  }
})();
