#pragma once
// A generated documentation tree shaped like those that common generators make:
// deep folders, a style sheet linked in every head, titles with entities, several
// links on a line, the same navigation links twice, link texts broken over lines,
// <abbr> and named anchors, and pages written on a single line as minified HTML is.
// The end-to-end test and the benchmark of the Save read it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct TGeneratedPage {
  std::string path;
  bool oneLine = false;  // the whole page on one line
  int links = 0;         // the links that scanning every link finds in it, each once
};

namespace generated_help_tree {

inline std::string PageName(int i) {
  const std::string folder =
      "ref/" + std::to_string(i % 4) + "/" + std::to_string(i % 3) + "/" + std::to_string(i % 5);
  return folder + "/class" + std::to_string(i) + ".html";
}

// The same link in the navigation bar of every page: given once per page.
inline std::string Navigation() {
  return "<div class=\"nav\"><a href=\"../../../../index.html\">Home</a> | "
         "<a class=\"up\" href=\"../index.html\">Up</a> | <abbr title=\"Application\">API</abbr>"
         "</div>\n";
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
    int n = 0;
    while (text.size() < bytes) text += g::Paragraph(i, n++, pages);
    text += g::Navigation() + "</body></html>\n";
    // Home and Up once, though twice on the page, and two links a paragraph.
    TGeneratedPage page{(root / g::PageName(i)).string(), oneLineEvery > 0 && i % oneLineEvery == 0,
                        2 + 2 * n};
    if (page.oneLine)
      for (char& c : text)
        if (c == '\n') c = ' ';
    std::filesystem::create_directories(std::filesystem::path(page.path).parent_path());
    std::ofstream(page.path, std::ios::binary) << text;
    written.push_back(page);
  }
  return written;
}
