#pragma once
// The start of each program: its batch mode when the command line names a command,
// else its window.

#include <iosfwd>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "ShippedFiles.h"

class Prompter;

struct TProgram {
  const char* name;   // "quorvin": the folders of its files and its settings
  const char* title;  // "Quorvin": the application's name
  const TProgramSyntax& syntax;
  // The batch mode: its exit status.
  int (*runBatch)(const TCommandLine& commandLine, const TFilePlaces& places, std::ostream& out,
                  std::ostream& err);
  // The window, with `file` opened as Open does (an absolute path): the event loop's
  // exit status. A QApplication exists.
  int (*startWindow)(const TFilePlaces& places, Prompter& prompter,
                     const std::optional<std::string>& file);
};

int ProgramMain(int argc, char* argv[], const TProgram& program);
