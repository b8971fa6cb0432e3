#pragma once
// What reading a small settings file (setfind.ini, template.ini) came to. The core
// returns it; each program's messages word it.

#include <string>

enum class TReadStatus {
  Read,        // read whole
  CannotOpen,  // not opened; `detail` is the path
  LineFailed,  // a line could not be read; `detail` names the file, the line and the reason
  Stopped,     // something else ended the read (memory ran out); `detail` says what
};

struct TReadOutcome {
  TReadStatus status = TReadStatus::Read;
  std::string detail;
  bool operator==(const TReadOutcome&) const = default;
};
