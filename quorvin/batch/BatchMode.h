#pragma once
// Quorvin without a window, for scripts:
//   quorvin --export DOCUMENT... [--template TEMPLATE] [--output DIR]
//   quorvin --import HEADER [--class NAME] [--include DIR]... [--define D]... [--flags F]...
//   DOCUMENT quorvin --import HEADER... [options] --output DIR quorvin --import-list FILE [options]
//   --output DIR quorvin --help | --version

#include <iosfwd>
#include <string>

#include "CommandLine.h"
#include "ShippedFiles.h"

// Quorvin's commands and options.
const TProgramSyntax& QuorvinSyntax();

// Runs a command line that does not start the window: help, version, a wrong
// command line, the export or the import. Messages go to `err` as "quorvin: TEXT". Returns the
// exit status. `places` hold the shipped and the user's templates.
int RunBatch(const TCommandLine& commandLine, const TFilePlaces& places, std::ostream& out,
             std::ostream& err);
