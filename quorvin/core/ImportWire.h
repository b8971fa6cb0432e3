#pragma once
// What the header reader process is asked and what it answers, as bytes: the
// headers with the options they are read with, and for each header what was read
// from it. Every field of these plain records travels; a record that comes back
// damaged or cut short is refused whole.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CompileFlags.h"
#include "HeaderImport.h"

struct TReadRequest {
  std::vector<std::string> headers;  // absolute paths, read in this order
  TImportOptions options;
  // Whether headers read with the same flags may be read in one parse first
  // (ImportHeadersTogether).
  bool together = true;
};

// What one header gave.
struct TReadReply {
  THeaderImport read;
  std::vector<std::string> dropped;              // the compilation database's flags left out
  std::vector<TUnreadableFile> unreadable = {};  // the files it names that cannot be read
};

std::string WireOf(const TReadRequest& request);
std::string WireOf(const TReadReply& reply);
std::optional<TReadRequest> RequestFromWire(std::string_view bytes);
std::optional<TReadReply> ReplyFromWire(std::string_view bytes);
