// The touch controls of the page: a pad and buttons that hold the game's
// keys as the keyboard would, taps on the picture that choose menu rows,
// and a hidden text field that opens the phone's own keyboard for the
// high-score name. They appear once the page is touched, so a keyboard or
// pad player never sees them. Every key goes into the game's key table
// through the calls of src/shell/page_web.cpp.
(function() {
  'use strict';
  var KEY = {up: 0xC8, down: 0xD0, left: 0xCB, right: 0xCD, space: 0x39, enter: 0x1C, escape: 0x01, back: 0x0E,
             shift: 0x2A};
  // The game's scan codes of the letters a to z and the digits 0 to 9.
  var LETTERS = [0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19,
                 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C];
  var DIGITS = [0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A];
  // The screens as SkyrattlerScreen() numbers them.
  var SCREENS = ['none', 'menu', 'about', 'flying', 'results', 'name', 'classic-title', 'classic-game', 'classic-over'];
  var NAME_LENGTH = 12;

  var canvas = document.getElementById('canvas');
  var field = document.getElementById('name-field');
  var nameButton = document.querySelector('[data-action="name"]');

  function game() {
    var module = window.Module;
    return module && module.calledRun && !module.skyrattlerEnded ? module : null;
  }

  // Each key is held while any finger holds it.
  var holders = {};
  function hold(code, down) {
    var count = (holders[code] || 0) + (down ? 1 : -1);
    holders[code] = Math.max(0, count);
    var module = game();
    if (module && (count === 1 && down || count === 0 && !down)) module._SkyrattlerHoldKey(code, down ? 1 : 0);
  }
  function releaseAll() {
    fingers.forEach(function(finger) { finger.codes.forEach(function(code) { hold(code, false); }); });
    fingers.clear();
  }

  // Presses that must reach the game one pass apart (a menu row's arrows
  // and Enter, typed letters): each waits until two passes have gone since
  // the last, so that the game sees it down once and up again between.
  var queue = [];
  var nextPass = 0;
  function feed() {
    var module = game();
    if (module) {
      if (queue.length && module.skyrattlerPasses >= nextPass) {
        queue.shift()(module);
        nextPass = module.skyrattlerPasses + 2;
      }
      showScreen(SCREENS[module._SkyrattlerScreen()] || 'none');
    } else {
      queue.length = 0;
    }
    requestAnimationFrame(feed);
  }
  function tap(code, shifted) {
    queue.push(function(module) {
      if (shifted) module._SkyrattlerHoldKey(KEY.shift, 1);
      module._SkyrattlerTapKey(code);
    });
    if (shifted) queue.push(function(module) { module._SkyrattlerHoldKey(KEY.shift, 0); });
  }

  var shown = '';
  function showScreen(name) {
    if (name === shown) return;
    shown = name;
    document.body.setAttribute('data-screen', name);
    if (name !== 'name' && document.activeElement === field) field.blur();
  }

  // The pad: the direction of a finger from its middle, diagonals too; a
  // finger near the middle holds nothing.
  function padCodes(pad, x, y) {
    var box = pad.getBoundingClientRect();
    var dx = (x - box.left) / box.width * 2 - 1, dy = (y - box.top) / box.height * 2 - 1;
    var codes = [];
    if (Math.hypot(dx, dy) < 0.25) return codes;
    if (dx < -0.38) codes.push(KEY.left);
    if (dx > 0.38) codes.push(KEY.right);
    if (dy < -0.38) codes.push(KEY.up);
    if (dy > 0.38) codes.push(KEY.down);
    return codes;
  }
  function codesAt(x, y) {
    var under = document.elementFromPoint(x, y);
    if (!under) return [];
    var pad = under.closest('#pad');
    if (pad) return padCodes(pad, x, y);
    var button = under.closest('[data-code]');
    return button ? [parseInt(button.getAttribute('data-code'), 16)] : [];
  }

  // Each finger holds what lies under it now: sliding from one button to
  // another lets the first go and presses the second, as on a real pad.
  var fingers = new Map();
  function moveFinger(touch) {
    var finger = fingers.get(touch.identifier);
    if (!finger) return;
    var now = codesAt(touch.clientX, touch.clientY);
    finger.codes.forEach(function(code) { if (now.indexOf(code) < 0) hold(code, false); });
    now.forEach(function(code) { if (finger.codes.indexOf(code) < 0) hold(code, true); });
    finger.codes = now;
  }
  function endFinger(touch) {
    var finger = fingers.get(touch.identifier);
    if (!finger) return;
    finger.codes.forEach(function(code) { hold(code, false); });
    fingers.delete(touch.identifier);
    if (finger.onPicture && Math.hypot(touch.clientX - finger.x, touch.clientY - finger.y) < 24)
      pressPicture(touch.clientX, touch.clientY);
  }

  // A tap on the picture: the keys the game makes of it, at game pixels.
  function pressPicture(x, y) {
    var module = game();
    if (!module) return;
    if (shown === 'name') return openKeyboard();
    var box = canvas.getBoundingClientRect();
    var at = module._SkyrattlerPointerPress(Math.floor((x - box.left) / box.width * 640),
                                            Math.floor((y - box.top) / box.height * 480));
    for (var i = at; module.HEAPU8[i]; i++) tap(module.HEAPU8[i], false);
  }

  // The page's own controls (Play again, the score board's box, the replay
  // list's links) take a tap as a click; everything else plays the game.
  function pagesOwn(target) {
    return target === field || !!(target.closest && target.closest('#again, #scores, #replays'));
  }

  document.addEventListener('touchstart', function(event) {
    document.body.classList.add('touched');
    if (pagesOwn(event.target)) return;
    event.preventDefault();
    Array.prototype.forEach.call(event.changedTouches, function(touch) {
      var under = document.elementFromPoint(touch.clientX, touch.clientY);
      if (under && under.closest('[data-action="name"]')) return openKeyboard();
      fingers.set(touch.identifier, {codes: [], x: touch.clientX, y: touch.clientY, onPicture: under === canvas});
      moveFinger(touch);
    });
  }, {passive: false});
  document.addEventListener('touchmove', function(event) {
    if (!pagesOwn(event.target)) event.preventDefault();
    Array.prototype.forEach.call(event.changedTouches, moveFinger);
  }, {passive: false});
  ['touchend', 'touchcancel'].forEach(function(kind) {
    document.addEventListener(kind, function(event) {
      if (!pagesOwn(event.target)) event.preventDefault();
      Array.prototype.forEach.call(event.changedTouches, endFinger);
    }, {passive: false});
  });
  // Away from the page no finger is known to be down any more.
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', function() { if (document.hidden) releaseAll(); });

  // The name: typed into the field, whose changes are sent as the key
  // presses that type them (letters and digits, a space, a deletion).
  function openKeyboard() {
    field.value = '';
    field.focus();
  }
  function typeCharacter(c) {
    var lower = c.toLowerCase();
    if (lower >= 'a' && lower <= 'z') tap(LETTERS[lower.charCodeAt(0) - 97], c !== lower);
    else if (c >= '0' && c <= '9') tap(DIGITS[c.charCodeAt(0) - 48], false);
    else if (c === ' ') tap(KEY.space, false);
  }
  field.addEventListener('input', function() {
    var typed = field.value.replace(/[^A-Za-z0-9 ]/g, '').slice(0, NAME_LENGTH);
    var before = field.getAttribute('data-sent') || '';
    var same = 0;
    while (same < before.length && same < typed.length && before[same] === typed[same]) same++;
    for (var i = before.length; i > same; i--) tap(KEY.back, false);
    Array.prototype.forEach.call(typed.slice(same), typeCharacter);
    field.value = typed;
    field.setAttribute('data-sent', typed);
  });
  field.addEventListener('focus', function() { field.value = ''; field.setAttribute('data-sent', ''); });
  // The field's keys are the field's: the game hears only what it types.
  ['keydown', 'keyup', 'keypress'].forEach(function(kind) {
    field.addEventListener(kind, function(event) {
      event.stopPropagation();
      if (kind === 'keydown' && event.key === 'Enter') {
        event.preventDefault();
        tap(KEY.enter, false);
        field.blur();
      }
    });
  });
  nameButton.addEventListener('click', openKeyboard);

  requestAnimationFrame(feed);
})();
