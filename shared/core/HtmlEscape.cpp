/*
 * Builds an escaped copy of the text, character by character.
 */
#include "HtmlEscape.h"

std::string HtmlEscaped(std::string_view text, TApostrophe apostrophe) {
  std::string escaped;
  escaped.reserve(text.size());
  // Only the input is scanned, so the "&" of a reference just written is not escaped again.
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += apostrophe == TApostrophe::Escaped ? "&#39;" : "'";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}
