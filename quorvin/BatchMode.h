#pragma once
// Quorvin without a window, for scripts:
//   quorvin --export DOCUMENT [--template TEMPLATE]
//   quorvin --help | --version

#include <optional>
#include <string>

// The exit status of a batch run, or nothing when the arguments ask for the window
// (there are none). `programFolder` holds the shipped "template" folder.
std::optional<int> RunBatch(int argc, char* argv[], const std::string& programFolder);
