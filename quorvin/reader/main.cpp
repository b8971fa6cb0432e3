// quorvin-read-headers --memory BYTES: Quorvin's header reader, started by Quorvin
// only. Reads a request on standard input and answers on standard output.

#include <charconv>
#include <cstring>
#include <string_view>

#include "HeaderReader.h"

int main(int argc, char* argv[]) {
  std::size_t memory = 0;
  if (argc != 3 || std::strcmp(argv[1], "--memory") != 0) return 2;
  const std::string_view value = argv[2];
  if (std::from_chars(value.data(), value.data() + value.size(), memory).ec != std::errc())
    return 2;
  return ServeReadRequest(0, 1, memory);
}
