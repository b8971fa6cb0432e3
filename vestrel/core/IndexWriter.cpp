#include "IndexWriter.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "AsciiCase.h"
#include "FileReplacement.h"
#include "FolderListing.h"
#include "IndexBlock.h"
#include "IndexLineFile.h"
#include "IndexWriterOutput.h"
#include "PageScanner.h"
#include "ScanAhead.h"
#include "SystemReason.h"
#include "UnlistedPages.h"
#include "WorkFolder.h"

namespace fs = std::filesystem;

namespace {

// The detail of a failure of the system: the file and the system's reason.
std::string SystemDetail(const std::string& path) { return PathWithReason(path, errno); }

// What a "//" line must not hold: it would end the page's script there, or make the
// line two.
std::optional<std::string> ScriptBreaker(std::string_view text) {
  if (text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos)
    return "a line break";
  if (text.find("\xE2\x80\xA8") != std::string_view::npos) return "U+2028";
  if (text.find("\xE2\x80\xA9") != std::string_view::npos) return "U+2029";
  for (const auto& [markup, actsAlone] : kScriptMarkups)
    if (actsAlone && ContainsInAnyCase(text, markup)) return "\"" + std::string(markup) + "\"";
  return std::nullopt;
}

// Among the key lines, when places are read whole: the index page then shows the rows
// of one text in one page as one row. Open passes over it, as it holds no key of its own.
constexpr std::string_view kPlacesLine = "//places=1";

// A cut of `text` at a character boundary (never inside a UTF-8 sequence).
bool IsCharacterBoundary(std::string_view text, std::size_t at) {
  return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// One Save from its source to its output. Every method that can fail records the
// failure and returns false; the output is replaced only by a complete file.
class TIndexSave {
 public:
  TIndexSave(const TIndexDocument& document, const TSearchSettings& settings,
             TSaveProgress* progress, const std::string& output, TSaveOutcome& outcome)
      : document_(document),
        settings_(settings),
        progress_(progress),
        output_(output),
        outputFolder_(FolderOf(output)),
        outcome_(outcome) {}

  bool Run(const std::string& source) {
    if (!CheckRecord()) return false;
    TWorkFolder work("vestrel-save-");
    if (work.Path().empty()) return Fail(TSaveMessageKind::CannotCreate, work.Error());
    const auto head = work.File("1.tmp");
    const auto tail = work.File("2.tmp");
    return Split(source, head, tail) && WriteOutput(head, tail);
  }

 private:
  bool Fail(TSaveMessageKind kind, const std::string& detail) {
    outcome_.failure = TSaveMessage{kind, detail, {}};
    return false;
  }

  void Note(TSaveMessageKind kind, const std::string& page, const std::string& detail) {
    outcome_.notes.push_back({kind, detail, page});
  }

  bool ReadFailed(const TLineFile& file) {
    return Fail(TSaveMessageKind::ReadError, SystemDetail(file.name));
  }
  bool WriteFailed(const std::string& path) {
    return Fail(TSaveMessageKind::WriteError, SystemDetail(path));
  }

  // The texts of the "//" lines that Open reads back, refused before anything is
  // written when one would end the page's script or break its line.
  bool CheckRecord() {
    const std::pair<const char*, const std::string*> names[] = {
        {"index", &document_.IndexVar},
        {"link", &document_.LinkVar},
        {"linkname", &document_.LinkNameVar},
        {"linktofiles", &document_.LinkToFilesVar},
        {"filenames", &document_.FileNamesVar}};
    for (const auto& [key, value] : names)
      if (const auto holds = ScriptBreaker(*value))
        return Fail(TSaveMessageKind::WriteError,
                    std::string("the name ") + key + " holds " + std::string(*holds));
    const auto& pages = document_.Pages;
    for (int k = 0; k < pages.Count(); ++k) {
      const auto& path = pages.Paths[static_cast<std::size_t>(k)];
      if (const auto holds = ScriptBreaker(Relative(k)))
        return Fail(TSaveMessageKind::WriteError,
                    "the page " + path + ": its name holds " + std::string(*holds));
      if (!pages.IndexFlag(k)) continue;  // only the comments of marked pages are written
      if (const auto holds = ScriptBreaker(pages.Comments[static_cast<std::size_t>(k)]))
        return Fail(TSaveMessageKind::WriteError,
                    "the page " + path + ": its comment holds " + std::string(*holds));
    }
    return true;
  }

  // Pass 1: the source's lines before the update block go to `head`, those after it to
  // `tail`; the block itself, its two marker lines included, is dropped.
  bool Split(const std::string& source, const std::string& head, const std::string& tail) {
    TIndexLineFile in(source);
    errno = 0;
    if (!OpenRead(in)) return Fail(TSaveMessageKind::CannotOpen, SystemDetail(source));
    TIndexLineFile out(head);
    if (!OpenWrite(out)) return Fail(TSaveMessageKind::CannotCreate, SystemDetail(head));
    if (!CopyUntil(in, out, IndexMarker::kBlockStart)) return false;
    if (!SkipPast(in, IndexMarker::kBlockEnd)) return false;
    if (!Close(out)) return WriteFailed(head);
    out.name = tail;
    if (!OpenWrite(out)) return Fail(TSaveMessageKind::CannotCreate, SystemDetail(tail));
    if (!CopyUntil(in, out, {})) return false;
    if (!Close(out)) return WriteFailed(tail);
    return true;
  }

  // Copies lines until one holds `marker` (not copied), or to the end when it is empty.
  bool CopyUntil(TLineFile& in, TLineFile& out, std::string_view marker) {
    while (!AtEnd(in)) {
      errno = 0;
      if (!ReadLine(in, true)) return ReadFailed(in);
      if (!marker.empty() && HasKey(marker, LineOf(in))) return true;
      if (!WriteLine(out, LineOf(in), true)) return WriteFailed(out.name);
    }
    return true;
  }

  bool SkipPast(TLineFile& in, std::string_view marker) {
    while (!AtEnd(in)) {
      errno = 0;
      if (!ReadLine(in, true)) return ReadFailed(in);
      if (HasKey(marker, LineOf(in))) return true;
    }
    return true;
  }

  // Pass 2: head, the new update block and tail into a new file that replaces the
  // output only when complete.
  bool WriteOutput(const std::string& head, const std::string& tail) {
    TFileReplacement replacement(output_);
    TIndexLineFile out;
    if (const auto opened = replacement.Open(out); !opened)
      return Fail(TSaveMessageKind::CannotCreate, opened.error);
    TOutputThread writes;  // after `out`: it ends, and writes no more, before `out` closes
    writes_ = &writes;
    if (!CopyNonEmpty(head, out) || !WriteRecord(out) || !WriteFileNames(out) ||
        !WriteElements(out) || !WriteLinkFiles(out) || !CopyNonEmpty(tail, out) || !Flush(out))
      return false;
    if (!writes.Finish()) return WriteFailed(output_);
    if (const auto committed = replacement.Commit(out); !committed)
      return Fail(TSaveMessageKind::WriteError, committed.error);
    return true;
  }

  bool CopyNonEmpty(const std::string& path, TLineFile& out) {
    TIndexLineFile in(path);
    errno = 0;
    if (!OpenRead(in)) return Fail(TSaveMessageKind::CannotOpen, SystemDetail(path));
    while (!AtEnd(in)) {
      errno = 0;
      if (!ReadLine(in, true)) return ReadFailed(in);
      if (in.length > 0 && !Write(out, LineOf(in))) return false;
    }
    return true;
  }

  // The lines of the output are gathered in `pending_` and handed to the output
  // thread a block at a time.
  bool Flush(TLineFile& out) { return writes_->Hand(out, pending_) || WriteFailed(output_); }

  // Ends the line appended to `pending_` from `start` on. A generated line must read
  // back: a line longer than an index line may be is taken back, and the Save fails.
  bool EndLine(TLineFile& out, std::size_t start) {
    if (!LineFits(start)) {
      pending_.resize(start);
      return Fail(TSaveMessageKind::WriteError, "a line of the update block would be longer than " +
                                                    std::to_string(kIndexLineLongest) + " bytes");
    }
    pending_.push_back('\n');
    return pending_.size() < kPendingBytes || Flush(out);
  }

  bool LineFits(std::size_t start) const { return pending_.size() - start <= kIndexLineLongest; }

  bool Write(TLineFile& out, std::string_view line) {
    const auto start = pending_.size();
    pending_.append(line);
    return EndLine(out, start);
  }

  bool WriteCommented(TLineFile& out, std::string_view key, std::string_view value) {
    return Write(out, std::string(key).append(value));
  }

  // Lines 1 to 16 of the block: the comment lines that Open reads back.
  bool WriteRecord(TLineFile& out) {
    namespace M = IndexMarker;
    const auto& pages = document_.Pages;
    bool ok = Write(out, M::kBlockStart) &&
              WriteCommented(out, IndexKey::kIndex, document_.IndexVar) &&
              WriteCommented(out, IndexKey::kLink, document_.LinkVar) &&
              WriteCommented(out, IndexKey::kLinkName, document_.LinkNameVar) &&
              WriteCommented(out, IndexKey::kLinkToFiles, document_.LinkToFilesVar) &&
              WriteCommented(out, IndexKey::kFileNames, document_.FileNamesVar) &&
              (!settings_.Places || Write(out, kPlacesLine)) && Write(out, M::kNamesStart);
    for (int k = 0; ok && k < pages.Count(); ++k) ok = WriteCommented(out, "//", Relative(k));
    ok = ok && Write(out, M::kNamesEnd) && Write(out, M::kIntroduceStart) &&
         Write(out, M::kBetterBetter);
    for (int i = 0; ok && i < pages.Count(); ++i)
      if (pages.IndexFlag(i))
        ok = WriteCommented(out, "//", std::to_string(i)) &&
             WriteCommented(out, "//", pages.Comments[static_cast<std::size_t>(i)]);
    ok = ok && Write(out, M::kIntroduceEnd) && Write(out, M::kYesStart);
    for (int i = 0; ok && i < pages.Count(); ++i)
      if (pages.IndexFlag(i)) ok = WriteCommented(out, "//", std::to_string(i));
    return ok && Write(out, M::kYesEnd);
  }

  bool WriteFileNames(TLineFile& out) {
    for (int k = 0; k < document_.Pages.Count(); ++k)
      if (!Write(out,
                 ElementLine(document_.FileNamesVar, static_cast<std::uint64_t>(k), Relative(k))))
        return false;
    return true;
  }

  bool WriteElement(TLineFile& out, std::string_view name, std::string_view value) {
    const auto start = pending_.size();
    AppendElementLine(pending_, name, element_, value);
    return EndLine(out, start);
  }

  // Writes the element line of the longest start of `value` that reads back, cut at
  // a character boundary.
  bool WriteFittedElement(TLineFile& out, std::string_view name, std::string_view value) {
    const auto start = pending_.size();
    AppendElementLine(pending_, name, element_, value);
    if (!LineFits(start)) {
      std::size_t fits = 0;
      std::size_t over = value.size();
      while (over - fits > 1) {
        const auto middle = fits + (over - fits) / 2;
        pending_.resize(start);
        AppendElementLine(pending_, name, element_, value.substr(0, middle));
        (LineFits(start) ? fits : over) = middle;
      }
      while (fits > 0 && !IsCharacterBoundary(value, fits)) --fits;
      pending_.resize(start);
      AppendElementLine(pending_, name, element_, value.substr(0, fits));
    }
    return EndLine(out, start);
  }

  // Scanning one link a line, a line that does not fit fails the Save.
  bool WriteTriple(TLineFile& out, const TScannedTriple& triple) {
    const bool ok = WriteElement(out, document_.LinkVar, triple.target) &&
                    WriteElement(out, document_.LinkNameVar, triple.displayName) &&
                    WriteElement(out, document_.IndexVar, triple.indexText);
    ++element_;
    return ok;
  }

  // Scanning every link, a link whose target does not fit is left out, and texts
  // too long are cut to fit.
  bool WriteFittedTriple(TLineFile& out, const TScannedTriple& triple, const std::string& page) {
    const auto start = pending_.size();
    AppendElementLine(pending_, document_.LinkVar, element_, triple.target);
    if (!LineFits(start)) {
      pending_.resize(start);
      Note(TSaveMessageKind::LinkTooLong, page, page + ", line " + std::to_string(triple.line));
      return true;
    }
    const bool ok = EndLine(out, start) &&
                    WriteFittedElement(out, document_.LinkNameVar, triple.displayName) &&
                    WriteFittedElement(out, document_.IndexVar, triple.indexText);
    ++element_;
    return ok;
  }

  // For each page its own triple, then one triple per link found in it.
  bool WriteElements(TLineFile& out) {
    const int total = document_.Pages.Count();
    std::vector<TListedPage> listed;  // before the scan, which reads it until its end
    for (int k = 0; k < total; ++k)
      listed.push_back({document_.Pages.Paths[static_cast<std::size_t>(k)], Relative(k)});
    std::optional<TScanAhead> scan;
    if (total > 0)
      scan.emplace(settings_, listed,
                   TElementNames{document_.LinkVar, document_.LinkNameVar, document_.IndexVar},
                   TScanAhead::Threads(total));
    if (settings_.AllLinks && settings_.Places) {
      std::vector<std::string> names;
      for (int k = 0; k < total; ++k) names.push_back(Relative(k));
      names.emplace_back(FileNameOf(output_));  // the index itself, being written
      unlisted_.emplace(names);
    }
    for (int k = 0; k < total; ++k) {
      if (progress_ && !progress_->Page(k, total)) return false;  // cancelled: no message
      if (!WritePage(out, *scan, k)) return false;
    }
    return WriteUnlistedTitles(out) && (!progress_ || progress_->Page(total, total));
  }

  // After the listed pages, with places: an entry that names each page that links lead
  // to, not listed but in the index's folder, by its own title.
  bool WriteUnlistedTitles(TLineFile& out) {
    if (!unlisted_) return true;
    for (const auto& page : unlisted_->Pages()) {
      const auto title = PageTitleOf(settings_, outputFolder_ + page);
      if (title.empty()) continue;
      const auto triple = UnlistedPageTriple(page, title);
      if (!WriteFittedTriple(out, {triple.target, triple.displayName, triple.indexText, false, 0},
                             page))
        return false;
    }
    return true;
  }

  bool WritePage(TLineFile& out, TScanAhead& scan, int k) {
    const std::string& path = document_.Pages.Paths[static_cast<std::size_t>(k)];
    const bool allLinks = settings_.AllLinks;
    // The lines of the triples the scan escaped go straight into the pending lines.
    TElementLines lines{&pending_, &element_, kPendingBytes, [&] { return Flush(out); }, {}};
    if (unlisted_) lines.target = [&](std::string_view target) { unlisted_->Link(target, true); };
    const auto end = scan.Page(
        k,
        [&](const TScannedTriple& triple) {
          if (unlisted_) unlisted_->Link(triple.target, triple.escaped);
          return allLinks ? WriteFittedTriple(out, triple, path) : WriteTriple(out, triple);
        },
        [&] { return !progress_ || progress_->Page(k, document_.Pages.Count()); }, &lines);
    return allLinks ? EndPageAllLinks(out, end, k) : EndPageOneLinkALine(end, path);
  }

  // Scanning one link a line, a page that cannot be read ends the Save.
  bool EndPageOneLinkALine(const TScannedPageEnd& end, const std::string& path) {
    switch (end.scan.result) {
      case TScanResult::CannotOpen:
        Note(TSaveMessageKind::PageCannotOpen, path, end.reason);
        return true;  // the page keeps its own triple; the Save goes on
      case TScanResult::ReadError:
      case TScanResult::TooLong:
        return Fail(TSaveMessageKind::ReadError, path);
      case TScanResult::Stopped:
        return false;  // a failed write has recorded its failure; a Cancel has none
      case TScanResult::Done:
        break;
    }
    return true;
  }

  // Scanning every link, no page ends the Save: what a page cannot give is noted, and
  // the Save goes on.
  bool EndPageAllLinks(TLineFile& out, const TScannedPageEnd& end, int k) {
    const std::string& path = document_.Pages.Paths[static_cast<std::size_t>(k)];
    const auto where = [&] { return path + ", line " + std::to_string(end.scan.line); };
    switch (end.scan.result) {
      case TScanResult::CannotOpen: {
        Note(TSaveMessageKind::PageCannotOpen, path, end.reason);
        const auto own = PageOwnTriple({Relative(k), FileNameOf(path)}, nullptr);
        return WriteFittedTriple(out, {own.target, own.displayName, own.indexText, false, 0}, path);
      }
      case TScanResult::TooLong:
        Note(TSaveMessageKind::PageLineTooLong, path, where());
        break;
      case TScanResult::ReadError:
        Note(TSaveMessageKind::ReadError, path,
             end.reason.empty() ? where() : where() + ": " + end.reason);
        break;
      case TScanResult::Stopped:
        return false;  // a failed write has recorded its failure; a Cancel has none
      case TScanResult::Done:
        break;
    }
    return true;
  }

  // Lines 19 to 21: the HTML list of the pages marked Index, and the block's end.
  bool WriteLinkFiles(TLineFile& out) {
    const auto& pages = document_.Pages;
    bool ok = Write(out, DeclarationLine(document_.LinkToFilesVar));
    for (int i = 0; ok && i < pages.Count(); ++i)
      if (pages.IndexFlag(i))
        ok = Write(out, AppendingLine(document_.LinkToFilesVar, Relative(i),
                                      FileNameOf(pages.Paths[static_cast<std::size_t>(i)]),
                                      pages.Comments[static_cast<std::size_t>(i)]));
    return ok && Write(out, IndexMarker::kBlockEnd);
  }

  // Taken once a Save: each page's name is written several times.
  const std::string& Relative(int k) {
    if (relatives_.empty())
      for (const auto& path : document_.Pages.Paths)
        relatives_.push_back(RelativeName(path, outputFolder_));
    return relatives_[static_cast<std::size_t>(k)];
  }

  const TIndexDocument& document_;
  const TSearchSettings& settings_;
  TSaveProgress* progress_;
  const std::string output_;
  const std::string outputFolder_;
  TSaveOutcome& outcome_;
  std::optional<TUnlistedPages> unlisted_;  // with places: the pages linked, not listed
  std::uint64_t element_ = 0;  // the running element number of the three parallel arrays
  std::string pending_;        // lines not yet written
  static constexpr std::size_t kPendingBytes = 1024 * 1024;
  TOutputThread* writes_ = nullptr;     // while the output is written
  std::vector<std::string> relatives_;  // the pages' names as the index sees them
};

}  // namespace

TSaveOutcome SaveIndexTo(TIndexDocument& document, const TSearchSettings& settings,
                         const std::string& source, const std::string& output,
                         TSaveProgress* progress) {
  TSaveOutcome outcome;
  try {
    TSearchSettings prepared = settings;
    PrepareSearch(prepared);
    outcome.saved = TIndexSave(document, prepared, progress, output, outcome).Run(source);
  } catch (const std::exception& e) {
    // Memory ran out or the like: the old output is still in place.
    outcome.saved = false;
    outcome.failure = TSaveMessage{TSaveMessageKind::WriteError, e.what(), {}};
  }
  if (outcome.saved) document.IndexFileName = output;
  return outcome;
}
