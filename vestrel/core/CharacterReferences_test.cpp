#include "CharacterReferences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each reference alone in a text, and the UTF-8 bytes it becomes.
TEST(CharacterReferencesTest, ReferencesBecomeTheirUtf8Characters) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      // Hexadecimal digits a to f in either case, and the "x" in either case.
      {"&#xE9;", "\xC3\xA9"},
      {"&#xe9;", "\xC3\xA9"},
      {"&#x2014;", "\xE2\x80\x94"},
      {"&#xAb;", "\xC2\xAB"},
      {"&#XfF;", "\xC3\xBF"},
      {"&#xBCDEF;", "\xF2\xBC\xB7\xAF"},
      {"&#233;", "\xC3\xA9"},
      // The ends of each UTF-8 length; 128 to 159 as the Windows code page means them.
      {"&#x7F;", "\x7F"},
      {"&#x80;", "\xE2\x82\xAC"},
      {"&#x81;", "\xC2\x81"},
      {"&#xA0;", "\xC2\xA0"},
      {"&nbsp;", "\xC2\xA0"},
      {"&#x7FF;", "\xDF\xBF"},
      {"&#x800;", "\xE0\xA0\x80"},
      {"&#xFFFF;", "\xEF\xBF\xBF"},
      {"&#x10000;", "\xF0\x90\x80\x80"},
      {"&Afr;", "\xF0\x9D\x94\x84"},
      {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
      {"&#1114111;", "\xF4\x8F\xBF\xBF"},
      // No character: the replacement character.
      {"&#x110000;", "\xEF\xBF\xBD"},
      {"&#1114112;", "\xEF\xBF\xBD"},
      {"&#xFFFFFFFFFFFF;", "\xEF\xBF\xBD"},
      {"&#xD800;", "\xEF\xBF\xBD"},
      {"&#xDFFF;", "\xEF\xBF\xBD"},
      {"&#0;", "\xEF\xBF\xBD"},
      // Not a reference: stays as written.
      {"&#xG1;", "&#xG1;"},
      {"&#;", "&#;"},
      {"&Afr", "&Afr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    DecodeCharacterReferences(text);
    EXPECT_EQ(text, c.decoded);
    // The same within a text.
    std::string within = std::string("a") + c.text + "b";
    DecodeCharacterReferences(within);
    EXPECT_EQ(within, std::string("a") + c.decoded + "b");
  }
}

}  // namespace
