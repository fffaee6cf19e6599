// QR Code Model 1 through DEC2D_Main. No encoder library draws Model 1, so the test encodes it:
// byte-mode data, the Model 1 block table, Reed-Solomon check words, the function and extension
// patterns, and a small renderer that photographs the matrix rotated, blurred and noisy.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "qr/qr_codeword.h"
#include "qr/qr_finder.h"
#include "qr/qr_format.h"
#include "qr/qr_mesh.h"
#include "qr/qr_tables.h"
#include "../scenes/qr_reader.h"

namespace qr_model1_test {
namespace {

using namespace DEC2DZarn;

// GF(256) with x^8 + x^4 + x^3 + x^2 + 1; check words with roots alpha^0 .. alpha^(e-1).
struct Gf {
  // Powers are stored twice over, so Mul can look up a sum of two logs, at most 254 + 254 = 508,
  // without reducing it modulo 255. log[0] is never filled, because zero has no logarithm, and Mul
  // must test for zero before it looks anything up.
  int exp[512], log[256];
  Gf() {
    int x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = exp[i + 255] = x;
      log[x] = i;
      x <<= 1;
      // Taking out the x^8 term keeps x within a byte: 0x80 doubles to 0x100 and becomes 0x1D.
      if (x & 0x100) x ^= 0x11D;
    }
  }
  int Mul(int a, int b) const { return a == 0 || b == 0 ? 0 : exp[log[a] + log[b]]; }
  std::vector<int> Check(const std::vector<int>& data, int e) const {
    // Generator coefficients, highest power first, so g[0] stays 1. Each pass multiplies by (x +
    // alpha^i); for e = 2 the list goes {1}, {1, 1}, {1, 3, 2}.
    std::vector<int> g{1};
    for (int i = 0; i < e; ++i) {
      std::vector<int> next(g.size() + 1, 0);
      for (std::size_t k = 0; k < g.size(); ++k) {
        next[k] ^= g[k];
        next[k + 1] ^= Mul(g[k], exp[i]);
      }
      g = next;
    }
    std::vector<int> r(static_cast<std::size_t>(e), 0);
    // Long division as a shift register: f is the incoming word plus the leading remainder word,
    // and the register moves up one place while f times the generator is added. Needs e of at
    // least 1, since r[0] is read for each data word.
    for (int d : data) {
      const int f = d ^ r[0];
      for (int k = 0; k + 1 < e; ++k) r[static_cast<std::size_t>(k)] = r[static_cast<std::size_t>(k) + 1] ^ Mul(f, g[static_cast<std::size_t>(k) + 1]);
      r[static_cast<std::size_t>(e) - 1] = Mul(f, g[static_cast<std::size_t>(e)]);
    }
    return r;
  }
};

struct Symbol {
  int n = 0;
  std::vector<std::uint8_t> dark;
  // Row first, then column, with no bounds check; dark must already be sized to n * n.
  void Set(int row, int col, bool d) { dark[static_cast<std::size_t>(row) * n + col] = d; }
};

// level: format level bits (1 L, 0 M, 3 Q, 2 H).
Symbol EncodeModel1(const std::string& data, unsigned version, unsigned level, unsigned mask) {
  const auto& e = QRCodeModel1ErrorCorrectTable::versions[version - 1][LevelIndexFromFormat(level)];
  std::vector<int> bits;
  // Appends the low w bits of v, highest first, so put(4, 4) adds 0, 1, 0, 0.
  auto put = [&](unsigned v, int w) {
    for (int i = w - 1; i >= 0; --i) bits.push_back((v >> i) & 1);
  };
  // These bits still count as data, so the check words cover them. With the mode and the length
  // they fill whole bytes, which is why each text character lands in a word of its own.
  put(0, 4);  // the four bits the symbol leaves out
  put(4, 4);
  put(static_cast<unsigned>(data.size()), version <= 9 ? 8 : 16);
  for (unsigned char c : data) put(c, 8);
  put(0, 4);
  while (bits.size() % 8 != 0) bits.push_back(0);
  std::vector<int> words;
  for (std::size_t i = 0; i < bits.size(); i += 8) {
    int w = 0;
    for (int k = 0; k < 8; ++k) w = (w << 1) | bits[i + static_cast<std::size_t>(k)];
    words.push_back(w);
  }
  // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
  // Too long a text is therefore reported but still encoded, with the excess missing from the
  // blocks below.
  EXPECT_LE(words.size(), static_cast<std::size_t>(e.data));
  for (int pad = 236; static_cast<int>(words.size()) < e.data; pad = pad == 236 ? 17 : 236) words.push_back(pad);
  static const Gf gf;
  std::vector<int> stream(words);
  // Blocks are equal, consecutive slices of the data words. The stream holds all data words in
  // their plain order, then the check words block after block, with no interleaving.
  for (int b = 0; b < e.blocks; ++b) {
    const std::vector<int> block(words.begin() + b * e.dataPerBlock, words.begin() + (b + 1) * e.dataPerBlock);
    const std::vector<int> check = gf.Check(block, e.ecPerBlock);
    stream.insert(stream.end(), check.begin(), check.end());
  }
  // Spare zero words keep the stream long enough for placement indices that run past the last
  // check word.
  for (int r = 0; r < e.remainder; ++r) stream.push_back(0);

  Symbol s;
  s.n = static_cast<int>(QRSymbolSize(QRModel::kModel1, version));
  const int n = s.n;
  s.dark.assign(static_cast<std::size_t>(n) * n, 0);
  // Data modules through the reader's own placement, masked.
  std::vector<int> storage(static_cast<std::size_t>(n) * n);
  // A view over storage, which has to stay alive and keep its size while the table is in use.
  auto table = VariableSizeVirtualTable<int>::Over(storage.data(), static_cast<unsigned>(n), static_cast<unsigned>(n));
  CalcDataSequenceSubroutineForQRCode placement;
  QRFormatInformation format{};
  format.level = level;
  unsigned count = 0;
  EXPECT_TRUE(placement.StartForModel1(version, format, table, count));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // At takes the column first, while Set takes the row first. A negative entry marks a module
      // that carries no stream bit.
      const int b = table.At(static_cast<unsigned>(x), static_cast<unsigned>(y));
      if (b < 0) continue;
      // Bit 10, for example, is word 1, shifted right by 5: the highest bit of a word comes first.
      const bool bit = (stream[static_cast<std::size_t>(b / 8)] >> (7 - b % 8)) & 1;
      s.Set(y, x, bit != QRCodewordLayer::MaskCondition(mask, static_cast<unsigned>(y), static_cast<unsigned>(x)));
    }
  }
  // Finders with their separators, timing lines.
  auto finder = [&](int r0, int c0) {
    for (int r = -1; r <= 7; ++r) {
      for (int c = -1; c <= 7; ++c) {
        // A separator would run off the matrix on the sides where the finder touches the edge, so
        // those modules are dropped.
        if (r0 + r < 0 || c0 + c < 0 || r0 + r >= n || c0 + c >= n) continue;
        // Ring number around the finder centre: 0 and 1 are the dark core, 2 the light ring, 3 the
        // dark ring and 4 the light separator.
        const int d = std::max(std::abs(r - 3), std::abs(c - 3));
        s.Set(r0 + r, c0 + c, d != 2 && d <= 3);
      }
    }
  };
  finder(0, 0);
  finder(0, n - 7);
  finder(n - 7, 0);
  for (int i = 8; i < n - 8; ++i) {
    s.Set(6, i, i % 2 == 0);
    s.Set(i, 6, i % 2 == 0);
  }
  // Format information, both copies, and the dark module.
  std::uint16_t word;
  QRFormatCodes::CalcModel1FormatPattern(BCHCode::formatCodewords[level << 3 | mask], word);
  const int upper[8] = {0, 1, 2, 3, 4, 5, 7, 8}, left[8] = {8, 7, 5, 4, 3, 2, 1, 0};
  // The upper row takes bits 14 to 7 and the left column bits 7 to 0, so both write bit 7 to the
  // shared module (8, 8). Index 6 is skipped in both lists to leave the timing lines intact.
  for (int i = 0; i < 8; ++i) {
    s.Set(8, upper[i], (word >> (14 - i)) & 1);
    s.Set(left[i], 8, (word >> (7 - i)) & 1);
    s.Set(8, n - 8 + i, (word >> (7 - i)) & 1);
  }
  for (int i = 0; i < 7; ++i) s.Set(n - 1 - i, 8, (word >> (14 - i)) & 1);
  s.Set(n - 8, 8, true);
  // Extension patterns: runs of four, light then dark towards the edge; the corner block.
  for (int start = version % 2 == 0 ? 13 : 17; start + 4 <= n - 2; start += 8) {
    // Version 7 has 45 modules a side and gets runs at 17, 25 and 33; version 1, with 21, has no
    // room for one.
    for (int k = start; k < start + 4; ++k) {
      s.Set(n - 2, k, false);
      s.Set(n - 1, k, true);
      s.Set(k, n - 2, false);
      s.Set(k, n - 1, true);
    }
  }
  s.Set(n - 2, n - 2, false);
  s.Set(n - 2, n - 1, false);
  s.Set(n - 1, n - 2, false);
  s.Set(n - 1, n - 1, true);
  return s;
}

