// ---- Keyboard ----------------------------------------------------------------------

function resultLinks() {
  return Array.prototype.slice.call(results.querySelectorAll("a.row"));
}

input.addEventListener("input", search);
input.addEventListener("keydown", function (event) {
  if (event.key === "ArrowDown") {
    whenAnswered(function () {
      var first = results.querySelector("a.row");
      if (first) first.focus();
    });
  } else if (event.key === "Enter") {
    whenAnswered(function () {
      var top = results.querySelector("a.row");
      if (top) top.click();
    });
  } else if (event.key === "Escape" && input.value) {
    input.value = "";
    search();
  } else {
    return;
  }
  event.preventDefault();
});
results.addEventListener("keydown", function (event) {
  finishBatch();
  var links = resultLinks();
  var at = links.indexOf(document.activeElement);
  if (at < 0) return;
  if (event.key === "ArrowDown") {
    if (at + 1 < links.length) links[at + 1].focus();
    else if (!more.hidden) more.focus();
  } else if (event.key === "ArrowUp") {
    (at > 0 ? links[at - 1] : input).focus();
  } else if (event.key === "Escape") {
    input.focus();
  } else {
    return;
  }
  event.preventDefault();
});
more.addEventListener("click", function () {
  if (!searching.shown.request) return;
  ask({ query: searching.shown.request.query, typed: searching.shown.request.typed, from: searching.shownRows,
    count: searching.shownRows + ROWS_AT_A_TIME, more: true });
});
more.addEventListener("keydown", function (event) {
  if (event.key !== "ArrowUp") return;
  finishBatch();
  var links = resultLinks();
  if (links.length) links[links.length - 1].focus();
  event.preventDefault();
});
document.getElementById("search-form").addEventListener("submit", function (event) {
  event.preventDefault();
});
document.addEventListener("keydown", function (event) {
  var typing = /^(INPUT|TEXTAREA|SELECT)$/.test(document.activeElement.tagName);
  if (event.key === "/" && !typing && !event.ctrlKey && !event.metaKey && !event.altKey) {
    event.preventDefault();
    input.focus();
    input.select();
  }
});
