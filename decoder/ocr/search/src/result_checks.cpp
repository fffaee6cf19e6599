#include "ocr/result_checks.h"

#include "ocr/outline_signal.h"

namespace DEC2DZarn {

namespace {

using Cell = StringSearcherRecords::CharacterAndRegionAndRange;

std::int64_t WidthOf(const Cell& c) { return static_cast<std::int64_t>(c.along.last) - c.along.first; }
std::int64_t HeightOf(const Cell& c) { return static_cast<std::int64_t>(c.across.last) - c.across.first; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Box {
  std::int64_t x0, y0, x1, y1;
};

Box BoxOf(const Point* c) {
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (int i = 1; i < 4; ++i) {
    b.x0 = c[i].x < b.x0 ? c[i].x : b.x0;
    b.y0 = c[i].y < b.y0 ? c[i].y : b.y0;
    b.x1 = c[i].x > b.x1 ? c[i].x : b.x1;
    b.y1 = c[i].y > b.y1 ? c[i].y : b.y1;
  }
  return b;
}

std::int64_t Clamp(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The level halfway between the darkest and lightest pixels of the box widened by `grow`, clipped to
// the image; false where the box holds one level only.
bool MiddleLevel(const GrayImage& image, const Box& box, std::int64_t grow, int& middle) {
  const std::int64_t w = image.width, h = image.height;
  const std::int64_t x0 = Clamp(box.x0 - grow, 0, w - 1), x1 = Clamp(box.x1 + grow, 0, w - 1);
  const std::int64_t y0 = Clamp(box.y0 - grow, 0, h - 1), y1 = Clamp(box.y1 + grow, 0, h - 1);
  int darkest = 65535, lightest = 0;
  for (std::int64_t y = y0; y <= y1; ++y) {
    for (std::int64_t x = x0; x <= x1; ++x) {
      const int v = *image.At(static_cast<int>(x), static_cast<int>(y));
      darkest = v < darkest ? v : darkest;
      lightest = v > lightest ? v : lightest;
    }
  }
  if (lightest <= darkest) return false;
  middle = (darkest + lightest) / 2;
  return true;
}

// A point in 1/16 pixel.
struct Sub {
  std::int64_t x, y;
};

// The pixels inside the convex quadrilateral q (corners in order, 1/16 pixel) that hold ink of the
// given contrast, the walk clipped to the image.
std::int64_t InkInside(const GrayImage& image, bool negative, int middle, const Sub* q) {
  const std::int64_t w = image.width, h = image.height;
  std::int64_t x0 = q[0].x, y0 = q[0].y, x1 = q[0].x, y1 = q[0].y;
  for (int k = 1; k < 4; ++k) {
    x0 = q[k].x < x0 ? q[k].x : x0;
    y0 = q[k].y < y0 ? q[k].y : y0;
    x1 = q[k].x > x1 ? q[k].x : x1;
    y1 = q[k].y > y1 ? q[k].y : y1;
  }
  // Whole pixels whose centres may lie inside, clipped to the frame.
  x0 = Clamp((x0 + 15) >> 4, 0, w - 1);
  y0 = Clamp((y0 + 15) >> 4, 0, h - 1);
  x1 = Clamp(x1 >> 4, -1, w - 1);
  y1 = Clamp(y1 >> 4, -1, h - 1);
  // The quadrilateral's turn: the sign every inside point shares against each side.
  std::int64_t area = 0;
  for (int k = 0; k < 4; ++k) area += q[k].x * q[(k + 1) & 3].y - q[(k + 1) & 3].x * q[k].y;
  const std::int64_t turn = area < 0 ? -1 : 1;
  std::int64_t ink = 0;
  for (std::int64_t y = y0; y <= y1; ++y) {
    for (std::int64_t x = x0; x <= x1; ++x) {
      bool in = true;
      for (int k = 0; k < 4 && in; ++k) {
        const Sub& a = q[k];
        const Sub& b = q[(k + 1) & 3];
        in = turn * ((b.x - a.x) * (16 * y - a.y) - (b.y - a.y) * (16 * x - a.x)) >= 0;
      }
      if (!in) continue;
      const int v = *image.At(static_cast<int>(x), static_cast<int>(y));
      if (negative ? v > middle : v < middle) ++ink;
    }
  }
  return ink;
}

// Whether the place one step (dx, dy) beside a cell (corners c in pixels, in reading order), or the
// gap up to the cell, holds ink of the cell's own contrast: a stroke's worth where the place reaches
// past the seen part of the frame; inside it only with insideToo, and then a character's worth. The
// place and the strips beside it are taken along the cell's own sides, so a line at any angle.
// groundEnds: ink with dark ground above and below it too is where the label ends, not a character.
bool InkBeside(const GrayImage& image, bool negative, std::int64_t margin, bool insideToo, bool groundEnds,
               const Point* c, std::int64_t dx, std::int64_t dy) {
  const std::int64_t w = image.width, h = image.height;
  const Box cell = BoxOf(c);
  const Box place{cell.x0 + dx, cell.y0 + dy, cell.x1 + dx, cell.y1 + dy};
  const bool inside =
      place.x0 >= margin && place.y0 >= margin && place.x1 <= w - 1 - margin && place.y1 <= h - 1 - margin;
  if (inside && !insideToo) return false;  // a character there would have been seen whole
  // Ink and paper of the cell itself.
  int middle = 0;
  if (!MiddleLevel(image, cell, 0, middle)) return false;
  // The cell's side that faces the step, a pixel off the cell, and the same side one step on.
  const std::int64_t ux = static_cast<std::int64_t>(c[1].x) - c[0].x + c[2].x - c[3].x;
  const std::int64_t uy = static_cast<std::int64_t>(c[1].y) - c[0].y + c[2].y - c[3].y;
  const bool forward = ux * dx + uy * dy >= 0;
  const Point& top = forward ? c[1] : c[0];
  const Point& bottom = forward ? c[2] : c[3];
  const std::int64_t step = OcrSquareRoot(dx * dx + dy * dy);
  if (step == 0) return false;
  const std::int64_t ox = 16 * dx / step, oy = 16 * dy / step;
  const Sub a{16 * top.x + ox, 16 * top.y + oy}, d{16 * bottom.x + ox, 16 * bottom.y + oy};
  const Sub b{16 * (top.x + dx), 16 * (top.y + dy)}, e{16 * (bottom.x + dx), 16 * (bottom.y + dy)};
  const Sub near[4] = {a, b, e, d};
  // A stroke's worth: half the cell's height across the line; a character's: ink a full height
  // tall, as a stem is, and more.
  const std::int64_t vx = (static_cast<std::int64_t>(c[3].x) - c[0].x + c[2].x - c[1].x) / 2;
  const std::int64_t vy = (static_cast<std::int64_t>(c[3].y) - c[0].y + c[2].y - c[1].y) / 2;
  const std::int64_t height = OcrSquareRoot(vx * vx + vy * vy);
  const std::int64_t size = height + 1;
  const std::int64_t ink = InkInside(image, negative, middle, near);
  const std::int64_t least = inside ? size : size / 2;
  if (ink < (least > 1 ? least : 1)) return false;
  if (!groundEnds) return true;
  // Dark ground a cell's height above and below as well is where the label ends, not a character.
  // Inside the frame the label's own margin may be narrow: a strip a quarter of a height deep on
  // either side, its ink counted four times, tells ground that runs on from a character.
  const std::int64_t depth = inside ? (size / 4 > 1 ? size / 4 : 1) : size;
  const std::int64_t sx = height > 0 ? 16 * vx * depth / height : 0, sy = height > 0 ? 16 * vy * depth / height : 0;
  const Sub above[4] = {Sub{a.x - sx, a.y - sy}, Sub{b.x - sx, b.y - sy}, b, a};
  const Sub below[4] = {d, e, Sub{e.x + sx, e.y + sy}, Sub{d.x + sx, d.y + sy}};
  const std::int64_t inkAbove = InkInside(image, negative, middle, above);
  const std::int64_t inkBelow = InkInside(image, negative, middle, below);
  const std::int64_t aside = (inkAbove > inkBelow ? inkAbove : inkBelow) * (size / depth);
  return ink > 2 * aside;
}

// Whether the cell's ink runs on past its top or bottom side: the strip a quarter to a half of its
// height beyond that side, along the side, is at least half ink of the cell's own contrast.
bool InkRunsOnAcross(const GrayImage& image, bool negative, const Point* c) {
  // Ink and paper levels round the cell: a cell drawn tight round a stem holds no paper.
  int middle = 0;
  if (!MiddleLevel(image, BoxOf(c), 2, middle)) return false;
  // Across the line, from the top side to the bottom one, in 1/16 pixel: a quarter and a half of it.
  const std::int64_t vx = static_cast<std::int64_t>(c[3].x) - c[0].x + c[2].x - c[1].x;
  const std::int64_t vy = static_cast<std::int64_t>(c[3].y) - c[0].y + c[2].y - c[1].y;
  const std::int64_t qx = 2 * vx, qy = 2 * vy, hx = 4 * vx, hy = 4 * vy;
  for (int side = 0; side < 2; ++side) {
    const Point& a = side == 0 ? c[0] : c[3];
    const Point& b = side == 0 ? c[1] : c[2];
    const std::int64_t sign = side == 0 ? -1 : 1;
    const Sub strip[4] = {Sub{16 * a.x + sign * qx, 16 * a.y + sign * qy}, Sub{16 * b.x + sign * qx, 16 * b.y + sign * qy},
                          Sub{16 * b.x + sign * hx, 16 * b.y + sign * hy}, Sub{16 * a.x + sign * hx, 16 * a.y + sign * hy}};
    const std::int64_t all = InkInside(image, negative, negative ? -1 : 65536, strip);
    if (all > 0 && 2 * InkInside(image, negative, middle, strip) >= all) return true;
  }
  return false;
}

// What the shape checks see of one read character: its code and its extent along and across the
// line, in one unit for the whole reading.
struct Shape {
  char character;
  std::int64_t alongFirst, alongLast, acrossFirst, acrossLast;
  std::int64_t Width() const { return alongLast - alongFirst; }
  std::int64_t Height() const { return acrossLast - acrossFirst; }
};

// The edge-tracer search's cells: their ranges are taken along and across the line already.
class CellShapes {
 public:
  explicit CellShapes(const ResultChecks::Reading& cells) : cells_(cells) {}
  unsigned Count() const { return cells_.Count(); }
  static constexpr std::int64_t kSlack = 0;
  Shape operator[](unsigned i) const {
    const Cell& c = cells_[i];
    return Shape{c.character, c.along.first, c.along.last, c.across.first, c.across.last};
  }

 private:
  const ResultChecks::Reading& cells_;
};

// The fast reader's records, their corners pixels of the frame: the midpoints of their sides
// projected on the line's direction (the sum of the records' top and bottom sides, so a line at any
// angle), in 1/256 pixel.
class RecordShapes {
 public:
  explicit RecordShapes(const StackInterface<CharacterOptionalData>& records) : records_(records) {
    for (unsigned i = 0; i < records.Count(); ++i) {
      const Point* c = records[i].corners;
      ux_ += static_cast<std::int64_t>(c[1].x) - c[0].x + c[2].x - c[3].x;
      uy_ += static_cast<std::int64_t>(c[1].y) - c[0].y + c[2].y - c[3].y;
    }
    length_ = OcrSquareRoot(ux_ * ux_ + uy_ * uy_);
    if (length_ == 0) {
      ux_ = length_ = 1;
      uy_ = 0;
    }
  }
  unsigned Count() const { return records_.Count(); }
  // Corners rounded to whole pixels: an extent may be a pixel off either way.
  static constexpr std::int64_t kSlack = 256;
  Shape operator[](unsigned i) const {
    const CharacterOptionalData& r = records_[i];
    Shape s{r.character, 0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      // Twice the side's midpoint; 128 of it is 1/256 pixel of the midpoint.
      const std::int64_t mx = static_cast<std::int64_t>(r.corners[k].x) + r.corners[(k + 1) & 3].x;
      const std::int64_t my = static_cast<std::int64_t>(r.corners[k].y) + r.corners[(k + 1) & 3].y;
      const std::int64_t along = (mx * ux_ + my * uy_) * 128 / length_;
      const std::int64_t across = (my * ux_ - mx * uy_) * 128 / length_;
      if (k == 0 || along < s.alongFirst) s.alongFirst = along;
      if (k == 0 || along > s.alongLast) s.alongLast = along;
      if (k == 0 || across < s.acrossFirst) s.acrossFirst = across;
      if (k == 0 || across > s.acrossLast) s.acrossLast = across;
    }
    return s;
  }

 private:
  const StackInterface<CharacterOptionalData>& records_;
  std::int64_t ux_ = 0, uy_ = 0, length_ = 1;
};

bool IsLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

template <class Shapes>
bool LooksLikeTextOf(char space, const Shapes& cells) {
  unsigned text = 0, other = 0;
  for (unsigned i = 0; i < cells.Count(); ++i) {
    const char c = cells[i].character;
    if (c == space) continue;
    (IsLetterOrDigit(c) ? text : other) += 1;
  }
  return text > 0 && text >= other;
}

template <class Shapes>
bool MarksFitTheirSizeOf(const Shapes& cells) {
  std::int64_t sum = 0, count = 0;
  for (unsigned i = 0; i < cells.Count(); ++i) {
    const Shape s = cells[i];
    if (IsLetterOrDigit(s.character)) {
      sum += s.Height();
      ++count;
    }
  }
  if (count == 0) return true;
  for (unsigned i = 0; i < cells.Count(); ++i) {
    const Shape s = cells[i];
    if ((s.character == '*' || s.character == '+') && 6 * count * s.Height() >= 5 * sum) return false;
  }
  return true;
}

template <class Shapes>
bool CharactersFitTheirWidthOf(const Shapes& cells) {
  const unsigned n = cells.Count();
  std::int64_t sum = 0, count = 0;
  for (unsigned i = 0; i < n; ++i) {
    const Shape s = cells[i];
    const char c = s.character;
    if ((c >= '0' && c <= '9' && c != '1') || (c >= 'A' && c <= 'Z' && c != 'I')) {
      sum += s.Width();
      ++count;
    }
  }
  std::int64_t tallest = 0;
  for (unsigned i = 0; i < n; ++i) tallest = cells[i].Height() > tallest ? cells[i].Height() : tallest;
  // The gaps between neighbours, for the median (a few dozen cells at most: sorted in place).
  std::int64_t gaps[64];
  unsigned gapCount = 0;
  for (unsigned i = 0; i + 1 < n && gapCount < 64; ++i) gaps[gapCount++] = cells[i + 1].alongFirst - cells[i].alongLast;
  for (unsigned i = 1; i < gapCount; ++i) {
    const std::int64_t g = gaps[i];
    unsigned k = i;
    for (; k > 0 && gaps[k - 1] > g; --k) gaps[k] = gaps[k - 1];
    gaps[k] = g;
  }
  const std::int64_t medianGap = gapCount > 0 ? gaps[gapCount / 2] : 0;
  for (unsigned i = 0; i < n; ++i) {
    const Shape s = cells[i];
    const char c = s.character;
    const std::int64_t w = s.Width(), h = s.Height();
    // The extents as wide and as narrow as their measure allows, for the tests of either kind.
    const std::int64_t slack = Shapes::kSlack, wide = w - slack, tall = h + slack, thin = w + slack, low = h - slack;
    const std::int64_t gapBefore = i > 0 ? s.alongFirst - cells[i - 1].alongLast : 0;
    const std::int64_t gapAfter = i + 1 < n ? cells[i + 1].alongFirst - s.alongLast : 0;
    // A bracket as wide as the letters beside it: a misread E, K or C.
    if ((c == '(' || c == ')') && count > 0 && 4 * count * w >= 3 * sum) return false;
    // A hyphen wider than the letters are tall: a bar or an edge.
    if (c == '-' && w > tallest) return false;
    const bool stroke = c == '1' || c == 'I';
    // Two characters against each other: pieces of one outline read apart.
    if (i + 1 < n && gapAfter <= 0) return false;
    // A stroke two thirds as wide as it is tall: a misread mark or a label's edge.
    if (stroke && 3 * wide > 2 * tall) return false;
    // A stroke or a piece under half the mean width against its neighbour where the others stand
    // apart: the stem or the arms of an E read apart from the rest.
    if (stroke || (count > 0 && 2 * count * w < sum)) {
      auto close = [medianGap](std::int64_t gap) { return gap <= 0 || 3 * gap < medianGap; };
      if (i > 0 && close(gapBefore)) return false;
      if (i + 1 < n && close(gapAfter)) return false;
    }
    // A letter or digit wider than tall (M and W aside; the narrow ones from 9/10 of it): two
    // characters read as one.
    const bool narrow = (c >= '0' && c <= '9') || c == 'E' || c == 'F' || c == 'J' || c == 'L';
    const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    if (narrow && 10 * wide > 9 * tall) return false;
    if (letterOrDigit && c != 'M' && c != 'W' && 5 * wide > 6 * tall) return false;
    // And none but 1, I and J under 7/20 of it: a piece of a character or a bar.
    if (letterOrDigit && !stroke && c != 'J' && 20 * thin < 7 * low) return false;
  }
  // Brackets in pairs, each opened before it is closed: a lone one is a misread letter or edge.
  int open = 0;
  for (unsigned i = 0; i < n; ++i) {
    if (cells[i].character == '(') ++open;
    if (cells[i].character == ')' && --open < 0) return false;
  }
  return open == 0;
}

// One cell read turned half round: its region with the corners swapped across, from the bottom
// right. False when the font matches nothing there.
bool ReadTurned(const GrayImage& image, bool negative, const DynamicFont& font,
                const CharacterReading::CharacterList& allowed, const Point* q, int& correlation) {
  const Region turned{{q[2], q[3], q[0], q[1]}};
  char ch = 0;
  return font.Start(image, negative, turned, allowed, ch, correlation);
}

}  // namespace

int ResultChecks::CheckResult(const CharacterReading::LengthChecker& length, bool enableFormatList,
                              const CharacterReading::CharacterLists& formats, const Reading& reading) {
  if (reading.IsEmpty()) return 0;
  const unsigned n = reading.Count() & 0xFFFFu;
  if (!length.Accepts(n)) return 0;
  if (!enableFormatList) return 1;
  return CharacterReading::CheckFormat(formats, reading);
}

bool ResultChecks::CheckCharacterWidth(const Reading& reading) {
  struct Spread {
    char c;
    int numerator, denominator;  // refused when denominator * largest > numerator * smallest
    unsigned count;
    std::int64_t smallest, largest;
  };
  Spread spreads[4] = {{'1', 2, 1, 0, 0, 0}, {'I', 5, 2, 0, 0, 0}, {'M', 3, 2, 0, 0, 0}, {'W', 3, 2, 0, 0, 0}};
  for (unsigned i = 0; i < reading.Count(); ++i) {
    for (Spread& s : spreads) {
      if (reading[i].character != s.c) continue;
      const std::int64_t w = WidthOf(reading[i]);
      if (s.count == 0 || w < s.smallest) s.smallest = w;
      if (s.count == 0 || w > s.largest) s.largest = w;
      ++s.count;
    }
  }
  for (const Spread& s : spreads) {
    if (s.count >= 2 && s.denominator * s.largest > s.numerator * s.smallest) return false;
  }
  return true;
}

bool ResultChecks::LooksLikeText(char space, const Reading& reading) {
  return LooksLikeTextOf(space, CellShapes(reading));
}

bool ResultChecks::LooksLikeText(char space, const StackInterface<CharacterOptionalData>& records) {
  return LooksLikeTextOf(space, RecordShapes(records));
}

bool ResultChecks::MarksFitTheirSize(const Reading& reading) { return MarksFitTheirSizeOf(CellShapes(reading)); }

bool ResultChecks::MarksFitTheirSize(const StackInterface<CharacterOptionalData>& records) {
  return MarksFitTheirSizeOf(RecordShapes(records));
}

bool ResultChecks::CharactersFitTheirWidth(const Reading& reading) {
  return CharactersFitTheirWidthOf(CellShapes(reading));
}

bool ResultChecks::CharactersFitTheirWidth(const StackInterface<CharacterOptionalData>& records) {
  return CharactersFitTheirWidthOf(RecordShapes(records));
}

bool ResultChecks::ReadsBetterTurned(const GrayImage& image, bool negative, const DynamicFont& font,
                                     const CharacterReading::CharacterLists& allowed, char space,
                                     const Reading& reading) {
  std::int64_t upright = 0, turned = 0;
  unsigned position = 0;
  for (unsigned i = 0; i < reading.Count(); ++i) {
    const Cell& c = reading[i];
    if (c.character == space && c.correlation == 65536) continue;  // put between lines
    upright += c.correlation;
    int r = 0;
    if (ReadTurned(image, negative, font, CharacterReading::EntryAt(allowed, position++), c.region.corner, r)) {
      turned += r;
    }
  }
  return turned > upright;
}

bool ResultChecks::ReadsBetterTurned(const GrayImage& image, bool negative, const DynamicFont& font,
                                     const CharacterReading::CharacterLists& allowed,
                                     const StackInterface<CharacterOptionalData>& records) {
  std::int64_t upright = 0, turned = 0;
  for (unsigned i = 0; i < records.Count(); ++i) {
    const CharacterOptionalData& d = records[i];
    Point q[4];
    for (int k = 0; k < 4; ++k) q[k] = Point{d.corners[k].x * 256, d.corners[k].y * 256};
    upright += d.correlation;
    int r = 0;
    if (ReadTurned(image, negative, font, CharacterReading::EntryAt(allowed, i), q, r)) turned += r;
  }
  return turned > upright;
}

bool ResultChecks::CheckIsBarCode(bool vertical, bool fromOtherPolarity, const Reading& reading) {
  return !CheckCharacterWidth(reading) || LooksLikeBars(vertical, fromOtherPolarity, reading);
}

bool ResultChecks::LooksLikeBars(bool vertical, bool fromOtherPolarity, const Reading& reading) {
  const int n = static_cast<int>(reading.Count());
  if (n < 2) return false;
  std::int64_t maxH = 0;
  for (int k = 1; k < n; ++k) maxH = HeightOf(reading[static_cast<unsigned>(k)]) > maxH ? HeightOf(reading[static_cast<unsigned>(k)]) : maxH;
  if (maxH == 0) return false;
  auto barLike = [&](int k) {
    const Cell& c = reading[static_cast<unsigned>(k)];
    const std::int64_t w = WidthOf(c), h = HeightOf(c);
    return 2 * w < h && (3 * h > 2 * maxH || 10 * w < h);
  };
  auto pair = [&](int k) {
    if (!barLike(k) || !barLike(k + 1)) return false;
    const Cell& a = reading[static_cast<unsigned>(k)];
    const Cell& b = reading[static_cast<unsigned>(k + 1)];
    const std::int64_t gap = static_cast<std::int64_t>(b.along.first) - a.along.last;
    const std::int64_t wider = WidthOf(a) > WidthOf(b) ? WidthOf(a) : WidthOf(b);
    return gap < 2 * wider;
  };
  int i = -1;
  for (int k = 0; k + 1 < n; ++k) {
    if (pair(k)) {
      i = k;
      break;
    }
  }
  if (i < 0) return false;
  int e = -1;
  for (int k = n - 2; k > i; --k) {
    if (pair(k)) {
      e = k + 1;
      break;
    }
  }
  if (e < 0) return false;
  std::int64_t previousHeight = 0;
  bool previousThin = false;
  std::uint32_t sumW = 0;
  for (int k = i; k <= e; ++k) {
    const Cell& c = reading[static_cast<unsigned>(k)];
    const std::int64_t w = WidthOf(c), h = HeightOf(c);
    const bool thin = 24 * w < maxH;
    if ((thin && 19 * h < 20 * previousHeight) || (previousThin && 19 * previousHeight < 20 * h)) return true;
    sumW += static_cast<std::uint32_t>(w);
    previousHeight = h;
    previousThin = thin;
  }
  const Cell& first = reading[static_cast<unsigned>(i)];
  const Cell& last = reading[static_cast<unsigned>(e)];
  // Twice the run's length from the near edge of the first bar to the far edge of the last.
  const std::int64_t span =
      vertical ? (static_cast<std::int64_t>(last.region.corner[1].y) + last.region.corner[2].y) -
                     (static_cast<std::int64_t>(first.region.corner[0].y) + first.region.corner[3].y)
               : (static_cast<std::int64_t>(last.region.corner[1].x) + last.region.corner[2].x) -
                     (static_cast<std::int64_t>(first.region.corner[0].x) + first.region.corner[3].x);
  if (!fromOtherPolarity) {
    if (span < 0) return false;
    const std::uint64_t half = static_cast<std::uint64_t>(span >> 1);
    if (5 * half > 11ull * sumW) return false;  // the bars cover less than about 45 % of the run
  }
  const std::uint32_t mean = sumW / static_cast<std::uint32_t>(e - i + 1);
  return 40ull * mean < 9ull * static_cast<std::uint64_t>(maxH);
}

int ResultChecks::MakeDecodedLabel(int slot, int checked, const Reading& reading, DecodedLabel& label) {
  if (checked == 0) return 0;
  const int s = slot >= 1 && slot <= 7 ? slot : 7;
  label.SetIdentifier(static_cast<tagSymbology>(SYMBOLOGY_SHUNO_DAIKO + s));
  label.dataStack.Clear();
  label.region = Region{};
  label.structuredAppend = tagStructuredAppend{0, 0, 0, 0};
  label.tuningResult.valid = false;
  label.moduleCount = 0;
  label.reserved = 0;
  label.negative = false;
  for (unsigned i = 0; i < reading.Count(); ++i) {
    if (!label.Append(reading[i].character)) return 0;
  }
  return checked;
}

bool ResultChecks::ExtractDeliverySlipsFormat(StackInterface<char>& data) {
  const int L = static_cast<int>(data.Count());
  if (L - 1 <= 10) return false;
  int c = L - 1;
  while (c > 10 && !IsDigit(data[static_cast<unsigned>(c)])) --c;
  if (c <= 10 || !IsDigit(data[static_cast<unsigned>(c)])) return false;
  int f = 0;
  while (f < c && !IsDigit(data[static_cast<unsigned>(f)])) ++f;
  if (!(f + 11 <= c && f < c)) return false;
  std::uint64_t number = 0;
  int digits = 0;
  bool afterSeparator = false;
  for (int k = f; k < c; ++k) {
    const char ch = data[static_cast<unsigned>(k)];
    if (IsDigit(ch)) {
      number = number * 10 + static_cast<unsigned>(ch - '0');
      if (++digits > 12) return false;
      afterSeparator = false;
    } else {
      if (afterSeparator) return false;  // two separators in a row
      afterSeparator = true;
    }
  }
  if (digits < 9 || number % 7 != static_cast<unsigned>(data[static_cast<unsigned>(c)] - '0')) return false;
  // From the first digit of the number to the check digit.
  const unsigned kept = static_cast<unsigned>(c - f + 1);
  for (unsigned k = 0; k < kept; ++k) data[k] = data[static_cast<unsigned>(f) + k];
  while (data.Count() > kept) data.Pop();
  return true;
}

bool ResultChecks::MayRunPastFrame(const GrayImage& image, bool vertical, bool negative, int margin,
                                   const StackInterface<CharacterOptionalData>& characters) {
  return MayRunOn(image, vertical, negative, margin, false, characters);
}

bool ResultChecks::MayRunOn(const GrayImage& image, bool vertical, bool negative, int margin, bool insideFrame,
                            const StackInterface<CharacterOptionalData>& characters) {
  return InkPastEnds(image, vertical, negative, margin, insideFrame, true, characters);
}

bool ResultChecks::StandsAmongInk(const GrayImage& image, bool vertical, bool negative, int margin,
                                  const StackInterface<CharacterOptionalData>& characters) {
  return InkPastEnds(image, vertical, negative, margin, true, false, characters);
}

bool ResultChecks::StrokesRunOnAcross(bool negative, const GrayImage& image,
                                      const StackInterface<CharacterOptionalData>& characters) {
  for (unsigned i = 0; i < characters.Count(); ++i) {
    if (InkRunsOnAcross(image, negative, characters[i].corners)) return true;
  }
  return false;
}

bool ResultChecks::InkPastEnds(const GrayImage& image, bool vertical, bool negative, int margin, bool insideFrame,
                               bool groundEnds, const StackInterface<CharacterOptionalData>& characters) {
  const unsigned n = characters.Count();
  if (n == 0) return false;
  // One step of the line at each end: from the end's neighbour to it; a lone character steps by
  // its height along the reading axis, to both sides.
  auto step = [&](unsigned from, unsigned to, std::int64_t& dx, std::int64_t& dy) {
    dx = dy = 0;
    for (int i = 0; i < 4; ++i) {
      dx += static_cast<std::int64_t>(characters[to].corners[i].x) - characters[from].corners[i].x;
      dy += static_cast<std::int64_t>(characters[to].corners[i].y) - characters[from].corners[i].y;
    }
    dx /= 4;
    dy /= 4;
    if (dx == 0 && dy == 0) {
      const CharacterOptionalData& c = characters[to];
      const std::int64_t size = c.height > c.width ? c.height : c.width;
      (vertical ? dy : dx) = size > 1 ? size : 1;
    }
  };
  std::int64_t dx = 0, dy = 0;
  step(n >= 2 ? 1 : 0, 0, dx, dy);
  if (n < 2) {
    dx = -dx;
    dy = -dy;
  }
  if (InkBeside(image, negative, margin, insideFrame, groundEnds, characters[0].corners, dx, dy)) return true;
  step(n >= 2 ? n - 2 : 0, n - 1, dx, dy);
  return InkBeside(image, negative, margin, insideFrame, groundEnds, characters[n - 1].corners, dx, dy);
}

}  // namespace DEC2DZarn
