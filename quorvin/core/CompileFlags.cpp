#include "CompileFlags.h"

#include <clang-c/CXCompilationDatabase.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Qt's own headers leave these empty; defined so, signals and Q_SIGNAL members carry
// an annotation the reader sees (what Qt's tools without moc do).
constexpr std::string_view kQtAnnotations[] = {
    "-DQT_ANNOTATE_ACCESS_SPECIFIER(x)=__attribute__((annotate(#x)))",
    "-DQT_ANNOTATE_FUNCTION(x)=__attribute__((annotate(#x)))",
};

// Flags kept as they are.
constexpr std::array<std::string_view, 6> kPlainFlags = {
    "-fexceptions", "-fno-exceptions", "-frtti", "-fno-rtti", "-m32", "-m64"};

// Flags kept with a folder, given as the next word or joined to the flag.
constexpr std::array<std::string_view, 4> kFolderFlags = {"-isystem", "-iquote", "-idirafter",
                                                          "-I"};

// Dropped flags whose value is the next word: the value goes with them.
constexpr std::array<std::string_view, 28> kFlagsWithValue = {"-o",
                                                              "-MF",
                                                              "-MT",
                                                              "-MQ",
                                                              "-MJ",
                                                              "-Xclang",
                                                              "-Xpreprocessor",
                                                              "-Xassembler",
                                                              "-Xlinker",
                                                              "-imacros",
                                                              "-include-pch",
                                                              "-isysroot",
                                                              "-iprefix",
                                                              "-iwithprefix",
                                                              "-iwithprefixbefore",
                                                              "-arch",
                                                              "-target",
                                                              "-ivfsoverlay",
                                                              "-serialize-diagnostics",
                                                              "--serialize-diagnostics",
                                                              "-dependency-file",
                                                              "-dependency-dot",
                                                              "-load",
                                                              "-plugin",
                                                              "-add-plugin",
                                                              "-working-directory",
                                                              "-resource-dir",
                                                              "-cxx-isystem"};

bool IsOneOf(std::string_view word, const auto& words) {
  return std::ranges::find(words, word) != std::ranges::end(words);
}

std::string Text(CXString text) {
  const char* chars = clang_getCString(text);
  std::string result = chars ? chars : "";
  clang_disposeString(text);
  return result;
}

std::string Absolute(const std::string& path, const std::string& base) {
  const fs::path p(path);
  return (p.is_absolute() ? p : fs::path(base) / p).lexically_normal().string();
}

// The clang resource folder (stddef.h and the like), which libclang does not find by
// itself where the distribution moved the library: the one the build found, if present.
std::optional<std::string> ResourceDir() {
#ifdef QUORVIN_CLANG_RESOURCE_DIR
  std::error_code ec;
  if (fs::is_directory(QUORVIN_CLANG_RESOURCE_DIR "/include", ec))
    return std::string(QUORVIN_CLANG_RESOURCE_DIR);
#endif
  return std::nullopt;
}

// `folder` without "." and ".." steps and without a "/" at its end.
fs::path FolderPath(const fs::path& folder) {
  auto normal = folder.lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

// A language name after -x: letters, "+" and "-" ("c++-header").
bool IsLanguage(std::string_view name) {
  return !name.empty() && name.front() != '-' && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || c == '+' || c == '-';
  });
}

// Reads `words` one flag at a time.
class TFlagFilter {
 public:
  TFlagFilter(const std::vector<std::string>& words, std::string base)
      : words_(words), base_(std::move(base)) {}

  TAllowedFlags Filter() {
    while (at_ < words_.size()) Next();
    return std::move(result_);
  }

 private:
  // The value of flag `flag` at the word now read: joined to it, or the next word
  // unless that is a flag of its own.
  std::optional<std::string> Value(std::string_view flag) {
    const std::string& word = words_[at_];
    if (word.size() > flag.size()) return word.substr(flag.size());
    if (at_ + 1 >= words_.size() || words_[at_ + 1].starts_with('-')) return std::nullopt;
    return words_[++at_];
  }

  void Keep(std::initializer_list<std::string> flags) {
    result_.kept.insert(result_.kept.end(), flags);
  }

