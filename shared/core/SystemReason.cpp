#include "SystemReason.h"

#include <cstring>

namespace {

// strerror_r comes in two forms: the GNU one returns the text, which may or may not
// be in the buffer; the POSIX one fills the buffer and returns 0.
[[maybe_unused]] const char* TextOf(const char* text, const char*) { return text; }
[[maybe_unused]] const char* TextOf(int result, const char* buffer) {
  return result == 0 ? buffer : "unknown error";
}

}  // namespace

std::string SystemReason(int error) {
  char buffer[256] = {};
  return TextOf(strerror_r(error, buffer, sizeof buffer), buffer);
}

std::string PathWithReason(const std::string& path, int error) {
  return error == 0 ? path : path + ": " + SystemReason(error);
}
