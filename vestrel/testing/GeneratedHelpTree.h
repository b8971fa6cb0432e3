#pragma once
// A generated documentation tree shaped like those that common generators make:
// deep folders, a style sheet linked in every head, titles with entities, several
// links on a line, the same navigation links twice, link texts broken over lines,
// <abbr> and named anchors, and pages written on a single line as minified HTML is;
// sections whose headings have ids and permalinks, and among the pages book indexes
// (terms before their links in a definition list) and members indexes (a member
// before the classes that have it, in a list). The end-to-end test and the benchmark
// of the Save read it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct TGeneratedPage {
  std::string path;
  bool oneLine = false;  // the whole page on one line
  // The entries that scanning every link finds in it, each once: the same number with
  // index terms and headings or without (a term entry takes the place of its link's,
  // a heading's that of its permalink).
  int links = 0;
};

// What a generated page is made of.
enum class TGeneratedKind { Reference, BookIndex, MembersIndex };

namespace generated_help_tree {

inline std::string PageName(int i) {
  const std::string folder =
      "ref/" + std::to_string(i % 4) + "/" + std::to_string(i % 3) + "/" + std::to_string(i % 5);
  return folder + "/class" + std::to_string(i) + ".html";
}

inline TGeneratedKind KindOf(int i) {
  return i % 10 == 5 ? TGeneratedKind::BookIndex
         : i % 10 == 7 ? TGeneratedKind::MembersIndex
                       : TGeneratedKind::Reference;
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
         "\">std::map&lt;K, " + number + "&gt;</a>, <a class=\"el\" href=\"" + b + "#b" +
         number + "\">std::set&lt;" + number + "&gt;</a></li>\n<li>func" + number +
         "()\n<ul><li><a href=\"" + a + "#f" + number + "\">(in class " + number +
         ")</a></li></ul></li>\n";
}
inline constexpr int kMembersIndexEntryLinks = 3;

// The body of page `i` of about `bytes` bytes, after `text`; the entries it adds.
inline int AppendBody(std::string& text, int i, std::size_t bytes, int pages) {
  int entries = 0;
  int n = 0;
  switch (KindOf(i)) {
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
    std::string text = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>Class " +
                       std::to_string(i) +
                       " &amp; its members &#8211; Reference</title>\n"
                       "<link rel=\"stylesheet\" href=\"../../../../style.css\"></head>\n<body>\n" +
                       g::Navigation();
    const int entries = g::AppendBody(text, i, bytes, pages);
    text += g::Navigation() + "</body></html>\n";
    // The navigation once, though twice on the page.
    TGeneratedPage page{(root / g::PageName(i)).string(), oneLineEvery > 0 && i % oneLineEvery == 0,
                        g::kNavigationLinks + entries};
    if (page.oneLine)
      for (char& c : text)
        if (c == '\n') c = ' ';
    std::filesystem::create_directories(std::filesystem::path(page.path).parent_path());
    std::ofstream(page.path, std::ios::binary) << text;
    written.push_back(page);
  }
  return written;
}
