#include "ImportMerge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>

#include "ClassDocumentFile.h"
#include "HtmlEscape.h"
#include "LineFormat.h"

namespace {

bool IsNameCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsCodeLine(const std::string& line) { return !line.starts_with(kHtmlPrefix); }

// The tokens of a code line: names and numbers, string and character literals, and
// each other character alone.
std::vector<std::string> LineTokens(std::string_view line) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t end = i + 1;
    if (IsNameCharacter(line[i])) {
      while (end < line.size() && IsNameCharacter(line[end])) ++end;
    } else if (line[i] == '"' || line[i] == '\'') {
      while (end < line.size() && line[end] != line[i]) end += line[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, line.size());
    } else if (line[i] == ' ') {
      ++i;
      continue;
    }
    tokens.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return tokens;
}

// Where the name of the member stands among `tokens`: "operator" for an operator, the
// name after "~" for a destructor.
std::size_t NameAt(const std::vector<std::string>& tokens, std::string_view name) {
  if (name.starts_with("operator")) name = "operator";
  if (name.starts_with('~')) name.remove_prefix(1);
  return static_cast<std::size_t>(std::ranges::find(tokens, name) - tokens.begin());
}

constexpr std::array<std::string_view, 14> kTypeWords = {
    "void",   "bool",     "char",   "int",  "short", "long",     "float",
    "double", "unsigned", "signed", "auto", "const", "volatile", "wchar_t"};

bool IsParameterName(const std::vector<std::string>& parameter) {
  if (parameter.size() < 2) return false;
  const auto& last = parameter.back();
  const auto& before = parameter[parameter.size() - 2];
  const bool word = IsNameCharacter(last.front()) && !(last.front() >= '0' && last.front() <= '9');
  const bool afterType = IsNameCharacter(before.back()) || before == "*" || before == "&" ||
                         before == ">" || before == ".";
  return word && afterType && std::ranges::find(kTypeWords, last) == kTypeWords.end();
}

// The declaration without its parameters' names and default values: two declarations of
// one key are one overload, the same but for what a writer may well change.
std::string OverloadKey(const std::vector<std::string>& tokens, std::size_t nameAt) {
  std::size_t open = nameAt;
  while (open < tokens.size() && tokens[open] != "(") ++open;
  std::string key;
  for (std::size_t i = 0; i <= open && i < tokens.size(); ++i) key += tokens[i] + " ";
  std::vector<std::string> parameter;
  bool inDefault = false;
  int depth = 1;
  auto endParameter = [&] {
    if (IsParameterName(parameter)) parameter.pop_back();
    for (const auto& t : parameter) key += t + " ";
    parameter.clear();
    inDefault = false;
  };
  std::size_t i = open + 1;
  for (; i < tokens.size() && depth > 0; ++i) {
    const auto& t = tokens[i];
    if (t == "(" || t == "<" || t == "[" || t == "{") ++depth;
    if (t == ")" || t == ">" || t == "]" || t == "}") --depth;
    if (depth == 0 || (depth == 1 && t == ",")) {
      endParameter();
      key += t + " ";
      continue;
    }
    if (depth == 1 && t == "=") inDefault = true;
    if (!inDefault) parameter.push_back(t);
  }
  for (; i < tokens.size(); ++i) key += tokens[i] + " ";
  return key;
}

// Whether what stands before the name is a declaration's: types, keywords, attributes,
// not an object it is called on, an assignment or a statement before it.
bool DeclaresBefore(const std::vector<std::string>& tokens, std::size_t nameAt) {
  int depth = 0;
  for (std::size_t i = 0; i < nameAt; ++i) {
    const auto& t = tokens[i];
    if (t == "(" || t == "[" || t == "<") ++depth;
    if (t == ")" || t == "]" || t == ">") --depth;
    const bool statement = t == "=" || t == "." || t == ";" || t == "{" || t == "}" ||
                           t == "return" || t == "new" || t == "(" || t == ",";
    if (depth == 0 && statement && t != "(") return false;
    if (depth < 0 || (t == "-" && i + 1 < nameAt && tokens[i + 1] == ">")) return false;
  }
  return depth == 0;
}

bool IsMacroName(std::string_view word) {
  return word.size() > 1 && std::ranges::all_of(word, [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
         });
}

