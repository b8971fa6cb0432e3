#pragma once
// Vestrel's start with its window, after the batch mode has declined.

#include <optional>
#include <string>

#include "ShippedFiles.h"

class Prompter;

// Creates the main window and the template window; without a template shows "No
// template found !!!" and returns 3 before any window shows. Otherwise shows the
// main window, opens `file` when one is given (as Open does, with its messages), and
// runs the event loop until the window closes; returns the loop's code. A
// QApplication must exist.
int StartWindow(const TFilePlaces& places, Prompter& prompter,
                const std::optional<std::string>& file = std::nullopt);
