// setfind.ini: any file reads into settings whose values are taken from its lines,
// and preparing them for the search is done once: preparing again changes nothing.

#include "FuzzSupport.h"
#include "PageScanner.h"
#include "SearchSettings.h"

namespace {

bool IsPartOf(std::string_view text, const std::string& value) {
  return text.find(value) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = AsText(data, size);
  const auto path = TFuzzFolder::Get().Write("setfind.ini", text);
  TSearchSettings settings;
  ReadSearchSettings(settings, path);
  for (const auto* value : {&settings.LinkStart, &settings.LinkMiddle, &settings.LinkEnd})
    FUZZ_CHECK(IsPartOf(text, *value) || *value == "<a" || *value == ">" || *value == "</a>");
  for (const auto* list : {&settings.AddressExclusions, &settings.NameExclusions})
    for (const auto& entry : *list) FUZZ_CHECK(IsPartOf(text, entry));
  PrepareSearch(settings);
  const TSearchSettings once = settings;
  PrepareSearch(settings);
  FUZZ_CHECK(settings.LinkStart == once.LinkStart && settings.LinkMiddle == once.LinkMiddle &&
             settings.LinkEnd == once.LinkEnd &&
             settings.AddressExclusions == once.AddressExclusions &&
             settings.NameExclusions == once.NameExclusions);
  return 0;
}
