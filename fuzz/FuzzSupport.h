#pragma once
// What the fuzz targets share: a folder of their own for the files a reader needs,
// and checks that end the run loudly, so that libFuzzer (or the corpus test) reports
// the input that broke a property.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// Each target defines this; libFuzzer calls it once per input, CorpusMain.cpp once
// per corpus file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A property that does not hold: says which, and aborts, so that the input is kept.
[[noreturn]] inline void PropertyBroken(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}
#define FUZZ_CHECK(condition) ((condition) ? void() : PropertyBroken(#condition " (" __FILE__ ")"))

// One folder per process in the temporary folder, removed at exit; the files of one
// input are written over those of the previous one.
class TFuzzFolder {
 public:
  static TFuzzFolder& Get() {
    static TFuzzFolder folder;
    return folder;
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, std::string_view bytes) const {
    const auto path = File(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Empties the folder: what one input left must not change the next.
  void Clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      std::filesystem::remove_all(entry.path());
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  TFuzzFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("helptoolkit-fuzz-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~TFuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path path_;
};

// Splits a fuzz input into parts at each "\n%%\n" line, so that one input can hold a
// settings file and a page, or a document and a template.
inline std::string_view NextPart(std::string_view& rest) {
  static constexpr std::string_view kSeparator = "\n%%\n";
  const auto at = rest.find(kSeparator);
  const auto part = rest.substr(0, at);
  rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + kSeparator.size());
  return part;
}
