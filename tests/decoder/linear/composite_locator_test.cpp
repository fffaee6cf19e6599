#include "linear/composite_locator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "line_kit.h"

namespace composite_locator_test {
namespace {

using namespace DEC2DZarn;

// A component reader that finds its symbol only on lines at or above a given height.
struct FakeReader : PdfLineReader {
  bool Start(const GrayImage&, const LineSegment& line, bool, DecodedLabel& label) override {
    lines.push_back(line);
    if (line.start.y > foundAtOrAbove) return false;
    label.Reset();
    label.SetIdentifier(CommonSymbologyIdentifier(static_cast<tagSymbology>(symbology)));
    label.identifier.modifier = modifier;
    label.Append("CC", 2);
    label.region = Region{{{90, 40}, {310, 44}, {310, 90}, {90, 86}}};
    return true;
  }
  std::vector<LineSegment> lines;
  int foundAtOrAbove = 1000;
  int symbology = SYMBOLOGY_MICRO_PDF417;
  unsigned modifier = 1u << 9;
};

struct Composite : ::testing::Test {
  linetest::Values v;
  std::uint8_t gs1 = 1, ean = 1, ignore = 0;
  std::int32_t mode = CompositeCodeDecoder::k1D2D;
  FixedLengthNode length{0, {}, 1, 0xFFFF};
  CompositeSettings group{v.Ref(&gs1), v.Ref(&ean), v.Ref(&ignore), v.Ref(&mode), v.Ref(&length)};
  FakeReader reader;
  std::unique_ptr<CompositeCodeDecoder> decoder = std::make_unique<CompositeCodeDecoder>(group, &reader);
  std::unique_ptr<DecodedLabel> label = std::make_unique<DecodedLabel>();
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(640 * 480, 500);
  GrayImage image{640, 480, 640, pixels.data(), nullptr};

  // A linear label 200 px wide of 100 modules: 2 px a module, top edge at y = 100.
  void Linear(int symbology, unsigned modifier, const char* data) {
    label->Reset();
    label->SetIdentifier(CommonSymbologyIdentifier(static_cast<tagSymbology>(symbology)));
    label->identifier.modifier = modifier;
    label->Append(data, static_cast<unsigned>(std::strlen(data)));
    label->region = Region{{{100, 100}, {300, 100}, {300, 150}, {100, 150}}};
    label->moduleCount = 100;
  }
};

TEST_F(Composite, JoinsTheComponentFoundAboveAGs1Read) {
  Linear(SYMBOLOGY_CODE128, 1u | (1u << 8), "0112345678901231");
  reader.foundAtOrAbove = 89;  // only the second line finds it
  ASSERT_TRUE(decoder->Start(image, *label));
  ASSERT_EQ(reader.lines.size(), 2u);
  // 32 modules (64 px) longer at both ends; 5 modules up, then 4 more, along the side vector
  // scaled by its length plus one (9 px, then 7 px).
  EXPECT_EQ(reader.lines[0].start, (Point{36, 91}));
  EXPECT_EQ(reader.lines[0].end, (Point{364, 91}));
  EXPECT_EQ(reader.lines[1].start.y, 84);
  EXPECT_EQ(std::string(label->data, label->DataLength()), "0112345678901231\x1c" "CC");
  EXPECT_EQ(label->identifier.symbology, SYMBOLOGY_GS1_COMPOSITE);
  EXPECT_EQ(label->identifier.modifier, 4u | (1u << 3));  // GS1-128 with a MicroPDF417 CC-A
  EXPECT_EQ(label->region.corner[0].y, 40);
}

TEST_F(Composite, WithoutAComponent) {
  // Linked but nothing above: refused, unless the link flag is ignored.
  reader.foundAtOrAbove = -1000;
  Linear(SYMBOLOGY_GS1_DATABAR, 1u << 11, "0100012345678905");
  EXPECT_FALSE(decoder->Start(image, *label));
  ignore = 1;
  Linear(SYMBOLOGY_GS1_DATABAR, 1u << 11, "0100012345678905");
  EXPECT_TRUE(decoder->Start(image, *label));
  EXPECT_EQ(label->identifier.symbology, SYMBOLOGY_GS1_DATABAR);
  mode = CompositeCodeDecoder::k2DOnly;
  EXPECT_FALSE(decoder->Start(image, *label));
}

TEST_F(Composite, LabelsThatNeverLook) {
  reader.foundAtOrAbove = 1000;
  Linear(SYMBOLOGY_UPCA, 1u << 8, "012345678905");  // with an add-on
  EXPECT_TRUE(decoder->Start(image, *label));
  ean = 0;
  Linear(SYMBOLOGY_EAN13, 0, "4006381333931");
  EXPECT_TRUE(decoder->Start(image, *label));
  EXPECT_TRUE(reader.lines.empty());
  // A component alone: refused in 1D-only mode, kept only when the link flag is ignored.
  Linear(SYMBOLOGY_MICRO_PDF417, 1u << 9, "CC");
  EXPECT_FALSE(decoder->Start(image, *label));
  ignore = 1;
  EXPECT_TRUE(decoder->Start(image, *label));
  mode = CompositeCodeDecoder::k1DOnly;
  EXPECT_FALSE(decoder->Start(image, *label));
}

TEST_F(Composite, JoinedLengthObeysTheFixedLength) {
  length = FixedLengthNode{0, {}, 1, 10};
  Linear(SYMBOLOGY_EAN13, 0, "4006381333931");
  EXPECT_FALSE(decoder->Start(image, *label));  // 13 + 2 bytes
  length.max = 15;
  Linear(SYMBOLOGY_EAN13, 0, "4006381333931");
  EXPECT_TRUE(decoder->Start(image, *label));
  EXPECT_EQ(label->identifier.modifier & 7u, 2u);
}

}  // namespace
}  // namespace composite_locator_test
