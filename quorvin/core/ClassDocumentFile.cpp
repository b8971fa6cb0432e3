#include "ClassDocumentFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>

#include "FileReplacement.h"
#include "FolderListing.h"
#include "LineFile.h"
#include "SystemReason.h"

namespace {

constexpr std::string_view kItemMarker = "{{..ITEM..3.1415927???}}";
constexpr std::string_view kEndMarker = "{{..END..3.1415927???}}";

// "{{..ITEM..3.1415927???}}f=", the key of an item header line.
std::string ItemKey(TItemKind kind) { return std::string(kItemMarker) + KindLetter(kind) + '='; }

const char* KindWord(TItemKind kind) {
  switch (kind) {
    case TItemKind::ikProperties:
      return "property";
    case TItemKind::ikEvents:
      return "event";
    case TItemKind::ikFunctions:
      break;
  }
  return "function";
}

// The one-line fields in the order the reader tests their keys: each longer key
// comes before a shorter key it contains ("placeinlibrary=" before "library=").
struct TKeyField {
  std::string_view key;
  std::string TClassDocument::*field;
  const char* what;  // names the field in a message
};

constexpr TKeyField kReadOrder[] = {
    {"headerfile=", &TClassDocument::HeaderFile, "The header file"},
    {"placeinlibrary=", &TClassDocument::PlaceInLibrary, "The place in library"},
    {"library=", &TClassDocument::Library, "The library"},
    {"headerfilename=", &TClassDocument::HeaderFileName, "The caption of the header file"},
    {"placeinlibraryname=", &TClassDocument::PlaceInLibraryName,
     "The caption of the place in library"},
    {"libraryname=", &TClassDocument::LibraryName, "The caption of the library"},
    {"classname=", &TClassDocument::ClassName, "The caption of the class"},
    {"functionsname=", &TClassDocument::FunctionsName, "The caption of the functions"},
    {"propertiesname=", &TClassDocument::PropertiesName, "The caption of the properties"},
    {"eventsname=", &TClassDocument::EventsName, "The caption of the events"},
};

// The same fields in the order the writer puts them into the file.
constexpr int kWriteOrder[] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9};

// The lines of what the import read of the class (sections, bases, enums) stand at
// the outer level of the file, where a reader that does not know their keys passes
// over them. No old key is found in them: every old key ends in "=", and their values
// hold none, written with "%", "=" and line breaks as "%25", "%3D", "%0A", "%0D".
constexpr std::string_view kSectionKey = "section=";    // of the item whose end marker is above
constexpr std::string_view kDeclaredKey = "declared=";  // a fingerprint of that item's
constexpr std::string_view kBaseKey = "inherits=";
constexpr std::string_view kEnumKey = "enum=";
constexpr std::string_view kEnumBriefKey = "enumbrief=";
constexpr std::string_view kValueKey = "enumvalue=";
constexpr std::string_view kValueTextKey = "enumvaluetext=";
constexpr std::string_view kValueBriefKey = "enumvaluebrief=";

std::string Stored(std::string_view value) {
  std::string stored;
  for (const char c : value) {
    switch (c) {
      case '%':
        stored += "%25";
        break;
      case '=':
        stored += "%3D";
        break;
      case '\n':
        stored += "%0A";
        break;
      case '\r':
        stored += "%0D";
        break;
      default:
        stored += c;
    }
  }
  return stored;
}

std::string Unstored(std::string_view stored) {
  std::string value;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const auto code = stored.substr(i, 3);
    const char c = code == "%25"   ? '%'
                   : code == "%3D" ? '='
                   : code == "%0A" ? '\n'
                   : code == "%0D" ? '\r'
                                   : 0;
    if (c != 0) {
      value += c;
      i += 2;
    } else {
      value += stored[i];
    }
  }
  return value;
}

