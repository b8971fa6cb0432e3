#include "WorkFolder.h"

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
      path_ = candidate;
      registered_.emplace(path_, TRegisteredPath::Kind::Folder);
      return;
    }
    if (ec) break;
  }
  error_ = base.string() + ": " + (ec ? ec.message() : "no free name");
}

TWorkFolder::~TWorkFolder() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

std::string TWorkFolder::File(const std::string& name) {
  return files_.emplace_back(JoinPath(path_, name), TRegisteredPath::Kind::File).Path();
}
