// The page scanner and the writer together: a page of any bytes, read with any
// setfind.ini, listed under any name with any comment, gives an index page whose
// update block is valid JavaScript that cannot end the script; or, when the Save
// refuses a name or comment, the old index page as it was.
//
// The input is setfind.ini, the page, the page's name and its comment, separated by
// "\n%%\n" lines.

#include <algorithm>

#include "FuzzSupport.h"
#include "IndexPageChecks.h"
#include "IndexWriter.h"
#include "SearchSettings.h"

namespace {

constexpr std::string_view kTemplate =
    "<html><script>\n//...here update...//\n//...end here update...//\n</script></html>\n";

// A file name made of the given bytes: no "/" or NUL, not empty, not "." or "..".
std::string PageName(std::string_view bytes) {
  std::string name(bytes.substr(0, 200));
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), '\0', '_');
  if (name.empty() || name == "." || name == ".." || name == "setfind.ini" || name == "index.html")
    name = "page.htm";
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = TFuzzFolder::Get();
  folder.Clear();
  std::string_view rest = AsText(data, size);
  const auto setfind = folder.Write("setfind.ini", NextPart(rest));
  const auto pageText = NextPart(rest);
  const auto page = folder.Write(PageName(NextPart(rest)), pageText);
  const std::string comment(NextPart(rest));

  TSearchSettings settings;
  ReadSearchSettings(settings, setfind);
  TIndexDocument document;
  FUZZ_CHECK(document.Pages.AddPage(page));
  document.Pages.SetIndexFlag(0, true);
  document.Pages.SetComment(0, comment);
  // A Save in place: the index page is its own source.
  const auto output = folder.Write("index.html", kTemplate);
  document.IndexFileName = output;
  const bool saved =
      SaveIndexTo(document, settings, document.IndexFileName, document.IndexFileName).saved;
  if (saved)
    index_checks::CheckIndexPage(output);
  else
    FUZZ_CHECK(TFuzzFolder::Read(output) == kTemplate);
  return 0;
}
