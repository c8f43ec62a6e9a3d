// The page's replays: the games the game kept in its folder's replays/
// (which the page's storage keeps between visits, web/storage.js) listed
// below the picture with a link to download each, and a replay watched in
// place of a game:
//   ?replay=NAME       one of the kept replays
//   a file dropped on the page or chosen with the list's button: it is
//   held for this tab (sessionStorage) and the page comes again with
//   ?replay-file=NAME to watch it, as a game starts only once in a page.
// The game itself reads the files (SkyrattlerReplayList, src/shell/page_web.cpp).
(function() {
  'use strict';
  var FOLDER = '/skyrattler';
  var HELD = 'skyrattler replay file';
  var WATCHED = '/watched';
  var MAGIC = 'SKYRPLY\n';
  var MOST_BYTES = 4 << 20;
  var NAME = /^[A-Za-z0-9_-][A-Za-z0-9_.-]{0,99}$/;

  var section = document.getElementById('replays');
  var list = document.getElementById('replay-list');
  var message = document.getElementById('replay-message');
  var chooser = document.getElementById('replay-file');
  var running = false;
  var watching = null;  // the path of the replay this visit watches
  var heldBytes = null;  // a file of the player's, for the game's files

  function tell(text) { message.textContent = text; }

  function two(n) { return (n < 10 ? '0' : '') + n; }
  function dateText(seconds) {
    var d = new Date(seconds * 1000);
    return d.getUTCFullYear() + '-' + two(d.getUTCMonth() + 1) + '-' + two(d.getUTCDate()) + ' ' +
           two(d.getUTCHours()) + ':' + two(d.getUTCMinutes());
  }
  function lengthText(ms) {
    var seconds = Math.floor(ms / 1000);
    return Math.floor(seconds / 60) + ':' + two(seconds % 60);
  }

  function cell(row, text) {
    var td = document.createElement('td');
    td.textContent = text;
    row.appendChild(td);
    return td;
  }

  function show(entries) {
    list.textContent = '';
    entries.slice().reverse().forEach(function(entry) {
      var row = document.createElement('tr');
      row.setAttribute('data-file', entry.file);
      if (entry.unreadable) {
        cell(row, entry.file);
        cell(row, 'unreadable: ' + entry.unreadable).colSpan = 6;
      } else {
        [dateText(entry.date), entry.mode, String(entry.difficulty), String(entry.score), entry.name || '-',
         lengthText(entry.lengthMs)].forEach(function(text) { cell(row, text); });
        var links = cell(row, '');
        var watch = document.createElement('a');
        watch.href = '?replay=' + encodeURIComponent(entry.file);
        watch.textContent = 'Watch';
        var bytes = FS.readFile(FOLDER + '/replays/' + entry.file);
        var download = document.createElement('a');
        download.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
        download.download = entry.file;
        download.textContent = 'Download';
        download.className = 'download';
        links.appendChild(watch);
        links.appendChild(document.createTextNode(' '));
        links.appendChild(download);
      }
      list.appendChild(row);
    });
    if (!entries.length) cell(list.appendChild(document.createElement('tr')), 'None yet: every game is kept here when it ends.').colSpan = 7;
    section.setAttribute('data-count', String(entries.length));
  }

  // Read again while the game runs (never after its end: nothing of it runs then).
  function refresh() {
    if (!running) return;
    try {
      show(JSON.parse(UTF8ToString(Module._SkyrattlerReplayList())));
    } catch (e) {
      tell('The kept replays could not be listed: ' + e);
    }
  }

  function isReplay(name) { return name.indexOf('replays/') === 0; }

  // The storage as the game uses it, telling the list when a replay comes or goes.
  function watchingStorage(keeper) {
    return {
      load: keeper.load,
      store: function(name, bytes) {
        var kept = keeper.store(name, bytes);
        if (isReplay(name)) kept.then(function() { setTimeout(refresh, 0); });
        return kept;
      },
      forget: function(name) {
        keeper.forget(name);
        if (isReplay(name)) setTimeout(refresh, 0);
      }
    };
  }

  function base64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  function plainName(name) {
    var plain = name.replace(/[^A-Za-z0-9_.-]/g, '_').replace(/^[.]+/, '').slice(0, 100);
    return plain || 'dropped.skyreplay';
  }

  // A file of the player's: held for this tab, then watched in a page of its own.
  function watchFile(file) {
    if (file.size > MOST_BYTES) return tell(file.name + ' is too big for a replay.');
    file.arrayBuffer().then(function(buffer) {
      var bytes = new Uint8Array(buffer);
      if (String.fromCharCode.apply(null, bytes.subarray(0, MAGIC.length)) !== MAGIC)
        return tell(file.name + ' is not a replay file.');
      var name = plainName(file.name);
      try {
        sessionStorage.setItem(HELD, JSON.stringify({name: name, bytes: base64(bytes)}));
      } catch (e) {
        return tell('The browser would not hold ' + file.name + ' for this tab: ' + e.message);
      }
      var query = new URLSearchParams(location.search);
      query.delete('replay');
      query.set('replay-file', name);
      location.search = query.toString();
    }, function(error) { tell(file.name + ' could not be read: ' + error); });
  }

  chooser.addEventListener('change', function() {
    if (chooser.files.length) watchFile(chooser.files[0]);
  });
  window.addEventListener('dragover', function(event) { event.preventDefault(); });
  window.addEventListener('drop', function(event) {
    event.preventDefault();
    var files = event.dataTransfer && event.dataTransfer.files;
    if (files && files.length) watchFile(files[0]);
  });

  // The list for a visit of the player's (not the test harness's), and what
  // it watches, from the address: the arguments for the game (none for a
  // game of the player's); an Error says what is wrong with the address.
  function begin(query) {
    section.hidden = false;
    document.documentElement.classList.add('with-replays');
    var kept = query.get('replay'), held = query.get('replay-file');
    if (kept === null && held === null) return [];
    var name = kept !== null ? kept : held;
    if (!NAME.test(name)) throw new Error('"' + name + '" is no replay\'s name');
    if (kept !== null) {
      watching = FOLDER + '/replays/' + name;
    } else {
      var stash = null;
      try { stash = JSON.parse(sessionStorage.getItem(HELD)); } catch (e) { stash = null; }
      if (!stash || stash.name !== name) throw new Error('the file ' + name + ' is no longer held by this tab: drop it again');
      watching = WATCHED + '/' + name;
      heldBytes = fromBase64(stash.bytes);
    }
    return ['--replay', watching, '--dump-state', WATCHED + '/state.json'];
  }

  // Before start-up: the held file in the game's files.
  function prepare() {
    if (!watching) return;
    FS.mkdirTree(WATCHED);
    if (heldBytes) FS.writeFile(watching, heldBytes);
  }

  function started() {
    running = true;
    var name = watching && watching.slice(watching.lastIndexOf('/') + 1);
    if (watching && !FS.analyzePath(watching).exists) tell('No replay ' + name + ' is kept in this browser.');
    else if (watching) tell('Watching ' + name + ': Space pause, Right or F faster, Esc stop.');
    refresh();
  }

  function ended() { running = false; }

  // The state the watched game ended in (written at the end of the replay).
  function finalState() {
    try { return JSON.parse(FS.readFile(WATCHED + '/state.json', {encoding: 'utf8'})); } catch (e) { return null; }
  }

  window.SkyrattlerReplays = {
    watchingStorage: watchingStorage,
    begin: begin,
    prepare: prepare,
    started: started,
    ended: ended,
    finalState: finalState
  };
})();
