#pragma once
// The compiler flags a header is read with: C++20 by default, then the flags of the
// project's compile_commands.json for that header when there is one, then the
// include folders, definitions and flags the user gave, and last the folder above the
// header's.
//
// Flags from a compilation database or from a flags line the user pasted pass only
// when they steer what is read (include folders, macros, the language, the target);
// every other flag is dropped, so that none can make the parser write a file, load
// code or read from where a path did not say. Relative paths are made absolute here:
// the parser never needs a working folder of its own.

#include <optional>
#include <string>
#include <vector>

struct TImportOptions {
  std::vector<std::string> includes;  // folders, searched in this order
  std::vector<std::string> defines;   // "NAME" or "NAME=VALUE"
  // Flags the user gave, already through AllowedFlags: their paths are absolute.
  std::vector<std::string> flags = {};
};

// A file that a flag names (-include) which cannot be read: its path made absolute,
// and the system's error number, or 0 when it is there but no regular file (a
// folder, a device). The flag is left out.
struct TUnreadableFile {
  std::string path;
  int error = 0;
  bool operator==(const TUnreadableFile&) const = default;
};

// Flags split into those passed on and those dropped (in the order given, each
// dropped flag once, as a message names them), and the files named that cannot be
// read, each once.
struct TAllowedFlags {
  std::vector<std::string> kept;
  std::vector<std::string> dropped;
  std::vector<TUnreadableFile> unreadable = {};
};

struct TCompileFlags {
  std::vector<std::string> arguments;  // for the parser, the header itself not among them
  // Every include folder in the flags: the header's #include name is taken relative
  // to the first of them that holds it.
  std::vector<std::string> includeFolders;
  // The compilation database's flags that were not passed on, and the files it names
  // that cannot be read.
  std::vector<std::string> dropped;
  std::vector<TUnreadableFile> unreadable = {};
};

// The words of a compiler command line as a library's config tool prints it
// (`wx-config --cxxflags`): split at blanks, with the shell's quotes and backslashes;
// nothing else of the shell is done. Nothing when a quote is not closed.
std::optional<std::vector<std::string>> SplitFlags(const std::string& line);

// The flags of `words` that only steer reading, relative paths taken from the folder
// `base`: -I, -isystem, -iquote, -idirafter (each with its folder), -D, -U, -std=, -x,
// -include of a regular file, -f(no-)exceptions, -f(no-)rtti, -m32, -m64, --target=.
// A flag's value goes with it into `kept`, or is dropped with it unnamed; a word that
// is no flag is dropped and named; an -include of a file that is missing or no
// regular file goes into `unreadable`.
TAllowedFlags AllowedFlags(const std::vector<std::string>& words, const std::string& base);

// The folder of the compile_commands.json that covers `header`: the header's own folder
// or an ancestor, or the "build" folder of one of them, nearest first.
std::optional<std::string> FindCompileDatabase(const std::string& header);

TCompileFlags CompileFlagsFor(const std::string& header, const TImportOptions& options);

// The name a user writes after #include for `header`: relative to the first include
// folder that holds it, otherwise its file name.
std::string IncludeName(const std::string& header, const std::vector<std::string>& includeFolders);
