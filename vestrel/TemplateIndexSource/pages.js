// ---- Marked pages and all pages ----------------------------------------------------

// The pages marked Index: my_linkfiles is HTML made from file names and the user's
// comments, one '<a href="...">file</a> - comment<BR>' for each page. It is parsed,
// never inserted: only each link's address and text and the comment's text are kept.
function markedPages(html) {
  var marked = [];
  var current = null;
  parseHtml(html).body.childNodes.forEach(function (node) {
    if (node.nodeName === "BR") {
      current = null;
    } else if (node.nodeName === "A" && !current) {
      current = { href: node.getAttribute("href") || "", name: node.textContent, comment: "" };
      marked.push(current);
    } else if (current) {
      current.comment += node.textContent;
    } else if (marked.length) {
      // A line break inside a comment: the rest belongs to the page before it.
      marked[marked.length - 1].comment += " " + node.textContent;
    }
  });
  marked.forEach(function (page) {
    page.comment = page.comment.replace(/^\s*-\s*/, "").trim();
  });
  return marked;
}

function pageLink(address, text) {
  var link = element("a", "", text);
  var href = safeHref(address);
  if (href) link.href = href;
  return link;
}

// The titles of the marked pages come from the worker, which knows every page's.
// A marked page is mostly a page of the list, whose title the worker has given already.
var marked = [];
function askTitles(list) {
  marked = list;
  var listed = new Map(loaded.pages.map(function (page) { return [page.name, page.title]; }));
  if (list.every(function (page) { return listed.has(page.href); })) {
    titlesCame(list.map(function (page) { return listed.get(page.href); }));
  } else {
    worker.postMessage({ type: "titles", addresses: list.map(function (page) { return page.href; }) });
  }
}

function titlesCame(titles) {
  finish(marked, titles);
}

function showContents(list, titles) {
  var contents = document.getElementById("contents");
  contents.replaceChildren();
  list.forEach(function (page, i) {
    var item = element("li");
    // Called by its title, as everywhere on this page; its file name below when the
    // title is another text.
    var title = titles[i];
    var link = pageLink(page.href, "");
    link.appendChild(element("span", "page-title", title));
    if (title !== page.name) link.appendChild(element("span", "file", page.name));
    item.appendChild(link);
    if (page.comment) item.appendChild(element("span", "comment", page.comment));
    contents.appendChild(item);
  });
  if (!list.length) contents.appendChild(element("li", "empty", WORDS.noMarkedPage));
}

// "All pages" lists every page by its title, its path below; the list is made when it
// is first opened and follows the search box.
var pageTexts = null;
function listPages() {
  if (pageTexts || !loaded.ready) return;
  pageTexts = [];
  var list = document.createDocumentFragment();
  loaded.pages.forEach(function (page) {
    var item = element("li");
    var link = pageLink(page.name, "");
    var title = page.title;
    var path = page.name.replace(/\\/g, "/");
    link.appendChild(element("span", "page-title", title));
    link.appendChild(element("span", "file", path));
    item.appendChild(link);
    list.appendChild(item);
    pageTexts.push(fold(title + " " + path));
  });
  pagesList.appendChild(list);
  filterPages(searching.shown.request ? searching.shown.request.query.split(" ") : []);
}

function filterPages(words) {
  if (!pageTexts) return;
  var items = pagesList.children;
  var shown = 0;
  pageTexts.forEach(function (text, i) {
    var match = words.every(function (word) { return text.indexOf(word) >= 0; });
    if (items[i].hidden === match) items[i].hidden = !match;
    if (match) shown++;
  });
  document.getElementById("all-pages-title").textContent = WORDS.allPages(shown, loaded.pages.length);
}

allPages.addEventListener("toggle", function () {
  if (allPages.open) listPages();
});