// "Q_PROPERTY(double radius READ radius)", "WX_DEFINE_VARARG_FUNC(int, Printf, ...)": the
// name among the macro's own arguments, not called there ("Q_ASSERT(pump.start())").
bool IsMacroDeclaration(const std::vector<std::string>& tokens, std::string_view name) {
  if (tokens.size() < 4 || !IsMacroName(tokens[0]) || tokens[1] != "(" || tokens.back() != ")")
    return false;
  int depth = 0;
  for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
    if (tokens[i] == "(") ++depth;
    if (tokens[i] == ")" && --depth == 0) return false;  // more after the macro's use
    if (tokens[i] != name || depth != 1) continue;
    const bool called = tokens[i + 1] == "(" || tokens[i - 1] == "." || tokens[i - 1] == ">";
    if (!called) return true;
  }
  return false;
}

// A declaration of `name` as the import writes it: "... NAME(...)...;" or "... NAME;".
bool IsDeclarationShape(const std::vector<std::string>& tokens, std::string_view name,
                        std::string_view className) {
  if (tokens.empty() || tokens.back() != ";") return false;
  if (std::ranges::count(tokens, ";") != 1) return false;
  const std::size_t nameAt = NameAt(tokens, name);
  if (nameAt + 1 >= tokens.size()) return false;
  const auto& after = tokens[nameAt + 1];
  const bool function = after == "(" || name.starts_with("operator");
  if (!function && after != ";" && after != "=" && after != "[" && after != ":") return false;
  const bool typeless = name == className || name.starts_with('~') || name.starts_with("operator");
  if (nameAt == 0) return typeless;
  if (tokens[nameAt - 1] == "~" && !name.starts_with('~')) return false;
  int braces = 0;
  for (const auto& t : tokens) {
    if (t == "(") ++braces;
    if (t == ")") --braces;
    if ((t == "{" || t == "}") && braces == 0) return false;  // a body: the writer's
  }
  return DeclaresBefore(tokens, nameAt);
}

// The declarations of an imported item, whole; its code lines for an item made
// without them.
std::vector<std::string> Declarations(const TImportedItem& item) {
  if (!item.declarations.empty()) return item.declarations;
  std::vector<std::string> declarations;
  for (const auto& line : item.text)
    if (IsCodeLine(line)) declarations.push_back(line);
  return declarations;
}

// Where `lines` stand together in `text`, or text.size(). A one-line declaration also
// stands where a line of the writer's begins with it and goes on after a blank
// ("void start(); // at once").
std::size_t Where(const TLines& text, const TLines& lines) {
  for (std::size_t i = 0; i + lines.size() <= text.size(); ++i)
    if (std::equal(lines.begin(), lines.end(), text.begin() + static_cast<std::ptrdiff_t>(i)))
      return i;
  if (lines.size() == 1)
    for (std::size_t i = 0; i < text.size(); ++i)
      if (IsCodeLine(text[i]) && text[i].starts_with(lines.front() + " ")) return i;
  return text.size();
}

// A declaration line the import wrote, on the lines [first, first + count) of a text.
struct TFormerDeclaration {
  std::size_t first = 0;
  std::size_t count = 0;
  std::string declaration;
};

// Whether a line (or the joined lines of one declaration) can be one the import wrote
// for a declaration: shaped as one, or recorded as the import's (an earlier import
// wrote some with comments in them).
using TFormerShape = std::function<bool(const std::string&)>;

// The declaration the import wrote from text[at] on when it was too long for one line:
// the code lines that DocumentLines gives back exactly from their joined text; nothing
// when there are none.
std::optional<TFormerDeclaration> BrokenDeclarationAt(const TLines& text, std::size_t at,
                                                      const std::vector<bool>& current,
                                                      const TFormerShape& isFormer) {
  constexpr auto kLimit = static_cast<std::size_t>(kMaxDocumentLine);
  std::string joined = text[at];
  for (std::size_t end = at + 1; end < text.size() && !current[end] && IsCodeLine(text[end]);
       ++end) {
    joined += (text[end - 1].size() == kLimit ? "" : " ") + text[end];
    if (joined.size() > 64 * kLimit) break;
    if (!isFormer(joined)) continue;
    const TLines lines(text.begin() + static_cast<std::ptrdiff_t>(at),
                       text.begin() + static_cast<std::ptrdiff_t>(end + 1));
    if (DocumentLines(joined) == lines) return TFormerDeclaration{at, lines.size(), joined};
    break;
  }
  return std::nullopt;
}

