// The finder's averaged scan line (PDFScanLine::PickForNormal: one walk, its parallel lines read at
// the walk's pixel offsets) against the plain form that walks every parallel line of the band:
// the same sums, the same last parallel line, the same answer, for bands of every width and lines
// of every direction across noise frames of several strides.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "pdf417/pdf_column.h"

namespace DEC2DZarn {
namespace pdf_scan_line_test {
namespace {

LineSegment Moved(const LineSegment& s, const Vector& v) {
  return LineSegment{{s.start.x + v.x, s.start.y + v.y}, {s.end.x + v.x, s.end.y + v.y}};
}

// Refuses a line before reading it when its steps cannot fit: (0,0) to (5,2) has Chebyshev
// distance 5 and needs 6 elements. The check uses the whole capacity, so callers clear the stack
// first.
bool WalkInto(const GrayImage& image, const LineSegment& s, StackInterface<PickLineElement>& out) {
  if (static_cast<unsigned>(Geometry::CalcChebyshevDistance(s)) + 1 > out.Capacity()) return false;
  PtrLineSegment walk;
  walk.Set(image, s);
  bool fits = true;
  walk.Walk(1, [&](std::uint16_t* p, std::int32_t position) {
    if (!out.Push(PickLineElement{position, static_cast<std::int32_t>(*p)})) fits = false;
  });
  return fits;
}

// Every parallel line walked on its own.
bool PickForNormalPlain(const PDFScanLine& line, const GrayImage& image, ScanBuffer& buffer) {
  buffer.sampleStack.Clear();
  if (!WalkInto(image, line.segment, buffer.sampleStack) || buffer.sampleStack.IsEmpty()) return false;
  const int n = static_cast<int>(line.bandWidth);
  // A single line is left undivided and parallelStack is not written, which is why the test
  // compares that stack only for bands above 1.
  if (n <= 1) return true;
  const Vector u = line.unitStep;
  // The centre line counts as one of the n. For n = 4 this side adds i = 1 and the other adds -1
  // and -2; for n = 5 each side adds two.
  for (int i = 1; i < (n + 1) / 2; ++i) {
    buffer.parallelStack.Clear();
    if (!WalkInto(image, Moved(line.segment, Vector{u.x * i, u.y * i}), buffer.parallelStack)) return false;
    // Integer division truncates toward zero, so the shift is 0 for i = 1 and -1, one shear for 2
    // and 3, and minus one shear for -2 and -3.
    PickLineStackForAverageScan::Add(buffer.sampleStack, buffer.parallelStack, (i / 2) * line.shear);
  }
  // The negative side must run last: it leaves line -(n / 2) in parallelStack, and the test
  // compares that leftover too.
  for (int i = -1; i >= -(n / 2); --i) {
    buffer.parallelStack.Clear();
    if (!WalkInto(image, Moved(line.segment, Vector{u.x * i, u.y * i}), buffer.parallelStack)) return false;
    PickLineStackForAverageScan::Add(buffer.sampleStack, buffer.parallelStack, (i / 2) * line.shear);
  }
  PickLineStackForAverageScan::Divide(buffer.sampleStack, n);
  return true;
}

void ExpectSameStack(const StackInterface<PickLineElement>& a, const StackInterface<PickLineElement>& b,
                     const char* which, int trial) {
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(a.Count(), b.Count()) << which << " trial " << trial;
  for (unsigned k = 0; k < b.Count(); ++k) {
    ASSERT_EQ(a.first[k].position, b.first[k].position) << which << " trial " << trial << " at " << k;
    ASSERT_EQ(a.first[k].level, b.first[k].level) << which << " trial " << trial << " at " << k;
  }
}

TEST(PdfScanLine, AveragedBandEqualsEveryParallelLineWalked) {
  struct Frame {
    unsigned width, height, stride;
  };
  // The 203 stride is wider than its 200 pixel rows, so stepping rows by width instead of stride
  // would read other pixels.
  const Frame frames[] = {{97, 61, 97}, {200, 150, 203}, {640, 480, 640}, {1300, 40, 1300}};
  std::mt19937 rng(53);
  auto fast = std::make_unique<ScanBuffer>();
  auto plain = std::make_unique<ScanBuffer>();
  int trial = 0, banded = 0, long_ = 0;
  for (const Frame& f : frames) {
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(f.stride) * f.height);
    for (std::uint16_t& v : pixels) v = static_cast<std::uint16_t>(rng() % 1024);
    const GrayImage image{f.width, f.height, f.stride, pixels.data(), nullptr};
    for (int t = 0; t < 600; ++t, ++trial) {
      // Bands run from 1 to 9, so both even and odd splits around the centre line occur.
      const unsigned band = 1 + static_cast<unsigned>(t % 9);
      const LineSegment s{{static_cast<int>(rng() % f.width), static_cast<int>(rng() % f.height)},
                          {static_cast<int>(rng() % f.width), static_cast<int>(rng() % f.height)}};
      PDFScanLine line;
      if (!line.Set(image, s, band)) continue;
      fast->Reset();
      plain->Reset();
      const bool a = line.PickForNormal(image, *fast);
      const bool b = PickForNormalPlain(line, image, *plain);
      ASSERT_EQ(a, b) << "trial " << trial;
      if (!b) continue;
      ExpectSameStack(fast->sampleStack, plain->sampleStack, "sums", trial);
      if (band > 1) {
        ExpectSameStack(fast->parallelStack, plain->parallelStack, "last parallel line", trial);
        ++banded;
      }
      long_ += plain->sampleStack.Count() > 300 ? 1 : 0;
    }
  }
  // Trials that Set rejects or that both forms refuse are skipped, so these counts keep the test
  // from passing with little compared. Of 2400 trials, 2132 have a band above 1.
  EXPECT_GT(banded, 1000);
  EXPECT_GT(long_, 100);
}

}  // namespace
}  // namespace pdf_scan_line_test
}  // namespace DEC2DZarn