  void Drop(const std::string& word) {
    if (!IsOneOf(word, result_.dropped)) result_.dropped.push_back(word);
  }

  void Next() {
    const std::string& word = words_[at_];
    if (!Take(word)) {
      Drop(word);
      if (IsOneOf(word, kFlagsWithValue)) ++at_;
    }
    ++at_;
  }

  // Whether `word` (with its value) passes, kept.
  bool Take(const std::string& word) {
    if (IsOneOf(word, kPlainFlags) || word.starts_with("-std=") || word.starts_with("--target="))
      return Keep({word}), true;
    for (const auto flag : kFolderFlags)
      if (word.starts_with(flag)) {
        const auto folder = Value(flag);
        if (!folder) return false;
        return Keep({std::string(flag), Absolute(*folder, base_)}), true;
      }
    if (word.starts_with("-D") || word.starts_with("-U")) {
      const auto macro = Value(word.substr(0, 2));
      if (!macro || macro->empty()) return false;
      return Keep({word.substr(0, 2) + *macro}), true;
    }
    if (word.starts_with("-x")) {
      const auto language = Value("-x");
      return language && IsLanguage(*language) && (Keep({"-x", *language}), true);
    }
    if (word.starts_with("-include") && !word.starts_with("-include-")) {
      const auto file = Value("-include");
      if (!file) return false;
      const auto path = Absolute(*file, base_);
      std::error_code ec;
      const auto status = fs::status(path, ec);
      if (fs::is_regular_file(status)) return Keep({"-include", path}), true;
      const TUnreadableFile unreadable{path, ec ? ec.value() : 0};
      if (std::ranges::find(result_.unreadable, unreadable) == result_.unreadable.end())
        result_.unreadable.push_back(unreadable);
      return true;
    }
    return false;
  }

  const std::vector<std::string>& words_;
  const std::string base_;
  std::size_t at_ = 0;
  TAllowedFlags result_;
};

using TDatabase = std::unique_ptr<void, decltype(&clang_CompilationDatabase_dispose)>;
using TCommands = std::unique_ptr<void, decltype(&clang_CompileCommands_dispose)>;

// The entry for `header`, or else the first of a source file in the header's folder.
CXCompileCommand EntryFor(CXCompilationDatabase database, const std::string& databaseFolder,
                          const std::string& header, TCommands& keep) {
  keep.reset(clang_CompilationDatabase_getCompileCommands(database, header.c_str()));
  if (keep && clang_CompileCommands_getSize(keep.get()) > 0)
    return clang_CompileCommands_getCommand(keep.get(), 0);
  keep.reset(clang_CompilationDatabase_getAllCompileCommands(database));
  if (!keep) return nullptr;
  const auto folder = fs::path(header).parent_path();
  for (unsigned i = 0; i < clang_CompileCommands_getSize(keep.get()); ++i) {
    CXCompileCommand command = clang_CompileCommands_getCommand(keep.get(), i);
    const auto directory =
        Absolute(Text(clang_CompileCommand_getDirectory(command)), databaseFolder);
    const auto file = Absolute(Text(clang_CompileCommand_getFilename(command)), directory);
    if (fs::path(file).parent_path() == folder) return command;
  }
  return nullptr;
}

// The entry's flags that pass, without the compiler, its source, "-c" and the driver
// mode the database adds to a "command" line; its
// relative paths are meant from the entry's folder, and from the database's folder
// when the entry names a relative one.
void AddEntryFlags(CXCompileCommand command, const std::string& databaseFolder,
                   TCompileFlags& flags) {
  const auto directory = Absolute(Text(clang_CompileCommand_getDirectory(command)), databaseFolder);
  const auto source = Absolute(Text(clang_CompileCommand_getFilename(command)), directory);
  std::vector<std::string> words;
  const unsigned count = clang_CompileCommand_getNumArgs(command);
  for (unsigned i = 1; i < count; ++i) {
    auto arg = Text(clang_CompileCommand_getArg(command, i));
    if (arg == "-c" || arg == "--" || arg.starts_with("--driver-mode=") ||
        Absolute(arg, directory) == source)
      continue;
    words.push_back(std::move(arg));
  }
  auto allowed = AllowedFlags(words, directory);
  flags.arguments.insert(flags.arguments.end(), allowed.kept.begin(), allowed.kept.end());
  flags.dropped = std::move(allowed.dropped);
  flags.unreadable = std::move(allowed.unreadable);
}

