// Before the game starts: the browser's storage (IndexedDB) is mounted at
// /persist and every file the game kept on an earlier visit is put back in
// its folder, so that start-up finds it where the desktop would.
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
