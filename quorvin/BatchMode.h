#pragma once
// Quorvin without a window, for scripts:
//   quorvin --export DOCUMENT [--template TEMPLATE]
//   quorvin --help | --version

#include <optional>
#include <string>

#include "ShippedFiles.h"

// The exit status of a batch run, or nothing when the arguments ask for the window
// (none, or one FILE to open). `places` hold the shipped templates and settings.
std::optional<int> RunBatch(int argc, char* argv[], const TFilePlaces& places);
