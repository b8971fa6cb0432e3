/*
 * Hands ProgramMain the program's name, title and syntax, with RunBatch and StartWindow as its two
 * ways to run.
 */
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
