#include "PageTitle.h"

#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "AllLinksScanner.h"
#include "BlockLineReader.h"
#include "LineFile.h"

namespace {

// The page list reads a title on the window thread, as each row first shows: a page is
// read no further than this, so that a page of many megabytes without a title (or one
// line of them, minified) costs what a small page does. A title stands in a page's
// head, well before this.
constexpr std::size_t kTitleReadMost = 256 * 1024;

// Takes the title and stops at the first link: nothing after it is needed.
class TTitleSink : public TLinkSink {
 public:
  void PageStart(const std::string* title) override {
    if (title) this->title = *title;
  }
  bool Link(const TLinkTriple&, long) override { return false; }

  std::optional<std::string> title;
};

// Feeds `scanner` the lines of `fd` that begin in its first kTitleReadMost bytes; a
// line that runs past them is fed as far as it goes there. Stops when the scanner does.
void ScanHead(int fd, TAllLinksScanner& scanner) {
  TBlockLineReader lines;
  lines.Start(fd);
  std::size_t left = kTitleReadMost;
  std::string_view line;
  for (long number = 1; left > 0; ++number) {
    const auto read = lines.Next(left, line);
    if (read == TBlockLineReader::TRead::End || read == TBlockLineReader::TRead::Error) return;
    if (!scanner.Line(line, number) || read == TBlockLineReader::TRead::TooLong) return;
    left -= std::min(left, line.size() + 1);
  }
}

}  // namespace

std::optional<std::string> ReadPageTitle(const TSearchSettings& prepared, const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return std::nullopt;
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const TScannedPage page{name, name};
  TTitleSink sink;
  TAllLinksScanner scanner(prepared, page, sink);
  ScanHead(fd, scanner);
  ::close(fd);
  scanner.End();
  return sink.title;
}
