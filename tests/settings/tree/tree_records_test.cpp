// The settings record has one layout on the host and on the 32-bit target: no member is
// pointer-sized or a long, so these sizes hold for both builds.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>

#include "settings/tree/records.h"

namespace tree_records_test {

namespace {

using namespace zarn_configuration::configuration;

struct RecordSize {
  char const* name;
  std::size_t actual;
  std::size_t expected;
  std::size_t alignment;
  std::size_t expectedAlignment;
};

#define RECORD(type, size, align) {#type, sizeof(type), size, alignof(type), align}

TEST(SettingsRecords, SizesAreFixed) {
  RecordSize const records[] = {
      RECORD(Struct, 339120u, 8u),
      RECORD(code::ocrg2::Struct, 234320u, 4u),
      RECORD(shooting::Struct, 2464u, 4u),
      RECORD(shooting::for_decoding_a_fast_moving_symbol_without_light::Struct, 116u, 4u),
      RECORD(camera_param::Struct, 2436u, 4u),
      RECORD(data_edit_programming::Struct, 56200u, 8u),
      RECORD(data_edit_programming::verification::Struct, 39720u, 8u),
      RECORD(string::payment_handling_ocr::Struct, 40u, 4u),
      RECORD(indicator::silent::Struct, 20u, 4u),
      RECORD(minor_adjustment::checking_retention::Struct, 24u, 8u),
      RECORD(minor_adjustment::other::Struct, 1u, 1u),
      RECORD(br_array::custom_ia_mode_4::Struct, 124u, 4u),
      RECORD(lighting::Struct, 204u, 4u),
  };
  for (RecordSize const& r : records) {
    std::printf("%-70s %7zu bytes, alignment %zu\n", r.name, r.actual, r.alignment);
    EXPECT_EQ(r.actual, r.expected) << r.name;
    EXPECT_EQ(r.alignment, r.expectedAlignment) << r.name;
  }
  EXPECT_EQ(offsetof(Struct, bank), 0u);
}

}  // namespace

#undef RECORD

}  // namespace tree_records_test
