#pragma once
// A generated documentation tree shaped like those that common generators make:
// deep folders, a style sheet linked in every head, titles with entities, several
// links on a line, the same navigation links twice, link texts broken over lines,
// <abbr> and named anchors, and pages written on a single line as minified HTML is;
// sections whose headings have ids and permalinks, and among the pages book indexes
// (terms before their links in a definition list) and members indexes (a member
// before the classes that have it, in a list), class pages as Javadoc writes them
// (the class named in the first heading, member sections with ids holding "<", "("
// and ".", description blocks) and as qdoc does (the class named in the title, its
// members' headings named with their class). The end-to-end test and the benchmark of
// the Save read it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct TGeneratedPage {
  std::string path;
  bool oneLine = false;  // the whole page on one line
  // The entries that scanning every link finds in it, each once, with index terms and
  // headings (a term entry takes the place of its link's, a heading's that of its
  // permalink or of a link to it).
  int links = 0;
  int members = 0;    // the entries that places=1 adds: members under their class's name
  int summaries = 0;  // those that summaries=1 adds: first sentences
};

// What a generated page is made of.
enum class TGeneratedKind { Reference, BookIndex, MembersIndex, JavadocClass, QdocClass };

namespace generated_help_tree {

inline std::string PageName(int i) {
  const std::string folder =
      "ref/" + std::to_string(i % 4) + "/" + std::to_string(i % 3) + "/" + std::to_string(i % 5);
  return folder + "/class" + std::to_string(i) + ".html";
}

inline TGeneratedKind KindOf(int i) {
  switch (i % 10) {
    case 3:
      return TGeneratedKind::JavadocClass;
    case 5:
      return TGeneratedKind::BookIndex;
    case 7:
      return TGeneratedKind::MembersIndex;
    case 9:
      return TGeneratedKind::QdocClass;
    default:
      return TGeneratedKind::Reference;
  }
}

inline std::string ClassName(int i) { return "Widget" + std::to_string(i); }

// The title of page `i`: a class page's names its class, as its generator writes it.
inline std::string Title(int i) {
  switch (KindOf(i)) {
    case TGeneratedKind::JavadocClass:
      return ClassName(i) + " (Library API &amp; more)";
    case TGeneratedKind::QdocClass:
      return "Q" + ClassName(i) + " Class | Library 1.0";
    default:
      return "Class " + std::to_string(i) + " &amp; its members &#8211; Reference";
  }
}

// A Javadoc member: a link in the summary table, its section (an id with "(" and ".")
// with a signature and a description block. One link entry (its heading is the same),
// one under its class's name, one first sentence.
inline std::string JavadocMember(int page, int n) {
  const std::string name = "member" + std::to_string(n);
  const std::string id = name + "(java.lang.String,int)";
  return "<tr><td><a href=\"#" + id + "\">" + name +
         "</a></td></tr>\n<section class=\"detail\" id=\"" + id + "\">\n<h3>" + name +
         "</h3>\n<div class=\"member-signature\">public void " + name +
         "(String s, int i)</div>\n<div class=\"block\">Sets member " + std::to_string(n) +
         " of class " + std::to_string(page) + ". It returns nothing.</div>\n</section>\n";
}

// A qdoc member: its heading names it with its class, with an id and an anchor, and
// a paragraph after it. One heading entry, one first sentence.
inline std::string QdocMember(int page, int n) {
  const std::string name = "member" + std::to_string(n);
  return "<h3 class=\"fn\" id=\"" + name + "\"><a name=\"" + name + "\"></a>void Q" +
         ClassName(page) + "::<span class=\"name\">" + name +
         "</span>(int <i>value</i>)</h3>\n<p>Sets the " + name +
         " of the <a href=\"#details\">widget</a> to <i>value</i>. See also more.</p>\n";
}

// The same links in the navigation bar of every page, one to the page itself: given
// once per page.
inline std::string Navigation() {
  return "<div class=\"nav\"><a href=\"../../../../index.html\">Home</a> | "
         "<a class=\"up\" href=\"../index.html\">Up</a> | <a href=\"#\">Top</a> | "
         "<abbr title=\"Application\">API</abbr></div>\n";
}
inline constexpr int kNavigationLinks = 3;

// A section heading with an id on its section, a section number and a permalink.
inline std::string Section(int page, int n) {
  const std::string number = std::to_string(n);
  return "<section id=\"s" + number + "\">\n<h3><span class=\"section-number\">" +
         std::to_string(page) + "." + number + ". </span>Section " + number + " of class " +
         std::to_string(page) + "<a class=\"headerlink\" href=\"#s" + number +
         "\" title=\"Permalink to this heading\">&para;</a></h3>\n";
}

// One paragraph: two links on a line, the second with a text broken over lines.
inline std::string Paragraph(int page, int n, int pages) {
  const std::string number = std::to_string(n);
  const int a = (page * 7 + n) % pages;
  const int b = (page * 13 + n * 3) % pages;
  return "<p><a name=\"p" + number + "\"></a>The member <a href=\"../../../../" + PageName(a) +
         "#m" + number + "\">Class&nbsp;" + std::to_string(a) + "&#8217;s <code>member" + number +
         "</code></a> calls\n<a href='../../../../" + PageName(b) + "'>the\n   routine " + number +
         " &hellip; of class " + std::to_string(b) + "</a> &amp; returns.</p>\n";
}

// A book index entry: a term, its two places, and a nested term under it with one.
inline std::string BookIndexEntry(int n, int pages) {
  const std::string number = std::to_string(n);
  const auto a = "../../../../" + PageName((n * 7) % pages);
  const auto b = "../../../../" + PageName((n * 11 + 3) % pages);
  return "<dt>term_" + number + ", <a class=\"indexterm\" href=\"" + a + "#t" + number +
         "\">Section " + number + "</a>,\n<a class=\"indexterm\" href=\"" + b + "#u" + number +
         "\">Routine " + number + " &amp; more</a></dt>\n<dd><dl><dt>with option " + number +
         ", <a href=\"" + a + "#v" + number + "\">Options " + number + "</a></dt></dl></dd>\n";
}
inline constexpr int kBookIndexEntryLinks = 3;

// A members index entry: a member and the classes that have it; a nested list.
inline std::string MembersIndexEntry(int n, int pages) {
  const std::string number = std::to_string(n);
  const auto a = "../../../../" + PageName((n * 5) % pages);
  const auto b = "../../../../" + PageName((n * 13 + 1) % pages);
  return "<li>member" + number + "() : <a class=\"el\" href=\"" + a + "#a" + number +
         "\">std::map&lt;K, " + number + "&gt;</a>, <a class=\"el\" href=\"" + b + "#b" + number +
         "\">std::set&lt;" + number + "&gt;</a></li>\n<li>func" + number +
         "()\n<ul><li><a href=\"" + a + "#f" + number + "\">(in class " + number +
         ")</a></li></ul></li>\n";
}
inline constexpr int kMembersIndexEntryLinks = 3;

// The body of page `i` of about `bytes` bytes, after `text`; the entries it adds.
inline int AppendBody(std::string& text, int i, std::size_t bytes, int pages,
                      TGeneratedPage& page) {
  int entries = 0;
  int n = 0;
  switch (KindOf(i)) {
    case TGeneratedKind::JavadocClass:
      // The constructor's id holds "<", written as the page writes it, the link too.
      text += "<h1 title=\"Class " + ClassName(i) + "\" class=\"title\">Class " + ClassName(i) +
              "&lt;T&gt;</h1>\n<div class=\"block\">The widget " + std::to_string(i) +
              " of the library. It draws.</div>\n<table>\n<tr><td><a href=\"#&lt;init&gt;(int)\">" +
              ClassName(i) + "</a></td></tr>\n<section id=\"&lt;init&gt;(int)\"><h3>" +
              ClassName(i) + "</h3>\n<div class=\"block\">Makes a widget.</div></section>\n";
      page.summaries = 2;
      for (; text.size() < bytes; ++n) text += JavadocMember(i, n);
      text += "</table>\n";
      page.members = n;
      page.summaries += n;
      return 1 + n;
    case TGeneratedKind::QdocClass:
      text += "<h1 class=\"title\">Q" + ClassName(i) + " Class</h1>\n<p>The Q" + ClassName(i) +
              " class is a widget. It draws.</p>\n<h2 id=\"details\">Detailed Description</h2>\n";
      for (; text.size() < bytes; ++n) text += QdocMember(i, n);
      // The page's sentence, none for "details" (the next heading comes first), one for
      // each member.
      page.summaries = 1 + n;
      // "Detailed Description", each member's heading, and the link to "#details" once.
      return 1 + n + 1;
    case TGeneratedKind::BookIndex:
      text += "<h1>Index</h1>\n<dl>\n";
      for (; text.size() < bytes; ++n) text += BookIndexEntry(n, pages);
      text += "</dl>\n";
      return n * kBookIndexEntryLinks;
    case TGeneratedKind::MembersIndex:
      text += "<h1>Class members</h1>\n<ul>\n";
      for (; text.size() < bytes; ++n) text += MembersIndexEntry(n, pages);
      text += "</ul>\n";
      return n * kMembersIndexEntryLinks;
    case TGeneratedKind::Reference:
      for (; text.size() < bytes; ++n) {
        // A section every fourth paragraph: its heading or its permalink an entry.
        if (n % 4 == 0) {
          text += Section(i, n);
          ++entries;
          ++page.summaries;  // the first sentence of its first paragraph
        }
        text += Paragraph(i, n, pages);
        entries += 2;
      }
      return entries;
  }
  return entries;
}

}  // namespace generated_help_tree

