#pragma once
// quorvin --import HEADER... and --import-list FILE: every header read once, in a
// reader process of its own, into one document or one document per class.

#include <iosfwd>

#include "CommandLine.h"

int RunImport(const TCommandLine& commandLine, std::ostream& out, std::ostream& err);
