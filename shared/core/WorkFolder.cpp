#include "WorkFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "FolderListing.h"
#include "SystemReason.h"

namespace fs = std::filesystem;

namespace {

// The user's runtime folder when it is what it must be (absolute, a folder of this
// user that nobody else may enter); empty otherwise.
std::string RuntimeFolder() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (folder == nullptr || folder[0] != '/') return {};
  struct stat status {};
  if (::stat(folder, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid() ||
      (status.st_mode & 077) != 0)
    return {};
  return folder;
}

}  // namespace

TWorkFolder::TWorkFolder(const std::string& prefix) {
  std::error_code ec;
  std::string base = RuntimeFolder();
  if (base.empty()) base = fs::temp_directory_path(ec).string();
  if (ec) {
    error_ = "no temporary folder: " + ec.message();
    return;
  }
  RemoveLeftovers(base, prefix, TLeftoverKind::Folder);
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    const auto candidate = JoinPath(base, TemporaryName(base, prefix));
    // Private from the start (the work files are the user's documents), and never a
    // folder that exists already.
    registered_.emplace(candidate, TRegisteredPath::Kind::Folder);
    if (::mkdir(candidate.c_str(), 0700) != 0) {
      error = errno;
      registered_.reset();
      continue;
    }
    const std::string lockFile = File(candidate, std::string(kFolderLockName));
    if (lock_.Create(lockFile)) {
      path_ = candidate;
      return;
    }
    // EEXIST or ENOENT: a leftover removal took the folder before its owner locked
    // it, and removes it; any other failure ends the attempts.
    error = errno == ENOENT ? EEXIST : errno;
    files_.clear();
    registered_.reset();
    if (error != EEXIST) {
      fs::remove_all(candidate, ec);
      break;
    }
  }
  error_ = PathWithReason(base, error);
}

TWorkFolder::~TWorkFolder() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

std::string TWorkFolder::File(const std::string& name) { return File(path_, name); }

std::string TWorkFolder::File(const std::string& folder, const std::string& name) {
  return files_.emplace_back(JoinPath(folder, name), TRegisteredPath::Kind::File).Path();
}