// Writes `pages` pages of about `bytes` bytes under `root`; every `oneLineEvery`-th
// page is written on one line. Returns the pages in order.
inline std::vector<TGeneratedPage> WriteGeneratedHelpTree(const std::filesystem::path& root,
                                                          int pages, std::size_t bytes,
                                                          int oneLineEvery) {
  namespace g = generated_help_tree;
  std::vector<TGeneratedPage> written;
  for (int i = 0; i < pages; ++i) {
    std::string text = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>" +
                       g::Title(i) +
                       "</title>\n"
                       "<link rel=\"stylesheet\" href=\"../../../../style.css\"></head>\n<body>\n" +
                       g::Navigation();
    TGeneratedPage page{(root / g::PageName(i)).string(),
                        oneLineEvery > 0 && i % oneLineEvery == 0};
    const int entries = g::AppendBody(text, i, bytes, pages, page);
    text += g::Navigation() + "</body></html>\n";
    // The navigation once, though twice on the page.
    page.links = g::kNavigationLinks + entries;
    if (page.oneLine)
      for (char& c : text)
        if (c == '\n') c = ' ';
    std::filesystem::create_directories(std::filesystem::path(page.path).parent_path());
    std::ofstream(page.path, std::ios::binary) << text;
    written.push_back(page);
  }
  return written;
}
