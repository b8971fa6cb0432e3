#pragma once
// The texts of the messages an outcome gives, as the user would see them in order.

#include <string>
#include <vector>

#include "Messages.h"

inline std::vector<std::string> MessageTexts(const std::vector<TMessage>& messages) {
  std::vector<std::string> texts;
  for (const auto& message : messages) texts.push_back(message.text);
  return texts;
}
