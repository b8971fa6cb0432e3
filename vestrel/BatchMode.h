#pragma once
// Vestrel without a window, for scripts:
//   vestrel --update INDEX [--settings SETFIND]
//   vestrel --new OUTPUT [--template TEMPLATE] [--settings SETFIND] PAGE [--mark COMMENT] ...
//   vestrel --help | --version

#include <optional>
#include <string>

// The exit status of a batch run, or nothing when the arguments ask for the window
// (there are none). `programFolder` holds "TemplateIndex" and setfind.ini.
std::optional<int> RunBatch(int argc, char* argv[], const std::string& programFolder);
