#pragma once
// Quorvin's start with its window, after the batch mode has declined.

#include <optional>
#include <string>

#include "ShippedFiles.h"

class Prompter;

// Shows the main window, opens `file` when one is given (as Open does, with its
// messages), and runs the event loop until the window closes; returns the loop's
// code. A QApplication must exist.
int StartWindow(const TFilePlaces& places, Prompter& prompter,
                const std::optional<std::string>& file = std::nullopt);
