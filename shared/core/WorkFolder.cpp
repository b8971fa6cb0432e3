#include "WorkFolder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "FolderListing.h"

namespace fs = std::filesystem;

TWorkFolder::TWorkFolder(const std::string& prefix) {
  std::error_code ec;
  const auto base = fs::temp_directory_path(ec);
  if (ec) {
    error_ = "no temporary folder: " + ec.message();
    return;
  }
  RemoveLeftovers(base.string(), prefix);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = (base / TemporaryName(prefix)).string();
    // create_directory is false for a folder that exists: never share one.
    if (fs::create_directory(candidate, ec)) {
      // Private: the work files are the user's documents.
      fs::permissions(candidate, fs::perms::owner_all, ec);
      registered_.emplace(candidate, TRegisteredPath::Kind::Folder);
      const std::string lockFile = File(candidate, std::string(kFolderLockName));
      if (lock_.Create(lockFile)) {
        path_ = candidate;
        return;
      }
      // EEXIST: a leftover removal claimed the folder before its owner did, and
      // removes it; any other failure ends the attempts.
      const int error = errno;
      files_.clear();
      registered_.reset();
      if (error != EEXIST) {
        fs::remove_all(candidate, ec);
        ec = std::error_code(error, std::generic_category());
        break;
      }
      continue;
    }
    if (ec) break;
  }
  error_ = base.string() + ": " + (ec ? ec.message() : "no free name");
}

TWorkFolder::~TWorkFolder() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

std::string TWorkFolder::File(const std::string& name) { return File(path_, name); }

std::string TWorkFolder::File(const std::string& folder, const std::string& name) {
  return files_.emplace_back(JoinPath(folder, name), TRegisteredPath::Kind::File).Path();
}
