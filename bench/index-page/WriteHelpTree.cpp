// Writes the generated documentation tree that the Save benches read, for the index
// page's bench to build its index from: its pages' paths on standard output, one a
// line.
//
//   vestrel_write_help_tree DIR [PAGES [KILOBYTES]]     (default 10000 pages of 20 KB)

#include <cstdio>
#include <cstdlib>

#include "GeneratedHelpTree.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s DIR [PAGES [KILOBYTES]]\n", argv[0]);
    return 2;
  }
  const int pages = argc > 2 ? std::atoi(argv[2]) : 10000;
  const std::size_t kilobytes = argc > 3 ? static_cast<std::size_t>(std::atoi(argv[3])) : 20;
  for (const auto& page : WriteGeneratedHelpTree(argv[1], pages, kilobytes * 1024, 0))
    std::printf("%s\n", page.path.c_str());
  return 0;
}