// The declaration lines of `text` that the import wrote for a declaration the header no
// longer gives (`current` marks those it gives).
std::vector<TFormerDeclaration> FormerDeclarations(const TLines& text,
                                                   const std::vector<bool>& current,
                                                   const TFormerShape& isFormer) {
  std::vector<TFormerDeclaration> former;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (current[i] || !IsCodeLine(text[i])) continue;
    if (isFormer(text[i])) {
      former.push_back({i, 1, text[i]});
    } else if (auto broken = BrokenDeclarationAt(text, i, current, isFormer)) {
      i += broken->count - 1;
      former.push_back(std::move(*broken));
    }
  }
  return former;
}

std::string OverloadKeyOf(const std::string& declaration, const std::string& name) {
  const auto tokens = LineTokens(declaration);
  const auto nameAt = NameAt(tokens, name);
  return nameAt < tokens.size() ? OverloadKey(tokens, nameAt) : declaration;
}

// A declaration the header gives that the item's text lacks.
struct TMissingDeclaration {
  std::string declaration;
  TLines lines;
  std::string key;
  bool edited = false;  // a line of the writer's stands for it
};

// The item's text with the header's declarations: each one the text lacks goes in
// after the last declaration line (at the top when there is none), and each
// declaration line the import wrote that the header no longer gives is removed and
// named in `outcome`. The import wrote a line when its fingerprint is among `declared`
// (each fingerprint stands for its first such line): any other line is the writer's,
// also one shaped as a declaration (a comment's example, "emit started();"), and a
// declaration line that differs from one the header gives only in its parameters'
// names or default values is the writer's edit of it. Returns the fingerprints of the
// declarations the import owns in the text now.
std::vector<std::string> UpdateDeclarations(TLines& text, const std::string& name,
                                            const std::string& className,
                                            const TImportedItem& imported,
                                            std::vector<std::string> declared,
                                            TMergeOutcome& outcome) {
  std::vector<bool> current(text.size(), false);
  std::vector<TMissingDeclaration> missing;
  std::vector<std::string> owned;
  for (const auto& declaration : Declarations(imported)) {
    auto lines = DocumentLines(declaration);
    const auto at = Where(text, lines);
    if (at == text.size()) {
      missing.push_back({declaration, std::move(lines), OverloadKeyOf(declaration, name)});
      continue;
    }
    // The line of a declaration the header still gives stands for its fingerprint: a
    // copy of it further down (a comment's example) is not the import's.
    const auto fingerprint = DeclarationFingerprint(declaration);
    if (const auto wrote = std::ranges::find(declared, fingerprint); wrote != declared.end())
      declared.erase(wrote);
    if (text[at] == lines.front()) owned.push_back(fingerprint);
    for (std::size_t i = at; i < at + lines.size() && i < text.size(); ++i) current[i] = true;
  }
  std::size_t anchor = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (current[i]) anchor = i + 1;
  std::vector<TFormerDeclaration> gone;
  const auto isFormer = [&](const std::string& line) {
    return IsDeclarationLine(line, name, className) ||
           std::ranges::find(declared, DeclarationFingerprint(line)) != declared.end();
  };
  for (auto& former : FormerDeclarations(text, current, isFormer)) {
    const auto key = OverloadKeyOf(former.declaration, name);
    const auto edited = std::ranges::find_if(
        missing, [&](const TMissingDeclaration& m) { return !m.edited && m.key == key; });
    const auto wrote = std::ranges::find(declared, DeclarationFingerprint(former.declaration));
    if (edited != missing.end()) {
      edited->edited = true;
      anchor = std::max(anchor, former.first + former.count);
    } else if (wrote != declared.end()) {
      declared.erase(wrote);
      anchor = std::max(anchor, former.first + former.count);
      gone.push_back(std::move(former));
    }
  }
  for (auto declaration = missing.rbegin(); declaration != missing.rend(); ++declaration) {
    if (declaration->edited) continue;
    const auto at = text.begin() + static_cast<std::ptrdiff_t>(anchor);
    text.insert(at, declaration->lines.begin(), declaration->lines.end());
    owned.push_back(DeclarationFingerprint(declaration->declaration));
    ++outcome.updatedDeclarations;
  }
  for (auto former = gone.rbegin(); former != gone.rend(); ++former) {
    const auto first = text.begin() + static_cast<std::ptrdiff_t>(former->first);
    text.erase(first, first + static_cast<std::ptrdiff_t>(former->count));
  }
  for (const auto& former : gone) {
    const auto& declaration = former.declaration;
    outcome.goneDeclarations.push_back(
        declaration.ends_with(";") ? declaration.substr(0, declaration.size() - 1) : declaration);
  }
  std::ranges::sort(owned);
  return owned;
}

