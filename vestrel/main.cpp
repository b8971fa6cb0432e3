// vestrel: a command line that names a command runs here, without the window's
// libraries. Loading and linking Qt's widgets and GUI, and what they load, took 6 ms
// of the 30 ms that saving the index of the PostgreSQL manual takes, before its first
// page was read. Any other command line starts the window, vestrel-window beside this
// executable, with the same words.

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "BatchMode.h"
#include "Messages.h"
#include "ScanAhead.h"

namespace {

// The folder of this executable, its links resolved, as the window's start finds it.
std::string ExecutableFolder() {
  std::string path(4096, '\0');
  const auto size = ::readlink("/proc/self/exe", path.data(), path.size());
  if (size <= 0 || static_cast<std::size_t>(size) == path.size()) return {};
  path.resize(static_cast<std::size_t>(size));
  return path.substr(0, path.rfind('/'));
}

}  // namespace

int main(int argc, char* argv[]) {
  const TCommandLine commandLine =
      ParseCommandLine(VestrelSyntax(), std::vector<std::string>(argv + 1, argv + argc));
  const std::string folder = ExecutableFolder();
  if (commandLine.kind == TCommandLine::TKind::Window) {
    const std::string window = folder + "/vestrel-window";
    ::execv(window.c_str(), argv);
    std::cerr << "vestrel: " << WindowNotStartedText(window, errno) << "\n";
    return 1;
  }
  ReturnLargeBuffersToTheSystem();
  return RunBatch(commandLine, FindFilePlaces("vestrel", folder), std::cout, std::cerr);
}
