// The engine's start-up, result table, settings getters and the driver's decode regions and line
// run-lengths.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "bound_engine.h"
#include "legacy/decode_driver.h"
#include "legacy/engine.h"
#include "legacy/maxicode.h"
#include "legacy/settings_getters.h"

namespace engine_test {

namespace {

using namespace legacy;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDecodeMainEx(); }
  // A decoder's label as MaxiCode fills it.
  static int Register(const char* text, int type = 23, int length = -1) {
    // Label and buffer are shared by all calls, so each text overwrites the one before. That is
    // deliberate pressure on the table: Entry(0) can still read "first" after twenty more calls
    // only if registering made its own copy.
    static MULTIPLE_LABEL_st label;
    STRUCT_APPEND_st sa;
    init_struct_append(&sa);
    const int xs[4] = {1, 2, 3, 4}, ys[4] = {5, 6, 7, 8};
    static unsigned char buffer[9000];
    // A negative length means measuring and copying the text. An explicit length leaves the text
    // unread, so nullptr is allowed with it and the label carries whatever the buffer holds; the
    // buffer's 9000 bytes keep even the 8001 case within bounds.
    const int n = length >= 0 ? length : static_cast<int>(std::strlen(text));
    if (length < 0) std::memcpy(buffer, text, static_cast<std::size_t>(n));
    set_result2multiple_label(&label, &sa, xs, ys, type < 0x80 ? buffer : nullptr, n, "]U0", 23, type, 0x81);
    // The status is worked out from the filled label before it is registered, so these three calls
    // have to stay in this order.
    determine_multiple_label_status(&label);
    const int answer = register_multiple_label_data(&label);
    // A full table is told apart from other refusals by the status left in the label, so the tests
    // can expect 14 for it and -1 for the rest.
    if (answer != 0 && label.label_status == 14) return 14;
    return answer;
  }
  static std::string Entry(int i) {
    return std::string(reinterpret_cast<const char*>(Engine().multiple_label[i].result.data),
                       static_cast<std::size_t>(Engine().multiple_label[i].result.length));
  }
};

TEST_F(EngineTest, StartUpState) {
  EXPECT_EQ(Engine().decode_image_info.width, 640);
  EXPECT_EQ(Engine().decode_image_info.height, 480);
  EXPECT_EQ(Engine().decode_image_info.max_value, 1000);
  EXPECT_EQ(Engine().multiple_label_count, 0);
  EXPECT_EQ(Engine().decodePhase, 0);
  EXPECT_EQ(Engine().StructNo_MX, 1);
  EXPECT_EQ(Engine().StructBo_MX, 0);
  EXPECT_EQ(Engine().MULTI_PicLineInfo.samples != nullptr, true);
  // The run lists have no storage of their own: they are the two work buffers, so anything written
  // to those buffers also overwrites the runs.
  EXPECT_EQ(Engine().MULTI_RunlenA.runs, Engine().gry_wwsmpl_work);
  EXPECT_EQ(Engine().MULTI_RunlenB.runs, Engine().lap_wwsmpl_work);
  STRUCT_APPEND_st sa;
  // The fill pattern makes sure that the zero index and null data seen below were written by the
  // call and were not simply there already.
  std::memset(&sa, 0x55, sizeof sa);
  EXPECT_EQ(init_struct_append(&sa), 129);
  EXPECT_EQ(sa.type, 129);
  EXPECT_EQ(sa.state, 129);
  EXPECT_EQ(sa.index, 0);
  EXPECT_EQ(sa.data, nullptr);
}

