// ---- Working in slices -------------------------------------------------------------

// Tasks are queued through a message channel: unlike timers, their turns are not
// clamped, and the browser still handles input and paints between them.
var channel = new MessageChannel();
var queued = [];
channel.port1.onmessage = function () {
  queued.shift()();
};
function later(task) {
  queued.push(task);
  channel.port2.postMessage(null);
}

// Calls work() until it returns false, then done(); yields whenever SLICE_MS have
// passed.
function inSlices(work, done) {
  (function slice() {
    var end = performance.now() + SLICE_MS;
    for (var n = 1; ; n++) {
      if (!work()) return done();
      if ((n & 127) === 0 && performance.now() > end) return later(slice);
    }
  })();
}

function forEachInSlices(count, step, done) {
  var i = 0;
  inSlices(function () {
    if (i >= count) return false;
    step(i++);
    return true;
  }, done);
}
