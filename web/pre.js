// Before the game starts: every file the game kept in the browser's
// storage on an earlier visit (web/storage.js) is put back in its folder,
// so that start-up finds it where the desktop would. The game keeps a file
// by writing it there and handing the storage a copy.
// done(1) once the storage has the copy, done(0) when it refused it.
Module['skyrattlerStore'] = function(file, bytes, done) {
  var keep = Module['skyrattlerKeep'];
  if (!keep) return done(1);
  keep.store(file, bytes).then(function(kept) { done(kept ? 1 : 0); });
};
Module['skyrattlerForget'] = function(file) {
  var keep = Module['skyrattlerKeep'];
  if (keep) keep.forget(file);
};
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var keep = Module['skyrattlerKeep'];
  if (!keep) return;
  var folder = Module['skyrattlerFolder'];
  FS.mkdirTree(folder);
  addRunDependency('persist');
  keep.load().then(function(files) {
    Object.keys(files).sort().forEach(function(name) {
      var path = folder + '/' + name;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, files[name]);
    });
    removeRunDependency('persist');
  });
});