TEST_F(EngineTest, ResultTable) {
  EXPECT_EQ(Register(nullptr, 0x81, 0), -1) << "an undecoded label is never kept";
  EXPECT_EQ(Engine().multiple_label_count, 0);
  EXPECT_EQ(Register("first"), 0);
  EXPECT_EQ(Register("second"), 0);
  EXPECT_EQ(Engine().multiple_label_count, 2);
  EXPECT_EQ(Entry(1), "second") << "the newest is the last entry";
  EXPECT_EQ(Engine().multiple_label[1].label_kind, 5);
  EXPECT_EQ(Engine().multiple_label[1].component.type, 0x81);
  EXPECT_EQ(Engine().multiple_label[1].x[2], 3);
  EXPECT_EQ(std::string(Engine().multiple_label[1].result.aim_id), "]U0");
  EXPECT_EQ(Register("", 23, 0), 0) << "an empty label enters";
  // Two texts and the empty label make three entries; i from 3 to 19 adds seventeen more and fills
  // the table to its limit of 20.
  for (int i = 3; i < 20; ++i) EXPECT_EQ(Register("more"), 0);
  EXPECT_EQ(Engine().multiple_label_count, 20);
  EXPECT_EQ(Register("twenty-first"), 14) << "refused with status 14";
  EXPECT_EQ(Engine().multiple_label_count, 20);
  EXPECT_EQ(Entry(0), "first") << "the entry's data lives in the table's buffer";
  reset_multi01();
  EXPECT_EQ(Engine().multiple_label_count, 0);
  EXPECT_EQ(Register(nullptr, 23, 8001), -1) << "longer than a data buffer";
  EXPECT_EQ(Engine().multiple_label_count, 0);
  // 8000 is the longest length accepted and 8001 the first refused, so the pair pins the limit
  // from both sides.
  EXPECT_EQ(Register(nullptr, 23, 8000), 0);
}

TEST_F(EngineTest, DecodeRegions) {
  // Regions are centred boxes with inclusive ends. In a 640 x 480 image region 0 is a quarter of
  // each side (240 to 399 is 160 pixels), region 1 a half (160 to 479 is 320), and region 2 ends
  // at the last pixel of the full frame.
  calc_decode_regions();
  EXPECT_EQ(Engine().decode_regions[0].x[0], 240);
  EXPECT_EQ(Engine().decode_regions[0].x[1], 399);
  EXPECT_EQ(Engine().decode_regions[0].y[0], 180);
  EXPECT_EQ(Engine().decode_regions[0].y[2], 299);
  EXPECT_EQ(Engine().decode_regions[1].x[0], 160);
  EXPECT_EQ(Engine().decode_regions[1].x[1], 479);
  EXPECT_EQ(Engine().decode_regions[1].y[0], 120);
  EXPECT_EQ(Engine().decode_regions[1].y[3], 359);
  EXPECT_EQ(Engine().decode_regions[2].x[1], 639);
  EXPECT_EQ(Engine().decode_regions[2].y[3], 479);
  EXPECT_EQ(Engine().decode_regions[3].x[2], 0);
  Engine().current_region_id = 0;
  // The right edge is inclusive: 399 is inside region 0 and 400 is the first column outside, yet
  // still inside the wider region 1 below.
  EXPECT_EQ(point_in_valid_region(399, 200), 1);
  EXPECT_EQ(point_in_valid_region(400, 200), 0);
  Engine().current_region_id = 1;
  EXPECT_EQ(point_in_valid_region(400, 200), 1);
  Engine().current_region_id = -1;
  EXPECT_EQ(point_in_valid_region(300, 200), 0);
  // A tiny image shows the integer division. Region 1 fits a start of 7 / 2 - 7 / 4 = 2 and a
  // width of 2, so it ends at 3; region 0, with 7 / 8 = 0 to each side of the centre, comes out as
  // zeros and not as a box whose end precedes its start.
  Engine().decode_image_info.width = 7;
  Engine().decode_image_info.height = 5;
  calc_decode_regions();
  EXPECT_EQ(Engine().decode_regions[0].x[1], 0);
  EXPECT_EQ(Engine().decode_regions[0].y[2], 0);
  EXPECT_EQ(Engine().decode_regions[1].x[0], 2);
  EXPECT_EQ(Engine().decode_regions[1].x[1], 3);
  EXPECT_EQ(Engine().decode_regions[1].y[0], 1);
  EXPECT_EQ(Engine().decode_regions[1].y[3], 2);
  EXPECT_EQ(multiple_decode_success(23), 1);
  EXPECT_EQ(multiple_decode_success(0x81), 0);
  EXPECT_EQ(get_target_multiple_label_count(), 1);
}

