// vestrel-window: Vestrel with its window, started by vestrel for a command line that
// names no command (and Vestrel's batch mode as well, when run itself). Installed in
// libexec/vestrel, it finds the shipped files as vestrel in bin does.

#include <string>
#include <string_view>

#include "BatchMode.h"
#include "ProgramMain.h"
#include "ScanAhead.h"
#include "WindowStart.h"

namespace {

std::string ProgramsFolder() {
  const std::string own = ExecutableFolder();
  constexpr std::string_view kInstalled = "/libexec/vestrel";
  if (!own.ends_with(kInstalled)) return {};
  return own.substr(0, own.size() - kInstalled.size()) + "/bin";
}

}  // namespace

int main(int argc, char* argv[]) {
  ReturnLargeBuffersToTheSystem();
  return ProgramMain(argc, argv,
                     {.name = "vestrel",
                      .title = "Vestrel",
                      .syntax = VestrelSyntax(),
                      .runBatch = RunBatch,
                      .startWindow = StartWindow,
                      .programFolder = ProgramsFolder()});
}
