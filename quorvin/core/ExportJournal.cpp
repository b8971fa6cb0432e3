#include "ExportJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <set>
#include <string_view>

#include "FolderListing.h"
#include "LineFile.h"
#include "SystemReason.h"
#include "TemporaryFiles.h"

namespace fs = std::filesystem;

namespace {

// "quorvin-export-journal-4711-938520123456789" beside the class page.
constexpr std::string_view kJournalPrefix = "quorvin-export-journal-";
constexpr std::string_view kFirstLine = "quorvin export journal";
// The last line: a journal without it was cut short while it was written, before
// any page was replaced.
constexpr std::string_view kLastLine = "end";
constexpr std::string_view kPageKey = "page=";
constexpr std::string_view kKeptKey = "kept=";
constexpr std::string_view kKeptInfix = ".old-";
constexpr std::string_view kRecordFirstLine = "quorvin export pages";
constexpr std::string_view kRecordSuffix = ".quorvin-pages";
constexpr std::string_view kPageSuffix = ".html";
// A line of a journal or a record: a path of 4096 bytes (as an older journal has it),
// each byte written as "%XX" at worst, its key, and what identifies the file.
using TJournalFile = TSizedLineFile<3 * 4096 + 128>;

using TEntry = TExportJournal::TEntry;

// A name as one journal line: "%", a line feed and a carriage return as "%XX".
std::string Encoded(std::string_view path) {
  std::string line;
  for (const char c : path) {
    if (c == '%' || c == '\n' || c == '\r') {
      constexpr char kHex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      line += {'%', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      line += c;
    }
  }
  return line;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The name of a journal line; nothing when the line is not Encoded's.
std::optional<std::string> Decoded(std::string_view line) {
  std::string path;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      path += line[i];
      continue;
    }
    if (i + 2 >= line.size() || HexDigit(line[i + 1]) < 0 || HexDigit(line[i + 2]) < 0) return {};
    path += static_cast<char>(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2]));
    i += 2;
  }
  return path;
}

TReplaceResult Failure(const std::string& path, int error) { return {PathWithReason(path, error)}; }

