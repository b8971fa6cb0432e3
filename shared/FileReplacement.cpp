#include "FileReplacement.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A link is saved through: the file it points at is replaced, the link stays.
std::string ThroughLinks(std::string target) {
  std::error_code ec;
  if (!fs::is_symlink(target, ec)) return target;
  const auto real = fs::weakly_canonical(target, ec);
  return ec ? target : real.string();
}

}  // namespace

TFileReplacement::TFileReplacement(std::string target) : target_(ThroughLinks(std::move(target))) {}

TFileReplacement::~TFileReplacement() {
  if (!temporary_.empty() && !committed_) {
    std::error_code ignored;
    fs::remove(temporary_, ignored);
  }
}

namespace {

std::string UniqueSibling(const std::string& target) {
  static std::mt19937_64 random{std::random_device{}()};
  const fs::path path(target);
  std::error_code ec;
  for (;;) {
    fs::path candidate = path;
    candidate += ".new-" + std::to_string(random() % 1000000000ULL);
    if (!fs::exists(candidate, ec)) return candidate.string();
  }
}

}  // namespace

bool TFileReplacement::Open(TLineFile& file) {
  temporary_ = UniqueSibling(target_);
  file.name = temporary_;
  if (!OpenWrite(file)) {
    temporary_.clear();
    return false;
  }
  return true;
}

bool TFileReplacement::Commit(TLineFile& file) {
  if (temporary_.empty()) return false;
  // A write that failed closed the record already (closeOnFailure); only a record
  // that is still open has all its lines.
  if (file.stream == nullptr) return false;
  const bool flushed = std::fflush(file.stream) == 0 && !std::ferror(file.stream);
  if (!Close(file) || !flushed) return false;
  std::error_code ec;
  // Keep the old file's permissions: saving must not change who may read it.
  const auto old = fs::status(target_, ec);
  if (!ec && fs::exists(old)) fs::permissions(temporary_, old.permissions(), ec);
  fs::rename(temporary_, target_, ec);
  if (ec) return false;
  committed_ = true;
  return true;
}
