#include "imagefile/load_frame.h"

#include <algorithm>

#include "imagefile/image_io.h"

namespace imagefile {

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
  // The vertical pass as AverageAxis weighs it, a whole row at a time: column by column it would
  // stride through the rows.
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(sw));
  for (int i = 0; i < sh; ++i) {
    const std::int64_t lo = static_cast<std::int64_t>(i) * h, hi = lo + h;
    std::fill(sums.begin(), sums.end(), 0);
    for (std::int64_t k = lo / sh; k < h && k * sh < hi; ++k) {
      const std::uint64_t weight = static_cast<std::uint64_t>(std::min(hi, (k + 1) * sh) - std::max(lo, k * sh));
      const std::uint16_t* row = &rows[static_cast<std::size_t>(k) * sw];
      for (int x = 0; x < sw; ++x) sums[static_cast<std::size_t>(x)] += weight * row[x];
    }
    std::uint16_t* to = &out[static_cast<std::size_t>(i) * sw];
    for (int x = 0; x < sw; ++x) {
      to[x] = static_cast<std::uint16_t>((sums[static_cast<std::size_t>(x)] + static_cast<std::uint64_t>(h) / 2) /
                                         static_cast<std::uint64_t>(h));
    }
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

namespace {

// A picture larger than aw x ah scaled down to fit, keeping its aspect; true when it was.
bool FitWithin(std::vector<std::uint16_t>& picture, int& w, int& h, int aw, int ah) {
  if (w <= aw && h <= ah) return false;
  const bool wide = static_cast<std::int64_t>(w) * ah >= static_cast<std::int64_t>(h) * aw;
  const int sw = wide ? aw : std::max(1, static_cast<int>(static_cast<std::int64_t>(w) * ah / h));
  const int sh = wide ? std::max(1, static_cast<int>(static_cast<std::int64_t>(h) * aw / w)) : ah;
  picture = ScaleDown(picture, w, h, sw, sh);
  w = sw;
  h = sh;
  return true;
}

// The level below which a share (in 1/1000) of the pixels lies.
std::uint16_t Percentile(const std::vector<std::uint32_t>& histogram, std::size_t total, unsigned perMille) {
  const std::size_t wanted = total * perMille / 1000;
  std::size_t seen = 0;
  for (std::size_t level = 0; level < histogram.size(); ++level) {
    seen += histogram[level];
    if (seen > wanted) return static_cast<std::uint16_t>(level);
  }
  return static_cast<std::uint16_t>(histogram.size() - 1);
}

// Gaussian blur of sigma 0.8 pixel, the spread of a reader's lens on a sharp edge, along both axes.
void LensBlur(std::vector<std::uint16_t>& frame, int w, int h) {
  static constexpr int kRadius = 3;
  static constexpr int kWeights[2 * kRadius + 1] = {2, 90, 935, 2042, 935, 90, 2};  // exp(-t^2 / 1.28), sum 4096
  static constexpr int kSum = 4096;
  std::vector<std::uint16_t> line(static_cast<std::size_t>(std::max(w, h)));
  auto pass = [&](int count, int length, std::size_t along, std::size_t across) {
    for (int i = 0; i < count; ++i) {
      std::uint16_t* p = &frame[static_cast<std::size_t>(i) * across];
      for (int k = 0; k < length; ++k) line[static_cast<std::size_t>(k)] = p[static_cast<std::size_t>(k) * along];
      for (int k = 0; k < length; ++k) {
        int sum = 0;
        for (int t = -kRadius; t <= kRadius; ++t) {
          const int at = std::min(length - 1, std::max(0, k + t));  // the edge pixel continues outwards
          sum += kWeights[t + kRadius] * line[static_cast<std::size_t>(at)];
        }
        p[static_cast<std::size_t>(k) * along] = static_cast<std::uint16_t>((sum + kSum / 2) / kSum);
      }
    }
  };
  pass(h, w, 1, static_cast<std::size_t>(w));
  pass(w, h, static_cast<std::size_t>(w), 1);
}

void CentreOn(std::vector<std::uint16_t>& frame, std::uint16_t ground, const std::vector<std::uint16_t>& picture, int w,
              int h) {
  frame.assign(static_cast<std::size_t>(kWidth) * kHeight, ground);
  const int ox = (kWidth - w) / 2, oy = (kHeight - h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      frame[static_cast<std::size_t>(y + oy) * kWidth + x + ox] = picture[static_cast<std::size_t>(y) * w + x];
}

}  // namespace

bool FrameLoader::LoadTurned(const std::string& path, int quarterTurns) {
  Frame& image = picture_;
  if (!reader_.Load(path, image) || image.width <= 0 || image.height <= 0) return false;
  quarterTurns &= 3;
  if (quarterTurns != 0) {
    const int w = image.width, h = image.height;
    const bool quarter = (quarterTurns & 1) != 0;
    const int tw = quarter ? h : w, th = quarter ? w : h;
    work_.resize(image.pixels.size());
    for (int y = 0; y < th; ++y) {
      for (int x = 0; x < tw; ++x) {
        // (x, y) of the picture turned clockwise comes from (sx, sy) of the original.
        const int sx = quarterTurns == 1 ? y : quarterTurns == 2 ? w - 1 - x : w - 1 - y;
        const int sy = quarterTurns == 1 ? h - 1 - x : quarterTurns == 2 ? h - 1 - y : x;
        work_[static_cast<std::size_t>(y) * tw + x] = image.pixels[static_cast<std::size_t>(sy) * w + sx];
      }
    }
    image.pixels.swap(work_);
    image.width = tw;
    image.height = th;
  }
  return true;
}

bool FrameLoader::Load(const std::string& path, std::vector<std::uint16_t>& frame, int quarterTurns) {
  if (!LoadTurned(path, quarterTurns)) return false;
  // Scale down to fit, keeping the aspect.
  int w = picture_.width, h = picture_.height;
  std::vector<std::uint16_t>& scaled = picture_.pixels;
  FitWithin(scaled, w, h, kWidth, kHeight);
  // Centre on a frame of the image's border colour.
  CentreOn(frame, BorderColour(scaled, w, h), scaled, w, h);
  return true;
}

bool FrameLoader::LoadCamera(const std::string& path, std::vector<std::uint16_t>& frame, int quarterTurns) {
  if (!LoadTurned(path, quarterTurns)) return false;
  int w = picture_.width, h = picture_.height;
  std::vector<std::uint16_t>& picture = picture_.pixels;
  const View view = Look(picture, w, h);
  // Print touching the border gets a margin of paper, as the label's own surroundings would give;
  // a photograph that fills the frame is not shrunk for it, which would lose its finest detail.
  int aw = kWidth, ah = kHeight;
  if (view.busyBorder && (view.twoLevels || (w <= kWidth - kWidth / 8 && h <= kHeight - kHeight / 8))) {
    aw -= kWidth / 8;
    ah -= kHeight / 8;
  }
  bool sharp = view.twoLevels;
  if (FitWithin(picture, w, h, aw, ah)) {
    sharp = false;  // the averaging has already softened its edges
  } else if (view.twoLevels) {
    // A photograph keeps its size: enlarged it would show its pixels as steps no lens draws. A
    // drawing is enlarged until its finest bars and spaces are some four pixels wide.
    const int k = std::min(kMaxEnlargement / std::max(1, view.finestRun), std::min(aw / w, ah / h));
    if (k > 1) {
      work_.resize(static_cast<std::size_t>(w) * k * h * k);
      for (int y = 0; y < h * k; ++y)
        for (int x = 0; x < w * k; ++x)
          work_[static_cast<std::size_t>(y) * w * k + x] = picture[static_cast<std::size_t>(y / k) * w + x / k];
      picture.swap(work_);
      w *= k;
      h *= k;
    }
  }
  CentreOn(frame, view.paper, picture, w, h);
  if (sharp) LensBlur(frame, kWidth, kHeight);
  return true;
}

bool LoadFrame(const std::string& path, std::vector<std::uint16_t>& frame) { return LoadFrame(path, frame, 0); }

bool LoadFrame(const std::string& path, std::vector<std::uint16_t>& frame, int quarterTurns) {
  FrameLoader loader;
  return loader.Load(path, frame, quarterTurns);
}

bool LoadCameraFrame(const std::string& path, std::vector<std::uint16_t>& frame, int quarterTurns) {
  FrameLoader loader;
  return loader.LoadCamera(path, frame, quarterTurns);
}

View Look(const std::vector<std::uint16_t>& pixels, int w, int h) {
  View view;
  std::vector<std::uint32_t> histogram(1024, 0);
  for (std::uint16_t p : pixels) ++histogram[std::min<std::uint16_t>(p, 1023)];
  std::uint16_t dark = Percentile(histogram, pixels.size(), 20), light = Percentile(histogram, pixels.size(), 980);
  // A drawing of two levels is ink and paper however little ink it has: a small DotCode on paper
  // inks under one pixel in fifty, and the percentiles took it for blank paper.
  int levels = 0, lowest = -1, highest = -1;
  for (int v = 0; v < 1024; ++v) {
    if (histogram[static_cast<std::size_t>(v)] == 0) continue;
    ++levels;
    if (lowest < 0) lowest = v;
    highest = v;
  }
  if (levels == 2) dark = static_cast<std::uint16_t>(lowest), light = static_cast<std::uint16_t>(highest);
  view.dark = dark;
  view.light = light;
  if (light - dark < 64) {
    // No print to speak of: the picture's own ground all round.
    view.paper = BorderColour(pixels, w, h);
    return view;
  }
  const int middle = (dark + light) / 2, quarter = (light - dark) / 4;
  std::size_t border = 0, darkBorder = 0;
  std::size_t sideDark[4] = {}, sidePixels[4] = {};  // top, bottom, left, right
  std::vector<std::uint16_t> lightSide, darkSide;
  auto count = [&](int side, std::uint16_t p) {
    ++border;
    ++sidePixels[side];
    darkBorder += p < middle;
    sideDark[side] += p < middle;
    (p < middle ? darkSide : lightSide).push_back(p);
  };
  for (int x = 0; x < w; ++x) {
    count(0, pixels[static_cast<std::size_t>(x)]);
    count(1, pixels[static_cast<std::size_t>(h - 1) * w + x]);
  }
  for (int y = 1; y + 1 < h; ++y) {
    count(2, pixels[static_cast<std::size_t>(y) * w]);
    count(3, pixels[static_cast<std::size_t>(y) * w + w - 1]);
  }
  // A dark ground runs round the picture: it covers nearly all of the border, and print reaching
  // the edge (a light label, a symbol cut by the crop) interrupts it on one side at most. Print cut
  // by a tight crop darkens at most two sides: a Data Matrix's solid L, the first and last bars of
  // a tall linear symbol; its other sides alternate between ink and paper.
  int darkSides = 0;
  for (int side = 0; side < 4; ++side) darkSides += sideDark[side] * 4 >= sidePixels[side] * 3;
  view.lightOnDark = darkBorder * 4 >= border * 3 && darkSides >= 3;
  // The paper as the picture's edge shows it, so that the frame continues it without a step.
  std::vector<std::uint16_t>& ground = view.lightOnDark ? darkSide : lightSide;
  std::nth_element(ground.begin(), ground.begin() + static_cast<std::ptrdiff_t>(ground.size() / 2), ground.end());
  view.paper = ground[ground.size() / 2];
  const std::size_t inkBorder = view.lightOnDark ? border - darkBorder : darkBorder;
  view.busyBorder = inkBorder * 100 > border;
  std::size_t grey = 0;
  for (std::uint16_t p : pixels) grey += p > dark + quarter && p < light - quarter;
  view.twoLevels = grey * 100 <= pixels.size();
  // The finest runs of one level along the rows: their lower quartile, so that the stray
  // pixels of a jagged edge do not count.
  std::vector<std::uint32_t> runs(static_cast<std::size_t>(w) + 1, 0);
  std::size_t total = 0;
  for (int y = 0; y < h; ++y) {
    const std::uint16_t* row = &pixels[static_cast<std::size_t>(y) * w];
    int start = 0;
    for (int x = 1; x <= w; ++x) {
      if (x < w && (row[x] < middle) == (row[x - 1] < middle)) continue;
      if (start > 0 && x < w) {  // runs cut by the picture's edge say nothing of the print
        ++runs[static_cast<std::size_t>(x - start)];
        ++total;
      }
      start = x;
    }
  }
  view.finestRun = total == 0 ? w : Percentile(runs, total, 250);
  return view;
}

void Rotate180(std::vector<std::uint16_t>& frame) {
  if (frame.empty()) return;
  for (std::size_t i = 0, j = frame.size() - 1; i < j; ++i, --j) std::swap(frame[i], frame[j]);
}

}  // namespace imagefile
