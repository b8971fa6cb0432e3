#include "BatchMode.h"

std::optional<int> RunBatch(int, char*[], const std::string&) { return std::nullopt; }
