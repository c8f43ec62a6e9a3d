// Before the game starts: the browser's storage (IndexedDB) is mounted at
// /persist and every file the game kept on an earlier visit is put back in
// its folder, so that start-up finds it where the desktop would. The game
// keeps a file by writing its copy there and asking the storage to sync.
Module['skyrattlerStore'] = function(file, bytes) {
  var keep = Module['skyrattlerKeep'];
  if (!keep) return true;
  try {
    if (keep.error) throw new Error(keep.error);
    FS.writeFile('/persist/' + file, bytes);
    return true;
  } catch (e) {
    keep.failed(file, String(e.message || e));
    return false;
  }
};
// done(1) once the storage has the copy, done(0) when it refused it.
Module['skyrattlerSync'] = function(file, done) {
  var keep = Module['skyrattlerKeep'];
  if (!keep) return done(1);
  FS.syncfs(false, function(error) {
    if (error) keep.failed(file, String(error.message || error));
    done(error ? 0 : 1);
  });
};
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var keep = Module['skyrattlerKeep'];
  if (!keep) return;
  var folder = Module['skyrattlerFolder'];
  try {
    FS.mkdirTree(folder);
    FS.mkdir('/persist');
    FS.mount(IDBFS, {}, '/persist');
  } catch (e) {
    keep.error = 'the browser storage is not available (' + (e.message || e) + ')';
    return;
  }
  addRunDependency('persist');
  FS.syncfs(true, function(error) {
    if (error) {
      keep.error = 'the browser storage could not be read (' + (error.message || error) + ')';
    } else {
      FS.readdir('/persist').forEach(function(name) {
        if (name === '.' || name === '..') return;
        var from = '/persist/' + name;
        if (FS.isFile(FS.lstat(from).mode)) FS.writeFile(folder + '/' + name, FS.readFile(from));
      });
    }
    removeRunDependency('persist');
  });
});
