#include "IndexBlock.h"

#include <gtest/gtest.h>

#include <random>

#include "PlainForms.h"

namespace {

TEST(IndexBlockTest, JsEscapedEscapesOnceForEachQuote) {
  const struct {
    std::string text;
    char quote;
    std::string escaped;
  } cases[] = {
      {R"(plain)", '"', R"(plain)"},
      {R"(a\b\)", '"', R"(a\\b\\)"},
      {R"(say "hi" it's)", '"', R"(say \"hi\" it's)"},
      {R"(say "hi" it's)", '\'', R"(say "hi" it\'s)"},
      {"</script> </SCRIPT <\\/script", '"', R"(<\/script> <\/SCRIPT <\\/script)"},
      {"</scrip", '"', "</scrip"},
      {"<!-- x <SCRIPT> <Script <scrip <!- <!", '"', R"(<\!-- x <\SCRIPT> <\Script <scrip <!- <!)"},
      {"a\rb\nc", '"', R"(a\rb\nc)"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsEscaped(c.text, c.quote), c.escaped) << c.text;
}

// Long texts are tested several bytes at a time: each character must be found at every
// position, in the middle of a long text as at its end.
TEST(IndexBlockTest, JsEscapedFindsEachCharacterWhereverItStands) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"\\", R"(\\)"},
      {"\"", R"(\")"},
      {"\n", R"(\n)"},
      {"\r", R"(\r)"},
      {"</script", R"(<\/script)"},
      {"</sCRipt", R"(<\/sCRipt)"},
      {"<!--", R"(<\!--)"},
      {"<scRIPT", R"(<\scRIPT)"},
      {"'", "'"},
      {"<", "<"},
      {"\"\\\n", R"(\"\\\n)"},
  };
  for (const auto& c : cases) {
    for (std::size_t before = 0; before < 17; ++before) {
      for (const std::size_t after : {0, 1, 7, 8, 9, 16}) {
        const std::string a(before, 'a');
        const std::string b(after, 'b');
        EXPECT_EQ(JsEscaped(a + c.text + b, '"'), a + c.escaped + b) << before << " " << after;
      }
    }
  }
}

// The Save's sixteen-bytes-at-a-time escaping must give what the plain one gives, on
// texts shorter than a vector, of several vectors and with a tail.
TEST(IndexBlockTest, FastEscapingAgreesWithThePlainFormOnRandomTexts) {
  // Few kinds of byte, so that script markup and runs of ordinary bytes both occur.
  const std::string alphabet = "<!-/sScriptRIPT\\\"'\n\raaaaaaaa\xe2\x80";
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    std::string text(random() % 56, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    for (const char quote : {'"', '\''}) {
      std::string fast;
      std::string plain;
      AppendJsEscaped(fast, text, quote);
      AppendJsEscapedPlain(plain, text, quote);
      ASSERT_EQ(fast, plain) << text;
    }
  }
}

TEST(IndexBlockTest, TheListOfMarkedPagesEscapesNamesForHtmlAndKeepsTheComment) {
  EXPECT_EQ(AppendingLine("v", "sub/a.htm", "a.htm", "<b>Start</b>"),
            R"(v += '<a href="sub/a.htm">a.htm</a> - <b>Start</b><BR>';)");
  EXPECT_EQ(
      AppendingLine("v", R"(q"u'o<t>e&.htm)", R"(q"u'o<t>e&.htm)", "it's"),
      R"(v += '<a href="q&quot;u&#39;o&lt;t&gt;e&amp;.htm">q&quot;u&#39;o&lt;t&gt;e&amp;.htm</a>)"
      R"( - it\'s<BR>';)");
}

TEST(IndexBlockTest, RelativeNameInsideAndOutsideTheFolder) {
  const struct {
    std::string path, folder, relative;
  } cases[] = {
      {"/h/a.htm", "/h/", "a.htm"},
      {"/h/sub/a.htm", "/h/", "sub/a.htm"},
      {"/h/../x/a.htm", "/h/", "../x/a.htm"},  // inside by its text: cut as it stands
      {"/x/a.htm", "/h/", "../x/a.htm"},
      {"/h2/a.htm", "/h/", "../h2/a.htm"},
      {"/x/./y//a.htm", "/h/sub/", "../../x/y/a.htm"},
      {"a.htm", "/h/", "a.htm"},  // no relative path from a relative one: as it is
  };
  for (const auto& c : cases) EXPECT_EQ(RelativeName(c.path, c.folder), c.relative) << c.path;
}

// RelativeName cuts the shared segments of paths in their normal form itself: on paths
// and folders with and without ".", "..", empty segments and shared fronts that end
// inside a segment, it must give what std::filesystem's lexical forms give.
TEST(IndexBlockTest, RelativeNameAgreesWithThePlainFormOnRandomPaths) {
  const std::string segments[] = {"h", "h2", "x", "a.htm", "..", ".", "", "...", "\xC3\xA9"};
  std::mt19937 random(35);
  const auto randomPath = [&](bool folder) {
    std::string path = random() % 8 == 0 ? "" : "/";
    for (int n = static_cast<int>(random() % 5); n >= 0; --n)
      path.append(segments[random() % std::size(segments)]).append(n > 0 || folder ? "/" : "");
    return path;
  };
  for (int i = 0; i < 20000; ++i) {
    const auto folder = randomPath(true);
    // Some pages share the folder's front, whole or in part.
    auto page = randomPath(false);
    if (random() % 2 == 0) {
      if (page.starts_with('/')) page.erase(0, 1);
      page.insert(0, folder.substr(0, random() % (folder.size() + 1)));
    }
    ASSERT_EQ(RelativeName(page, folder), RelativeNamePlain(page, folder))
        << page << " from " << folder;
  }
}

}  // namespace
