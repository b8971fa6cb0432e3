// The export: a class document and a template of any bytes. A run that reports a
// failure leaves no page and no temporary file behind (all or nothing); a run that
// reports none leaves its pages and no temporary file.
//
// The input is the document and the template, separated by a "\n%%\n" line.

#include <filesystem>
#include <regex>

#include "ClassDocumentFile.h"
#include "FuzzSupport.h"
#include "HtmlExport.h"

namespace {

// The name of a page's new file while the export writes it; a caption may hold ".new-".
const std::regex kTemporaryName(R"(\.new-[0-9]+-[0-9]+$)");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = TFuzzFolder::Get();
  folder.Clear();
  std::string_view rest = AsText(data, size);
  const auto documentPath = folder.Write("doc.ini", NextPart(rest));
  const auto templatePath = folder.Write("template.html", rest);
  TClassDocument document;
  if (LoadFromFile(document, documentPath).status != TLoadStatus::Loaded) return 0;
  document.FileName = documentPath;

  const TExportResult result = ExportHtml(document, templatePath);
  std::size_t pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    const auto name = entry.path().filename().string();
    FUZZ_CHECK(!std::regex_search(name, kTemporaryName));
    if (name != "doc.ini" && name != "template.html") ++pages;
  }
  FUZZ_CHECK(result.Ok() || pages == 0);
  return 0;
}
