// GS1 DataBar Expanded, Expanded Stacked and composite components that carry rare but valid
// application identifiers, identifiers newer than the reader's table, and every identifier of fixed
// length at its length: each is read through the decoder's C interface as it was written. Data that
// is no element strings stays unread.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/command_language.h"
#include "core/dec2d_property.h"
#include "core/decoded_label.h"
#include "engine/dec2d_api.h"
#include "settings/settings.h"
#include "support/scene.h"
#include "support/set_command.h"

namespace gs1_ai_read_test {
namespace {

using namespace DEC2DZarn;

struct Captured {
  int calls = 0;
  std::string data;
  std::uint32_t symbology = 0;
};

bool Capture(void* context, const tagDecodedLabel* label) {
  Captured& c = *static_cast<Captured*>(context);
  ++c.calls;
  c.data.assign(label->data, label->length);
  c.symbology = DEC2D_GetSymbology(label->identifier);
  return true;
}

struct Reader : ::testing::Test {
  static DEC2D_HANDLE handle;

  static void SetUpTestSuite() {
    zarn_configuration::GetCommandLanguage();
    static const DEC2DProperty record(zarn_configuration::Root());
    DEC2D_SetDec2DProperty(&record);
    handle = DEC2D_GetSingletonDecoderHandle();
  }
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
  void SetUp() override {
    zarn_configuration::SetDefault();
    testkit::Set(R"("detail_of_decoder":{"redundancy":0,"barcode_decode_mode":"USE_MULTI_IMAGE"})");
  }

  Captured Read(const testkit::Scene& s) {
    Captured c;
    DEC2D_ImplementFormatter(handle, &c, 0, 0, Capture);
    DEC2D_OnTriggerDown(handle);
    DEC2D_Main(handle, 640, 479, 640, const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr);
    return c;
  }
};

DEC2D_HANDLE Reader::handle = nullptr;

// zint's bracketed element strings as the reader sends them: identifiers as digits, GS after every
// element but those whose first two digits GS1 gives a predefined length, and the last.
std::string Sent(const std::string& brackets) {
  static const char* const kPredefined[] = {"00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16",
                                            "17", "18", "19", "20", "31", "32", "33", "34", "35", "36", "41"};
  std::string out;
  std::size_t at = 0;
  while (at < brackets.size()) {
    const std::size_t close = brackets.find(']', at);
    const std::string ai = brackets.substr(at + 1, close - at - 1);
    const std::size_t next = std::min(brackets.find('[', close), brackets.size());
    out += ai + brackets.substr(close + 1, next - close - 1);
    bool fixed = false;
    for (const char* f : kPredefined) fixed = fixed || ai.rfind(f, 0) == 0;
    if (next < brackets.size() && !fixed) out += '\x1D';
    at = next;
  }
  return out;
}

// Camera-like: light blur and noise, uneven light; stacked symbols evenly lit.
testkit::Scene Draw(int symbology, const std::string& data, const std::string& primary, bool even, double angle) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.primary = primary;
  o.input_mode = GS1_MODE | GS1NOCHECK_MODE;
  o.quiet_zone = 10;
  o.bar_height = 34;
  o.blur = 0.6;
  o.noise = 6;
  o.gradient = even ? 0 : 0.25;
  o.gradient_angle = angle + 45;
  o.angle = angle;
  if (symbology == BARCODE_DBAR_EXPSTK) o.option_2 = 3;  // three pairs a row
  o.module = 1;
  testkit::Scene probe = testkit::RenderScene(o);
  if (!probe.ok) return probe;
  if (symbology == BARCODE_DBAR_EXPSTK) {
    const int rows = (probe.rows + 3) / 4;  // three separator rows between two rows of the symbol
    o.bar_height = static_cast<float>(std::max(34, rows * 16 + (rows - 1) * 3));
    probe = testkit::RenderScene(o);
  }
  // As large as the frame holds the symbol, at most 2.2 pixels a module.
  o.module = std::min(2.2, 600.0 / (probe.symbol_width + 2 * o.quiet_zone));
  o.module = std::min(o.module, 440.0 / (probe.symbol_height + 2 * o.quiet_zone));
  return testkit::RenderScene(o);
}

// Rare identifiers of the reader's table, GS1's newer ones, and identifiers no table holds yet.
const char* const kRare[] = {
    "[01]09501101530003[252]123456789012345678901234567",
    "[01]09501101530003[8100]123456",
    "[01]09501101530003[8101]1234561234",
    "[01]09501101530003[8102]12",
    "[01]09501101530003[4317]A",
    "[4300]ACME[4321]1[4318]NW1",
    "[4311]JOHN[4320]SAMEDAY[4322]0",
    "[7003]2512311530[7240]ABC",
    "[8200]http://gs1.org/x",
    "[7011]2512311530[235]ABC123",
    "[7235]AB123/X",
    "[8030]ABC-_xyz",
    "[03]09521234543213",
    "[01]09501101530003[717]A012345",
    "[8040]123456789012345",
    "[8041]12345[8042]ABC",
    "[01]09501101530003[8043]1",
    "[8099]FUTURE1[10]LOT7",
    "[7299]AB[21]S9",
};

// Every identifier of fixed length at its length, a few to a symbol.
const char* const kFixedLength[] = {
    "[00]095011015300000003[02]09501101530003",
    "[03]09501101530003[11]991231[12]991231[13]991231",
    "[15]991231[16]991200[17]991231[20]12[7006]251231",
    "[3100]123456[3205]123456[3302]123456[3409]123456[3503]123456",
    "[3691]123456[3942]1234[3952]123456[402]12345678901234560",
    "[410]9501101530003[411]9501101530003[412]9501101530003",
    "[413]9501101530003[414]9501101530003[415]9501101530003",
    "[416]9501101530003[417]9501101530003[422]826[424]826[426]826",
    "[4307]GB[4309]12345678901234567890[4321]1[4322]0[4323]1",
    "[4324]2512311530[4325]2512311530[4326]251231",
    "[7001]1234567890123[7003]2512311530",
    "[7040]1ABC[7241]12[7250]19991231[7251]199912311530[7252]1",
    "[7258]1/2[8001]12345678901234[8005]123456",
    "[8006]095011015300030102[8017]123456789012345678",
    "[8026]095011015300030102[8018]123456789012345678",
};

void ReadsAsWritten(Reader& r, const char* const* rows, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    const std::string data = rows[k], sent = Sent(data);
    for (int symbology : {BARCODE_DBAR_EXP, BARCODE_DBAR_EXPSTK}) {
      for (double angle : {0.0, 180.0}) {
        const testkit::Scene s = Draw(symbology, data, "", symbology == BARCODE_DBAR_EXPSTK, angle);
        ASSERT_TRUE(s.ok) << data << ": " << s.error;
        const Captured c = r.Read(s);
        ASSERT_EQ(c.calls, 1) << data << (symbology == BARCODE_DBAR_EXP ? " expanded" : " stacked") << " at " << angle << " module " << (s.corners[1].x - s.corners[0].x) / s.symbol_width << " size " << s.symbol_width << "x" << s.symbol_height;
        EXPECT_EQ(c.data, sent) << data;
        EXPECT_EQ(c.symbology, 16u) << data;
      }
    }
    // The same as the composite component of a DataBar Expanded.
    const testkit::Scene s = Draw(BARCODE_DBAR_EXP_CC, data, "[01]09501101530003", false, 0);
    ASSERT_TRUE(s.ok) << data << ": " << s.error;
    const Captured c = r.Read(s);
    ASSERT_EQ(c.calls, 1) << data << " composite";
    EXPECT_EQ(c.data, "0109501101530003\x1C" + sent) << data;
    EXPECT_EQ(c.symbology, 39u) << data;
  }
}

