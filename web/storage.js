// The game's files in the browser's storage (IndexedDB), between visits.
// Every answer of the storage comes within a second, kept or refused: a
// browser that aborts a write (a full quota is reported that way, at the
// commit) or never answers costs the player a message, not the game. One
// tab at a time holds the storage, as one game at a time holds its folder
// on the desktop; another tab says so and starts when that one is closed.
// Entries that cannot be the game's files are set aside, never restored.
(function() {
  'use strict';
  // The layout of the page's earlier storage (a file system mounted at
  // /persist), so that what a visit kept there is found again.
  var DATABASE = '/persist';
  var VERSION = 21;
  var STORE = 'FILE_DATA';
  var FOLDER = '/persist/';
  var FILE_MODE = 0x81b6;  // a regular file, rw-rw-rw-
  // Entries set aside keep their key behind this, so nothing reads them as
  // the game's files again and a look at the storage still finds them.
  var SET_ASIDE = 'set aside ';
  var ANSWER_MS = 1000;
  var LOCK = 'skyrattler-storage';

  function reason(error) {
    if (!error) return 'the browser aborted it';
    return error.name && error.message ? error.name + ': ' + error.message : String(error.message || error);
  }

  function inTime(promise, what) {
    return new Promise(function(resolve, reject) {
      var timer = setTimeout(function() {
        reject(new Error('the browser\'s storage gave no answer within a second (' + what + ')'));
      }, ANSWER_MS);
      promise.then(function(value) { clearTimeout(timer); resolve(value); },
                   function(error) { clearTimeout(timer); reject(error); });
    });
  }

  function openDatabase() {
    return new Promise(function(resolve, reject) {
      var request = indexedDB.open(DATABASE, VERSION);
      request.onupgradeneeded = function() {
        var database = request.result;
        if (!database.objectStoreNames.contains(STORE))
          database.createObjectStore(STORE).createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = function() { resolve(request.result); };
      request.onerror = function() { reject(request.error); };
      request.onblocked = function() { reject(new Error('another page holds an older form of the storage open')); };
    });
  }

  // Settles when the transaction commits, or with why it did not.
  function committed(transaction) {
    return new Promise(function(resolve, reject) {
      transaction.oncomplete = function() { resolve(); };
      transaction.onabort = function() { reject(transaction.error); };
    });
  }

  // The files of the game's folder itself, and its replays in replays/.
  function keptName(name) {
    var parts = /^(?:replays\/)?([A-Za-z0-9_.-]+)$/.exec(name);
    return !!parts && !/^\.\.?$/.test(parts[1]);
  }

  // What is wrong with an entry as one of the game's files, or null.
  function damage(key, entry) {
    if (typeof key !== 'string' || key.indexOf(FOLDER) !== 0 || key.length === FOLDER.length)
      return 'it lies outside the game\'s folder';
    if (!keptName(key.slice(FOLDER.length))) return 'it lies in a folder that the storage does not hold';
    if (!entry || typeof entry !== 'object') return 'it has no description';
    if (!(entry.timestamp instanceof Date) || isNaN(entry.timestamp.getTime())) return 'its time is not a date';
    if (typeof entry.mode !== 'number' || (entry.mode & 0xf000) !== 0x8000) return 'it is not a file but a folder or the like';
    if (!(entry.contents instanceof Uint8Array)) return 'it has no contents';
    return null;
  }

  function readAll(database) {
    var transaction = database.transaction(STORE, 'readonly');
    var entries = [];
    var cursor = transaction.objectStore(STORE).openCursor();
    cursor.onsuccess = function() {
      var at = cursor.result;
      if (!at) return;
      entries.push({key: at.key, value: at.value});
      at.continue();
    };
    return committed(transaction).then(function() { return entries; });
  }

  function setAside(database, damaged) {
    var transaction = database.transaction(STORE, 'readwrite');
    var store = transaction.objectStore(STORE);
    var when = new Date().toISOString();
    damaged.forEach(function(entry) {
      store.put({key: entry.key, value: entry.value, why: entry.why}, SET_ASIDE + when + ' ' + String(entry.key));
      store.delete(entry.key);
    });
    return committed(transaction);
  }

  // The storage for one page; report(text) shows the page's messages.
  function keeper(report) {
    var database = null;
    // The names the storage holds: a deleted file of any other name (the
    // game's scratch files) costs it nothing.
    var held = {};

    // The kept files by name (a failed read gives none: the defaults).
    function load() {
      database = inTime(openDatabase(), 'opening it');
      var read = database.then(function(opened) { return inTime(readAll(opened), 'reading it'); });
      return read.then(function(entries) {
        var files = {}, damaged = [];
        entries.forEach(function(entry) {
          if (typeof entry.key === 'string' && entry.key.indexOf(SET_ASIDE) === 0) return;
          var why = damage(entry.key, entry.value);
          if (why) damaged.push({key: entry.key, value: entry.value, why: why});
          else {
            files[entry.key.slice(FOLDER.length)] = entry.value.contents;
            held[entry.key.slice(FOLDER.length)] = true;
          }
        });
        damaged.forEach(function(entry) {
          report('A damaged entry of this browser\'s storage was set aside (' + String(entry.key) + ': ' + entry.why +
                 '); the game uses its defaults in its place');
        });
        if (!damaged.length) return files;
        return database.then(function(opened) { return inTime(setAside(opened, damaged), 'setting entries aside'); })
          .catch(function(error) { report('The damaged entries could not be set aside: ' + reason(error)); })
          .then(function() { return files; });
      }).catch(function(error) {
        report('The browser\'s storage could not be read (' + reason(error) +
               '): the game starts with the default high scores and settings');
        return {};
      });
    }

    // True once the storage has the copy; false, after saying why, when it
    // refused it or gave no answer in time.
    function store(name, bytes) {
      held[name] = true;
      if (!database) database = inTime(openDatabase(), 'opening it');
      var write = database.then(function(opened) {
        var transaction = opened.transaction(STORE, 'readwrite');
        transaction.objectStore(STORE).put({timestamp: new Date(), mode: FILE_MODE, contents: bytes}, FOLDER + name);
        return inTime(committed(transaction), 'writing ' + name);
      });
      return write.then(function() { return true; }, function(error) {
        report('Could not keep ' + name + ' in this browser\'s storage: ' + reason(error));
        return false;
      });
    }

    // A file the game deleted goes from the storage too; nothing waits
    // for it, and a refusal is only said (the file comes back next visit).
    function forget(name) {
      if (!held[name]) return;
      delete held[name];
      if (!database) database = inTime(openDatabase(), 'opening it');
      database.then(function(opened) {
        var transaction = opened.transaction(STORE, 'readwrite');
        transaction.objectStore(STORE).delete(FOLDER + name);
        return inTime(committed(transaction), 'deleting ' + name);
      }).catch(function(error) { report('Could not delete ' + name + ' from this browser\'s storage: ' + reason(error)); });
    }

    return {load: load, store: store, forget: forget};
  }

  // Resolves, with the function that lets go again, once this tab holds
  // the storage; waiting() is told when another tab holds it now. A
  // browser without locks (a page not served securely) cannot tell.
  function claim(waiting) {
    if (!navigator.locks) return Promise.resolve(function() {});
    return new Promise(function(resolve) {
      function held() {
        return new Promise(function(letGo) { resolve(letGo); });
      }
      navigator.locks.request(LOCK, {ifAvailable: true}, function(lock) { return lock ? held() : false; })
        .then(function(taken) {
          if (taken !== false) return;
          waiting();
          navigator.locks.request(LOCK, held);
        });
    });
  }

  window.SkyrattlerStorage = {keeper: keeper, claim: claim};
})();
