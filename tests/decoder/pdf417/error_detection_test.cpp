// Reed-Solomon correction with the trust rule and the padding retry, on symbols from a test-side
// encoder and on zint's codewords.
#include <gtest/gtest.h>

#include <vector>

#include "pdf417/pdf_error_detection.h"
#include "zint_codewords.h"

namespace error_detection_test {
namespace {

using namespace DEC2DZarn;
using pdftest::RsEncode;

struct Symbol {
  std::vector<unsigned short> cw;
  std::vector<unsigned short> er;
  unsigned short cwStore[2700];
  unsigned short erStore[2700];
  StackInterface<unsigned short> codewords, erasures;

  Symbol(const std::vector<std::uint16_t>& data, unsigned ec) {
    cw.assign(data.begin(), data.end());
    for (auto c : RsEncode(data, ec)) cw.push_back(c);
    Load();
  }
  void Load() {
    codewords = StackInterface<unsigned short>::Over(cwStore, 2700);
    erasures = StackInterface<unsigned short>::Over(erStore, 2700);
    for (auto c : cw) codewords.Push(c);
    for (auto e : er) erasures.Push(e);
  }
  std::vector<unsigned short> Read() const { return std::vector<unsigned short>(cwStore, cwStore + codewords.Count()); }
};

std::vector<std::uint16_t> Data(unsigned k, unsigned seed) {
  std::vector<std::uint16_t> d;
  for (unsigned i = 0; i < k; ++i) d.push_back(static_cast<std::uint16_t>((seed * 131 + i * 389 + i * i * 7) % 899));
  d[0] = static_cast<std::uint16_t>(k);
  return d;
}

// Errors and erasures against the trust rule: m < c - 1, and e >= 5 or c < 3 or m < c - 2.
TEST(PdfErrorDetection, TrustRule) {
  const struct {
    unsigned ec, errors, erasures;
    bool ok;
  } cases[] = {
      {8, 0, 0, true},   {8, 3, 0, true},   {8, 4, 0, false},  {8, 1, 4, true},  {8, 0, 5, true},
      {8, 0, 6, false},  // the most erasures the corrector takes: doubted, and no padding to retry with
      {4, 0, 2, false},  {4, 1, 0, true},   {2, 0, 0, true},   {2, 1, 0, false}, {16, 5, 4, true},
      {16, 7, 0, true},  {16, 0, 13, true}, {16, 0, 14, false}, {64, 20, 20, true}, {64, 31, 0, true}, {64, 32, 0, false},
  };
  for (const auto& c : cases) {
    const auto data = Data(20, c.ec + c.errors);
    Symbol s(data, c.ec);
    const auto good = s.cw;
    for (unsigned i = 0; i < c.errors; ++i) s.cw[1 + 2 * i] = static_cast<unsigned short>((s.cw[1 + 2 * i] + 17) % 929);
    for (unsigned i = 0; i < c.erasures; ++i) {
      const unsigned p = static_cast<unsigned>(s.cw.size()) - 1 - 2 * i;
      s.cw[p] = 0;
      s.er.push_back(static_cast<unsigned short>(p));
    }
    s.Load();
    PDFErrorDetection ed;
    const bool ok = ed.Start(c.ec, s.codewords, s.erasures);
    EXPECT_EQ(ok, c.ok) << "ec " << c.ec << " errors " << c.errors << " erasures " << c.erasures;
    if (ok && c.ok) {
      EXPECT_EQ(s.Read(), std::vector<unsigned short>(good.begin(), good.begin() + 20));
    }
  }
}

TEST(PdfErrorDetection, PaddingRetryAndRefusals) {
  // Six erasures with eight EC codewords are doubted; the padding run after two 900s makes four of
  // them known, and the retry with the other two is trusted.
  std::vector<std::uint16_t> data = {12, 1, 2, 3, 900, 900, 900, 900, 900, 900, 900, 900};
  Symbol s(data, 8);
  const auto good = s.cw;
  for (unsigned p : {2u, 6u, 8u, 10u, 11u, 14u}) {
    s.cw[p] = 5;
    s.er.push_back(static_cast<unsigned short>(p));
  }
  s.Load();
  PDFErrorDetection ed;
  ASSERT_TRUE(ed.Start(8, s.codewords, s.erasures));
  EXPECT_EQ(s.Read(), std::vector<unsigned short>(good.begin(), good.begin() + 12));

  // The same damage without a padding run stays refused.
  std::vector<std::uint16_t> plain = {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  Symbol t(plain, 8);
  for (unsigned p : {2u, 6u, 8u, 10u, 11u, 14u}) t.er.push_back(static_cast<unsigned short>(p));
  t.Load();
  EXPECT_FALSE(ed.Start(8, t.codewords, t.erasures));

  // No data codewords, and an erasure outside the symbol.
  Symbol u({3, 1, 2}, 4);
  u.Load();
  EXPECT_FALSE(ed.Start(7, u.codewords, u.erasures));
  EXPECT_FALSE(ed.Start(8, u.codewords, u.erasures));
  u.er = {40};
  u.Load();
  EXPECT_FALSE(ed.Start(4, u.codewords, u.erasures));
}

TEST(PdfErrorDetection, SetFillers) {
  unsigned short store[16], eStore[8];
  auto cw = StackInterface<unsigned short>::Over(store, 16);
  auto er = StackInterface<unsigned short>::Over(eStore, 8);
  for (unsigned short v : {7, 901, 3, 902, 902, 4, 5, 6, 1, 2}) cw.Push(v);
  for (unsigned short v : {9, 5, 2, 6}) er.Push(v);
  unsigned start = 0;
  ASSERT_TRUE(PDFErrorDetection::SetFillers(8, cw, er, start));
  EXPECT_EQ(start, 4u);
  EXPECT_EQ(std::vector<unsigned short>(store, store + 10),
            (std::vector<unsigned short>{7, 901, 3, 902, 902, 902, 902, 902, 1, 2}));
  EXPECT_EQ(std::vector<unsigned short>(eStore, eStore + er.Count()), (std::vector<unsigned short>{9, 2}));
  cw.Clear();
  for (unsigned short v : {900, 1, 900, 2}) cw.Push(v);
  EXPECT_FALSE(PDFErrorDetection::SetFillers(4, cw, er, start));
  EXPECT_FALSE(PDFErrorDetection::SetFillers(1, cw, er, start));
}

}  // namespace
}  // namespace error_detection_test