// The matrix photographed: centred, rotated, area-sampled, blurred a little and noisy.
std::vector<std::uint16_t> Photograph(const Symbol& s, double module, double angle, std::uint32_t seed) {
  std::vector<double> clean(640 * 480);
  const double a = angle * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      double sum = 0;
      for (int k = 0; k < 16; ++k) {
        // Sixteen sample points per pixel in a 4 by 4 grid, measured from the frame centre.
        const double px = x + (k % 4 + 0.5) / 4 - 320, py = y + (k / 4 + 0.5) / 4 - 240;
        // The rotation is undone here: a frame point is turned back into column u and row v, with
        // the symbol's middle at the frame's middle.
        const double u = (ca * px + sa * py) / module + s.n / 2.0, v = (-sa * px + ca * py) / module + s.n / 2.0;
        // floor matters just outside the symbol: a plain cast would turn -0.5 into 0 and widen the
        // first row and column.
        const int c = static_cast<int>(std::floor(u)), r = static_cast<int>(std::floor(v));
        const bool dark = r >= 0 && c >= 0 && r < s.n && c < s.n && s.dark[static_cast<std::size_t>(r) * s.n + c];
        sum += dark ? 130 : 800;
      }
      clean[static_cast<std::size_t>(y) * 640 + x] = sum / 16;
    }
  }
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0, 6);
  std::vector<std::uint16_t> frame(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      double v = clean[static_cast<std::size_t>(y) * 640 + x] * 0.5;
      double w = 0.5;
      // Inner pixels weigh 0.5 + 4 * 0.125 = 1. Border pixels lack a neighbour, keep only their
      // own half, and the division by w restores their level.
      if (x > 0 && x < 639 && y > 0 && y < 479) {
        v += (clean[static_cast<std::size_t>(y) * 640 + x - 1] + clean[static_cast<std::size_t>(y) * 640 + x + 1] +
              clean[static_cast<std::size_t>(y - 1) * 640 + x] + clean[static_cast<std::size_t>(y + 1) * 640 + x]) * 0.125;
        w = 1;
      }
      const double l = v / w + noise(rng);
      // Clamped before the cast, since a negative value does not fit an unsigned pixel.
      frame[static_cast<std::size_t>(y) * 640 + x] = static_cast<std::uint16_t>(std::min(1023.0, std::max(0.0, l)));
    }
  }
  return frame;
}

