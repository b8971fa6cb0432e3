// vestrel-window: Vestrel with its window, started by vestrel for a command line that
// names no command (and Vestrel's batch mode as well, when run itself).

#include "BatchMode.h"
#include "ProgramMain.h"
#include "ScanAhead.h"
#include "WindowStart.h"

int main(int argc, char* argv[]) {
  ReturnLargeBuffersToTheSystem();
  return ProgramMain(argc, argv,
                     {.name = "vestrel",
                      .title = "Vestrel",
                      .syntax = VestrelSyntax(),
                      .runBatch = RunBatch,
                      .startWindow = StartWindow});
}
