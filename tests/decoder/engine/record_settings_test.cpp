// The engine's settings keys against the decoder property record built from the settings tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/decoder_property.h"
#include "settings/settings.h"

namespace DEC2DZarn {
namespace record_settings_test {
namespace {

using K = PropertyKey;
using zarn_configuration::CommonPropertyHandle;

std::string PathOf(const CommonPropertyHandle* h) {
  std::string path;
  for (; h != nullptr && h->Parent() != nullptr; h = h->Parent()) path = "/" + std::string(h->Key()) + path;
  return path;
}

TEST(RecordSettings, EveryKeyReadsItsSetting) {
  auto record = std::make_unique<DEC2DProperty>(zarn_configuration::CommonPropertyReference::RootHandle());
  const RecordSettings settings(record.get());
  const struct {
    K key;
    const char* path;
  } rows[] = {
#include "record_settings_rows.inc"
  };
  for (const auto& row : rows) {
    const CommonPropertyHandle* h = settings.HandleOf(row.key);
    if (row.path == nullptr) {
      EXPECT_EQ(h, nullptr) << static_cast<int>(row.key);
      EXPECT_EQ(settings.Address(row.key), nullptr);
      continue;
    }
    ASSERT_NE(h, nullptr) << row.path;
    EXPECT_EQ(PathOf(h), row.path);
    EXPECT_NE(settings.Address(row.key), nullptr) << row.path;
  }
  // The constant words keep the menu-label searches running.
  EXPECT_TRUE(settings.Bool(K::kCode39Always));
  EXPECT_TRUE(settings.Bool(K::kCode128Always));
  EXPECT_TRUE(settings.Bool(K::kQrCodeAlways));
  // Without a record every setting reads off.
  const RecordSettings none(nullptr);
  EXPECT_FALSE(none.Bool(K::kCode128));
  EXPECT_FALSE(none.Bool(K::kCode39Always));
  EXPECT_EQ(none.Length(K::kFreeLineFixedLength).count, 0u);
}

}  // namespace
}  // namespace record_settings_test
}  // namespace DEC2DZarn