TEST_F(EngineTest, LineRunLengthsNeedAnEnable) {
  std::vector<std::uint16_t> pixels(64 * 8);
  // Bars four pixels wide alternate from 900 to 100, so a 64-pixel row holds 16 runs and begins
  // with the brighter level, which is reported as first colour 0.
  for (int i = 0; i < 64 * 8; ++i) pixels[i] = (i % 64) / 4 % 2 ? 100 : 900;
  Engine().decode_image_info.image = pixels.data();
  Engine().decode_image_info.width = 64;
  Engine().decode_image_info.height = 8;
  DECODE_EXEC_STATUS_st none{}, maxi{};
  maxi.flag[2] = 1;
  // 77 is a marker: with no symbology enabled the call must fail before it writes the count.
  int count = 77;
  EXPECT_EQ(decmulti_runlength(&none, &count, 0, 2, 63, 2), -1);
  EXPECT_EQ(count, 77);
  EXPECT_EQ(decmulti_runlength(&maxi, &count, 0, 2, 63, 2), 0);
  EXPECT_EQ(count, 64);
  EXPECT_EQ(Engine().MULTI_RunlenA.count, 16);
  EXPECT_EQ(Engine().MULTI_RunlenA.first_colour, 0);
  EXPECT_EQ(Engine().MULTI_RunlenB.count, 16);
  EXPECT_EQ(Engine().num_gry_runlen, 16);
  // The pixels belong to this test's vector, so the engine must let go of them before it is freed.
  Engine().decode_image_info.image = nullptr;
}

class Source final : public LegacySettingsSource {
 public:
  bool maxi = true;
  // As the cases below use it, the record holds a number of listed lengths, the list, then a
  // minimum and a maximum; with no listed lengths the range decides, here 1 to 100 inclusive.
  LegacyLengthRecord lengths{0, {}, 1, 100};
  bool Flag(LegacyFlag which) const override { return which == LegacyFlag::kMaxiCode && maxi; }
  bool Lengths(LegacyLengths, LegacyLengthRecord& out) const override {
    out = lengths;
    return true;
  }
};

TEST(LegacyGetters, ReadAtEveryCall) {
  Source source;
  SetLegacySettingsSource(&source);
  EXPECT_EQ(GetMaxiEnable(), 1);
  EXPECT_EQ(GetQREnable(), 0);
  source.maxi = false;  // switched between two tries
  EXPECT_EQ(GetMaxiEnable(), 0);
  struct Case {
    LegacyLengthRecord record;
    unsigned length;
    int allowed;
  };
  // Listed lengths win over the range: 25 is refused beside 10, 20, 30 although 0 to 1000 would
  // admit it. A minimum above the maximum admits nothing. 65536 + 4 would pass as 4 if the length
  // were cut to 16 bits, so it must be refused.
  const Case cases[] = {
      {{3, {10, 20, 30}, 0, 1000}, 20, 1}, {{3, {10, 20, 30}, 0, 1000}, 25, 0}, {{0, {}, 1, 100}, 1, 1},
      {{0, {}, 1, 100}, 100, 1},           {{0, {}, 1, 100}, 0, 0},             {{0, {}, 1, 100}, 101, 0},
      {{0, {}, 50, 10}, 30, 0},            {{1, {4}, 0, 0}, 65536 + 4, 0},
  };
  for (const Case& c : cases) {
    source.lengths = c.record;
    EXPECT_EQ(CheckMaxiLength(c.length), c.allowed) << c.length;
    EXPECT_EQ(CheckChineseSensibleLength(c.length), c.allowed);
  }
  // The source is a local object and has to be withdrawn before the test returns. With none set,
  // flags read as off and lengths are refused.
  SetLegacySettingsSource(nullptr);
  EXPECT_EQ(GetMaxiEnable(), 0);
  EXPECT_EQ(CheckMaxiLength(5), 0);
}

}  // namespace

}  // namespace engine_test