// A name of an entry of the folder itself: not a path, not the folder or its parent.
bool PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return lstat(a.c_str(), &first) == 0 && lstat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A copy of `page` at `kept`, durable: for a file system without hard links. A copy
// that fails goes.
TReplaceResult CopyAside(const std::string& page, const std::string& kept) {
  std::error_code ec;
  if (!fs::copy_file(page, kept, ec)) {
    std::error_code ignored;
    fs::remove(kept, ignored);
    return {page + ": " + ec.message()};
  }
  const int fd = ::open(kept.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (!synced) {
    fs::remove(kept, ec);
    return Failure(kept, error);
  }
  return {};
}

std::string KeptPrefix(std::string_view page) {
  return std::string(FileNameOf(page)) + std::string(kKeptInfix);
}

// Keeps the old content of the page in `entry` aside, as entry.kept; leaves kept
// empty for a page that does not exist.
TReplaceResult KeepAside(TEntry& entry, TListedFolders* folders) {
  const std::string folder(FolderOf(entry.page));
  const std::string prefix = KeptPrefix(entry.page);
  const std::string kept = JoinPath(
      folder, folders ? folders->Of(folder).TemporaryName(prefix) : TemporaryName(folder, prefix));
  if (::link(entry.page.c_str(), kept.c_str()) == 0) {
    entry.kept = kept;
    return {};
  }
  // Some file systems refuse a link before they look for the page.
  struct stat page {};
  if (errno == ENOENT || (::lstat(entry.page.c_str(), &page) != 0 && errno == ENOENT)) return {};
  auto copied = CopyAside(entry.page, kept);
  if (copied) entry.kept = kept;
  return copied;
}

// Makes the names in `folder` durable, and removes what waited for that in the run's
// listing of it (TFolderNames::RemoveOnceDurable).
void Sync(const std::string& folder, TListedFolders* listed) {
  SyncFolder(folder);
  if (TFolderNames* names = listed ? listed->Find(folder) : nullptr) names->Durable();
}

// Makes the names in the pages' folders, and in `also`, durable: the links kept aside,
// the renames, the journal's own name.
void SyncFolders(const std::vector<TEntry>& entries, const std::string& also = {},
                 TListedFolders* listed = nullptr) {
  std::set<std::string> folders;
  if (!also.empty()) folders.emplace(also);
  for (const auto& entry : entries) folders.emplace(FolderOf(entry.page));
  for (const auto& folder : folders) Sync(folder, listed);
}

// The page of `entry` as it was before the run. Neither name is followed if it is a
// link: a journal read from a folder has both checked (ReadJournal).
TReplaceResult PutBack(const TEntry& entry) {
  if (entry.kept.empty()) {
    // No page before the run: the run's page goes, if it took its place.
    if (::unlink(entry.page.c_str()) != 0 && errno != ENOENT) return Failure(entry.page, errno);
    return {};
  }
  struct stat kept {};
  if (lstat(entry.kept.c_str(), &kept) != 0) {
    // Put back by an earlier attempt that stopped at a later page.
    return errno == ENOENT ? TReplaceResult{} : Failure(entry.kept, errno);
  }
  // Not replaced yet: the page is the old one, and the link aside goes. (A rename
  // between two names of one file would do nothing and keep both.)
  if (SameFile(entry.kept, entry.page)) {
    if (::unlink(entry.kept.c_str()) != 0) return Failure(entry.kept, errno);
    return {};
  }
  if (::rename(entry.kept.c_str(), entry.page.c_str()) != 0) return Failure(entry.page, errno);
  return {};
}

TReplaceResult PutBackAll(const std::vector<TEntry>& entries) {
  TReplaceResult outcome;
  for (const auto& entry : entries)
    if (auto back = PutBack(entry); !back && outcome) outcome = back;
  SyncFolders(entries);
  return outcome;
}

// A journal as read: its entries, or why it is not acted on.
struct TReadJournal {
  enum class Status { Read, Unreadable, Incomplete, Refused, OtherDocument } status = Status::Read;
  std::vector<TEntry> entries;
  std::string name;  // for Refused: the name that is not the document's
};

TReadJournal JournalRead(TReadJournal::Status status, std::string name = {}) {
  TReadJournal read;
  read.status = status;
  read.name = std::move(name);
  return read;
}

// Whether the file `path` is absent or a regular file (no link, no folder).
bool AbsentOrRegular(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT;
  return S_ISREG(status.st_mode);
}

// The name of the entry that the journal may not act on, or empty.
std::string RefusedName(const TDocumentPages& pages, const std::string& page,
                        const std::string& kept) {
  if (!PlainName(page) || !pages.Writes(page)) return page;
  if (!kept.empty() && (!PlainName(kept) || !IsMarkedName(pages.folder, KeptPrefix(page), kept)))
    return kept;
  if (!AbsentOrRegular(JoinPath(pages.folder, page))) return page;
  if (!kept.empty() && !AbsentOrRegular(JoinPath(pages.folder, kept))) return kept;
  return {};
}

using TNamedPages = std::vector<std::pair<std::string, std::string>>;  // page, kept

// Whether a journal names the pages of one other class of the folder and nothing else,
// as the program writes them: CLASS.html first, then pages of CLASS_CAPTION.html, each
// with a name its run keeps pages aside under, or none. Such a journal is that class's
// own, for its next Open or export; this document's leaves it as it is.
bool OfAnotherDocument(const TDocumentPages& pages, const TNamedPages& named) {
  if (named.empty() || !named.front().first.ends_with(kPageSuffix)) return false;
  const std::string& classPage = named.front().first;
  const TDocumentPages other{
      pages.folder, classPage.substr(0, classPage.size() - kPageSuffix.size()), {}};
  if (other.className == pages.className || !PlainName(classPage)) return false;
  return std::ranges::all_of(named, [&](const auto& entry) {
    const auto& [page, kept] = entry;
    const bool keptOk =
        kept.empty() || (PlainName(kept) && IsMarkedName(pages.folder, KeptPrefix(page), kept) &&
                         AbsentOrRegular(JoinPath(pages.folder, kept)));
    return other.OfClass(page) && !pages.Writes(page) && keptOk &&
           AbsentOrRegular(JoinPath(pages.folder, page));
  });
}

// A journal of ours holds two lines a page, for the few pages of one run.
constexpr std::size_t kMostJournalLines = 64;

// The lines of the journal at `path`; nothing when it cannot be read whole.
std::optional<std::vector<std::string>> JournalLines(const std::string& path) {
  TJournalFile file(path);
  file.commentRule = false;
  if (!OpenRead(file)) return {};
  std::vector<std::string> lines;
  while (!AtEnd(file)) {
    if (!ReadLine(file, true) || lines.size() == kMostJournalLines) return {};
    lines.emplace_back(LineOf(file));
  }
  Close(file);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The journal at `path`, checked against the document's pages. One without its last
// line was cut short while it was written: the run replaced nothing.
TReadJournal ReadJournal(const std::string& path, const TDocumentPages& pages) {
  using enum TReadJournal::Status;
  const auto lines = JournalLines(path);
  if (!lines) return JournalRead(Unreadable);
  if (lines->empty() || lines->back() != kLastLine) return JournalRead(Incomplete);
  if (lines->front() != kFirstLine) return JournalRead(Unreadable);
  TNamedPages named;
  for (std::size_t i = 1; i + 1 < lines->size(); ++i) {
    const std::string_view line = (*lines)[i];
    if (line.starts_with(kPageKey)) {
      const auto page = Decoded(line.substr(kPageKey.size()));
      if (!page) return JournalRead(Unreadable);
      named.push_back({*page, {}});
    } else if (line.starts_with(kKeptKey) && !named.empty()) {
      const auto kept = Decoded(line.substr(kKeptKey.size()));
      if (!kept) return JournalRead(Unreadable);
      named.back().second = *kept;
    } else if (!line.empty()) {
      return JournalRead(Unreadable);
    }
  }
  if (OfAnotherDocument(pages, named)) return JournalRead(OtherDocument);
  TReadJournal read;
  for (const auto& [page, kept] : named) {
    if (auto refused = RefusedName(pages, page, kept); !refused.empty())
      return JournalRead(Refused, refused);
    read.entries.push_back(
        {JoinPath(pages.folder, page), kept.empty() ? kept : JoinPath(pages.folder, kept)});
  }
  return read;
}

// The prefix of the name of a temporary beside a page of the class: what a run keeps
// aside of it (`infix` ".old-"), or the new page it writes (".new-").
std::string PagePrefixOf(const TDocumentPages& pages, std::string_view name,
                         std::string_view infix) {
  const auto at = name.rfind(infix);
  if (at == std::string_view::npos || !pages.OfClass(name.substr(0, at))) return {};
  return std::string(name.substr(0, at + infix.size()));
}

// Whether `name` has the form of a journal's name, "quorvin-export-journal-" and two
// numbers, check or none.
bool JournalLike(std::string_view name) {
  if (!name.starts_with(kJournalPrefix)) return false;
  const std::string_view numbers = name.substr(kJournalPrefix.size());
  const auto dash = numbers.find('-');
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return dash != std::string_view::npos && digits(numbers.substr(0, dash)) &&
         digits(numbers.substr(dash + 1));
}

// The journals in the folder that the program did not make there (an older version's,
// or one from elsewhere), which no run acts on: a name alike is not enough, and a
// journal is a regular file, never a link.
void ReportForeignJournals(const TFolderNames& names, TCutShortOutcome& outcome) {
  for (const std::string& name : names.StartingWith(kJournalPrefix)) {
    if (!JournalLike(name)) continue;
    std::error_code ignored;
    const std::string path = names.PathOf(name);
    if (!names.IsMarked(kJournalPrefix, name) ||
        !fs::is_regular_file(fs::symlink_status(path, ignored)))
      outcome.refused.push_back(path + ": " + name);
  }
}

// What identifies one file: it changes when the file is written, replaced or copied.
struct TFileMark {
  unsigned long long device = 0, inode = 0, size = 0, seconds = 0, nanoseconds = 0;
  bool operator==(const TFileMark&) const = default;
};

std::optional<TFileMark> RegularFileMark(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  return TFileMark{status.st_dev, status.st_ino, static_cast<unsigned long long>(status.st_size),
                   static_cast<unsigned long long>(status.st_mtim.tv_sec),
                   static_cast<unsigned long long>(status.st_mtim.tv_nsec)};
}

std::string MarkLine(const TFileMark& mark, const std::string& name) {
  std::string line(kPageKey);
  for (const auto part : {mark.device, mark.inode, mark.size, mark.seconds, mark.nanoseconds})
    line += std::to_string(part) + " ";
  return line + Encoded(name);
}

// One page of a record line: its mark and name; nothing for a line that is none.
std::optional<std::pair<TFileMark, std::string>> ParsedMarkLine(std::string_view line) {
  if (!line.starts_with(kPageKey)) return {};
  line.remove_prefix(kPageKey.size());
  TFileMark mark;
  for (auto* part : {&mark.device, &mark.inode, &mark.size, &mark.seconds, &mark.nanoseconds}) {
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), *part);
    if (error != std::errc() || end == line.data() + line.size() || *end != ' ') return {};
    line.remove_prefix(static_cast<std::size_t>(end - line.data()) + 1);
  }
  auto name = Decoded(line);
  if (!name) return {};
  return std::pair{mark, std::move(*name)};
}

