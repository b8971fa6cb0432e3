// The corpus test of a fuzz target: feeds it every file of the folders (or the files)
// named on the command line, once each, with any compiler. A property that breaks
// aborts the run, naming the file just before.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "FuzzSupport.h"

namespace {

int Feed(const std::filesystem::path& file) {
  const auto bytes = TFuzzFolder::Read(file.string());
  std::fprintf(stderr, "%s\n", file.c_str());
  return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char* argv[]) {
  int fed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    if (!std::filesystem::is_directory(path)) {
      Feed(path);
      ++fed;
      continue;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(path)) files.push_back(entry);
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      Feed(file);
      ++fed;
    }
  }
  std::fprintf(stderr, "%d inputs, every property held\n", fed);
  return fed > 0 ? 0 : 1;
}
