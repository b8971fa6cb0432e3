// The index file: whatever Open accepts, a Save in place writes a valid update block,
// and Open and Save once more give the same file byte for byte (load, save, load,
// save), except where the reader and the writer are known to differ. A Save that fails
// leaves the file as it was.

#include <filesystem>

#include "FolderListing.h"
#include "FuzzSupport.h"
#include "IndexBlock.h"
#include "IndexPageChecks.h"
#include "IndexReader.h"
#include "IndexWriter.h"

namespace {

// The five array names, which the generated lines begin with.
index_checks::TNames NamesOf(const TIndexDocument& document) {
  return {document.IndexVar, document.LinkVar, document.LinkNameVar, document.LinkToFilesVar,
          document.FileNamesVar};
}

bool HoldsAMarker(std::string_view text) {
  for (const auto marker : IndexMarker::kAll)
    if (text.find(marker) != text.npos) return true;
  return false;
}

bool HoldsAMarkerOrKey(std::string_view text) {
  if (HoldsAMarker(text)) return true;
  for (const auto key : IndexKey::kAll)
    if (text.find(key) != text.npos) return true;
  return false;
}

// True when a text of the document that the Save writes into the block as it stands
// would be read back as a marker or key, as the reader and the writer are known to
// differ: a "//" line of a page (its name, and the comment of a marked page) that
// holds a marker; an array name that holds a marker or key, or that begins with "//"
// and so makes its lines look like the Save's comment lines.
bool RecordReadsBackDifferently(const TIndexDocument& document) {
  for (const auto& name : NamesOf(document))
    if (HoldsAMarkerOrKey(name) || name.starts_with("//")) return true;
  const auto& pages = document.Pages;
  const auto folder = FolderOf(document.IndexFileName);
  for (int k = 0; k < pages.Count(); ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (HoldsAMarker("//" + RelativeName(pages.Paths[i], folder))) return true;
    if (pages.IndexFlag(k) && HoldsAMarker("//" + pages.Comments[i])) return true;
  }
  return false;
}

// True when Open would read `page` back into another document than the one saved in
// it, as the reader and the writer are known to differ: Open reads every update block
// of a page where the Save replaces the first and keeps the others in its tail; and
// Open takes a key or marker text wherever a block line holds it, so an element line
// whose page name or link text holds one is read as that key or marker. Besides, a
// line whose text ends in a CR loses it when read again: CR LF ends a line as LF does.
bool ReadsBackDifferently(std::string_view page) {
  if (page.find("\r\n") != page.npos) return true;
  int blocks = 0;
  bool inBlock = false;
  while (!page.empty()) {
    const auto lf = page.find('\n');
    const auto line = page.substr(0, lf);
    page.remove_prefix(lf == page.npos ? page.size() : lf + 1);
    if (!inBlock) {
      if (line.find(IndexMarker::kBlockStart) == line.npos) continue;
      ++blocks;
      inBlock = true;
      continue;
    }
    if (line.find(IndexMarker::kBlockEnd) != line.npos) {
      inBlock = false;
      continue;
    }
    if (line.starts_with("//")) continue;  // the Save's own comment lines are checked
    if (HoldsAMarkerOrKey(line)) return true;
  }
  return blocks > 1;
}

struct TSaved {
  std::string page;       // the page's bytes after the Save
  bool readsBackTheSame;  // false where the reader and the writer are known to differ
};

// Opens the index page at `path` and saves it in place; nothing when Open or the Save
// failed.
std::optional<TSaved> OpenAndSaveInPlace(const std::string& path) {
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
  index_checks::CheckIndexPage(path, NamesOf(document));
  return TSaved{after, !RecordReadsBackDifferently(document) && !ReadsBackDifferently(after)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = TFuzzFolder::Get();
  folder.Clear();
  const auto first = folder.Write("first.html", AsText(data, size));
  const auto saved = OpenAndSaveInPlace(first);
  if (!saved || !saved->readsBackTheSame) return 0;
  const auto second = folder.Write("second.html", saved->page);
  const auto again = OpenAndSaveInPlace(second);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->page == saved->page);
  return 0;
}