struct Model1 : ::testing::Test {
  void SetUp() override {
    qrtest::Handle();
    zarn_configuration::SetDefault();
  }
};

TEST_F(Model1, SymbolsReadWithModelZeroIdentifier) {
  struct Row {
    unsigned version, level, mask;
    double module, angle;
    bool hideTopRight;
  };
  // All four levels appear, and both length widths: 8 bits for versions 1 and 7, 16 bits for
  // version 14.
  const Row rows[] = {{1, 1, 2, 5.0, 0, false},  {1, 0, 5, 4.0, 30, false}, {7, 3, 1, 3.0, 10, false},
                      {14, 1, 6, 2.5, 0, false}, {14, 2, 3, 2.6, 90, false}, {7, 0, 4, 3.0, 0, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "version " << r.version << " level " << r.level << " mask " << r.mask
                                    << (r.hideTopRight ? " without top-right finder" : ""));
    const auto& e = QRCodeModel1ErrorCorrectTable::versions[r.version - 1][LevelIndexFromFormat(r.level)];
    // The text is filled to four words below capacity. Version 14 needs exactly those four for
    // header and terminator; versions 1 and 7 need three, which leaves one pad word.
    std::string data = "Model 1 v" + std::to_string(r.version) + " ";
    while (static_cast<int>(data.size()) < e.data - 4) data.push_back(static_cast<char>('A' + data.size() % 26));
    Symbol s = EncodeModel1(data, r.version, r.level, r.mask);
    if (r.hideTopRight) {
      // Clears the finder and its separator, 8 by 8 modules; the format copy in row 8 stays.
      for (int row = 0; row < 8; ++row) {
        for (int col = s.n - 8; col < s.n; ++col) s.Set(row, col, false);
      }
    }
    std::vector<std::uint16_t> frame = Photograph(s, r.module, r.angle, r.version + r.mask);
    const qrtest::Captured c = qrtest::Read(frame);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, data);
    EXPECT_STREQ(c.aim, "]Q0");
    EXPECT_EQ(c.codeId, 'u');
  }
}

}  // namespace

