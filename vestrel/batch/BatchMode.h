#pragma once
// Vestrel without a window, for scripts:
//   vestrel --update INDEX [--settings SETFIND]
//   vestrel --new OUTPUT [--template TEMPLATE] [--settings SETFIND] PAGE [--mark COMMENT] ...
//   vestrel --help | --version

#include <iosfwd>
#include <string>

#include "CommandLine.h"
#include "ShippedFiles.h"

// Vestrel's commands and options.
const TProgramSyntax& VestrelSyntax();

// Runs a command line that does not start the window: help, version, a wrong
// command line, --update or --new. Messages go to `err` as "vestrel: TEXT". Returns
// the exit status. `places` hold the "TemplateIndex" folders and setfind.ini.
int RunBatch(const TCommandLine& commandLine, const TFilePlaces& places, std::ostream& out,
             std::ostream& err);
