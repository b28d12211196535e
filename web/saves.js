// Saved progress on the browser's storage: IndexedDB mounted where the game keeps its data
// folder, read once before the game starts and written back after every committed change.
Module.blSavesReady = 0;
Module.blMountSaves = function (dir) {
  if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  FS.syncfs(true, function (err) {
    if (err) console.error("saves: cannot read the browser store: " + err);
    Module.blSavesReady = 1;
  });
  // Caches written outside a committed change (the navigation mesh) go out when the page is
  // hidden or left.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") Module.blFlush();
  });
  window.addEventListener("pagehide", function () { Module.blFlush(); });
};
// One write at a time; a request made during a write runs once it ends.
Module.blFlushing = false;
Module.blFlushAgain = false;
Module.blFlushCount = 0;
Module.blFlush = function () {
  if (Module.blFlushing) {
    Module.blFlushAgain = true;
    return;
  }
  Module.blFlushing = true;
  FS.syncfs(false, function (err) {
    Module.blFlushing = false;
    Module.blFlushCount++;
    if (err) console.error("saves: cannot write the browser store: " + err);
    if (Module.blFlushAgain) {
      Module.blFlushAgain = false;
      Module.blFlush();
    }
  });
};