// The class's bases and enums, after the item blocks; none when the import read none.
template <class Visit>
bool ForEachOutlineLine(const TClassDocument& document, Visit& visit) {
  const auto line = [&](std::string_view key, std::string_view value, const std::string& what) {
    return visit(key, Stored(value), [&] { return what; });
  };
  for (const auto& base : document.Bases)
    if (!line(kBaseKey, base, "The base class " + base)) return false;
  for (const auto& e : document.Enums) {
    const std::string what = "The enum " + e.name;
    if (!line(kEnumKey, e.name, what)) return false;
    if (!e.brief.empty() && !line(kEnumBriefKey, e.brief, what)) return false;
    for (const auto& value : e.values) {
      const std::string of = "The value " + value.name + " of the enum " + e.name;
      if (!line(kValueKey, value.name, of)) return false;
      if (!value.value.empty() && !line(kValueTextKey, value.value, of)) return false;
      if (!value.brief.empty() && !line(kValueBriefKey, value.brief, of)) return false;
    }
  }
  return true;
}

// Calls visit(key, value, where) for every line of the document's file, in file
// order; the line is key followed by value, and where() names its source for a
// message. Stops and returns false as soon as visit does.
template <class Visit>
bool ForEachLine(const TClassDocument& document, Visit&& visit) {
  for (const int i : kWriteOrder) {
    const auto& field = kReadOrder[i];
    if (!visit(field.key, document.*field.field, [&] { return std::string(field.what); }))
      return false;
  }
  const auto count = std::to_string(document.Introduce.size());
  if (!visit("linesintroduce=", count, [] { return std::string("The line count"); })) return false;
  for (std::size_t n = 0; n < document.Introduce.size(); ++n) {
    const auto where = [n] { return "Line " + std::to_string(n + 1) + " of the introduction"; };
    if (!visit("", document.Introduce[n], where)) return false;
  }
  if (!visit("class=", document.Class, [] { return std::string("The class"); })) return false;
  const auto marker = [] { return std::string("The end marker"); };
  for (const auto kind : AllItemKinds) {
    const auto& items = document.Items(kind);
    const auto key = ItemKey(kind);
    for (int i = 0; i < items.Count(); ++i) {
      const auto item = std::string(KindWord(kind)) + ' ' + std::to_string(i + 1);
      if (!visit(key, items.Names[i], [&] { return "The name of " + item; })) return false;
      const auto& text = items.ItemText(i);
      for (std::size_t n = 0; n < text.size(); ++n) {
        const auto where = [&] {
          return "Line " + std::to_string(n + 1) + " of the text of " + item;
        };
        if (!visit("", text[n], where)) return false;
      }
      if (!visit(kEndMarker, "", marker)) return false;
      if (!items.Section(i).empty() &&
          !visit(kSectionKey, Stored(items.Section(i)), [&] { return "The section of " + item; }))
        return false;
      for (const auto& fingerprint : items.Declared(i))
        if (!visit(kDeclaredKey, Stored(fingerprint), [&] { return "A declaration of " + item; }))
          return false;
    }
    if (!visit(kEndMarker, "", marker)) return false;
  }
  return ForEachOutlineLine(document, visit);
}

// A line the file cannot give back as it is: too long to be read, split by a line
// break (a CR at the end would be taken for part of a CR LF line end), or holding a
// NUL byte (Open takes such a file for another kind of file).
std::optional<TSaveResult> FindUnwritableLine(const TClassDocument& document) {
  std::optional<TSaveResult> refusal;
  ForEachLine(document, [&](std::string_view key, std::string_view value, const auto& where) {
    const auto size = key.size() + value.size();
    if (size > static_cast<std::size_t>(kMaxDocumentLine)) {
      refusal = TSaveResult{TSaveStatus::LineTooLong,
                            where() + " makes a line of " + std::to_string(size) +
                                " bytes; a line of the document file holds at most " +
                                std::to_string(kMaxDocumentLine) + " bytes. Nothing was saved."};
    } else if (value.find('\n') != std::string_view::npos ||
               (!value.empty() && value.back() == '\r')) {
      refusal = TSaveResult{TSaveStatus::LineBreak,
                            where() +
                                " holds a line break, which a line of the document file "
                                "cannot keep. Nothing was saved."};
    } else if (value.find('\0') != std::string_view::npos) {
      refusal = TSaveResult{TSaveStatus::NulByte,
                            where() +
                                " holds a NUL byte: a file with one is not opened as a class "
                                "document. Nothing was saved."};
    }
    return !refusal;
  });
  return refusal;
}

