// The class document file: whatever Open accepts, Save writes and Open reads back to
// the same document (load, save, load, save: the two saved files are equal). A Save
// that fails leaves the file it would have replaced as it was.

#include "ClassDocumentFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = TFuzzFolder::Get();
  const auto input = folder.Write("input.ini", AsText(data, size));
  TClassDocument document;
  if (LoadFromFile(document, input).status != TLoadStatus::Loaded) return 0;

  static constexpr std::string_view kOld = "the old file\n";
  const auto first = folder.Write("first.ini", kOld);
  const auto saved = SaveToFile(document, first);
  if (saved.status != TSaveStatus::Saved) {
    FUZZ_CHECK(TFuzzFolder::Read(first) == kOld);
    return 0;
  }
  TClassDocument again;
  const auto loaded = LoadFromFile(again, first);
  FUZZ_CHECK(loaded.status == TLoadStatus::Loaded);
  const auto second = folder.File("second.ini");
  FUZZ_CHECK(SaveToFile(again, second).status == TSaveStatus::Saved);
  FUZZ_CHECK(TFuzzFolder::Read(first) == TFuzzFolder::Read(second));
  return 0;
}
