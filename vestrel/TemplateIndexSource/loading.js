// ---- Loading ---------------------------------------------------------------------

// The page hands the update block to its index worker as the browser reads it: the
// block stands at the end of the page, in a script that does not run, and its text
// grows while the page is parsed. A block that an ordinary script filled (a template
// that keeps it in the head) is sent as the arrays it left; a line of the block that a
// Save does not write is passed over, and the page says how many were.

// What the page knows of its index, changed only here as the worker's messages come
// in; the other scripts of the page read it.
var loaded = {
  ready: false,   // every row is made, ranked and searchable
  read: 0,        // the entries the worker has made into rows so far
  entries: 0,     // every entry, once ready
  pages: [],      // { name, title }, once ready
  passedOver: 0   // lines of the block that the worker passed over
};
var worker = null;
var sent = 0;         // the characters of the block sent to the worker
var parsed = false;   // the browser has read the whole page

function dataBlock() {
  return document.querySelector('script[type="text/x-index-data"]');
}

function showLoading() {
  var query = input.value.trim();
  var read = loaded.read;
  status.textContent = WORDS.loading(read, query);
}

function load() {
  worker = indexWorker(workerSource());
  worker.onmessage = fromWorker;
  worker.postMessage({ type: "start", base: document.baseURI });
  (function look() {
    if (document.readyState === "loading") {
      sendBlock();
      setTimeout(look, BLOCK_POLL_MS);
    }
  })();
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", blockRead);
  else blockRead();
}

// Sends what the browser has read of the block since the last time.
function sendBlock() {
  var block = dataBlock();
  if (!block) return;
  // The browser grows the block's one text node as it reads; its data is the text
  // itself, where the script's text would be a copy of it.
  var text = block.childNodes.length === 1 ? block.firstChild.data : block.text;
  if (text.length > sent) worker.postMessage({ type: "text", text: text.slice(sent) });
  sent = text.length;
}

function blockRead() {
  parsed = true;
  if (!dataBlock()) {
    // The block ran as an ordinary script: the arrays are filled.
    worker.postMessage({ type: "arrays", arrays: scriptArrays(DEFAULT_NAMES) });
    return;
  }
  sendBlock();
  worker.postMessage({ type: "end" });
}

// The arrays a script left in the page's variables, as texts.
function scriptArrays(names) {
  var data = arraysNamed(window, names);
  Object.keys(data).forEach(function (key) {
    if (Array.isArray(data[key])) data[key] = Array.from(data[key], function (value) { return String(value === undefined ? "" : value); });
  });
  return data;
}

// The worker's messages (protocol.js).
function fromWorker(event) {
  var message = event.data;
  switch (message.type) {
    case "answer":
      answered(message);
      break;
    case "read":
      loaded.read = message.entries;
      if (!loaded.ready) loadingProgress();
      break;
    case "ready":
      whenReady(message);
      break;
    case "pageTitles":
      titlesCame(message.titles);
      break;
  }
}

function whenReady(message) {
  loaded.entries = message.entries;
  loaded.passedOver = message.passedOver;
  loaded.read = message.entries;
  loaded.pages = message.pages;
  var line = document.getElementById("shared-title");
  line.textContent = message.shared;
  line.hidden = !message.shared;
  askTitles(markedPages(message.linktofiles));
}

function finish(marked, titles) {
  loaded.ready = true;
  showContents(marked, titles);
  var pages = loaded.pages.length;
  document.getElementById("all-pages-title").textContent = WORDS.allPages(pages, pages);
  document.getElementById("summary").textContent = WORDS.summary(pages, loaded.entries, loaded.passedOver);
  if (allPages.open) listPages();
  main.removeAttribute("aria-busy");
  search();
}

// ---- The worker ------------------------------------------------------------------

// The worker's source is the page's own script of the type "text/x-index-worker". A
// worker made from it through a Blob address runs from file:// with no server; where
// the browser gives none, or it fails before the index is in, the same source runs in
// the page, fed as a worker would be.
function workerSource() {
  return document.getElementById("index-worker").text;
}

function indexWorker(source) {
  try {
    var made = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
    made.onerror = function (event) {
      event.preventDefault();
      if (!loaded.ready && made === worker) startInPage();
    };
    return made;
  } catch (e) {
    return inPageWorker(source);
  }
}

// The source run in the page, with a message channel between the two sides.
function inPageWorker(source) {
  var channel = new MessageChannel();
  var scope = { onmessage: null, postMessage: function (message) { channel.port1.postMessage(message); } };
  var side = { onmessage: null, terminate: function () { channel.port1.close(); },
    postMessage: function (message) { channel.port2.postMessage(message); } };
  channel.port1.onmessage = function (event) { scope.onmessage(event); };
  channel.port2.onmessage = function (event) { side.onmessage(event); };
  new Function("self", source)(scope);
  return side;
}

// Starts again in the page, with all that the failed worker was sent.
function startInPage() {
  worker.terminate();
  worker = inPageWorker(workerSource());
  worker.onmessage = fromWorker;
  worker.postMessage({ type: "start", base: document.baseURI });
  sent = 0;
  if (parsed) blockRead();
  else sendBlock();
  searchAgain();
}