namespace {

// The Model 1 mesh builder on its own: the far corner from the extension runs and the dark corner
// module, every module centre where the photograph put it.
TEST(Model1Mesh, ExtensionRunsAndTheCornerModulePlaceEveryModule) {
  struct Row {
    unsigned version;
    double module;
    bool hideTopRight;
  };
  const Row rows[] = {{1, 5.0, false}, {7, 3.0, true}, {14, 2.5, false}, {14, 2.6, true}};
  std::vector<Point> meshStorage(256 * 256);
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "version " << r.version << (r.hideTopRight ? " without top-right finder" : ""));
    const auto& e = QRCodeModel1ErrorCorrectTable::versions[r.version - 1][LevelIndexFromFormat(1)];
    std::string data = "mesh ";
    while (static_cast<int>(data.size()) < e.data - 4) data.push_back(static_cast<char>('a' + data.size() % 26));
    Symbol s = EncodeModel1(data, r.version, 1, 3);
    if (r.hideTopRight) {
      for (int row = 0; row < 8; ++row) {
        for (int col = s.n - 8; col < s.n; ++col) s.Set(row, col, false);
      }
    }
    std::vector<std::uint16_t> frame = Photograph(s, r.module, 0, 11 + r.version);
    const GrayImage image{640, 480, 640, frame.data(), nullptr};
    // Expected module centre in 1/256 pixel, valid only for an unrotated photograph. For version 1
    // at 5 pixels a module, centre(3, 3) lies at x = 320 - 7 * 5 = 285, stored as 72960.
    auto centre = [&](double c, double row) {
      return Point{static_cast<std::int32_t>((320 + (c + 0.5 - s.n / 2.0) * r.module) * 256),
                   static_cast<std::int32_t>((240 + (row + 0.5 - s.n / 2.0) * r.module) * 256)};
    };
    const Point tl = centre(3, 3);
    // The search box is in whole pixels, so the fixed-point centre is divided by 256 first.
    const Region box{{{tl.x / 256 - 8, tl.y / 256 - 8}, {tl.x / 256 + 8, tl.y / 256 - 8},
                      {tl.x / 256 + 8, tl.y / 256 + 8}, {tl.x / 256 - 8, tl.y / 256 + 8}}};
    QRFinderSearcher searcher;
    QRFinderRegion found[3];
    auto finders = StackInterface<QRFinderRegion>::Over(found, 3);
    bool negative = false;
    ASSERT_TRUE(searcher.Start(image, box, true, false, finders, negative));
    QRFinderGroup groupStorage[2];
    auto groups = StackInterface<QRFinderGroup>::Over(groupStorage, 2);
    ASSERT_TRUE(QRFinderSearcher::CalcFinderPosition(finders, groups));
    const QRFinderGroup* g = nullptr;
    // Picks a group with a bottom-left finder whose top-right finder is present or absent just as
    // the row drew it.
    for (unsigned i = 0; i < groups.Count(); ++i) {
      if (groups[i].bottomLeft != nullptr && (groups[i].topRight == nullptr) == r.hideTopRight) g = &groups[i];
    }
    ASSERT_NE(g, nullptr);
    CalcModel2QRCodeMeshSubroutine blocks;
    CalcModel1QRCodeMeshSubroutine builder(blocks, blocks.searcher());
    CommonCodeMesh mesh;
    // Only the table part of the mesh is assigned, pointing it at the shared storage. The largest
    // grid here, 75 by 75, fits well inside 256 by 256.
    static_cast<VariableSizeVirtualTable<Point>&>(mesh) = VariableSizeVirtualTable<Point>::Over(meshStorage.data(), 256, 256);
    // Eight fraction bits match the factor 256 in centre; the comparison below relies on both
    // using the same scale.
    mesh.fractionBits = 8;
    ASSERT_EQ(builder.Start(image, g->topLeft, g->topRight, g->bottomLeft, false, r.version, mesh), 1);
    // Every extension run is found on both edges (version 14: seven); the lone corner module only
    // counts when its blob is at least a module large, which blur often denies.
    const unsigned runs = r.version / 2, corner = builder.cornerFound() ? 1 : 0;
    EXPECT_EQ(builder.rightPoints(), 2 + runs + corner);
    EXPECT_EQ(builder.lowerPoints(), 2 + runs + corner);
    // The mesh reaches one module beyond the symbol on each side, so module (0, 0) sits at At(1,
    // 1).
    ASSERT_EQ(mesh.columns, static_cast<unsigned>(s.n + 2));
    double worst = 0;
    for (int row = -1; row <= s.n; ++row) {
      for (int c = -1; c <= s.n; ++c) {
        const Point want = centre(c, row);
        const Point& got = mesh.At(static_cast<unsigned>(c + 1), static_cast<unsigned>(row + 1));
        worst = std::max(worst, std::hypot(got.x - want.x, got.y - want.y) / 256.0 / r.module);
      }
    }
    // Below half a module, a mesh point still falls inside its own module. At 2.5 pixels a module
    // the limit is one pixel.
    EXPECT_LT(worst, 0.4) << "modules off";
  }
}

}  // namespace
}  // namespace qr_model1_test
