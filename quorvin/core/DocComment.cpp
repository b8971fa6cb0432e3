#include "DocComment.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "HtmlEscape.h"
#include "LineFormat.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One line of the comment without its marks ("///<", "//!", "/**", "*/", the column of
// stars) and without the one blank after them: the rest keeps its indentation, which
// the lines of a code block need.
std::string_view WithoutMarks(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  // An empty comment (Qt's "/**/" that ends a macro's definition) is no "/**" comment.
  if (line.starts_with("/**/")) return {};
  for (const std::string_view opening :
       {"///<", "//!<", "///", "//!", "/**<", "/*!<", "/**", "/*!"})
    if (line.starts_with(opening)) {
      line.remove_prefix(opening.size());
      break;
    }
  // A rule of slashes that frames the comment (SFML's) says nothing.
  if (line.find_first_not_of('/') == std::string_view::npos) return {};
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  if (line.ends_with("*/")) line.remove_suffix(2);
  const auto star = line.find_first_not_of(" \t");
  if (star != std::string_view::npos && line[star] == '*' && !line.substr(star).starts_with("*/")) {
    line.remove_prefix(star);
    while (line.starts_with('*')) line.remove_prefix(1);
  }
  if (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

// "@name rest" or "\name rest": the command's name and what follows it; no name for a
// line that does not begin with a command.
struct TCommand {
  std::string_view name;
  std::string_view rest;
};

TCommand CommandOf(std::string_view line) {
  if (line.size() < 2 || (line.front() != '@' && line.front() != '\\')) return {{}, line};
  std::size_t end = 1;
  while (end < line.size() && IsWordCharacter(line[end])) ++end;
  if (end == 1 && (line[1] == '{' || line[1] == '}')) end = 2;
  return {line.substr(1, end - 1), Trimmed(line.substr(end))};
}

// A word that ends before the punctuation that follows it in a sentence: a ")" is
// the word's while it closes a "(" of the word ("size()").
std::size_t WordEnd(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  const auto open = [&] { return std::count(text.begin() + from, text.begin() + end, '('); };
  const auto closed = [&] { return std::count(text.begin() + from, text.begin() + end, ')'); };
  while (end > from) {
    const char last = text[end - 1];
    if (last == ')' ? closed() <= open()
                    : std::string_view(".,;:!?").find(last) == std::string_view::npos)
      break;
    --end;
  }
  return end;
}

// The HTML tags of a comment whose text a page shows without them: links into
// another documentation and the marks of words.
constexpr std::array<std::string_view, 9> kDroppedTags = {"a",    "em", "i", "b", "strong",
                                                          "code", "tt", "p", "br"};

// The length of the tag at the start of `text` when it is one of kDroppedTags.
std::size_t DroppedTagAt(std::string_view text) {
  if (!text.starts_with('<')) return 0;
  std::size_t at = text.starts_with("</") ? 2 : 1;
  std::size_t end = at;
  while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
  std::string name(text.substr(at, end - at));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (std::ranges::find(kDroppedTags, name) == kDroppedTags.end()) return 0;
  if (end < text.size() && text[end] != '>' && text[end] != ' ' && text[end] != '/') return 0;
  const auto close = text.find('>', end);
  return close == std::string_view::npos ? 0 : close + 1;
}

std::string Escaped(std::string_view text) {
  std::string escaped = HtmlEscaped(text, TApostrophe::Kept);
  // "[[" is the start of a link by name in a page's prose; a comment's is text.
  for (auto at = escaped.find("[["); at != std::string::npos; at = escaped.find("[[", at))
    escaped.replace(at, 1, "&#91;");
  return escaped;
}

// The marks of one word: @a, @e and @em in italics, @b in bold, @c and @p as code.
std::optional<std::pair<const char*, const char*>> WordMarks(std::string_view command) {
  if (command == "a" || command == "e" || command == "em") return {{"<I>", "</I>"}};
  if (command == "b") return {{"<B>", "</B>"}};
  if (command == "c" || command == "p") return {{"<CODE>", "</CODE>"}};
  return std::nullopt;
}

// Where the code span that opens with the backtick at text[open] closes; npos when
// none does, or the backtick opens GNU's quotes (`begin'/`end').
std::size_t CodeSpanEnd(std::string_view text, std::size_t open) {
  const auto close = text.find('`', open + 1);
  if (close == std::string_view::npos || close == open + 1) return std::string_view::npos;
  const auto span = text.substr(open + 1, close - open - 1);
  const auto quote = span.find('\'');
  const bool gnu = quote != std::string_view::npos && quote > 0 &&
                   IsWordCharacter(span[quote - 1]) &&
                   span.substr(0, quote).find(' ') == std::string_view::npos;
  return gnu ? std::string_view::npos : close;
}

// A line of text as HTML: escaped, with the commands that mark one word, "@{" and "@}"
// dropped, "%word" written as the word, and `text` in backticks as code.
std::string Inline(std::string_view text) {
  std::string html;
  std::size_t plain = 0;  // where the text not yet written begins
  const auto flush = [&](std::size_t to) { html += Escaped(text.substr(plain, to - plain)); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (const auto tag = DroppedTagAt(text.substr(i)); tag > 0) {
      flush(i);
      plain = i + tag;
      i += tag - 1;
      continue;
    }
    const bool starts = i == 0 || IsBlank(text[i - 1]) || text[i - 1] == '(';
    // "on_my_%clicked": the part of a name after "_" is kept from linking too.
    const bool namePart = starts || text[i - 1] == '_';
    if (c == '%' && namePart && i + 1 < text.size() && IsWordCharacter(text[i + 1])) {
      flush(i);
      plain = i + 1;
      continue;
    }
    if (const auto close = c == '`' ? CodeSpanEnd(text, i) : std::string_view::npos;
        close != std::string_view::npos) {
      flush(i);
      html += "<CODE>" + Escaped(text.substr(i + 1, close - i - 1)) + "</CODE>";
      plain = close + 1;
      i = close;
      continue;
    }
    if ((c != '@' && c != '\\') || !starts) continue;
    const auto command = CommandOf(text.substr(i));
    if (command.name == "{" || command.name == "}") {
      flush(i);
      plain = i + 2;
      ++i;
      continue;
    }
    const auto marks = WordMarks(command.name);
    if (!marks) continue;
    std::size_t from = i + 1 + command.name.size();
    while (from < text.size() && IsBlank(text[from])) ++from;
    const std::size_t end = WordEnd(text, from);
    if (end == from) continue;
    flush(i);
    html += marks->first + Escaped(text.substr(from, end - from)) + marks->second;
    plain = end;
    i = end - 1;
  }
  flush(text.size());
  return html;
}

// Commands whose lines say nothing a reader of the page needs: groups, what the
// comment is about (the page says it), and Qt's snippets of files the page lacks.
constexpr std::array<std::string_view, 21> kDroppedLines = {
    "name", "ingroup", "headerfile", "file",     "defgroup", "addtogroup", "weakgroup",
    "{",    "}",       "internal",   "class",    "struct",   "union",      "fn",
    "var",  "typedef", "namespace",  "inmodule", "snippet",  "relates",    "module"};

// Commands that give a row of a table: the command, its header, and whether a
// direction ("[in]") may follow it.
struct TTableCommand {
  std::string_view name;
  const char* header;
};
constexpr std::array<TTableCommand, 6> kTableCommands = {{{"param", "Parameter"},
                                                          {"tparam", "Template parameter"},
                                                          {"retval", "Return value"},
                                                          {"throw", "Exception"},
                                                          {"throws", "Exception"},
                                                          {"exception", "Exception"}}};

// Commands that begin a paragraph of their own with a label; a note stands out.
struct TLabelCommand {
  std::string_view name;
  const char* label;
  bool note;
};
constexpr std::array<TLabelCommand, 14> kLabelCommands = {{{"return", "Returns", false},
                                                           {"returns", "Returns", false},
                                                           {"result", "Returns", false},
                                                           {"pre", "Precondition", false},
                                                           {"post", "Postcondition", false},
                                                           {"since", "Since", false},
                                                           {"see", "See also", false},
                                                           {"sa", "See also", false},
                                                           {"remark", "Remark", false},
                                                           {"remarks", "Remark", false},
                                                           {"note", "Note", true},
                                                           {"warning", "Warning", true},
                                                           {"attention", "Attention", true},
                                                           {"deprecated", "Deprecated", true}}};

// The comment's lines into document lines: the construct open now (a table, a list
// or a labelled paragraph) gathers the lines that continue it.
class TCommentWriter {
 public:
  // A command that begins a paragraph of its own, met inside a line ("Starts it.
  // @see stop"), begins a line of its own.
  void Line(std::string_view line) {
    // "@image html button.png": a picture the page does not have.
    if (!inCode_) line = line.substr(0, CommandAt(line, "image"));
    if (!inCode_)
      if (const auto at = ParagraphCommandAt(line); at != std::string_view::npos) {
        OneLine(line.substr(0, at));
        return Line(line.substr(at));
      }
    OneLine(line);
  }

  std::vector<std::string> Finish() {
    Close();
    return std::move(lines_);
  }

 private:
  // Where the command `name` begins in `line`, at its start or after a blank; npos
  // when it is not there.
  static std::size_t CommandAt(std::string_view line, std::string_view name) {
    for (std::size_t at = 0; at + 1 < line.size(); ++at)
      if ((line[at] == '@' || line[at] == '\\') && (at == 0 || IsBlank(line[at - 1])) &&
          CommandOf(line.substr(at)).name == name)
        return at;
    return std::string_view::npos;
  }

  // Where, after the line's first character, a blank is followed by a command that
  // begins a paragraph.
  static std::size_t ParagraphCommandAt(std::string_view line) {
    for (std::size_t at = 1; at + 1 < line.size(); ++at) {
      if ((line[at] != '@' && line[at] != '\\') || !IsBlank(line[at - 1])) continue;
      const auto name = CommandOf(line.substr(at)).name;
      if (Find(kTableCommands, name) || Find(kLabelCommands, name) || name == "code" ||
          name == "li")
        return at;
    }
    return std::string_view::npos;
  }

  void OneLine(std::string_view line) {
    if (inCode_) return CodeLine(line);
    const auto text = Trimmed(line);
    const auto command = CommandOf(text);
    if (text.empty()) {
      // Ends what is open, but a table goes on past a blank line to its next row.
      if (open_.what != Open::Table) Close();
      tableInterrupted_ = open_.what == Open::Table;
      return;
    }
    if (tableInterrupted_ && Find(kTableCommands, command.name) == nullptr) Close();
    tableInterrupted_ = false;
    if (std::ranges::find(kDroppedLines, command.name) != kDroppedLines.end()) {
      // a group's name or mark: nothing of it reaches the page
    } else if (command.name == "code" || command.name == "verbatim") {
      Close();
      inCode_ = true;
    } else if (command.name == "brief" || command.name == "short") {
      Close();
      Text(command.rest);
    } else if (const auto* table = Find(kTableCommands, command.name)) {
      Row(*table, command.rest);
    } else if (const auto* label = Find(kLabelCommands, command.name)) {
      Close();
      open_ = {Open::Label, label, nullptr, {}, {}};
      Continue(command.rest);
    } else if (command.name == "par") {
      // "@par Title:" and the paragraph after it.
      Close();
      open_ = {Open::Label, nullptr, nullptr, {}, {}};
      open_.title = command.rest.substr(0, command.rest.size() - command.rest.ends_with(':'));
    } else if (command.name == "newin") {
      // glibmm's "@newin{3,12}": since version 3.12.
      Close();
      open_ = {Open::Label, Find(kLabelCommands, "since"), nullptr, {}, {}};
      std::string version(Trimmed(command.rest));
      std::erase_if(version, [](char k) { return k == '{' || k == '}'; });
      std::ranges::replace(version, ',', '.');
      Continue(version);
    } else if (command.name == "li" || text.starts_with("- ")) {
      ListItem(command.name == "li" ? command.rest : Trimmed(text.substr(2)));
    } else {
      Text(text);
    }
  }

  enum class Open { None, Label, Table, List };
  struct TOpen {
    Open what = Open::None;
    const TLabelCommand* label = nullptr;
    const TTableCommand* table = nullptr;
    std::vector<std::pair<std::string, std::string>> rows;  // (name, text); a list's texts
    std::string text;                                       // a label's text
    std::string title = {};                                 // of a paragraph without a label
  };

  template <class Command, std::size_t N>
  static const Command* Find(const std::array<Command, N>& commands, std::string_view name) {
    const auto at = std::ranges::find(commands, name, &Command::name);
    return name.empty() || at == commands.end() ? nullptr : &*at;
  }

  void Add(const std::string& html) { lines_.push_back(std::string(kHtmlPrefix) + html); }

  void CodeLine(std::string_view line) {
    const auto command = CommandOf(Trimmed(line));
    if (command.name == "endcode" || command.name == "endverbatim") {
      inCode_ = false;
      return;
    }
    // A code line that looked like prose would be written as HTML.
    if (line.starts_with(kHtmlPrefix)) line.remove_prefix(1);
    lines_.emplace_back(line);
  }

  // Lines of text make a paragraph, or go on with what is open.
  void Text(std::string_view text) {
    if (open_.what == Open::None) open_ = {Open::Label, nullptr, nullptr, {}, {}};
    Continue(text);
  }

  void Continue(std::string_view text) {
    std::string& into = open_.what == Open::Label ? open_.text : open_.rows.back().second;
    if (!into.empty() && !text.empty()) into += ' ';
    into += text;
  }

  void Row(const TTableCommand& table, std::string_view rest) {
    if (open_.what != Open::Table || open_.table->header != table.header) {
      Close();
      open_ = {Open::Table, nullptr, &table, {}, {}};
    }
    if (rest.starts_with('[')) {  // a direction: "[in]", "[out]"
      const auto close = rest.find(']');
      rest = Trimmed(rest.substr(close == std::string_view::npos ? rest.size() : close + 1));
    }
    const std::string plain = LinkTargets(rest);  // "<code>std::out_of_range</code>"
    const std::string_view row = plain;
    std::size_t end = 0;
    while (end < row.size() && !IsBlank(row[end])) ++end;
    open_.rows.push_back({Escaped(row.substr(0, end)), std::string(Trimmed(row.substr(end)))});
  }

  void ListItem(std::string_view text) {
    if (open_.what != Open::List) {
      Close();
      open_ = {Open::List, nullptr, nullptr, {}, {}};
    }
    open_.rows.push_back({{}, std::string(text)});
  }

  void Close() {
    switch (open_.what) {
      case Open::None:
        return;
      case Open::Label:
        CloseLabel();
        break;
      case Open::Table:
        Add(std::string("<TABLE class=\"grid\"><TR><TH>") + open_.table->header +
            "</TH><TH>Description</TH></TR>");
        for (const auto& [name, text] : open_.rows)
          Add("<TR><TD><CODE>" + name + "</CODE></TD><TD>" + Inline(text) + "</TD></TR>");
        Add("</TABLE>");
        break;
      case Open::List:
        Add("<UL>");
        for (const auto& row : open_.rows) Add("<LI>" + Inline(row.second) + "</LI>");
        Add("</UL>");
        break;
    }
    open_ = {};
  }

  void CloseLabel() {
    if (!open_.label) {
      // A dropped "@}" leaves no blank behind.
      const std::string html(Trimmed(Inline(Trimmed(open_.text))));
      const std::string head = open_.title.empty() ? "" : "<B>" + Inline(open_.title) + ":</B>";
      if (!html.empty() || !head.empty())
        Add("<P class=\"prose\">" + head + (head.empty() || html.empty() ? "" : " ") + html +
            "</P>");
      return;
    }
    const TLabelCommand& label = *open_.label;
    const std::string text = label.label == std::string_view("See also")
                                 ? SeeAlsoTargets(open_.text)
                                 : Inline(open_.text);
    const std::string head = std::string("<B>") + label.label + ":</B> " + text;
    Add(label.note ? "<DIV class=\"note\">" + head + "</DIV>"
                   : "<P class=\"prose\">" + head + "</P>");
  }

  // The text of a "see also" line without tags, each "\link target words\endlink" as
  // its target (Boost's "<code>\link push_front() push_front(const_reference)\endlink</code>").
  static std::string LinkTargets(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (const auto tag = DroppedTagAt(text.substr(i)); tag > 0) {
        i += tag - 1;
        continue;
      }
      const auto command =
          text[i] == '@' || text[i] == '\\' ? CommandOf(text.substr(i)).name : std::string_view();
      if (command == "link") {
        const auto target = text.find_first_not_of(" \t", i + 5);
        const auto targetEnd = std::min(text.find_first_of(" \t", target), text.size());
        const auto end = text.find("endlink", targetEnd);
        if (target == std::string_view::npos || end == std::string_view::npos) break;
        plain += text.substr(target, targetEnd - target);
        i = end + 6;
        continue;
      }
      plain += text[i];
    }
    return plain;
  }

  // "a, b()" as "[[?a]], [[?b()]]": each becomes a link or code once the class's items
  // are known.
  static std::string SeeAlsoTargets(const std::string& written) {
    const std::string text = LinkTargets(written);
    std::string targets;
    std::size_t from = 0;
    while (from < text.size()) {
      // A target ends at a comma or blank outside its parentheses: "insert(iterator, size_type)".
      auto end = from;
      for (int depth = 0; end < text.size(); ++end) {
        const char c = text[end];
        depth += c == '(' || c == '<' ? 1 : c == ')' || c == '>' ? -1 : 0;
        if (depth <= 0 && (c == ',' || c == ' ')) break;
      }
      if (end > from) {
        if (!targets.empty()) targets += ", ";
        targets += "[[?" + Escaped(text.substr(from, end - from)) + "]]";
      }
      from = end + 1;
    }
    return targets;
  }

  std::vector<std::string> lines_;
  TOpen open_;
  bool inCode_ = false;
  bool tableInterrupted_ = false;  // a blank line stands after the table's last row
};

// Prose without its tags, links by name as their text, blanks as one space.
std::string PlainProse(std::string_view html) {
  std::string text;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html.substr(i, 2) == "[[") {
      const auto close = html.find("]]", i);
      if (close != std::string_view::npos) {
        auto inside = html.substr(i + 2, close - i - 2);
        if (inside.starts_with('?')) inside.remove_prefix(1);
        const auto bar = inside.find('|');
        text += bar == std::string_view::npos ? inside : inside.substr(bar + 1);
        i = close + 1;
        continue;
      }
    }
    if (html[i] == '<') {
      const auto close = html.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    const bool blank = IsBlank(html[i]) || html[i] == '\n';
    if (!blank)
      text += html[i];
    else if (!text.empty() && text.back() != ' ')
      text += ' ';
  }
  return text;
}