// What an item records of the comment lines the import wrote under a declaration: the
// declaration's fingerprint, how many lines and their fingerprint,
// "0123456789abcdef/3/fedcba9876543210".
std::string CommentRecord(const std::string& declaration, const TLines& lines) {
  std::string joined;
  for (const auto& line : lines) joined += line + '\n';
  return DeclarationFingerprint(declaration) + "/" + std::to_string(lines.size()) + "/" +
         DeclarationFingerprint(joined);
}

// The comments the import wrote under the declarations the header gives, brought up to
// date where their lines are still exactly as it wrote them (`records` says what it
// wrote); the records of the comments the import owns in the text now. A comment the
// writer changed, or put lines of his own into, is his and stays as it is.
std::vector<std::string> RefreshComments(TLines& text, const TImportedItem& imported,
                                         const std::vector<std::string>& records,
                                         TMergeOutcome& outcome) {
  // The line after each declaration the import wrote, the last first, so that a comment
  // replaced moves no place still to come.
  std::vector<std::pair<std::size_t, std::size_t>> places;  // (line after, declaration)
  for (std::size_t d = 0; d < imported.declarations.size() && d < imported.comments.size(); ++d) {
    const auto lines = DocumentLines(imported.declarations[d]);
    const auto at = Where(text, lines);
    if (at < text.size() && text[at] == lines.front()) places.emplace_back(at + lines.size(), d);
  }
  std::ranges::sort(places, std::greater{});
  std::vector<std::string> owned;
  for (const auto& [after, d] : places) {
    const auto& declaration = imported.declarations[d];
    const auto& comment = imported.comments[d];
    const auto prefix = DeclarationFingerprint(declaration) + "/";
    const auto record =
        std::ranges::find_if(records, [&](const std::string& r) { return r.starts_with(prefix); });
    if (record == records.end()) continue;  // the lines under it are the writer's
    const auto count = std::strtoul(record->c_str() + prefix.size(), nullptr, 10);
    const auto first = text.begin() + static_cast<std::ptrdiff_t>(after);
    if (count > text.size() - after ||
        CommentRecord(declaration, TLines(first, first + static_cast<std::ptrdiff_t>(count))) !=
            *record) {
      owned.push_back(*record);
      continue;
    }
    if (!std::equal(first, first + static_cast<std::ptrdiff_t>(count), comment.begin(),
                    comment.end())) {
      text.erase(first, first + static_cast<std::ptrdiff_t>(count));
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(after), comment.begin(),
                  comment.end());
      ++outcome.refreshedComments;
    }
    owned.push_back(CommentRecord(declaration, comment));
  }
  return owned;
}

// What the import records of a new item: its declarations and the comments under them.
std::vector<std::string> RecordsOf(const TImportedItem& item) {
  std::vector<std::string> records;
  const auto declarations = Declarations(item);
  for (std::size_t d = 0; d < declarations.size(); ++d) {
    records.push_back(DeclarationFingerprint(declarations[d]));
    if (d < item.comments.size())
      records.push_back(CommentRecord(declarations[d], item.comments[d]));
  }
  std::ranges::sort(records);
  return records;
}

// The item of `names` that the member `name` merges into: the one of its name, or one
// named as an earlier import spelled a constructor of a class template
// ("vector<_Tp, _Alloc>" for "vector").
std::vector<std::string>::const_iterator ItemNamed(const std::vector<std::string>& names,
                                                   const std::string& name) {
  const auto at = std::ranges::find(names, name);
  if (at != names.end()) return at;
  return std::ranges::find_if(
      names, [&](const std::string& old) { return old != name && ReaderName(old) == name; });
}

