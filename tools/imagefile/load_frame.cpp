#include "imagefile/load_frame.h"

#include <algorithm>

#include "imagefile/image_io.h"

namespace readerd_decode {

namespace {

// One axis of an area-average reduction from n samples to m (m <= n): output i covers the source span
// [i·n, (i+1)·n) in units of 1/m source pixel, so every source pixel weighs by its exact overlap and an
// edge between two source pixels keeps its position as a grey level instead of snapping to a pixel.
template <typename Read, typename Write>
void AverageAxis(int n, int m, Read read, Write write) {
  for (int i = 0; i < m; ++i) {
    const std::int64_t lo = static_cast<std::int64_t>(i) * n, hi = lo + n;
    std::uint64_t sum = 0;
    for (std::int64_t k = lo / m; k < n && k * m < hi; ++k) {
      const std::int64_t from = std::max(lo, k * m), to = std::min(hi, (k + 1) * m);
      sum += static_cast<std::uint64_t>(to - from) * read(static_cast<int>(k));
    }
    write(i, static_cast<std::uint16_t>((sum + static_cast<std::uint64_t>(n) / 2) / static_cast<std::uint64_t>(n)));
  }
}

}  // namespace

std::vector<std::uint16_t> ScaleDown(const std::vector<std::uint16_t>& pixels, int w, int h, int sw, int sh) {
  std::vector<std::uint16_t> rows(static_cast<std::size_t>(sw) * h), out(static_cast<std::size_t>(sw) * sh);
  for (int y = 0; y < h; ++y) {
    const std::uint16_t* in = &pixels[static_cast<std::size_t>(y) * w];
    std::uint16_t* row = &rows[static_cast<std::size_t>(y) * sw];
    AverageAxis(w, sw, [in](int k) { return in[k]; }, [row](int i, std::uint16_t v) { row[i] = v; });
  }
  for (int x = 0; x < sw; ++x) {
    AverageAxis(
        h, sh, [&](int k) { return rows[static_cast<std::size_t>(k) * sw + x]; },
        [&](int i, std::uint16_t v) { out[static_cast<std::size_t>(i) * sw + x] = v; });
  }
  return out;
}

// The colour the image's outermost pixels mostly have: their median. Bars or print that reach the
// border do not tint it, as a mean would: a grey that occurs nowhere in the picture would draw a
// false edge all around it on the frame.
std::uint16_t BorderColour(const std::vector<std::uint16_t>& pixels, int w, int h) {
  std::vector<std::uint16_t> border;
  for (int x = 0; x < w; ++x) {
    border.push_back(pixels[static_cast<std::size_t>(x)]);
    border.push_back(pixels[static_cast<std::size_t>(h - 1) * w + x]);
  }
  for (int y = 0; y < h; ++y) {
    border.push_back(pixels[static_cast<std::size_t>(y) * w]);
    border.push_back(pixels[static_cast<std::size_t>(y) * w + w - 1]);
  }
  std::nth_element(border.begin(), border.begin() + static_cast<std::ptrdiff_t>(border.size() / 2), border.end());
  return border[border.size() / 2];
}

bool LoadFrame(const std::string& path, std::vector<std::uint16_t>& frame) { return LoadFrame(path, frame, 0); }

bool LoadFrame(const std::string& path, std::vector<std::uint16_t>& frame, int quarterTurns) {
  testkit::Frame image;
  if (!testkit::LoadImageFile(path, image) || image.width <= 0 || image.height <= 0) return false;
  quarterTurns &= 3;
  if (quarterTurns != 0) {
    const int w = image.width, h = image.height;
    const bool quarter = (quarterTurns & 1) != 0;
    const int tw = quarter ? h : w, th = quarter ? w : h;
    std::vector<std::uint16_t> turned(image.pixels.size());
    for (int y = 0; y < th; ++y) {
      for (int x = 0; x < tw; ++x) {
        // (x, y) of the picture turned clockwise comes from (sx, sy) of the original.
        const int sx = quarterTurns == 1 ? y : quarterTurns == 2 ? w - 1 - x : w - 1 - y;
        const int sy = quarterTurns == 1 ? h - 1 - x : quarterTurns == 2 ? h - 1 - y : x;
        turned[static_cast<std::size_t>(y) * tw + x] = image.pixels[static_cast<std::size_t>(sy) * w + sx];
      }
    }
    image.pixels.swap(turned);
    image.width = tw;
    image.height = th;
  }
  // Scale down to fit, keeping the aspect.
  int w = image.width, h = image.height;
  std::vector<std::uint16_t> scaled = std::move(image.pixels);
  if (w > kWidth || h > kHeight) {
    const bool wide = static_cast<std::int64_t>(w) * kHeight >= static_cast<std::int64_t>(h) * kWidth;
    const int sw = wide ? kWidth : std::max(1, static_cast<int>(static_cast<std::int64_t>(w) * kHeight / h));
    const int sh = wide ? std::max(1, static_cast<int>(static_cast<std::int64_t>(h) * kWidth / w)) : kHeight;
    scaled = ScaleDown(scaled, w, h, sw, sh);
    w = sw;
    h = sh;
  }
  // Centre on a frame of the image's border colour.
  frame.assign(static_cast<std::size_t>(kWidth) * kHeight, BorderColour(scaled, w, h));
  const int ox = (kWidth - w) / 2, oy = (kHeight - h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      frame[static_cast<std::size_t>(y + oy) * kWidth + x + ox] = scaled[static_cast<std::size_t>(y) * w + x];
  return true;
}

void Rotate180(std::vector<std::uint16_t>& frame) {
  if (frame.empty()) return;
  for (std::size_t i = 0, j = frame.size() - 1; i < j; ++i, --j) std::swap(frame[i], frame[j]);
}

}  // namespace readerd_decode
