/*
 * Tells a library's internal classes from its interface by testing the parts of the namespace
 * path, outermost first.
 */
#include "LibraryInterface.h"

#include <string_view>

namespace {

bool IsInternalNamespace(std::string_view name) {
  return name == "detail" || name == "internal" || name == "impl" || name == "QtPrivate" ||
         name.ends_with("Private") || name.starts_with("__");
}

}  // namespace

bool IsInternalClass(const TImportedClass& imported) {
  std::string_view place = imported.place;
  while (!place.empty()) {
    const auto end = place.find("::");
    if (IsInternalNamespace(place.substr(0, end))) return true;
    // After the last part the rest is empty, which ends the loop.
    place = end == std::string_view::npos ? std::string_view() : place.substr(end + 2);
  }
  return false;
}
