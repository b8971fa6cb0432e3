/*
 * Parses a command line against a table of commands and options, and writes the usage text from
 * the same table. ParseCommandLine settles help and version first, lets ReadWords sort the
 * remaining words, then has CheckWindow or CheckCommand judge whether they fit together. Failures
 * travel as a TCommandLine of kind Wrong that carries the problem, not as exceptions.
 * AnswerCommandLine turns the kinds that need no run into output and an exit status.
 */
#include "CommandLine.h"

#include <algorithm>
#include <ostream>

namespace {

constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";

// The first match wins, so for a repeatable option this gives the earliest value. An empty value
// still counts as given; only nullopt means the option is absent.
std::optional<std::string> FindValue(const std::vector<TOptionValue>& values,
                                     std::string_view option) {
  for (const auto& v : values)
    if (v.option == option) return v.value;
  return std::nullopt;
}

bool Has(const std::vector<TOptionValue>& values, std::string_view option) {
  return FindValue(values, option).has_value();
}

// The pointer leads into `syntax` and holds only while that table lives unchanged.
const TCommandSyntax* FindCommand(const TProgramSyntax& syntax, std::string_view word) {
  for (const auto& c : syntax.commands)
    if (c.option == word) return &c;
  return nullptr;
}

const TOptionSyntax* FindOption(const TProgramSyntax& syntax, std::string_view word) {
  for (const auto& o : syntax.options)
    if (o.option == word) return &o;
  return nullptr;
}

// Tells whether a word in the place of a value is really the next option. Help and version are
// tested by name because they are in neither table.
bool IsOptionOf(const TProgramSyntax& syntax, std::string_view word) {
  return word == kHelp || word == kVersion || FindCommand(syntax, word) || FindOption(syntax, word);
}

bool GoesWith(const TOptionSyntax& option, std::string_view command) {
  return std::ranges::find(option.commands, command) != option.commands.end();
}

// "a DOCUMENT", "an INDEX".
std::string WithArticle(std::string_view name) {
  // Only capitals count as vowels, since value names are written in upper case: OUTPUT gets "an",
  // FILE gets "a". An empty name gets "a".
  const bool vowel =
      !name.empty() && std::string_view("AEIOU").find(name.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(name);
}

TCommandLine Wrong(std::string problem) {
  TCommandLine wrong;
  wrong.kind = TCommandLine::TKind::Wrong;
  wrong.problem = std::move(problem);
  return wrong;
}

TCommandLine Unexpected(std::string_view word) {
  return Wrong("unexpected argument: " + std::string(word));
}

// "--update INDEX or --new OUTPUT": the commands an option goes with.
std::string CommandsOf(const TProgramSyntax& syntax, const TOptionSyntax& option) {
  // The commands come in table order, whatever order the option's own list has.
  std::string list;
  for (const auto& c : syntax.commands) {
    if (!GoesWith(option, c.option)) continue;
    if (!list.empty()) list += " or ";
    list += std::string(c.option) + " " + std::string(c.value);
  }
  return list;
}

// The words of a batch command line, in their order, without checking yet that
// they go with the command (which may come later).
std::optional<TCommandLine> ReadWords(const TProgramSyntax& syntax,
                                      const std::vector<std::string>& args, TCommandLine& line) {
  // Set before any word is read; CheckWindow later replaces the whole line when no command turned
  // up. On success the result is nullopt and `line` is filled; otherwise the result is the Wrong
  // line and `line` is left half read.
  line.kind = TCommandLine::TKind::Batch;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const auto* command = FindCommand(syntax, word);
    const auto* option = FindOption(syntax, word);
    if (!command && !option) {
      // A lone "-" passes as an argument, while any unknown word that starts with two dashes is
      // refused here.
      if (word.starts_with("--")) return Unexpected(word);
      line.arguments.push_back({word, {}});
      continue;
    }
    // A value that is itself an option is a forgotten value, not a file named so.
    if (i + 1 == args.size() || IsOptionOf(syntax, args[i + 1]))
      return Wrong(word + " needs " + WithArticle(command ? command->value : option->value));
    // Steps over the value, so the loop never looks at it as a word of its own. That is how
    // "--first--" can be a value although it would be refused as a word.
    const std::string& value = args[++i];
    if (command) {
      // One command per line: an empty line.command means that none has been seen yet.
      if (!line.command.empty()) return Unexpected(word);
      line.command = word;
      line.value = value;
    } else if (!option->follows.empty()) {
      if (line.arguments.empty())
        return Wrong(word + " must follow " + WithArticle(option->follows));
      // The option belongs to the latest argument, and duplicates are looked for only there. In "a
      // --note x b --note y" both notes are accepted, one for each argument.
      auto& owner = line.arguments.back().options;
      if (Has(owner, word)) return Unexpected(word);
      owner.push_back({word, value});
    } else {
      if (!option->repeatable && Has(line.options, word)) return Unexpected(word);
      line.options.push_back({word, value});
    }
  }
  return std::nullopt;
}

// A command line without a command: the window, with at most its one argument.
TCommandLine CheckWindow(const TProgramSyntax& syntax, TCommandLine line) {
  // An option without a command is reported as missing its command, not as unexpected. FindOption
  // cannot return null here, because ReadWords stored only words that it had found in the same
  // table.
  if (!line.options.empty()) {
    const auto& first = *FindOption(syntax, line.options.front().option);
    return Wrong(std::string(first.option) + " needs " + CommandsOf(syntax, first));
  }
  for (const auto& argument : line.arguments)
    if (!argument.options.empty()) {
      const auto& first = *FindOption(syntax, argument.options.front().option);
      return Wrong(std::string(first.option) + " needs " + CommandsOf(syntax, first));
    }
  // Serves as the limit and as the index of the first word too many: with none allowed
  // arguments[0] is named, with one allowed arguments[1].
  const std::size_t allowed = syntax.windowArgument.empty() ? 0 : 1;
  if (line.arguments.size() > allowed) return Unexpected(line.arguments[allowed].text);
  // A fresh result drops the Batch kind that ReadWords set and keeps only the window argument.
  TCommandLine window;
  if (!line.arguments.empty()) window.windowArgument = line.arguments.front().text;
  return window;
}

// Every option and argument goes with the command that was given.
TCommandLine CheckCommand(const TProgramSyntax& syntax, TCommandLine line) {
  // The order of the checks decides which problem is named: options of the command line first,
  // then the count of arguments, then each argument with its own options.
  const auto& command = *FindCommand(syntax, line.command);
  for (const auto& o : line.options)
    if (!GoesWith(*FindOption(syntax, o.option), command.option)) return Unexpected(o.option);
  if (command.oneArgument && line.arguments.size() > 1) return Unexpected(line.arguments[1].text);
  for (const auto& argument : line.arguments) {
    if (command.argument.empty()) return Unexpected(argument.text);
    for (const auto& o : argument.options)
      if (!GoesWith(*FindOption(syntax, o.option), command.option)) return Unexpected(o.option);
  }
  return line;
}

// "[--template TEMPLATE] [--settings SETFIND]": the options of a command.
std::string OptionsInUsage(const TProgramSyntax& syntax, std::string_view command, bool following) {
  // With `following` false this lists the options that stand before the argument, with true those
  // that belong to it: the comparison picks the options whose empty `follows` differs from the
  // flag.
  std::string words;
  for (const auto& o : syntax.options)
    if (GoesWith(o, command) && o.follows.empty() != following)
      words += " [" + std::string(o.option) + " " + std::string(o.value) + "]" +
               (o.repeatable ? "..." : "");
  return words;
}

// "  --export DOCUMENT    export the class document ...", continuation lines indented.
void AppendHelpLines(std::string& text, std::string_view left, std::string_view help,
                     std::size_t column) {
  // A left part wider than the column is not cut: it pushes its first help text to the right, two
  // blanks after it, while continuation lines still start at the column.
  std::string head = "  " + std::string(left);
  head.resize(std::max(column, head.size() + 2), ' ');
  // Uses <= so that an empty help still prints its left part. For "ab\ncd", `from` goes 0, 3, 6
  // and the loop stops beyond the size of 5.
  for (std::size_t from = 0; from <= help.size();) {
    const auto end = std::min(help.find('\n', from), help.size());
    text += head + std::string(help.substr(from, end - from)) + "\n";
    head.assign(column, ' ');
    from = end + 1;
  }
}

}  // namespace

