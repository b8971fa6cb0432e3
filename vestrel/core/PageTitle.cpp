#include "PageTitle.h"

#include "AllLinksScanner.h"

namespace {

// Takes the title and stops at the first link: nothing after it is needed.
class TTitleSink : public TLinkSink {
 public:
  void PageStart(const std::string* title) override {
    if (title) this->title = *title;
  }
  bool Link(const TLinkTriple&, long) override { return false; }

  std::optional<std::string> title;
};

}  // namespace

std::optional<std::string> ReadPageTitle(const TSearchSettings& prepared, const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const TScannedPage page{name, name};
  TTitleSink sink;
  ScanPageAllLinks(prepared, path, page, sink);
  return sink.title;
}