// A sentence ends at ".", "!" or "?" before a blank, but not after "e.g" or "i.e".
std::size_t SentenceEnd(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::string_view(".!?").find(text[i]) == std::string_view::npos) continue;
    if (i + 1 < text.size() && text[i + 1] != ' ') continue;
    const auto before = text.substr(0, i);
    if (before.ends_with("e.g") || before.ends_with("i.e") || before.ends_with("etc")) continue;
    return i + 1;
  }
  return text.size();
}

constexpr std::size_t kMaxSentence = 300;

// A line of a table, a list or a note, which holds no sentence of the prose.
bool IsBlockLine(std::string_view html) {
  for (const std::string_view tag : {"<TABLE", "<TR", "</TABLE", "<UL", "<LI", "</UL", "<DIV"})
    if (html.starts_with(tag)) return true;
  return false;
}

}  // namespace

std::vector<std::string> DocCommentLines(std::string_view comment) {
  TCommentWriter writer;
  for (std::size_t from = 0; from <= comment.size();) {
    const auto end = std::min(comment.find('\n', from), comment.size());
    writer.Line(WithoutMarks(comment.substr(from, end - from)));
    from = end + 1;
  }
  return writer.Finish();
}

void SeeAlsoLinked(std::vector<std::string>& lines, const std::set<std::string>& names) {
  for (auto& line : lines) {
    for (auto at = line.find("[[?"); at != std::string::npos; at = line.find("[[?", at)) {
      const auto close = line.find("]]", at);
      if (close == std::string::npos) break;
      const std::string target = line.substr(at + 3, close - at - 3);
      std::string name = target.substr(0, target.find('('));
      if (const auto scope = name.rfind("::"); scope != std::string::npos) name.erase(0, scope + 2);
      const std::string written = names.contains(name)
                                      ? "[[" + name + (name == target ? "" : "|" + target) + "]]"
                                      : "<CODE>" + target + "</CODE>";
      line.replace(at, close + 2 - at, written);
      at += written.size();
    }
  }
}

std::string FirstSentence(const std::vector<std::string>& lines) {
  std::string prose;
  for (const auto& line : lines) {
    if (!line.starts_with(kHtmlPrefix)) {
      if (prose.empty()) continue;  // the declarations before the prose
      break;
    }
    const auto html = std::string_view(line).substr(kHtmlPrefix.size());
    if (IsBlockLine(html)) {
      if (prose.empty()) continue;  // a table or a list before any sentence
      break;
    }
    const auto text = PlainProse(html);
    if (text.empty() || text == " ") {
      if (prose.empty()) continue;
      break;  // the end of the first paragraph
    }
    if (!prose.empty()) prose += ' ';
    prose += text;
    if (SentenceEnd(prose) < prose.size()) break;
  }
  prose = std::string(Trimmed(prose.substr(0, SentenceEnd(prose))));
  if (prose.size() > kMaxSentence) {
    auto cut = prose.rfind(' ', kMaxSentence);
    prose = prose.substr(0, cut == std::string::npos ? kMaxSentence : cut) + " \xE2\x80\xA6";
  }
  return prose;
}
