// One codeword from eight element widths as a scan line measures them: module sizes from 1.2 to 6
// pixels, bars grown or shrunk by ink spread, and edges jittered, give back value and cluster.
#include <gtest/gtest.h>

#include <cstdint>

#include "pdf417/pdf_character.h"
#include "pdf417/pdf_decoder.h"

namespace {

using namespace DEC2DZarn;

// Module counts of the eight elements of a 17-bit pattern (bars 0, spaces 1).
void Modules(unsigned pattern, int (&m)[8]) {
  int k = 0, run = 0;
  unsigned previous = (pattern >> 16) & 1u;
  for (int bit = 16; bit >= 0; --bit) {
    const unsigned b = (pattern >> bit) & 1u;
    if (b != previous) {
      m[k++] = run;
      run = 0;
      previous = b;
    }
    ++run;
  }
  m[k] = run;
}

TEST(PdfCodewordReading, ValueAndClusterUnderSpreadAndJitter) {
  PDFCharacterTable::Initialize();
  std::uint32_t seed = 7;
  auto jitter = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(2 * range + 1)) - range;
  };
  int wrong = 0, missed = 0, total = 0;
  for (unsigned cluster = 0; cluster < 3; ++cluster) {
    for (unsigned value = 0; value < PDFCharacterTable::kCodewords; value += 7) {
      unsigned pattern = 0;
      ASSERT_TRUE(PDFCharacterTable::ValueAndClusterToPattern(value, cluster * 3, pattern));
      int m[8];
      Modules(pattern, m);
      // pixels per module in 1/10, spread in 1/10 module, edges off by up to a fifth of a module;
      // widths in 1/256 sample (two samples per pixel)
      for (int module10 : {12, 15, 22, 35, 60}) {
        for (int spread10 : {-3, 0, 3}) {
          std::int32_t w[8];
          for (int k = 0; k < 8; ++k) {
            const int grow = (k % 2 == 0 ? spread10 : -spread10);
            w[k] = (m[k] * 10 + grow) * module10 * 512 / 100 + jitter(module10 * 512 / 100 / 5);
          }
          const PdfCodewordReading r = PDFDecoder::ReadCodeword(w);
          ++total;
          if (!r.ok) {
            ++missed;
          } else if (r.value != value || r.cluster != cluster * 3) {
            ++wrong;
          }
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(missed, 0) << "of " << total;
}

TEST(PdfCodewordReading, RefusesWhatIsNoCodeword) {
  const std::int32_t zero[8] = {256, 256, 0, 256, 256, 256, 256, 256};
  EXPECT_FALSE(PDFDecoder::ReadCodeword(zero).ok);
  // Eight equal elements make no codeword of 17 modules.
  const std::int32_t flat[8] = {512, 512, 512, 512, 512, 512, 512, 512};
  EXPECT_FALSE(PDFDecoder::ReadCodeword(flat).ok);
}

}  // namespace