// The document file opened for reading, one numbered line at a time, with the
// comment rule off. Remembers why reading failed.
class TDocumentReader {
 public:
  TDocumentReader(const std::string& path, TLoadParts parts) : file_(path), parts_(parts) {
    file_.commentRule = false;
  }

  // Whether the texts and the enums are kept, or only read past.
  bool KeepsTexts() const { return parts_ == TLoadParts::Whole; }

  bool Open() { return OpenRead(file_); }
  bool AtEnd() const { return ::AtEnd(file_); }

  // Reads the next line; false (and Failure() says why) on a read error, a line
  // longer than kMaxDocumentLine, or a NUL byte, which no text file holds.
  bool Next() {
    ++number_;
    if (ReadLine(file_, false)) {
      if (Line().find('\0') != std::string_view::npos) return Foreign();
      if (!Line().empty()) content_ = true;
      return true;
    }
    const bool error = ReadFailed(file_);
    // The buffer keeps the first kMaxDocumentLine bytes of a line too long.
    if (!error && std::memchr(file_.buffer, '\0', kMaxDocumentLine) != nullptr) return Foreign();
    return Fail(error ? "the file could not be read"
                      : "longer than " + std::to_string(kMaxDocumentLine) + " bytes");
  }
  std::string_view Line() const { return LineOf(file_); }

  bool Fail(const std::string& why) {
    failure_ = file_.name + ", line " + std::to_string(number_) + ": " + why;
    return false;
  }
  TLoadResult Failure() const {
    return {foreign_ ? TLoadStatus::NotDocument : TLoadStatus::ReadFailed, failure_};
  }

  // A line held one of the document's keys.
  void NoteKey() { keyed_ = true; }
  // At the end: lines that hold something, but none of them a key.
  bool ForeignAtEnd() const { return content_ && !keyed_; }

 private:
  bool Foreign() {
    foreign_ = true;
    return Fail("a NUL byte");
  }

  TSizedLineFile<kMaxDocumentLine> file_;
  TLoadParts parts_;
  int number_ = 0;
  std::string failure_;
  bool foreign_ = false;
  bool content_ = false;
  bool keyed_ = false;
};

// Up to `count` lines, whatever they hold, stopping early at the end of the file.
bool ReadIntroduce(TDocumentReader& reader, std::int32_t count, TLines& introduce) {
  for (std::int32_t n = 0; n < count && !reader.AtEnd(); ++n) {
    if (!reader.Next()) return false;
    if (reader.KeepsTexts()) introduce.emplace_back(reader.Line());
  }
  return true;
}

// The lines of one item up to a line that holds the end marker anywhere.
bool ReadItemText(TDocumentReader& reader, TLines& text) {
  while (!reader.AtEnd()) {
    if (!reader.Next()) return false;
    if (HasKey(kEndMarker, reader.Line())) return true;
    if (reader.KeepsTexts()) text.emplace_back(reader.Line());
  }
  return true;
}

// What the lines of the class's outline apply to: the item read last, the enum and
// the value read last.
struct TOutlinePlace {
  TItemList* items = nullptr;
  int item = -1;
};