std::optional<std::string> TCommandArgument::Option(std::string_view option) const {
  return FindValue(options, option);
}

std::optional<std::string> TCommandLine::Option(std::string_view option) const {
  return FindValue(options, option);
}

std::vector<std::string> TCommandLine::Options(std::string_view option) const {
  std::vector<std::string> values;
  for (const auto& v : options)
    if (v.option == option) values.push_back(v.value);
  return values;
}

TCommandLine ParseCommandLine(const TProgramSyntax& syntax, const std::vector<std::string>& args) {
  // A default TCommandLine has the kind Window.
  if (args.empty()) return {};
  if (args.front() == kHelp || args.front() == kVersion) {
    if (args.size() > 1) return Unexpected(args[1]);
    TCommandLine answer;
    answer.kind = args.front() == kHelp ? TCommandLine::TKind::Help : TCommandLine::TKind::Version;
    return answer;
  }
  // Anywhere but first, help and version are refused before other words are judged. So "--check f
  // --version" names --version, and neither can serve as the value of an option.
  for (const auto& word : args)
    if (word == kHelp || word == kVersion) return Unexpected(word);
  TCommandLine line;
  if (auto wrong = ReadWords(syntax, args, line)) return *wrong;
  return line.command.empty() ? CheckWindow(syntax, std::move(line))
                              : CheckCommand(syntax, std::move(line));
}

