#include "CompileFlags.h"

#include <clang-c/CXCompilationDatabase.h>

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

using TDatabase = std::unique_ptr<void, decltype(&clang_CompilationDatabase_dispose)>;
using TCommands = std::unique_ptr<void, decltype(&clang_CompileCommands_dispose)>;

// The entry for `header`, or else the first of a source file in the header's folder.
CXCompileCommand EntryFor(CXCompilationDatabase database, const std::string& header,
                          TCommands& keep) {
  keep.reset(clang_CompilationDatabase_getCompileCommands(database, header.c_str()));
  if (keep && clang_CompileCommands_getSize(keep.get()) > 0)
    return clang_CompileCommands_getCommand(keep.get(), 0);
  keep.reset(clang_CompilationDatabase_getAllCompileCommands(database));
  if (!keep) return nullptr;
  const auto folder = fs::path(header).parent_path();
  for (unsigned i = 0; i < clang_CompileCommands_getSize(keep.get()); ++i) {
    CXCompileCommand command = clang_CompileCommands_getCommand(keep.get(), i);
    const auto directory = Text(clang_CompileCommand_getDirectory(command));
    const auto file = Absolute(Text(clang_CompileCommand_getFilename(command)), directory);
    if (fs::path(file).parent_path() == folder) return command;
  }
  return nullptr;
}

bool TakesValue(std::string_view arg) {
  return arg == "-o" || arg == "-MF" || arg == "-MT" || arg == "-MQ";
}

bool NamesIncludeFolder(std::string_view arg) {
  return arg == "-I" || arg == "-isystem" || arg == "-iquote" || arg == "-idirafter";
}

// The entry's flags without the compiler, its source, its output and dependency files,
// relative paths meant from the entry's folder.
void AddEntryFlags(CXCompileCommand command, TCompileFlags& flags) {
  const auto directory = Text(clang_CompileCommand_getDirectory(command));
  const auto source = Text(clang_CompileCommand_getFilename(command));
  flags.arguments.push_back("-working-directory");
  flags.arguments.push_back(directory);
  const unsigned count = clang_CompileCommand_getNumArgs(command);
  for (unsigned i = 1; i < count; ++i) {
    const auto arg = Text(clang_CompileCommand_getArg(command, i));
    if (TakesValue(arg)) {
      ++i;
      continue;
    }
    if (arg == "-c" || arg == "-MD" || arg == "-MMD" || arg == "--" || arg == source ||
        Absolute(arg, directory) == Absolute(source, directory))
      continue;
    if (NamesIncludeFolder(arg) && i + 1 < count) {
      const auto folder = Absolute(Text(clang_CompileCommand_getArg(command, ++i)), directory);
      flags.includeFolders.push_back(folder);
      flags.arguments.insert(flags.arguments.end(), {arg, folder});
      continue;
    }
    if (arg.starts_with("-I") && arg.size() > 2)
      flags.includeFolders.push_back(Absolute(arg.substr(2), directory));
    flags.arguments.push_back(arg);
  }
}

}  // namespace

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
      if (CXCompileCommand entry = EntryFor(database.get(), header, commands))
        AddEntryFlags(entry, flags);
  }
  for (const auto& folder : options.includes) {
    flags.includeFolders.push_back(folder);
    flags.arguments.push_back("-I" + folder);
  }
  for (const auto& define : options.defines) flags.arguments.push_back("-D" + define);
  // Searched last: the folder above the header's, where a library's headers name each
  // other as "Lib/other.h" (Qt's <QtCore/qobject.h>), so a header read without flags
  // still finds its neighbours.
  flags.arguments.push_back("-idirafter");
  flags.arguments.push_back(fs::path(header).parent_path().parent_path().string());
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
