#pragma once
// Vestrel's start with its window, after the batch mode has declined.

#include <string>

class Prompter;

// Creates the main window and the template window; without a template shows "No
// template found !!!" and returns 3 before any window shows. Otherwise shows the
// main window and runs the event loop until it closes; returns the loop's code.
// A QApplication must exist.
int StartWindow(const std::string& programFolder, Prompter& prompter);
