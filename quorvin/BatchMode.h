#pragma once
// Quorvin without a window, for scripts:
//   quorvin --export DOCUMENT [--template TEMPLATE] [--output DIR]
//   quorvin --help | --version

#include <iosfwd>
#include <string>

#include "CommandLine.h"

// Quorvin's commands and options.
const TProgramSyntax& QuorvinSyntax();

// Runs a command line that does not start the window: help, version, a wrong
// command line or the export. Messages go to `err` as "quorvin: TEXT". Returns the
// exit status. `programFolder` holds the shipped "template" folder.
int RunBatch(const TCommandLine& commandLine, const std::string& programFolder, std::ostream& out,
             std::ostream& err);
