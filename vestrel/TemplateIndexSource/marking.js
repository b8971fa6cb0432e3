// ---- Marking and plain texts --------------------------------------------------------

// Appends `text` to `parent` with every occurrence of one of `words` (folded) marked;
// occurrences are found in the folded text, so "Ecole" is marked in "École".
function appendMarked(parent, text, words) {
  var folded = "";
  var from = [];
  if (/^[\x00-\x7f]*$/.test(text)) {
    folded = text.toLowerCase();
  } else {
    for (var i = 0; i < text.length;) {
      var character = String.fromCodePoint(text.codePointAt(i));
      var part = character.toLowerCase().normalize("NFD").replace(/\p{M}/gu, "");
      for (var k = 0; k < part.length; k++) from.push(i);
      folded += part;
      i += character.length;
    }
  }
  var place = function (at) {
    if (!from.length) return at;
    return at < from.length ? from[at] : text.length;
  };
  var marks = [];
  words.forEach(function (word) {
    for (var at = folded.indexOf(word); at >= 0; at = folded.indexOf(word, at + word.length)) {
      marks.push([place(at), place(at + word.length)]);
    }
  });
  marks.sort(function (a, b) { return a[0] - b[0]; });
  var done = 0;
  marks.forEach(function (mark) {
    if (mark[1] <= done) return;
    var start = Math.max(mark[0], done);
    if (start > done) parent.appendChild(document.createTextNode(text.slice(done, start)));
    parent.appendChild(element("mark", "", text.slice(start, mark[1])));
    done = mark[1];
  });
  if (done < text.length) parent.appendChild(document.createTextNode(text.slice(done)));
}

// Texts from the index may hold entities and tags. An inert document decodes them
// (it loads nothing and runs no script); only its plain text is used.
var parser = new DOMParser();
function parseHtml(html) {
  return parser.parseFromString(html, "text/html");
}
function plainText(html) {
  if (html.indexOf("&") < 0 && html.indexOf("<") < 0) return html;
  return parseHtml(html).documentElement.textContent;
}