using TRecord = std::vector<std::pair<TFileMark, std::string>>;

// The record at `path`: nothing when there is none or it is not one (a file of that
// name that the program did not write is never replaced).
std::optional<TRecord> ReadRecord(const std::string& path, bool& foreign) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    foreign = errno != ENOENT;
    return {};
  }
  foreign = true;
  if (!S_ISREG(status.st_mode)) return {};
  TJournalFile file(path);
  file.commentRule = false;
  if (!OpenRead(file) || !ReadLine(file, true) || LineOf(file) != kRecordFirstLine) return {};
  TRecord record;
  while (!AtEnd(file)) {
    if (!ReadLine(file, true)) return {};
    if (LineOf(file).empty()) continue;
    auto page = ParsedMarkLine(LineOf(file));
    if (!page) return {};
    record.push_back(std::move(*page));
  }
  Close(file);
  foreign = false;
  return record;
}

}  // namespace

bool TDocumentPages::Writes(std::string_view name) const {
  if (name == className + std::string(kPageSuffix)) return true;
  return std::ranges::any_of(captions, [&](const std::string& caption) {
    return name == className + "_" + caption + std::string(kPageSuffix);
  });
}

bool TDocumentPages::OfClass(std::string_view name) const {
  if (name == className + std::string(kPageSuffix)) return true;
  return PlainName(name) && name.starts_with(className + "_") && name.ends_with(kPageSuffix) &&
         name.size() > className.size() + 1 + kPageSuffix.size();
}

