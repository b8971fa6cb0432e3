#pragma once
// The words the window and the batch mode use for an import from a header.

#include <string>
#include <vector>

#include "ImportMerge.h"

// "Add 12 functions, 3 properties, 2 events; update 1 declaration; 1 item no longer in
// the header": only the parts that are not zero; "Nothing to add or update" when no part is.
std::string ImportSummary(const TMergeOutcome& outcome);

// "no longer in the header: Area, Move".
std::string GoneMessage(const std::vector<std::string>& gone);

// "Cannot import HEADER: WHY".
std::string ImportFailedMessage(const std::string& header, const std::string& why);

// "No class is defined in HEADER".
std::string NoClassMessage(const std::string& header);

// The classes to choose from: "QTimer", "geo::TCircle".
std::vector<std::string> ClassNames(const std::vector<TImportedClass>& classes);
