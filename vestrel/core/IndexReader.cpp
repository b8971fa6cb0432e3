#include "IndexReader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>

#include "DecimalNumber.h"
#include "FolderListing.h"
#include "IndexBlock.h"
#include "IndexLineFile.h"
#include "SystemReason.h"

namespace {

// The whole text as a whole number: blanks in front, an optional sign, digits and
// nothing after them. A number too big for any list saturates (it is out of range).
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  const auto start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  const auto number = LeadingNumber(text.substr(start));
  if (!number || start + number->end != text.size()) return std::nullopt;
  return number->value;
}

// A page's path from the index file's folder and its relative name. A name that
// climbs ("../help/x.htm") is resolved by its text, as the browser resolves the link
// the index writes for it: "docs/ask/../help/x.htm" is "docs/help/x.htm", and its
// relative name from "docs/ask/" is again "../help/x.htm". Other names keep their
// bytes.
std::string PagePath(const std::string& folder, const std::string& name) {
  const std::filesystem::path relative(name);
  const bool climbs = std::any_of(relative.begin(), relative.end(),
                                  [](const std::filesystem::path& part) { return part == ".."; });
  if (!climbs) return folder + name;
  return std::filesystem::path(folder + name).lexically_normal().generic_string();
}

// A block line without the "//" that Save writes in front of it (whatever two bytes
// stand there).
std::string_view Rest(std::string_view line) { return line.size() < 2 ? "" : line.substr(2); }

// One Open of one index file into the document. Every method that meets a failure
// records it and returns false.
class TIndexRead {
 public:
  TIndexRead(TIndexDocument& document, const std::string& path,
             std::optional<TSaveMessage>& failure, TPagesLeftOut* leftOut)
      : document_(document),
        file_(path),
        folder_(FolderOf(path)),
        failure_(failure),
        leftOut_(leftOut) {}

  bool Run() {
    if (!OpenRead(file_)) {
      failure_ =
          TSaveMessage{TSaveMessageKind::CannotOpen, PathWithReason(file_.name, file_.error), {}};
      return false;
    }
    while (!AtEnd(file_)) {
      if (!Next()) return false;
      if (!HasKey(IndexMarker::kBlockStart, Line())) continue;
      block_ = true;
      if (!ReadBlock()) return false;
    }
    return true;
  }

  bool HadBlock() const { return block_; }

 private:
  bool Fail() {
    failure_ = TSaveMessage{TSaveMessageKind::ReadError, file_.name, {}};
    return false;
  }

  bool NotAnIndex(const char* why) {
    failure_ = TSaveMessage{TSaveMessageKind::NotAnIndex, why, file_.name};
    return false;
  }

  // A NUL byte: no page of text, whatever else it holds.
  bool Next() {
    if (!ReadLine(file_, true)) return Fail();
    if (Line().find('\0') != std::string_view::npos) return NotAnIndex("a NUL byte");
    return true;
  }
  std::string_view Line() const { return LineOf(file_); }

  bool ReadBlock() {
    while (!AtEnd(file_)) {
      if (!Next()) return false;
      if (HasKey(IndexMarker::kBlockEnd, Line())) return true;
      if (ReadKey()) continue;
      if (HasKey(IndexMarker::kNamesStart, Line()) && !ReadNames()) return false;
      if (HasKey(IndexMarker::kIntroduceStart, Line()) && !ReadIntroduce()) return false;
      if (HasKey(IndexMarker::kYesStart, Line()) && !ReadYes()) return false;
    }
    return true;
  }

  // The first of the five key lines that the line holds sets its name.
  bool ReadKey() {
    const std::string_view line = Line();
    return FindKey(IndexKey::kIndex, line, document_.IndexVar) ||
           FindKey(IndexKey::kLink, line, document_.LinkVar) ||
           FindKey(IndexKey::kLinkName, line, document_.LinkNameVar) ||
           FindKey(IndexKey::kLinkToFiles, line, document_.LinkToFilesVar) ||
           FindKey(IndexKey::kFileNames, line, document_.FileNamesVar);
  }

