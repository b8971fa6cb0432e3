// ---- Texts for searching -----------------------------------------------------------

// The form in which texts are compared: lower case, accents and other marks removed
// (canonical decomposition), runs of white space as one blank. Most texts have their
// blanks right already: they are not made again. Nor are texts whose only characters
// beyond ASCII are Latin-1's signs or general punctuation ("\u2019", "\u2026", "\u2014"),
// which have no canonical decomposition and are no marks: a help's texts are full
// of them, and decomposing each cost as much as the rest of the folding.
var DECOMPOSABLE = /[^\x00-\xbf\u2010-\u205f]/;
var MARKS = /\p{M}/gu;
var SPACING = /[^\S ]|  |^ | $/;
function fold(text) {
  var folded = text.toLowerCase();
  if (DECOMPOSABLE.test(folded)) folded = folded.normalize("NFD").replace(MARKS, "");
  return SPACING.test(folded) ? folded.replace(/\s+/g, " ").trim() : folded;
}

// The form in which a row's text and a query are searched: folded, without the empty
// parentheses of a call at the end, so that "print" is the whole text of "print()"
// (as it is of "print") and a query typed up to "print(" still finds it.
// A scope's "::" is searched as ".", so that "Files::readAllLines" and
// "Files.readAllLines" are one name, whichever a page or a query writes.
function searchForm(text) {
  var folded = fold(text);
  var form = folded.replace(/ ?\(\)?$/, "") || folded;
  return form.indexOf("::") < 0 ? form : form.replace(/::(?=[a-z0-9_~\u0080-\uffff])/g, ".");
}

// The search form of a typed query: a scope's "::" (or ":") still being typed after a
// name is not searched yet, so "std:" finds what "std" does on the way to "std::vector".
function queryForm(typed) {
  var form = searchForm(typed);
  return form.replace(/([a-z0-9_\u0080-\uffff]):{1,2}$/, "$1");
}

function isWordCharacter(code) {
  return (code >= 97 && code <= 122) || (code >= 48 && code <= 57) || code === 95 || code >= 128;
}

// Whether `word` occurs in `text` at the start of a word (a word that begins with a
// sign, such as "::x" or "<", starts a word wherever it stands).
function atWordStart(text, word) {
  if (!isWordCharacter(word.charCodeAt(0))) return true;
  for (var at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
    if (at === 0 || !isWordCharacter(text.charCodeAt(at - 1))) return true;
  }
  return false;
}