TEST_F(Reader, RareAndNewerIdentifiersRead) { ReadsAsWritten(*this, kRare, sizeof kRare / sizeof kRare[0]); }

TEST_F(Reader, FixedLengthIdentifiersReadAtTheirLengths) {
  ReadsAsWritten(*this, kFixedLength, sizeof kFixedLength / sizeof kFixedLength[0]);
}

// Data that is no element strings, written as it stands (zint checks nothing): no label.
TEST_F(Reader, NoElementStringsNoLabel) {
  const char* const rows[] = {
      "[79]12ABC",                   // a family no edition has
      "[04]1234",                    // nor this one
      "[01]0950110153000",           // a GTIN cut short
      "[17]991301",                  // month 13
      "[01]09501101530003[10]",      // an empty lot
      "[10]A[80A0]12",               // a letter where an identifier's digits stand
  };
  for (const char* data : rows) {
    for (int symbology : {BARCODE_DBAR_EXP, BARCODE_DBAR_EXP_CC}) {
      const testkit::Scene s =
          Draw(symbology, data, symbology == BARCODE_DBAR_EXP_CC ? "[01]09501101530003" : "", false, 0);
      if (!s.ok) continue;  // zint refuses to draw it at all
      const Captured c = Read(s);
      // The composite's DataBar may stand alone only as its own label, never with the component.
      EXPECT_TRUE(c.calls == 0 || c.data.find('\x1C') == std::string::npos) << data << ": " << c.data;
      if (symbology == BARCODE_DBAR_EXP) {
        EXPECT_EQ(c.calls, 0) << data << ": " << c.data;
      }
    }
  }
}

}  // namespace
}  // namespace gs1_ai_read_test
