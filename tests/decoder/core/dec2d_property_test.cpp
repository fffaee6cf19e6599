/*
 * Checks the decoder's property record against the configuration tree it points into, and checks
 * that reads follow the selected bank. One record, built once from the root handle, serves the
 * fixture's tests; SetUp saves the current bank and TearDown puts it back, so a test may switch
 * banks freely. The layout tests walk the entries returned by Layout and compare addresses, paths
 * and constants. The bank tests write raw bytes into chosen banks through InBank, select a bank
 * with SetBankNo, and only then read through the record.
 */
#include "core/dec2d_property.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "dec2d_property_layout.h"
#include "settings/settings.h"

namespace DEC2DZarn {
namespace dec2d_property_test {
namespace {

using zarn_configuration::CommonPropertyHandle;

// Climbs to the root and puts each key in front, so upc_a under read gives /read/upc_a; the root,
// which has no parent, adds nothing.
std::string PathOf(const CommonPropertyHandle* h) {
  std::string path;
  for (; h != nullptr && h->Parent() != nullptr; h = h->Parent()) path = "/" + std::string(h->Key()) + path;
  return path;
}

// The address is that of the record's word, which itself holds the handle pointer, hence one
// dereference.
const Handle* HandleAt(const void* address) { return *static_cast<const Handle* const*>(address); }
// Addresses a value in a named bank, so a test can fill banks 2 and 3 before selecting either.
unsigned char* InBank(const Handle* h, unsigned bank) { return h->CalcBankAddress(h->Address(), bank); }

class Dec2DPropertyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { record = new DEC2DProperty(zarn_configuration::CommonPropertyReference::RootHandle()); }
  static void TearDownTestSuite() {
    delete record;
    record = nullptr;
  }
  void SetUp() override { bankBefore = Manager().GetBank(); }
  // A negative saved bank cannot go through the unsigned parameter, so it is restored as bank 0.
  void TearDown() override { Manager().SetBankNo(static_cast<unsigned>(bankBefore < 0 ? 0 : bankBefore)); }
  static zarn_configuration::ConfigurationManager& Manager() {
    return zarn_configuration::CommonPropertyReference::RootHandle().Manager();
  }
  static DEC2DProperty* record;
  int bankBefore = 0;
};
DEC2DProperty* Dec2DPropertyTest::record = nullptr;

TEST_F(Dec2DPropertyTest, EveryWordInOrder) {
  const std::vector<LayoutEntry> layout = Layout(*record);
  // Fixed places in the record's word layout: where groups, constants and slot blocks fall.
  const std::set<int> trueConstants{45, 163, 205, 578};
  const std::set<int> zeroConstants{25, 243, 571, 572};
  // Slot blocks are written as sums: the ocrg2 slots start at word 371 and take 27 words each, so
  // six slots later is 371 + 162 = 533.
  const struct {
    int word;
    const char* path;
  } anchors[] = {{1, "/read/upc_a"},
                 {26, "/code/ean13/forced_addon2_headers"},
                 {247, "/code/ocr/dynamic_font_list"},
                 {299 + 1, "/detail_of_decoder/filters/black_bold/enable"},
                 {371, "/read/ocrg2_1"},
                 {371 + 27 * 6, "/read/ocrg2_delivery_slips"},
                 {560, "/detail_of_decoder/barcode_decode_mode"},
                 {581, "/readable_medium/only_complete_codes/all_1d_codes"}};
  int groups = 0, adaptors = 0;
  const char* previous = nullptr;
  for (size_t i = 0; i < layout.size(); ++i) {
    const LayoutEntry& e = layout[i];
    const char* at = static_cast<const char*>(e.address);
    // Strictly rising addresses hold for any pointer size; exact byte offsets are left to the
    // 582-word test.
    if (previous != nullptr) {
      EXPECT_LT(previous, at) << "word " << e.word;
    }
    previous = at;
    switch (e.kind) {
      case Kind::kGroup:
        ++groups;
        EXPECT_EQ(0, *static_cast<const std::int32_t*>(e.address)) << "word " << e.word;
        break;
      case Kind::kHandle:
        ASSERT_NE(nullptr, HandleAt(e.address)) << e.path;
        EXPECT_EQ(e.path, PathOf(HandleAt(e.address))) << "word " << e.word;
        break;
      case Kind::kConstant: {
        std::uint32_t word = 0;
        std::memcpy(&word, e.address, 4);
        EXPECT_EQ(trueConstants.count(e.word) ? 1u : 0u, word) << "word " << e.word;
        EXPECT_TRUE(trueConstants.count(e.word) || zeroConstants.count(e.word)) << "word " << e.word;
        break;
      }
      case Kind::kArrayAdaptor: {
        ++adaptors;
        // The entry after an array adaptor is its array's handle, so the lookup at i + 1 must be
        // bounded first.
        ASSERT_LT(i + 1, layout.size());
        const Handle* array = HandleAt(layout[i + 1].address);
        const auto* adaptor = static_cast<const CommonArrayProperty*>(e.address);
        const unsigned char* value = array->CalcAddress(array->Address());
        // An array value starts with a 4-byte count, and the elements follow it.
        EXPECT_EQ(value + 4, adaptor->GetArray()) << layout[i + 1].path;
        std::uint32_t count = 0;
        std::memcpy(&count, value, 4);
        EXPECT_EQ(count, adaptor->GetCount());
        break;
      }
      case Kind::kFilterAdaptor:
        ++adaptors;
        break;
    }
  }
  EXPECT_EQ(57, groups);
  EXPECT_EQ(18 + 3, adaptors);
  EXPECT_EQ(581, layout.back().word);
  for (const auto& a : anchors) {
    bool found = false;
    for (const LayoutEntry& e : layout) {
      if (e.word == a.word) {
        found = true;
        EXPECT_STREQ(a.path, e.path) << "word " << a.word;
      }
    }
    // Without the flag, an anchor whose word is absent from the layout would pass unnoticed.
    EXPECT_TRUE(found) << a.word;
  }
}

TEST_F(Dec2DPropertyTest, RecordIs582WordsOnTheDevice) {
  // Handles are stored as pointers, so they fill one 4-byte word only where pointers are that
  // size.
  if (sizeof(void*) != 4) GTEST_SKIP() << "word places hold on the 32-bit device only";
  EXPECT_EQ(582u * 4, sizeof(DEC2DProperty));
  for (const LayoutEntry& e : Layout(*record)) {
    EXPECT_EQ(4 * e.word, static_cast<const char*>(e.address) - reinterpret_cast<const char*>(record)) << e.word;
  }
}

TEST_F(Dec2DPropertyTest, ABankSwitchChangesWhatTheReaderSees) {
  const Handle* upcA = record->upcA.upcA;
  const Handle* mode = record->detailOfDecoder.codeSearchMode;
  FiltersProperty::Filter& bold = record->filters.blackBold;
  *InBank(upcA, 2) = 1;
  *InBank(upcA, 3) = 0;
  const std::int32_t fixMount = 2, handy = 1;
  std::memcpy(InBank(mode, 2), &fixMount, 4);
  std::memcpy(InBank(mode, 3), &handy, 4);
  *InBank(bold.priority, 2) = 7;
  *InBank(bold.priority, 3) = 200;
  *InBank(bold.diameterY, 3) = 5;
  struct Expect {
    unsigned bank;
    unsigned char upcA;
    std::int32_t mode;
    unsigned priority;
  };
  // Bank 2 comes round again so that a value remembered from bank 3 would fail.
  for (const Expect& x : {Expect{2, 1, 2, 7}, Expect{3, 0, 1, 200}, Expect{2, 1, 2, 7}}) {
    ASSERT_TRUE(Manager().SetBankNo(x.bank));
    EXPECT_EQ(x.upcA != 0, ReadSetting<bool>(upcA));
    EXPECT_EQ(x.mode, ReadSetting<std::int32_t>(mode));
    EXPECT_EQ(x.priority, bold.GetPriority());
  }
  ASSERT_TRUE(Manager().SetBankNo(3));
  EXPECT_EQ(5u, bold.GetDiameterY());
}

TEST_F(Dec2DPropertyTest, ArrayAdaptorReadsCountAndElements) {
  auto& kinds = record->ocrB.characterKindAdaptor;
  const Handle* array = record->ocrB.characterKind;
  // The adaptor reads the selected bank, so this must precede the reads through kinds.
  ASSERT_TRUE(Manager().SetBankNo(4));
  unsigned char* value = InBank(array, 4);
  const std::uint32_t two = 2, zero = 0;
  const std::int32_t elements[2] = {3, 9};
  std::memcpy(value, &two, 4);
  std::memcpy(value + 4, elements, sizeof elements);
  EXPECT_EQ(2u, kinds.GetCount());
  EXPECT_EQ(9, kinds.Elements()[1]);
  std::memcpy(value, &zero, 4);
  EXPECT_EQ(0u, kinds.GetCount());
  EXPECT_EQ(value + 4, kinds.GetArray());  // still a valid element address
}

TEST_F(Dec2DPropertyTest, LengthNodesReadAsAWhole) {
  const Handle* node = record->code39.fixedLength;
  // The whole struct is written and read in one go, so the node's length has to equal its size.
  EXPECT_EQ(sizeof(FixedLengthValue), node->Length());
  ASSERT_TRUE(Manager().SetBankNo(5));
  FixedLengthValue v{};
  v.count = 2;
  v.fix[0] = 8;
  v.fix[1] = 0xFFFF;
  v.min = 4;
  v.max = 30;
  std::memcpy(InBank(node, 5), &v, sizeof v);
  const FixedLengthValue got = ReadSetting<FixedLengthValue>(node);
  EXPECT_EQ(2u, got.count);
  EXPECT_EQ(8, got.fix[0]);
  EXPECT_EQ(0xFFFF, got.fix[1]);
  EXPECT_EQ(4, got.min);
  EXPECT_EQ(30, got.max);
}

TEST(FiltersProperty, DynamicFiltersReadTheBytesOfOneWord) {
  // Bytes count from the lowest: 0x04030201 gives 01 as enable and 04 as diameter Y.
  const FiltersProperty::DynamicFilters f(0x04030201u);
  EXPECT_EQ(1u, f.GetEnable());
  EXPECT_EQ(2u, f.GetPriority());
  EXPECT_EQ(3u, f.GetDiameterX());
  EXPECT_EQ(4u, f.GetDiameterY());
}

}  // namespace
}  // namespace dec2d_property_test
}  // namespace DEC2DZarn
