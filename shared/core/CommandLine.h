#pragma once
// The command line of both programs, parsed the same way from one description of
// each program's options, with the same wording for usage errors, help and version.
//
// A batch command line names one command (an option with a value, such as
// "--export DOCUMENT"), options of that command in any order, and, where the
// command takes them, arguments without an option; an option that follows an
// argument ("PAGE --mark COMMENT") belongs to that argument. A command line
// without any word starts the window. Every word reaches the program as the bytes
// it was given: paths are never converted on the way.
//
// Exit status: 0 for help and version, 2 for a wrong command line; the batch run
// itself gives 0 or 1.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A command: the option that chooses what a batch run does.
struct TCommandSyntax {
  std::string_view option;         // "--new"
  std::string_view value;          // "OUTPUT"
  std::string_view argument = {};  // "PAGE" when it takes arguments without an option, else empty
  std::string_view help;           // lines for --help, separated by "\n"
  bool oneArgument = false;        // takes at most one argument
};

// An option of one or more commands; each takes one value.
struct TOptionSyntax {
  std::string_view option;                 // "--template"
  std::string_view value;                  // "TEMPLATE"
  std::vector<std::string_view> commands;  // the commands it goes with
  std::string_view follows = {};  // "PAGE": it belongs to the argument before it; else empty
  std::string_view help;
  bool repeatable = false;  // may be given more than once ("--include DIR ...")
};

struct TProgramSyntax {
  std::string_view program;  // "vestrel": the start of every message
  std::string_view title;    // "Vestrel"
  std::vector<TCommandSyntax> commands;
  std::vector<TOptionSyntax> options;
  // What the window takes instead of a command ("FILE"), at most one; empty when the
  // window takes nothing.
  std::string_view windowArgument = {};
};

struct TOptionValue {
  std::string option;
  std::string value;
};

// An argument without an option, with the options that follow it.
struct TCommandArgument {
  std::string text;
  std::vector<TOptionValue> options;
  std::optional<std::string> Option(std::string_view option) const;
};

struct TCommandLine {
  enum class TKind { Window, Help, Version, Batch, Wrong };
  TKind kind = TKind::Window;
  std::string problem;  // Wrong: what is wrong, for the first line of the message

  // Window: the window argument when one was given.
  std::optional<std::string> windowArgument;

  // Batch: the command, its value, its options and its arguments, in their order.
  std::string command;
  std::string value;
  std::vector<TOptionValue> options;
  std::vector<TCommandArgument> arguments;
  std::optional<std::string> Option(std::string_view option) const;
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> Options(std::string_view option) const;
};

// `args` are the words after the program's name.
TCommandLine ParseCommandLine(const TProgramSyntax& syntax, const std::vector<std::string>& args);

// The help text: the usage lines, the window, each option, the exit statuses.
std::string UsageText(const TProgramSyntax& syntax);

// Answers Help (on `out`), Version (on `out`) and Wrong (the problem and the usage
// text on `err`) with their exit status; nothing for Window and Batch, which the
// program runs itself.
std::optional<int> AnswerCommandLine(const TProgramSyntax& syntax, const TCommandLine& commandLine,
                                     std::string_view version, std::ostream& out,
                                     std::ostream& err);
