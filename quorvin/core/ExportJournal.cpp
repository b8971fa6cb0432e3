#include "ExportJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>

#include "FolderListing.h"
#include "LineFile.h"
#include "TemporaryFiles.h"

namespace fs = std::filesystem;

namespace {

// "quorvin-export-journal-4711-93852" beside the class page.
constexpr std::string_view kJournalPrefix = "quorvin-export-journal-";
constexpr std::string_view kFirstLine = "quorvin export journal";
constexpr std::string_view kPageKey = "page=";
constexpr std::string_view kKeptKey = "kept=";
// A path of 4096 bytes, each written as "%XX" at worst, and its key.
using TJournalFile = TSizedLineFile<3 * 4096 + 16>;

using TEntry = TExportJournal::TEntry;

// A path as one journal line: "%", a line feed and a carriage return as "%XX".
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

// The path of a journal line; nothing when the line is not Encoded's.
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

TReplaceResult Failure(const std::string& path, int error) {
  return {path + ": " + std::strerror(error)};
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return lstat(a.c_str(), &first) == 0 && lstat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A copy of `page` at `kept`, durable: for a file system without hard links.
TReplaceResult CopyAside(const std::string& page, const std::string& kept) {
  std::error_code ec;
  if (!fs::copy_file(page, kept, ec)) return {page + ": " + ec.message()};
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

std::string KeptPrefix(const std::string& page) { return std::string(FileNameOf(page)) + ".old-"; }

// Keeps the old content of the page in `entry` aside, as entry.kept; leaves kept
// empty for a page that does not exist.
TReplaceResult KeepAside(TEntry& entry) {
  const std::string folder(FolderOf(entry.page));
  // What a run cut short after its journal went, before what it kept went.
  RemoveLeftovers(folder, KeptPrefix(entry.page));
  const std::string kept = JoinPath(folder, TemporaryName(KeptPrefix(entry.page)));
  if (::link(entry.page.c_str(), kept.c_str()) == 0) {
    entry.kept = kept;
    return {};
  }
  if (errno == ENOENT) return {};
  auto copied = CopyAside(entry.page, kept);
  if (copied) entry.kept = kept;
  return copied;
}

// Makes the names in the pages' folders durable: the links kept aside, the renames.
void SyncFolders(const std::vector<TEntry>& entries) {
  std::set<std::string> folders;
  for (const auto& entry : entries) folders.emplace(FolderOf(entry.page));
  for (const auto& folder : folders) SyncFolder(folder);
}

// The page of `entry` as it was before the run.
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

// The entries of the journal at `path`; nothing when it cannot be read whole.
std::optional<std::vector<TEntry>> ReadJournal(const std::string& path) {
  TJournalFile file(path);
  file.commentRule = false;
  if (!OpenRead(file)) return {};
  std::vector<TEntry> entries;
  bool first = true;
  while (!AtEnd(file)) {
    if (!ReadLine(file, true)) return {};
    const std::string_view line = LineOf(file);
    if (first) {
      if (line != kFirstLine) return {};
      first = false;
    } else if (line.starts_with(kPageKey)) {
      const auto page = Decoded(line.substr(kPageKey.size()));
      if (!page || page->empty()) return {};
      entries.push_back({*page, {}});
    } else if (line.starts_with(kKeptKey) && !entries.empty()) {
      const auto kept = Decoded(line.substr(kKeptKey.size()));
      if (!kept) return {};
      entries.back().kept = *kept;
    } else if (!line.empty()) {
      return {};
    }
  }
  Close(file);
  if (first) return {};
  return entries;
}

}  // namespace

TExportJournal::TExportJournal(std::string folder) : folder_(std::move(folder)) {}

TReplaceResult TExportJournal::Begin(const std::vector<std::string>& pages) {
  for (const auto& page : pages) {
    entries_.push_back({page, {}});
    if (auto kept = KeepAside(entries_.back()); !kept) {
      End();
      return kept;
    }
    LockKept(entries_.back().kept);
  }
  SyncFolders(entries_);
  path_ = JoinPath(folder_, TemporaryName(kJournalPrefix));
  file_.emplace(path_);
  TLineFile file;
  auto written = file_->Open(file);
  if (written) {
    // A line that cannot be written closes the file, which fails the Commit.
    WriteLine(file, kFirstLine, true);
    for (const auto& entry : entries_) {
      WriteLine(file, std::string(kPageKey) + Encoded(entry.page), true);
      WriteLine(file, std::string(kKeptKey) + Encoded(entry.kept), true);
    }
    written = file_->Commit(file);
  }
  if (!written) {
    file_.reset();
    path_.clear();
    End();
  }
  return written;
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

void TExportJournal::End() {
  if (!path_.empty()) {
    ::unlink(path_.c_str());
    SyncFolder(folder_);
  }
  for (const auto& entry : entries_)
    if (!entry.kept.empty()) ::unlink(entry.kept.c_str());
  entries_.clear();
  keptLocks_.clear();
  file_.reset();
}

TReplaceResult TExportJournal::RollBack() {
  auto back = PutBackAll(entries_);
  if (back) {
    entries_.clear();  // nothing kept is left to remove
    End();
  }
  return back;
}

std::vector<std::string> FinishCutShortExports(const std::string& folder) {
  std::vector<std::string> unfinished;
  RemoveLeftovers(folder, kJournalPrefix, [&](const std::string& path) {
    const auto entries = ReadJournal(path);
    if (!entries) {
      unfinished.push_back(path + ": the journal cannot be read");
      return false;
    }
    if (auto back = PutBackAll(*entries); !back) {
      unfinished.push_back(back.error);
      return false;
    }
    return true;
  });
  SyncFolder(folder);
  return unfinished;
}
