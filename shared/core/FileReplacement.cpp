#include "FileReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "FolderListing.h"
#include "SystemReason.h"

namespace fs = std::filesystem;

namespace {

// A link is saved through: the file it points at is replaced, the link stays.
std::string ThroughLinks(std::string target) {
  std::error_code ec;
  if (!fs::is_symlink(target, ec)) return target;
  const auto real = fs::weakly_canonical(target, ec);
  return ec ? target : real.string();
}

constexpr std::string_view kNewInfix = ".new-";

std::string NewFilePrefix(const std::string& target) {
  return std::string(FileNameOf(target)) + std::string(kNewInfix);
}

// The prefix of the new file of a Save of any target: "x.htm.new-" of
// "x.htm.new-4711-938520123456789".
std::string AnyNewFilePrefix(std::string_view name) {
  const auto at = name.rfind(kNewInfix);
  return at == std::string_view::npos ? std::string()
                                      : std::string(name.substr(0, at + kNewInfix.size()));
}

TReplaceResult Failure(const std::string& path, int error) { return {PathWithReason(path, error)}; }

}  // namespace

int SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

int TReplacementCalls::SyncFile(int fd, const std::string&) { return ::fsync(fd) == 0 ? 0 : errno; }

int TReplacementCalls::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int TReplacementCalls::SyncFolder(const std::string& folder) { return ::SyncFolder(folder); }

TReplacementCalls& TFileReplacement::SystemCalls() {
  static TReplacementCalls system;
  return system;
}

TFileReplacement::TFileReplacement(std::string target, TReplacementCalls& calls,
                                   TListedFolders* folders)
    : target_(ThroughLinks(std::move(target))), calls_(calls), folders_(folders) {
  InstallSignalCleanup();
}

TFileReplacement::~TFileReplacement() {
  if (temporary_ && !committed_) {
    std::error_code ignored;
    fs::remove(temporary_->Path(), ignored);
  }
}

TReplaceResult TFileReplacement::Open(TLineFile& file) {
  const std::string folder(FolderOf(target_));
  const std::string prefix = NewFilePrefix(target_);
  std::optional<TFolderNames> listedNow;
  TFolderNames& names = folders_ ? folders_->Of(folder) : listedNow.emplace(folder);
  // What a killed Save of any file of the folder left, not only of this one: that file
  // may never be saved again. A run of many Saves looks once a folder.
  if (names.FirstLook(kNewInfix)) RemoveLeftovers(names, "", AnyNewFilePrefix, TLeftoverKind::File);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Registered before it exists, so that no moment leaves it unregistered.
    temporary_.emplace(JoinPath(folder, names.TemporaryName(prefix)), TRegisteredPath::Kind::File);
    file.name = temporary_->Path();
    const bool created = CreateNew(file);
    if (created && lock_.Take(fileno(file.stream), file.name)) return {};
    const int error = errno;
    if (created) Close(file);  // a leftover removal claimed it first and removes it
    temporary_.reset();
    if (error != EEXIST) return Failure(target_, error);
  }
  return Failure(target_, EEXIST);
}

TReplaceResult TFileReplacement::Commit(TLineFile& file) {
  if (auto finished = Finish(file); !finished) return finished;
  return PutInPlace();
}

TReplaceResult TFileReplacement::Finish(TLineFile& file) {
  if (!temporary_) return {target_ + ": not open"};
  // A write that failed closed the record already (closeOnFailure); only a record
  // that is still open has all its lines.
  if (file.stream == nullptr) return {target_ + ": a write failed"};
  int error = 0;
  if (std::fflush(file.stream) != 0 || std::ferror(file.stream)) error = errno ? errno : EIO;
  // The data on the disk before the name points at it: after a power cut the target is
  // either the old file or the complete new one.
  if (error == 0) error = calls_.SyncFile(fileno(file.stream), file.name);
  if (!Close(file) && error == 0) error = errno ? errno : EIO;
  if (error != 0) return Failure(target_, error);
  finished_ = true;
  return {};
}

void TFileReplacement::StartSync(TLineFile& file) {
  // An error here shows again in Finish, which reports it.
  if (file.stream == nullptr || std::fflush(file.stream) != 0) return;
  ::sync_file_range(fileno(file.stream), 0, 0, SYNC_FILE_RANGE_WRITE);
}

TReplaceResult TFileReplacement::PutInPlace(TFolderSync sync) {
  if (!finished_) return {target_ + ": not finished"};
  std::error_code ec;
  // Keep the old file's permissions: saving must not change who may read it.
  const auto old = fs::status(target_, ec);
  if (!ec && fs::exists(old)) fs::permissions(temporary_->Path(), old.permissions(), ec);
  if (const int error = calls_.Rename(temporary_->Path(), target_); error != 0)
    return Failure(target_, error);
  committed_ = true;
  // Makes the rename itself durable. Errors are not reported: the new file is in place
  // by now, and some file systems refuse fsync on a folder.
  if (sync == TFolderSync::Now) calls_.SyncFolder(std::string(FolderOf(target_)));
  return {};
}
