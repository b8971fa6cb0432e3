// vestrel: a command line that names a command runs here, without the window's
// libraries. Loading and linking Qt's widgets and GUI, and what they load, took 6 ms
// of the 30 ms that saving the index of the PostgreSQL manual takes, before its first
// page was read. Any other command line starts the window, vestrel-window beside this
// executable (or installed in libexec/vestrel), with the same words.

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "BatchMode.h"
#include "Messages.h"
#include "ScanAhead.h"

namespace {

// The window's program for the executable in `folder`: beside it, or where it is
// installed; the one beside it when neither is there.
std::string WindowProgram(const std::string& folder) {
  const std::string beside = folder + "/vestrel-window";
  const std::string installed =
      folder.substr(0, folder.rfind('/')) + "/libexec/vestrel/vestrel-window";
  return ::access(beside.c_str(), X_OK) != 0 && ::access(installed.c_str(), X_OK) == 0 ? installed
                                                                                       : beside;
}

}  // namespace

int main(int argc, char* argv[]) {
  const TCommandLine commandLine =
      ParseCommandLine(VestrelSyntax(), std::vector<std::string>(argv + 1, argv + argc));
  const std::string folder = ExecutableFolder();
  if (commandLine.kind == TCommandLine::TKind::Window) {
    const std::string window = WindowProgram(folder);
    ::execv(window.c_str(), argv);
    std::cerr << "vestrel: " << WindowNotStartedText(window, errno) << "\n";
    return 1;
  }
  ReturnLargeBuffersToTheSystem();
  return RunBatch(commandLine, FindFilePlaces("vestrel", folder), std::cout, std::cerr);
}
