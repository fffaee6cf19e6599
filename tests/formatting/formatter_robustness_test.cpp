// Labels of every shape, pieces and sets that never complete, and a reading stop from another
// thread: the formatter stays within its buffers and never sends a message with a part missing.
#include <random>
#include <thread>

#include "engine/dec2d_types.h"

#include "formatting/symbology.h"
#include "formatting_fixture.h"

namespace formatter_robustness_test {

namespace {

using fmt_test::Identifier;
using fmt_test::Set;
using fmt_test::T;

TEST(FormatterRobustness, RandomLabelsAndPieces) {
  fmt_test::ResetSettings();
  // The settings that join labels are switched on together, so that random labels can be held back
  // as pieces as well as sent at once.
  Set(T().code.code39.concatenation, true);
  Set(T().code.code128.enable_concatenation_of_fnc2, true);
  Set(T().code.codabar.enable_abc_cx, 7);
  Set(T().string.ignore_eci_protocol.enable, false);
  auto& book = T().readable_medium.japan_book_code.double_isbn_code;
  Set(book.enable, true);
  Set(book.bind, true);
  Set(book.split_binding_data, true);
  fmt_test::SetText(book.infix, "--------");
  // Mixes values that a prefix or suffix expands, such as 0xAB for the output count and 0xAD for
  // the AIM identifier, with plain characters, a zero and a value above 0xFF.
  fmt_test::SetText(T().string.common_prefix, std::vector<unsigned>{0xAB, 0xAD, 0xAE, 0xAF, 0xC0, 'x', 0x9F, 0xFE});
  fmt_test::SetText(T().string.common_suffix, std::vector<unsigned>{0xAB, 0xAD, 0xAE, 0xAF, 0x20AC, 0, 0x80, 0xFF});
  Formatter formatter;
  fmt_test::RecordingServices services;
  formatter.SetServices(&services);
  // The fixed seed makes a failing round come back on the next run.
  std::mt19937 rng(11);
  const int symbologies[] = {0, 1, 2, 4, 5, 12, 13, 33, 35, 40, 51, 58, 59, 60, 200};
  // Includes an empty identifier and a lone bracket, so code that looks at the second or third
  // character meets strings that are too short.
  const char* aims[] = {"]Q2", "]C1", "]d5", "", "]", "]E0", "]F0", "]A0"};
  std::size_t sent = 0;
  for (int round = 0; round < 3000; ++round) {
    services.interfaceCode = rng() % 3 == 0 ? 10 : 9;
    const int symbology = symbologies[rng() % (sizeof symbologies / sizeof symbologies[0])];
    auto id = Identifier(symbology, rng() & 0xFFFF, aims[rng() % 8], static_cast<char>(rng()));
    // About a quarter of the rounds draw up to 8,299 bytes, beyond the 8,192 a label may have; the
    // others stay below 40.
    std::size_t n = rng() % 4 == 0 ? rng() % 8300 : rng() % 40;
    std::string data(n, 'x');
    // One byte in five comes from a set of 15 with the backslash, digits and separators, which
    // makes ECI-like escapes and GS1 separators far more likely than plain random bytes would.
    for (char& c : data) c = rng() % 5 == 0 ? "\\0123456789 \x1D\x1C\x81"[rng() % 15] : static_cast<char>(rng());
    // Replaces three bytes by three, so the length stays n, and gives some labels a start that the
    // book code settings can act on.
    if (n > 3 && rng() % 4 == 0) data.replace(0, 3, rng() % 2 ? "978" : "192");
    // The third value runs from -10 to 289 and the fourth from -2 to 7, so negative and oversized
    // numbers must be survived too.
    tagStructuredAppend append{static_cast<std::int32_t>(rng() % 3), static_cast<std::int32_t>(rng() % 3),
                               static_cast<std::int32_t>(rng() % 300) - 10, static_cast<std::int32_t>(rng() % 10) - 2};
    tagDEC2D_REGION region{};
    formatter.SetDecodeResult(&id, data.data(), static_cast<unsigned>(data.size()), &region,
                              rng() % 2 ? &append : nullptr, static_cast<int>(rng()));
    formatter.SearchECIPatterns(data.data(), static_cast<unsigned>(data.size()));
    formatter.FormatData();
    ASSERT_LE(formatter.Result().length, static_cast<std::int32_t>(DecodeResult::kCapacity));
    for (auto const& r : services.records) {
      // A record may exceed the label capacity by at most 64 bytes.
      ASSERT_LE(r.bytes.size(), DecodeResult::kCapacity + 64);
      ASSERT_GE(r.kind, 0);
      ASSERT_LE(r.kind, 4);
    }
    sent += services.records.size();
    services.Clear();
    // Stops at random moments, so that pieces and sets are also dropped while still incomplete.
    if (rng() % 50 == 0) formatter.StopFormatter();
  }
  // Without this the test would pass even if the formatter refused every label, as the checks on
  // records would have nothing to look at.
  EXPECT_GT(sent, 1000u);
  formatter.StopFormatter();
  EXPECT_EQ(formatter.HeldPieces(), 0u);
  EXPECT_EQ(formatter.AppendSlots(), 0u);
}

// Formatting on the decode thread and stopping from the reading state machine's thread, both
// under the formatting lock.
TEST(FormatterRobustness, StopFromAnotherThread) {
  fmt_test::ResetSettings();
  Set(T().code.code39.concatenation, true);
  Formatter formatter;
  fmt_test::RecordingServices services;
  formatter.SetServices(&services);
  auto c39 = Identifier(1, 0, "]A0", 'V');
  // The same part is sent each round, so the set gains no new member that could complete it.
  const tagStructuredAppend part{1, 3, 4, 0};
  auto qr = Identifier(33, 0, "]Q1", 'Q');
  std::thread stopper([&] {
    for (int i = 0; i < 2000; ++i) {
      // Taken anew for each call, not once around the loop, so that the two threads can alternate.
      std::lock_guard<std::mutex> lock(FormattingLock());
      formatter.StopFormatter();
    }
  });
  for (int i = 0; i < 2000; ++i) {
    std::lock_guard<std::mutex> lock(FormattingLock());
    // The leading space marks a Code 39 label as a piece to be continued, so it is held back
    // instead of sent.
    const std::string piece = " P" + std::to_string(i);
    formatter.SetDecodeResult(&c39, piece.data(), static_cast<unsigned>(piece.size()), nullptr, nullptr, 0);
    formatter.FormatData();
    formatter.SetDecodeResult(&qr, "S", 1, nullptr, &part, 0);
    formatter.FormatData();
    // One piece is added per round, so 2000 is the limit even if the other thread does not get to
    // stop anything.
    ASSERT_LE(formatter.HeldPieces(), 2000u);
  }
  // The stopper may have finished before the last pieces came in, so the held count is sure to be
  // 0 only after one more stop from this thread.
  stopper.join();
  std::lock_guard<std::mutex> lock(FormattingLock());
  formatter.StopFormatter();
  EXPECT_EQ(formatter.HeldPieces(), 0u);
}

}  // namespace

}  // namespace formatter_robustness_test