void AddIncludeFolders(const std::vector<std::string>& arguments,
                       std::vector<std::string>& folders) {
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
    if (IsOneOf(arguments[i], kFolderFlags)) folders.push_back(arguments[++i]);
}

}  // namespace

std::optional<std::vector<std::string>> SplitFlags(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;  // a word begun, perhaps empty ("")
  char quote = 0;       // the quote open now, or 0
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const bool escapes = quote == 0 || (quote == '"' && i + 1 < line.size() &&
                                        (line[i + 1] == '"' || line[i + 1] == '\\'));
    if (c == '\\' && quote != '\'' && escapes && i + 1 < line.size()) {
      word += line[++i];
      inWord = true;
    } else if (quote != 0) {
      if (c == quote)
        quote = 0;
      else
        word += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quote != 0) return std::nullopt;
  if (inWord) words.push_back(std::move(word));
  return words;
}

TAllowedFlags AllowedFlags(const std::vector<std::string>& words, const std::string& base) {
  return TFlagFilter(words, base).Filter();
}

std::optional<std::string> FindCompileDatabase(const std::string& header) {
  std::error_code ec;
  for (auto folder = fs::path(header).parent_path(); !folder.empty();
       folder = folder.parent_path()) {
    for (const auto& candidate : {folder, folder / "build"})
      if (fs::is_regular_file(candidate / "compile_commands.json", ec)) return candidate.string();
    if (folder == folder.root_path()) break;
  }
  return std::nullopt;
}

TCompileFlags CompileFlagsFor(const std::string& header, const TImportOptions& options) {
  TCompileFlags flags;
  flags.arguments = {"-x", "c++", "-std=c++20"};
  if (const auto resources = ResourceDir())
    flags.arguments.insert(flags.arguments.end(), {"-resource-dir", *resources});
  for (const auto annotation : kQtAnnotations) flags.arguments.emplace_back(annotation);

  if (const auto folder = FindCompileDatabase(header)) {
    CXCompilationDatabase_Error error = CXCompilationDatabase_NoError;
    TDatabase database(clang_CompilationDatabase_fromDirectory(folder->c_str(), &error),
                       clang_CompilationDatabase_dispose);
    TCommands commands(nullptr, clang_CompileCommands_dispose);
    if (database && error == CXCompilationDatabase_NoError)
      if (CXCompileCommand entry = EntryFor(database.get(), *folder, header, commands))
        AddEntryFlags(entry, *folder, flags);
  }
  for (const auto& folder : options.includes)
    flags.arguments.insert(flags.arguments.end(), {"-I", folder});
  for (const auto& define : options.defines) flags.arguments.push_back("-D" + define);
  flags.arguments.insert(flags.arguments.end(), options.flags.begin(), options.flags.end());
  AddIncludeFolders(flags.arguments, flags.includeFolders);
  // Searched last: the folder above the header's, where a library's headers name each
  // other as "Lib/other.h" (Qt's <QtCore/qobject.h>), so a header read without flags
  // still finds its neighbours. Not when it is an include folder already: the parser
  // would then take it for a system folder and drop the comments of its headers.
  const auto above = FolderPath(fs::path(header).parent_path().parent_path());
  if (std::ranges::none_of(flags.includeFolders,
                           [&](const std::string& folder) { return FolderPath(folder) == above; }))
    flags.arguments.insert(flags.arguments.end(), {"-idirafter", above.string()});
  return flags;
}

std::string IncludeName(const std::string& header, const std::vector<std::string>& includeFolders) {
  const auto file = fs::path(header).lexically_normal();
  for (const auto& folder : includeFolders) {
    const auto relative = file.lexically_relative(fs::path(folder).lexically_normal());
    if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
  }
  return file.filename().string();
}