  // Reads the lines of a section up to its end line (or the end of the file); false
  // after a failure.
  template <typename OnLine>
  bool ReadSection(std::string_view end, OnLine onLine) {
    while (!AtEnd(file_)) {
      if (!Next()) return false;
      if (HasKey(end, Line())) return true;
      if (!onLine(Rest(Line()))) return false;
    }
    return true;
  }

  // A page path is the index file's folder and the relative name; names written on
  // Windows have backslashes. Past the list's limit, pages are left out.
  bool ReadNames() {
    return ReadSection(IndexMarker::kNamesEnd, [&](std::string_view relative) {
      std::string name(relative);
      std::replace(name.begin(), name.end(), '\\', '/');
      const auto path = PagePath(folder_, name);
      if (!document_.Pages.AppendPage(path) && leftOut_) leftOut_->Add(path);
      return true;
    });
  }

  // Comments without an index first (Save writes none), then after "better better"
  // pairs of an index line and a comment line.
  bool ReadIntroduce() {
    bool pairs = false;
    int withoutIndex = 0;
    std::int64_t entry = -1;  // the index line of the pair being read; -1 before it
    return ReadSection(IndexMarker::kIntroduceEnd, [&](std::string_view rest) {
      if (!pairs) {
        if (HasKey(IndexMarker::kBetterBetter, Line()))
          pairs = true;
        else
          document_.Pages.SetComment(withoutIndex++, std::string(rest));
        return true;
      }
      if (entry >= 0) {
        SetComment(entry, rest);
        entry = -1;
        return true;
      }
      entry = WholeNumber(rest).value_or(-1);
      return entry >= 0 || Fail();
    });
  }

  bool ReadYes() {
    return ReadSection(IndexMarker::kYesEnd, [&](std::string_view rest) {
      const auto entry = WholeNumber(rest);
      if (entry && *entry >= 0 && *entry < document_.Pages.Count())
        document_.Pages.SetIndexFlag(static_cast<int>(*entry), true);
      return true;
    });
  }

  // An entry that the list does not have is passed over.
  void SetComment(std::int64_t entry, std::string_view comment) {
    if (entry < document_.Pages.Count())
      document_.Pages.SetComment(static_cast<int>(entry), std::string(comment));
  }

  TIndexDocument& document_;
  TIndexLineFile file_;
  const std::string folder_;
  std::optional<TSaveMessage>& failure_;
  TPagesLeftOut* leftOut_;
  bool block_ = false;  // an update block was found
};

}  // namespace

std::optional<TSaveMessage> ReadIndexFile(TIndexDocument& document, const std::string& path,
                                          bool* withoutBlock, TPagesLeftOut* leftOut) {
  document.New();
  document.IndexFileName = path;
  std::optional<TSaveMessage> failure;
  try {
    TIndexRead read(document, path, failure, leftOut);
    read.Run();
    // A page of a folder from elsewhere may be a link to any text file of the user's:
    // its Save would append the block to that file.
    std::error_code ignored;
    if (!failure && !read.HadBlock() && std::filesystem::is_symlink(path, ignored))
      failure = TSaveMessage{TSaveMessageKind::NotAnIndex,
                             "it is a link to a page without an update block", path};
    if (withoutBlock) *withoutBlock = !failure && !read.HadBlock();
  } catch (const std::exception& e) {
    failure = TSaveMessage{TSaveMessageKind::ReadError, e.what(), {}};
  }
  // Nothing of a file that is no index is kept: the window shows an empty list.
  if (failure && failure->kind == TSaveMessageKind::NotAnIndex) document.New();
  // A later Save must ask where to write, not overwrite this file with a part of it.
  if (failure) document.IndexFileName.clear();
  return failure;
}
