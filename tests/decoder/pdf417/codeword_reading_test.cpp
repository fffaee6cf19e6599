// One codeword from eight element widths as a scan line measures them: module sizes from 1.2 to 6
// pixels, bars grown or shrunk by ink spread, and edges jittered, give back value and cluster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "pdf417/micro_pdf_tables.h"
#include "pdf417/pdf_character.h"
#include "pdf417/pdf_decoder.h"

namespace codeword_reading_test {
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

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

// The plain forms: every rounding divides in 64 bits.
PdfCodewordReading PlainReadCodeword(const std::int32_t (&w)[8]) {
  PdfCodewordReading best{0, 0, false};
  std::int64_t total = 0;
  for (std::int32_t x : w) {
    if (x <= 0) return best;
    total += x;
  }
  std::int64_t bestError = -1;
  auto consider = [&](const int (&m)[8]) {
    int sum = 0;
    for (int k = 0; k < 8; ++k) {
      if (m[k] < 1 || m[k] > 6) return;
      sum += m[k];
    }
    if (sum != 17) return;
    unsigned pattern = 0;
    for (int k = 0; k < 8; ++k) {
      for (int j = 0; j < m[k]; ++j) pattern = pattern << 1 | static_cast<unsigned>(k % 2);
    }
    const std::uint16_t value = PDFCharacterTable::Value(pattern);
    if (value == PDFCharacterTable::kNone) return;
    const int cluster = (m[0] - m[2] + m[4] - m[6] + 18) % 9;
    if (cluster % 3 != 0) return;
    std::int64_t error = 0;
    for (int k = 0; k < 8; ++k) error += Abs64(m[k] * total - 17 * static_cast<std::int64_t>(w[k]));
    if (bestError < 0 || error < bestError) {
      bestError = error;
      best = PdfCodewordReading{value, static_cast<std::uint8_t>(cluster), true};
    }
  };
  int m[8];
  for (int k = 0; k < 8; ++k) m[k] = static_cast<int>((17 * static_cast<std::int64_t>(w[k]) + total / 2) / total);
  consider(m);
  int pair[7];
  for (int k = 0; k < 7; ++k) {
    pair[k] = static_cast<int>((17 * (static_cast<std::int64_t>(w[k]) + w[k + 1]) + total / 2) / total);
  }
  for (int first = 1; first <= 6; ++first) {
    m[0] = first;
    for (int k = 1; k < 8; ++k) m[k] = pair[k - 1] - m[k - 1];
    consider(m);
  }
  return best;
}

bool PlainReadRap(const std::int32_t (&w)[6], std::uint8_t& address) {
  std::int64_t total = 0;
  for (int k = 0; k < 6; ++k) total += w[k];
  if (total <= 0) return false;
  int m[6];
  // Ten modules, one to five per element; the bars as runs of zeros, the spaces as runs of ones;
  // the table holds the eight middle modules (the first is always a bar's, the last a space's).
  auto lookUp = [&]() {
    if (std::any_of(m, m + 6, [](int v) { return v < 1 || v > 5; })) return false;
    if (std::accumulate(m, m + 6, 0) != 10) return false;
    unsigned pattern = 0;
    for (int k = 0; k < 6; ++k) pattern = (pattern << m[k]) | (k % 2 == 1 ? (1u << m[k]) - 1 : 0u);
    address = MicroPDFCharacterTable::table[(pattern / 2) % 256];
    return address != MicroPDFCharacterTable::kNone;
  };
  for (int k = 0; k < 6; ++k) m[k] = static_cast<int>((10 * static_cast<std::int64_t>(w[k]) + total / 2) / total);
  if (lookUp()) return true;
  int pair[5];
  for (int k = 0; k < 5; ++k) {
    pair[k] = static_cast<int>((10 * (static_cast<std::int64_t>(w[k]) + w[k + 1]) + total / 2) / total);
  }
  for (int firstBar = 1; firstBar <= 5; ++firstBar) {
    m[0] = firstBar;
    for (int k = 1; k < 6; ++k) m[k] = pair[k - 1] - m[k - 1];
    if (lookUp()) return true;
  }
  return false;
}

// Widths of module counts m scaled to exactly `total` (the remainder spread from element `from` on),
// each then moved by up to `jitter` (the total kept: what one gains its neighbour loses).
template <int N>
void Scaled(const int (&m)[N], std::int64_t total, int from, std::int32_t jitter, std::mt19937& rng,
            std::int32_t (&w)[N]) {
  int modules = 0;
  for (int k = 0; k < N; ++k) modules += m[k];
  const std::int64_t unit = total / modules;
  std::int64_t rest = total - unit * modules;
  for (int k = 0; k < N; ++k) w[k] = static_cast<std::int32_t>(unit * m[k]);
  for (int k = 0; rest > 0; k = (k + 1) % N, --rest) ++w[(from + k) % N];
  for (int k = 0; k + 1 < N && jitter > 0; ++k) {
    const std::int32_t j = static_cast<std::int32_t>(rng() % static_cast<unsigned>(2 * jitter + 1)) - jitter;
    w[k] += j;
    w[k + 1] -= j;
  }
}

// Totals on both sides of the 32-bit bound, small ones and large ones.
std::vector<std::int64_t> EdgeTotals(std::int64_t bound) {
  return {1, 17, 255, 4096, 1 << 20, bound - 17, bound - 1, bound, bound + 1, bound + 17, 2 * bound, 300000000};
}

TEST(PdfCodewordReading, ThirtyTwoBitRoundingMatchesThePlainForm) {
  PDFCharacterTable::Initialize();
  std::mt19937 rng(22);
  int read = 0;
  for (unsigned cluster = 0; cluster < 3; ++cluster) {
    for (unsigned value = 0; value < PDFCharacterTable::kCodewords; value += 37) {
      unsigned pattern = 0;
      ASSERT_TRUE(PDFCharacterTable::ValueAndClusterToPattern(value, cluster * 3, pattern));
      int m[8];
      Modules(pattern, m);
      for (std::int64_t total : EdgeTotals(PDFDecoder::kCodewordTotal32)) {
        for (int from = 0; from < 8; from += 3) {
          std::int32_t w[8];
          const std::int32_t jitter = static_cast<std::int32_t>(total / 17 / 3);
          Scaled(m, total, from, from == 0 ? 0 : jitter, rng, w);
          const PdfCodewordReading fast = PDFDecoder::ReadCodeword(w), plain = PlainReadCodeword(w);
          read += plain.ok;
          ASSERT_EQ(fast.ok, plain.ok) << value << " total " << total;
          ASSERT_EQ(fast.value, plain.value) << value << " total " << total;
          ASSERT_EQ(fast.cluster, plain.cluster) << value << " total " << total;
        }
      }
    }
  }
  EXPECT_GT(read, 1000);
  // Random widths, each below 2^31 / 17, so that totals fall on both sides of the bound.
  for (int n = 0; n < 200000; ++n) {
    const std::uint32_t range = n % 4 == 0 ? 126000000u : (n % 4 == 1 ? 16000000u : (n % 4 == 2 ? 1000u : 30u));
    std::int32_t w[8];
    for (std::int32_t& x : w) x = static_cast<std::int32_t>(rng() % range) - (n % 97 == 0 ? 1 : 0);
    const PdfCodewordReading fast = PDFDecoder::ReadCodeword(w), plain = PlainReadCodeword(w);
    ASSERT_EQ(fast.ok, plain.ok) << n;
    ASSERT_EQ(fast.value, plain.value) << n;
    ASSERT_EQ(fast.cluster, plain.cluster) << n;
  }
}

TEST(PdfCodewordReading, RowAddressRoundingMatchesThePlainForm) {
  std::mt19937 rng(23);
  int read = 0;
  // Every six counts of 1 to 5 modules over 10 modules, whether they name a pattern or not.
  for (int code = 0; code < 5 * 5 * 5 * 5 * 5 * 5; ++code) {
    int m[6], sum = 0;
    for (int k = 0, c = code; k < 6; ++k, c /= 5) sum += m[k] = 1 + c % 5;
    if (sum != 10) continue;
    for (std::int64_t total : EdgeTotals(PDFDecoder::kRapTotal32)) {
      for (int from = 0; from < 6; from += 2) {
        std::int32_t w[6];
        Scaled(m, total, from, from == 0 ? 0 : static_cast<std::int32_t>(total / 10 / 3), rng, w);
        std::uint8_t fast = 0, plain = 0;
        const bool fastOk = PDFDecoder::ReadRapWidths(w, fast), plainOk = PlainReadRap(w, plain);
        read += plainOk;
        ASSERT_EQ(fastOk, plainOk) << code << " total " << total;
        ASSERT_EQ(fast, plain) << code << " total " << total;
      }
    }
  }
  EXPECT_GT(read, 500);
  // Random widths below 2^31 / 10, some of them below zero.
  for (int n = 0; n < 200000; ++n) {
    const std::uint32_t range = n % 4 == 0 ? 214000000u : (n % 4 == 1 ? 40000000u : (n % 4 == 2 ? 1000u : 30u));
    std::int32_t w[6];
    for (std::int32_t& x : w) x = static_cast<std::int32_t>(rng() % range) - (n % 7 == 0 ? 5 : 0);
    std::uint8_t fast = 0, plain = 0;
    const bool fastOk = PDFDecoder::ReadRapWidths(w, fast), plainOk = PlainReadRap(w, plain);
    ASSERT_EQ(fastOk, plainOk) << n;
    ASSERT_EQ(fast, plain) << n;
  }
}

}  // namespace
}  // namespace codeword_reading_test