std::string TDocumentPages::RecordPath() const {
  return JoinPath(folder, className + std::string(kRecordSuffix));
}

TDocumentPages PagesOf(const TClassDocument& document, std::string folder) {
  TDocumentPages pages{std::move(folder), document.Class, {}};
  for (const auto kind : AllItemKinds) pages.captions.push_back(document.KindName(kind));
  return pages;
}

TExportJournal::TExportJournal(std::string folder, TListedFolders* folders)
    : folder_(std::move(folder)), folders_(folders) {}

TReplaceResult TExportJournal::Begin(const std::vector<std::string>& pages) {
  for (const auto& page : pages) {
    entries_.push_back({page, {}});
    if (auto kept = KeepAside(entries_.back(), folders_); !kept) {
      End();
      return kept;
    }
    LockKept(entries_.back().kept);
  }
  // The names kept aside are made durable with the journal's own (Write): both must be
  // on the disk before the first rename, and nothing needs them there sooner.
  auto written = Write();
  if (!written) End();
  return written;
}

// The journal, created under a name of its own, locked, written whole with its last
// line and durable, with its name.
TReplaceResult TExportJournal::Write() {
  TLineFile file;
  for (int attempt = 0; attempt < 100; ++attempt) {
    file.name = JoinPath(folder_, folders_ ? folders_->Of(folder_).TemporaryName(kJournalPrefix)
                                           : TemporaryName(folder_, kJournalPrefix));
    lock_.clear();
    if (CreateNew(file) && lock_.emplace_back().Take(fileno(file.stream), file.name)) break;
    const int error = errno;
    if (file.stream != nullptr) Close(file);
    if (error != EEXIST) return Failure(file.name, error);
  }
  if (file.stream == nullptr) return Failure(folder_, EEXIST);
  path_ = file.name;
  const std::string here(FolderOf(path_));
  WriteLine(file, kFirstLine, true);
  for (const auto& entry : entries_) {
    if (FolderOf(entry.page) != here) continue;
    WriteLine(file, std::string(kPageKey) + Encoded(FileNameOf(entry.page)), true);
    WriteLine(file, std::string(kKeptKey) + Encoded(FileNameOf(entry.kept)), true);
  }
  // A line that cannot be written closes the file.
  WriteLine(file, kLastLine, true);
  int error = file.stream == nullptr ? EIO : 0;
  if (error == 0 && (std::fflush(file.stream) != 0 || ::fsync(fileno(file.stream)) != 0))
    error = errno ? errno : EIO;
  if (!Close(file) && error == 0) error = errno ? errno : EIO;
  // Its name durable too, and the names kept aside (for a page in another folder, that
  // folder's): a rename made durable before them would leave a page that no journal
  // puts back. Some file systems refuse fsync on a folder.
  if (error == 0) SyncFolders(entries_, here, folders_);
  return error == 0 ? TReplaceResult{} : Failure(path_, error);
}

