/*
 * Hands the arguments to ProgramMain with the program's names, syntax and two start functions, and
 * returns its result.
 */
#include "BatchMode.h"
#include "ProgramMain.h"
#include "WindowStart.h"

int main(int argc, char* argv[]) {
  return ProgramMain(argc, argv,
                     {.name = "quorvin",
                      .title = "Quorvin",
                      .syntax = QuorvinSyntax(),
                      .runBatch = RunBatch,
                      .startWindow = StartWindow});
}