std::string UsageText(const TProgramSyntax& syntax) {
  const std::string program(syntax.program);
  std::string text = "Usage:\n";
  for (const auto& c : syntax.commands) {
    text += "  " + program + " " + std::string(c.option) + " " + std::string(c.value) +
            OptionsInUsage(syntax, c.option, false);
    if (!c.argument.empty())
      text += " " + std::string(c.argument) + OptionsInUsage(syntax, c.option, true) +
              (c.oneArgument ? "" : " ...");
    text += "\n";
  }
  if (!syntax.windowArgument.empty())
    text += "  " + program + " [" + std::string(syntax.windowArgument) + "]\n";
  text += "  " + program + " --help | --version\n\n";
  text += "Without arguments " + std::string(syntax.title) + " opens its window";
  text += syntax.windowArgument.empty()
              ? ".\n\n"
              : "; with " + std::string(syntax.windowArgument) + " it opens that file in it.\n\n";

  // Help and version are left out of the widths; AppendHelpLines makes room if they are wider than
  // the column.
  std::size_t column = 0;
  for (const auto& c : syntax.commands) column = std::max(column, c.option.size() + c.value.size());
  for (const auto& o : syntax.options) column = std::max(column, o.option.size() + o.value.size());
  // With "--using SETTINGS" as the longest entry, 7 + 8 + 5 puts the help texts at column 20.
  column += 5;  // two blanks before, one between, two after
  for (const auto& c : syntax.commands)
    AppendHelpLines(text, std::string(c.option) + " " + std::string(c.value), c.help, column);
  for (const auto& o : syntax.options)
    AppendHelpLines(text, std::string(o.option) + " " + std::string(o.value), o.help, column);
  AppendHelpLines(text, kHelp, "show this text", column);
  AppendHelpLines(text, kVersion, "show the version", column);
  text +=
      "\nMessages go to standard error. Exit status: 0 when no message was printed,\n"
      "1 when one was, 2 for a wrong command line.\n";
  return text;
}

std::optional<int> AnswerCommandLine(const TProgramSyntax& syntax, const TCommandLine& commandLine,
                                     std::string_view version, std::ostream& out,
                                     std::ostream& err) {
  switch (commandLine.kind) {
    case TCommandLine::TKind::Help:
      out << UsageText(syntax);
      return 0;
    case TCommandLine::TKind::Version:
      out << syntax.program << " " << version << "\n";
      return 0;
    // The problem comes before the usage text, and nothing is written to `out`, so redirected
    // output stays empty.
    case TCommandLine::TKind::Wrong:
      err << syntax.program << ": " << commandLine.problem << "\n" << UsageText(syntax);
      return 2;
    case TCommandLine::TKind::Window:
    case TCommandLine::TKind::Batch:
      break;
  }
  return std::nullopt;
}
