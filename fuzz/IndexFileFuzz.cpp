// The index file: whatever Open accepts, a Save in place writes a valid update block,
// and Open and Save once more give the same file byte for byte (load, save, load,
// save). A Save that fails leaves the file as it was.

#include <filesystem>

#include "FuzzSupport.h"
#include "IndexBlock.h"
#include "IndexPageChecks.h"
#include "IndexReader.h"
#include "IndexWriter.h"

namespace {

// Opens the index page at `path` and saves it in place; the page's bytes after the
// Save, or nothing when Open failed.
std::optional<std::string> OpenAndSaveInPlace(const std::string& path) {
  TIndexDocument document;
  if (ReadIndexFile(document, path)) return std::nullopt;
  const auto before = TFuzzFolder::Read(path);
  TSearchSettings settings;
  const bool saved =
      SaveIndexTo(document, settings, document.IndexFileName, document.IndexFileName).saved;
  const auto after = TFuzzFolder::Read(path);
  if (!saved) {
    FUZZ_CHECK(after == before);
    return std::nullopt;
  }
  index_checks::CheckIndexPage(path);
  return after;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = TFuzzFolder::Get();
  folder.Clear();
  const auto first = folder.Write("first.html", AsText(data, size));
  const auto saved = OpenAndSaveInPlace(first);
  if (!saved) return 0;
  const auto second = folder.Write("second.html", *saved);
  const auto again = OpenAndSaveInPlace(second);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *saved);
  return 0;
}