// A line of the outline, when it is one; any other line is ignored.
void ReadOutlineLine(std::string_view line, TClassDocument& document, const TOutlinePlace& place,
                     bool withEnums) {
  std::string value;
  if (FindKey(kSectionKey, line, value)) {
    if (place.items) place.items->SetSection(place.item, Unstored(value));
  } else if (FindKey(kDeclaredKey, line, value)) {
    if (!place.items) return;
    auto declared = place.items->Declared(place.item);
    declared.push_back(Unstored(value));
    place.items->SetDeclared(place.item, std::move(declared));
  } else if (FindKey(kBaseKey, line, value)) {
    document.Bases.push_back(Unstored(value));
  } else if (!withEnums) {
    return;
  } else if (FindKey(kEnumKey, line, value)) {
    document.Enums.push_back({Unstored(value), {}, {}});
  } else if (document.Enums.empty()) {
    return;
  } else if (auto& e = document.Enums.back(); FindKey(kEnumBriefKey, line, value)) {
    e.brief = Unstored(value);
  } else if (FindKey(kValueKey, line, value)) {
    e.values.push_back({Unstored(value), {}, {}});
  } else if (e.values.empty()) {
    return;
  } else if (FindKey(kValueTextKey, line, value)) {
    e.values.back().value = Unstored(value);
  } else if (FindKey(kValueBriefKey, line, value)) {
    e.values.back().brief = Unstored(value);
  }
}

// Tests the line for the item keys and reads the item it begins, then for the lines
// of the outline; false only when reading failed.
bool ReadItem(TDocumentReader& reader, TClassDocument& document, TOutlinePlace& place) {
  std::string name;
  for (const auto kind : AllItemKinds) {
    if (!FindKey(ItemKey(kind), reader.Line(), name)) continue;
    reader.NoteKey();
    auto& items = document.Items(kind);
    const int index = items.AddItem(name);
    if (index < 0)
      return reader.Fail("more than " + std::to_string(TItemList::kMaxItems) + " items of kind " +
                         KindWord(kind));
    place = {&items, index};
    return ReadItemText(reader, items.Texts[static_cast<std::size_t>(index)]);
  }
  ReadOutlineLine(reader.Line(), document, place, reader.KeepsTexts());
  return true;
}

// Tests one line for the keys in their order; the first that occurs decides.
bool ReadKeyLine(TDocumentReader& reader, TClassDocument& document, TOutlinePlace& place) {
  const auto line = reader.Line();
  std::string value;
  for (const auto& field : kReadOrder) {
    if (FindKey(field.key, line, value)) {
      reader.NoteKey();
      document.*field.field = value;
      return true;
    }
  }
  std::int32_t count = 0;
  if (FindKeyLong("linesintroduce=", line, count)) {
    reader.NoteKey();
    return ReadIntroduce(reader, count, document.Introduce);
  }
  if (FindKey("class=", line, value)) {
    reader.NoteKey();
    document.Class = value;
    return true;
  }
  return ReadItem(reader, document, place);
}

}  // namespace

TSaveResult SaveToFile(const TClassDocument& document, const std::string& path) {
  if (auto refusal = FindUnwritableLine(document)) return *refusal;
  TFileReplacement replacement(path);
  TLineFile file;
  if (auto opened = replacement.Open(file); !opened)
    return {TSaveStatus::CannotCreate, opened.error};
  std::string line;
  const bool written =
      ForEachLine(document, [&](std::string_view key, std::string_view value, const auto&) {
        line.assign(key);
        line.append(value);
        return WriteLine(file, line, true);
      });
  if (!written || !replacement.Commit(file)) return {TSaveStatus::WriteFailed, path};
  return {};
}

TLoadResult LoadFromFile(TClassDocument& document, const std::string& path, TLoadParts parts) {
  TDocumentReader reader(path, parts);
  if (!reader.Open()) return {TLoadStatus::CannotOpen, PathWithReason(path, errno)};
  TOutlinePlace place;
  while (!reader.AtEnd()) {
    if (!reader.Next() || !ReadKeyLine(reader, document, place)) return reader.Failure();
  }
  if (reader.ForeignAtEnd())
    return {TLoadStatus::NotDocument, "none of its lines holds a key of a class document"};
  return {};
}

TSaveResult SaveDocumentFile(const TClassDocument& document) {
  try {
    return SaveToFile(document, document.FileName);
  } catch (const std::exception& error) {
    return {TSaveStatus::WriteFailed, document.FileName + ": " + error.what()};
  }
}