int MergeItems(TItemList& list, const std::vector<TImportedItem>& items,
               const std::string& className, TMergeOutcome& outcome) {
  int added = 0;
  std::vector<bool> merged(list.Names.size(), false);
  for (const auto& item : items) {
    const auto at = ItemNamed(list.Names, item.name);
    if (at != list.Names.end()) {
      const auto index = static_cast<int>(at - list.Names.begin());
      if (static_cast<std::size_t>(index) < merged.size())
        merged[static_cast<std::size_t>(index)] = true;
      auto& text = list.Texts[static_cast<std::size_t>(index)];
      auto owned =
          UpdateDeclarations(text, item.name, className, item, list.Declared(index), outcome);
      const auto comments = RefreshComments(text, item, list.Declared(index), outcome);
      owned.insert(owned.end(), comments.begin(), comments.end());
      std::ranges::sort(owned);
      if (owned != list.Declared(index)) {
        list.SetDeclared(index, std::move(owned));
        outcome.outlineChanged = true;
      }
      if (list.Section(index) != item.section) {
        list.SetSection(index, item.section);
        outcome.outlineChanged = true;
      }
      continue;
    }
    const int index = list.AddItem(item.name);
    if (index < 0) {
      outcome.limitReached = true;
      continue;
    }
    list.SetItemText(index, item.text);
    list.SetSection(index, item.section);
    list.SetDeclared(index, RecordsOf(item));
    ++added;
  }
  for (std::size_t i = 0; i < merged.size(); ++i)
    if (!merged[i]) outcome.gone.push_back(list.Names[i]);
  return added;
}

// Also true for no lines at all, as all_of holds on an empty range.
bool Blank(const TLines& lines) {
  return std::ranges::all_of(lines, [](const std::string& line) { return line.empty(); });
}

// A header field that reads back as the text it holds: one that begins with "<HTML>"
// would be taken as HTML by the export, so it goes in as escaped HTML.
std::string AsText(const std::string& value) {
  if (!value.starts_with(kHtmlPrefix)) return value;
  return std::string(kHtmlPrefix) + HtmlEscaped(value, TApostrophe::Escaped);
}

void Fill(std::string& field, const std::string& value, int& filled) {
  if (!field.empty() || value.empty()) return;
  field = AsText(value);
  ++filled;
}

bool SameEnums(const std::vector<TClassEnum>& a, const std::vector<TClassEnum>& b) {
  const auto sameValue = [](const TEnumValue& x, const TEnumValue& y) {
    return x.name == y.name && x.value == y.value && x.brief == y.brief;
  };
  return std::ranges::equal(a, b, [&](const TClassEnum& x, const TClassEnum& y) {
    return x.name == y.name && x.brief == y.brief &&
           std::ranges::equal(x.values, y.values, sameValue);
  });
}

// The bases and the enums are the header's: the writer does not edit them.
void MergeOutline(TClassDocument& document, const TImportedClass& imported,
                  TMergeOutcome& outcome) {
  if (document.Bases != imported.bases) {
    document.Bases = imported.bases;
    outcome.outlineChanged = true;
  }
  if (!SameEnums(document.Enums, imported.enums)) {
    document.Enums = imported.enums;
    outcome.outlineChanged = true;
  }
}

}  // namespace

bool TMergeOutcome::Changed() const {
  return updatedDeclarations > 0 || refreshedComments > 0 || filledFields > 0 || outlineChanged ||
         !goneDeclarations.empty() ||
         std::ranges::any_of(added, [](int count) { return count > 0; });
}

std::string DeclarationFingerprint(std::string_view declaration) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : declaration) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string fingerprint(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4)
    fingerprint[static_cast<std::size_t>(i)] = kHex[hash & 0xF];
  return fingerprint;
}

bool IsDeclarationLine(const std::string& line, const std::string& name,
                       const std::string& className) {
  if (!IsCodeLine(line) || line.empty() || line.front() == ' ' || line.back() == ' ') return false;
  if (line.find_first_of("\t\r\n") != std::string::npos || line.find("  ") != std::string::npos ||
      line.find("//") != std::string::npos || line.find("/*") != std::string::npos)
    return false;
  const auto tokens = LineTokens(line);
  return IsMacroDeclaration(tokens, name) || IsDeclarationShape(tokens, name, className);
}

TMergeOutcome MergeImport(TClassDocument& document, const TImportedClass& imported) {
  TMergeOutcome outcome;
  Fill(document.HeaderFile, imported.includeName, outcome.filledFields);
  Fill(document.PlaceInLibrary, imported.place, outcome.filledFields);
  Fill(document.Class, imported.name, outcome.filledFields);
  if (Blank(document.Introduce) && !imported.introduction.empty()) {
    document.Introduce = imported.introduction;
    ++outcome.filledFields;
  }
  for (const auto kind : AllItemKinds)
    outcome.added[static_cast<std::size_t>(kind)] =
        MergeItems(document.Items(kind), imported.Items(kind), imported.name, outcome);
  MergeOutline(document, imported, outcome);
  return outcome;
}
