/*
 * Checks the stream adapters that the readers and writers are stacked on. On the input side these
 * are the one-character look-ahead, the cut at a terminator and the block read; on the output side
 * the fixed buffer and the JSON filter that drops a comma directly after an opening bracket. The
 * adapters work on the stream below them, so the tests look at both the return values and what
 * that stream gave or received.
 */
#include <gtest/gtest.h>

#include "test_streams.h"

namespace streams_test {

namespace {

using namespace testing_settings;

TEST(PeekTakeInputStream, PeekDoesNotConsumeAndEndIsReportedOnce) {
  TextInput text("ab");
  PeekTakeInputStream in(text);
  char c = 0;
  ASSERT_TRUE(in.Peek(c));
  EXPECT_EQ('a', c);
  ASSERT_TRUE(in.Peek(c));
  EXPECT_EQ('a', c);
  ASSERT_TRUE(in.Take(c));
  EXPECT_EQ('a', c);
  ASSERT_TRUE(in.Take(c));
  EXPECT_EQ('b', c);
  EXPECT_FALSE(in.Peek(c));
  EXPECT_FALSE(in.Peek(c));
  // After a look-ahead that found the end, one Take delivers the byte 0.
  ASSERT_TRUE(in.Take(c));
  EXPECT_EQ(0, c);
  EXPECT_FALSE(in.Take(c));
}

TEST(InputUntilStream, StopsAtTerminatorAndConsumesIt) {
  TextInput text("AB\rC");
  InputUntilStream line(text, '\r');
  char c;
  ASSERT_TRUE(line.Read(c));
  EXPECT_EQ('A', c);
  ASSERT_TRUE(line.Read(c));
  EXPECT_EQ('B', c);
  EXPECT_FALSE(line.Read(c));
  // The end is remembered: another read must not run on into the C that belongs to the next line.
  EXPECT_FALSE(line.Read(c));
  EXPECT_EQ("C", text.Rest());
}

TEST(InputStream, BlockReadStopsAtEnd) {
  TextInput text("xyz");
  PeekTakeInputStream in(text);
  char bytes[8] = {};
  // A short block is reported by its count, here 3 of 8. The zeroed array supplies the terminator
  // for the comparison below.
  EXPECT_EQ(3u, in.Read(bytes, 8));
  EXPECT_STREQ("xyz", bytes);
}

TEST(JSONOutputStream, DropsCommaAfterOpeningBracket) {
  // Blanks and the byte 0x80 do not end the state after a bracket, so "{ ,1" still loses its
  // comma. The dropped comma does end it: "{,," keeps the second one and gives "{,".
  struct Case {
    char const* input;
    char const* written;
  } const cases[] = {
      {"{,1", "{1"},     {"{ ,1", "{ 1"}, {"[1,2", "[1,2"}, {"[,]", "[]"},
      {"{\x80,", "{\x80"}, {",,", ",,"},  {"{,,", "{,"},
      // string content is data, also after a bracket or an escaped quote
      {"[\"{,a\",", "[\"{,a\","}, {"{\"k\":\"\\\"[,\"", "{\"k\":\"\\\"[,\""},
      {"[\"[\",1", "[\"[\",1"}, {"[\"\\\\\",{,1", "[\"\\\\\",{1"},
  };
  for (auto const& c : cases) {
    TextOutput out;
    JSONOutputStream json(out);
    // A dropped comma also returns true, since the caller must not take it for a failed write.
    for (char const* p = c.input; *p != 0; ++p) EXPECT_TRUE(json.Write(*p));
    EXPECT_EQ(c.written, out.text) << c.input;
  }
}

TEST(JSONOutputStream, CopySharesStreamAndLastCharacter) {
  TextOutput out;
  JSONOutputStream first(out);
  first.Write('{');
  // The comma goes through the copy but is dropped because of the bracket written through the
  // first object.
  JSONOutputStream second(first);
  second.Write(',');
  second.Write('1');
  EXPECT_EQ("{1", out.text);
}

TEST(OutputStream, TextAndBlockWrites) {
  char buffer[4];
  MemoryOutputStream memory(buffer, sizeof buffer);
  EXPECT_TRUE(memory.Write(""));
  EXPECT_EQ(0u, memory.Size());
  // The block write stores what fits and returns that number, 4 of 6, whereas the single writes
  // below report a full buffer as false.
  EXPECT_EQ(4u, memory.Write("abcdef", 6));
  EXPECT_FALSE(memory.Write('g'));
  EXPECT_FALSE(memory.Write("h"));
  EXPECT_EQ(0, std::memcmp(buffer, "abcd", 4));
  EXPECT_TRUE(memory.Flush());
}

TEST(JSONOutputStream, PassesRefusalOn) {
  // The bracket alone fills this buffer, so every later character that is really passed on must
  // fail.
  char buffer[1];
  MemoryOutputStream memory(buffer, sizeof buffer);
  JSONOutputStream json(memory);
  EXPECT_TRUE(json.Write('['));
  EXPECT_TRUE(json.Write(','));  // dropped, so nothing reaches the full stream
  EXPECT_FALSE(json.Write('1'));
}

}  // namespace

}  // namespace streams_test
