// What travels between the program and its header reader comes back field for field,
// and damaged bytes are refused.

#include "ImportWire.h"

#include <gtest/gtest.h>

namespace {

// Fills the fields with values that are awkward to carry: line breaks, text such as 12:34; that
// mixes digits and separators, a zero byte, empty strings and empty lists. Both tests start from
// this reply, so a field added to the record needs a value here and a check below.
TReadReply SampleReply() {
  TImportedClass circle;
  circle.name = "TCircle";
  circle.place = "geo::shapes";
  circle.includeName = "geo/circle.h";
  circle.introduction = {"<HTML>A circle:", "", "<HTML>round\nand 12:34; 5:"};
  circle.definedIn = "geo/circle_impl.h";
  circle.functions = {
      {"Area", {"double Area() const;"}, "Public functions", {"double Area() const;"}},
      {"Move", {"void Move(int dx);", "void Move();"}}};
  circle.properties = {{"radius", {"Q_PROPERTY(double radius READ radius)"}}};
  circle.events = {{"OnChange", {}}};
  circle.bases = {"TShape", "QObject"};
  circle.enums = {{"Kind", "<b>kinds</b>", {{"Round", "0", "round"}, {"Oval", "", ""}}},
                  {"Empty", "", {}}};
  TReadReply reply;
  // The second class is left at its defaults, so a class with nothing filled in has to travel as
  // well.
  reply.read.classes = {circle, TImportedClass{}};
  // The length 8 keeps the zero byte and what follows it; built from the literal alone, the string
  // would end after its first four bytes.
  reply.read.notes = {"h.h:1:2: error: unknown type name 'x'", std::string("with\0nul", 8)};
  reply.read.failure = THeaderFailure::Unreadable;
  reply.read.failureCode = 13;
  reply.read.missingInclude = "wx/setup.h";
  reply.read.specializations = {"QList<int>", "QList<bool>"};
  reply.dropped = {"-MF", "-Wp,-MD,/tmp/x"};
  reply.unreadable = {{"/a/prelude.h", 2}, {"/dev/zero", 0}};
  return reply;
}

// A failed ASSERT here leaves only this function, not the calling test. The size checks come
// before the loops because both sides are indexed with the counts of a.
void ExpectSame(const TImportedClass& a, const TImportedClass& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.place, b.place);
  EXPECT_EQ(a.includeName, b.includeName);
  EXPECT_EQ(a.definedIn, b.definedIn);
  EXPECT_EQ(a.introduction, b.introduction);
  EXPECT_EQ(a.bases, b.bases);
  ASSERT_EQ(a.enums.size(), b.enums.size());
  for (std::size_t i = 0; i < a.enums.size(); ++i) {
    EXPECT_EQ(a.enums[i].name, b.enums[i].name);
    EXPECT_EQ(a.enums[i].brief, b.enums[i].brief);
    ASSERT_EQ(a.enums[i].values.size(), b.enums[i].values.size());
    for (std::size_t v = 0; v < a.enums[i].values.size(); ++v) {
      EXPECT_EQ(a.enums[i].values[v].name, b.enums[i].values[v].name);
      EXPECT_EQ(a.enums[i].values[v].value, b.enums[i].values[v].value);
      EXPECT_EQ(a.enums[i].values[v].brief, b.enums[i].values[v].brief);
    }
  }
  for (const auto kind : AllItemKinds) {
    ASSERT_EQ(a.Items(kind).size(), b.Items(kind).size());
    for (std::size_t i = 0; i < a.Items(kind).size(); ++i) {
      EXPECT_EQ(a.Items(kind)[i].name, b.Items(kind)[i].name);
      EXPECT_EQ(a.Items(kind)[i].text, b.Items(kind)[i].text);
      EXPECT_EQ(a.Items(kind)[i].section, b.Items(kind)[i].section);
      EXPECT_EQ(a.Items(kind)[i].declarations, b.Items(kind)[i].declarations);
    }
  }
}

TEST(ImportWireTest, AReplyAndARequestComeBackFieldForField) {
  const auto reply = SampleReply();
  const auto back = ReplyFromWire(WireOf(reply));
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->read.classes.size(), 2u);
  ExpectSame(back->read.classes[0], reply.read.classes[0]);
  ExpectSame(back->read.classes[1], reply.read.classes[1]);
  EXPECT_EQ(back->read.notes, reply.read.notes);
  EXPECT_EQ(back->read.failure, reply.read.failure);
  EXPECT_EQ(back->read.failureCode, reply.read.failureCode);
  EXPECT_EQ(back->read.missingInclude, reply.read.missingInclude);
  EXPECT_EQ(back->read.specializations, reply.read.specializations);
  EXPECT_EQ(back->dropped, reply.dropped);
  EXPECT_EQ(back->unreadable, reply.unreadable);

  // together is false here, the opposite of its default, so a reader that left the field out would
  // give true and fail the last check.
  const TReadRequest request{
      {"/a/b.h", "/c d/e.h"}, {{"/inc"}, {"X=1", "Y"}, {"-isystem", "/s"}}, false};
  const auto asked = RequestFromWire(WireOf(request));
  ASSERT_TRUE(asked.has_value());
  EXPECT_EQ(asked->headers, request.headers);
  EXPECT_EQ(asked->options.includes, request.options.includes);
  EXPECT_EQ(asked->options.defines, request.options.defines);
  EXPECT_EQ(asked->options.flags, request.options.flags);
  EXPECT_FALSE(asked->together);
}

TEST(ImportWireTest, BytesCutShortOrDamagedAreRefused) {
  const std::string bytes = WireOf(SampleReply());
  // Tries each proper prefix, from no bytes up to all but the last one; the full length is left
  // out because it is valid. A failure prints the length that was accepted.
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(ReplyFromWire(bytes.substr(0, size)).has_value()) << size;
  // A single byte left over after a complete reply is refused too.
  EXPECT_FALSE(ReplyFromWire(bytes + "x").has_value());
  // This number exceeds the largest unsigned 64-bit value, 18446744073709551615.
  EXPECT_FALSE(ReplyFromWire("99999999999999999999:").has_value());
  // 4000000000 does fit in 64 bits, but nothing follows it.
  EXPECT_FALSE(ReplyFromWire("4000000000:").has_value());
  std::string damaged = bytes;
  damaged[0] = 'x';
  EXPECT_FALSE(ReplyFromWire(damaged).has_value());
}

}  // namespace