// Owned like a temporary, so that no other run removes it as a leftover. A page that
// this user may not write cannot be locked; its copy aside then goes unlocked.
void TExportJournal::LockKept(const std::string& kept) {
  if (kept.empty()) return;
  const int fd = ::open(kept.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  keptLocks_.emplace_back().Take(fd, kept);
  ::close(fd);
}

void TExportJournal::End(TKeptAside kept) {
  if (!path_.empty() && kept == TKeptAside::RemoveOnceDurable && folders_ && InOneFolder()) {
    // In a run, each step waits for the folder's next sync, which the run's next export
    // into the folder makes for its own journal (or the run's end): the journal goes
    // once the pages' new names are durable, and what it kept once its removal is.
    TFolderNames& names = folders_->Of(std::string(FolderOf(path_)));
    names.RemoveOnceDurable({path_}, std::move(lock_), 1);
    std::vector<std::string> kept;
    for (const auto& entry : entries_)
      if (!entry.kept.empty()) kept.push_back(entry.kept);
    names.RemoveOnceDurable(std::move(kept), std::move(keptLocks_), 2);
    path_.clear();
    entries_.clear();
    keptLocks_.clear();
    lock_.clear();
    return;
  }
  if (!path_.empty()) {
    // The pages' new names durable before the journal that would undo them goes: a
    // rename lost to a power cut after it went would leave a mix of old and new pages.
    SyncFolders(entries_, {}, folders_);
    ::unlink(path_.c_str());
    // The journal's removal durable before what it kept goes: a journal back after a
    // power cut would find its kept pages gone, keep those pages new and remove the
    // pages that are new in this run.
    Sync(std::string(FolderOf(path_)), folders_);
    path_.clear();
  }
  for (const auto& entry : entries_)
    if (!entry.kept.empty()) ::unlink(entry.kept.c_str());
  entries_.clear();
  keptLocks_.clear();
  lock_.clear();
}

bool TExportJournal::InOneFolder() const {
  const std::string_view here = FolderOf(path_);
  return std::ranges::all_of(entries_,
                             [&](const TEntry& entry) { return FolderOf(entry.page) == here; });
}

TReplaceResult TExportJournal::RollBack() {
  auto back = PutBackAll(entries_);
  if (back) {
    entries_.clear();  // nothing kept is left to remove
    End();
  }
  return back;
}

TCutShortOutcome FinishCutShortExports(const TDocumentPages& pages, TListedFolders* folders) {
  // The journals as the folder holds them now, also in a run over many documents: a
  // run cut short while this one went on is undone before its pages are replaced. A
  // run's listing follows the folder, so it need not be read again for that.
  std::optional<TFolderNames> listedNow;
  TFolderNames& names = folders ? folders->Of(pages.folder) : listedNow.emplace(pages.folder);
  if (folders) names.Refresh();
  TCutShortOutcome outcome;
  ReportForeignJournals(names, outcome);
  bool putBack = false;
  bool othersLeft = false;  // journals of other documents, which may need what they kept
  RemoveLeftovers(names, kJournalPrefix, TLeftoverKind::File, [&](const std::string& path) {
    const auto read = ReadJournal(path, pages);
    using enum TReadJournal::Status;
    switch (read.status) {
      case Incomplete:
        return true;
      case OtherDocument:
        othersLeft = true;
        return false;
      case Unreadable:
        outcome.unfinished.push_back(path + ": the journal cannot be read");
        return false;
      case Refused:
        outcome.refused.push_back(path + ": " + read.name);
        return false;
      case Read:
        break;
    }
    if (auto back = PutBackAll(read.entries); !back) {
      outcome.unfinished.push_back(back.error);
      return false;
    }
    putBack = true;
    return true;
  });
  // The journals gone for good once their pages are back.
  if (putBack) SyncFolder(pages.folder);
  // The new pages of runs cut short, also of pages this run may not write (a kind
  // renamed since); and what runs kept aside and left when they were cut short after
  // their journal went, or while they wrote it, needed by no journal once every
  // journal is finished. Every such name begins with the class name.
  RemoveLeftovers(
      names, pages.className,
      [&](std::string_view name) { return PagePrefixOf(pages, name, ".new-"); },
      TLeftoverKind::File);
  if (outcome.Clean() && !othersLeft)
    RemoveLeftovers(
        names, pages.className,
        [&](std::string_view name) { return PagePrefixOf(pages, name, kKeptInfix); },
        TLeftoverKind::File);
  return outcome;
}

TEarlierPages::TEarlierPages(const TDocumentPages& pages,
                             const std::vector<std::pair<std::string, std::string>>& written,
                             TListedFolders* folders)
    : pages_(pages) {
  const auto earlier = ReadRecord(pages.RecordPath(), foreign_);
  if (foreign_) return;
  std::set<std::string> names;
  std::vector<std::string> lines;
  const std::string here(FolderOf(pages.RecordPath()));
  for (const auto& [page, newFile] : written) {
    if (FolderOf(page) != here) continue;
    names.emplace(FileNameOf(page));
    // The new file is the page: a rename keeps what identifies it.
    if (const auto mark = RegularFileMark(newFile))
      lines.push_back(MarkLine(*mark, std::string(FileNameOf(page))));
  }
  for (const auto& [mark, name] : earlier.value_or(TRecord{})) {
    if (names.contains(name) || !PlainName(name) || !pages.OfClass(name)) continue;
    if (RegularFileMark(JoinPath(pages.folder, name)) != mark)
      continue;  // not the file that run wrote
    lines.push_back(MarkLine(mark, name));
    goners_.push_back(lines.back());
  }
  replacement_.emplace(pages.RecordPath(), TFileReplacement::SystemCalls(), folders);
  if (!replacement_->Open(file_)) {
    replacement_.reset();
    return;
  }
  WriteLine(file_, kRecordFirstLine, true);
  for (const auto& line : lines) WriteLine(file_, line, true);
  replacement_->StartSync(file_);
}

void TEarlierPages::PutInPlace() {
  // A record that cannot be written leaves the earlier one: the next run finds the
  // pages that this one removes gone, and passes over them.
  if (replacement_ && replacement_->Finish(file_)) replacement_->PutInPlace(TFolderSync::Later);
}

std::vector<std::string> TEarlierPages::Remove() {
  std::vector<std::string> removed;
  for (const auto& line : goners_) {
    const auto page = ParsedMarkLine(line);
    if (!page) continue;
    const std::string path = JoinPath(pages_.folder, page->second);
    // Still the file that run wrote, as it was a moment ago.
    if (RegularFileMark(path) == page->first && ::unlink(path.c_str()) == 0)
      removed.push_back(page->second);
  }
  return removed;
}
