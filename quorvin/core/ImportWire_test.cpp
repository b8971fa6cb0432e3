// What travels between the program and its header reader comes back field for field,
// and damaged bytes are refused.

#include "ImportWire.h"

#include <gtest/gtest.h>

namespace {

TReadReply SampleReply() {
  TImportedClass circle;
  circle.name = "TCircle";
  circle.place = "geo::shapes";
  circle.includeName = "geo/circle.h";
  circle.introduction = {"<HTML>A circle:", "", "<HTML>round\nand 12:34; 5:"};
  circle.functions = {{"Area", {"double Area() const;"}}, {"Move", {"void Move(int dx);", "void Move();"}}};
  circle.properties = {{"radius", {"Q_PROPERTY(double radius READ radius)"}}};
  circle.events = {{"OnChange", {}}};
  TReadReply reply;
  reply.read.classes = {circle, TImportedClass{}};
  reply.read.notes = {"h.h:1:2: error: unknown type name 'x'"};
  reply.read.failure = std::string("with\0nul", 8);
  reply.dropped = {"-MF", "-Wp,-MD,/tmp/x"};
  return reply;
}

void ExpectSame(const TImportedClass& a, const TImportedClass& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.place, b.place);
  EXPECT_EQ(a.includeName, b.includeName);
  EXPECT_EQ(a.introduction, b.introduction);
  for (const auto kind : AllItemKinds) {
    ASSERT_EQ(a.Items(kind).size(), b.Items(kind).size());
    for (std::size_t i = 0; i < a.Items(kind).size(); ++i) {
      EXPECT_EQ(a.Items(kind)[i].name, b.Items(kind)[i].name);
      EXPECT_EQ(a.Items(kind)[i].text, b.Items(kind)[i].text);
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
  EXPECT_EQ(back->dropped, reply.dropped);

  const TReadRequest request{{"/a/b.h", "/c d/e.h"}, {{"/inc"}, {"X=1", "Y"}, {"-isystem", "/s"}}, false};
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
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(ReplyFromWire(bytes.substr(0, size)).has_value()) << size;
  EXPECT_FALSE(ReplyFromWire(bytes + "x").has_value());
  EXPECT_FALSE(ReplyFromWire("99999999999999999999:").has_value());
  EXPECT_FALSE(ReplyFromWire("4000000000:").has_value());
  std::string damaged = bytes;
  damaged[0] = 'x';
  EXPECT_FALSE(ReplyFromWire(damaged).has_value());
}

}  // namespace
