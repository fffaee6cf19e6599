#include "engine/edge_group_searcher.h"

#include <cstring>

namespace DEC2DZarn {
namespace {

enum Move { kDown = 0, kLeft = 1, kUp = 2, kRight = 3, kLost = -1 };

// The marching-squares step: where the contour leaves a cell of the given pattern when the arm
// last moved in direction d (4 to 7: the seed's root directions).
constexpr int NextMove(int p, int d) {
  switch (p) {
    case 1: case 14: return (d == 1 || d == 5) ? kDown : kRight;
    case 2: case 13: return (d == 2 || d == 5) ? kLeft : kDown;
    case 3: case 12: return (d == 1 || d == 5) ? kLeft : kRight;
    case 4: case 11: return (d == 0 || d == 5) ? kRight : kUp;
    case 5: case 10: return (d == 0 || d == 5) ? kDown : kUp;
    case 7: case 8: return (d == 0 || d == 5) ? kLeft : kUp;
    case 6:
      if (d == 0 || d == 5) return kLeft;
      if (d == 1 || d == 7) return kDown;
      if (d == 2 || d == 6) return kRight;
      return kUp;
    case 9:
      if (d == 0 || d == 5) return kRight;
      if (d == 1 || d == 4) return kUp;
      if (d == 2 || d == 7) return kLeft;
      return kDown;
    default: return kLost;
  }
}

// NextMove for every pattern byte and direction (0 to 7), looked up instead of switched on: a
// walk's patterns follow the picture, and a jump on the pattern mispredicts far more often than
// one on the move it gives. Every byte has its row, so a stored pattern needs no range test.
struct NextMoveTable {
  std::int8_t move[256][8];
  constexpr NextMoveTable() : move() {
    for (int p = 0; p < 256; ++p) {
      for (int d = 0; d < 8; ++d) move[p][d] = static_cast<std::int8_t>(NextMove(p, d));
    }
  }
};
constexpr NextMoveTable kNextMove;

// NextMove compares the direction with values 0 to 7 only: any other takes the moves of 3.
inline int Heading(int d) { return static_cast<unsigned>(d) < 8 ? d : 3; }

inline int NextMoveLookedUp(std::uint8_t p, int heading) { return kNextMove.move[p][heading]; }

}  // namespace

void ScanMap::Reset(std::int32_t cx, std::int32_t cy, std::int32_t r) {
  // A ring of radius r has slots below 8r + 2 only (see Slot): the rest is never read.
  const std::int64_t reach = static_cast<std::int64_t>(r) * 8 + 2;
  const int used = r < 0 ? 0 : (reach > kSlots ? kSlots : static_cast<int>(reach));
  std::memset(visited, 0, static_cast<std::size_t>((used + 31) / 32) * sizeof(visited[0]));
  std::memset(held, 0, static_cast<std::size_t>((used + 31) / 32) * sizeof(held[0]));
  centreX = cx;
  centreY = cy;
  radius = r;
}

int ScanMap::Slot(int x, int y, int piece) const {
  const int dx = x - centreX, dy = y - centreY;
  if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) != radius) return -1;
  const int i = y <= centreY ? radius + dx : 3 * radius - dx;
  const int slot = 2 * i + piece;
  return (slot >= 0 && slot < kSlots) ? slot : -1;
}

unsigned EdgeGroupSearcher::CellContrast(const EdgeTracer& t) {
  // Written out: taken at every contour cell, where the loop's own steps cost as much as the sum.
  const ThresholdCalculator* c = t.calculator;
  return (static_cast<unsigned>(c[0].total >> 32) + static_cast<unsigned>(c[1].total >> 32) +
          static_cast<unsigned>(c[2].total >> 32) + static_cast<unsigned>(c[3].total >> 32)) >>
         2;
}

bool EdgeGroupSearcher::Initialize(const EdgeTracer& seed, Root root) {
  const Point p{seed.x, seed.y};
  group.rightmost = group.leftmost = group.bottommost = group.topmost = p;
  group.bottomRight = group.topLeft = group.topRight = group.bottomLeft = p;
  group.centre = p;
  group.contrast = 0;
  group.flat = false;
  group.inside = true;
  sumX = seed.x;
  sumY = seed.y;
  sumContrast = CellContrast(seed);
  count = 1;
  joined = 0;
  const std::int16_t contour = root != kRoot0 ? 1 : 0;
  arm[0] = Arm{seed.pixel.pixel, static_cast<std::int16_t>(root), contour, this, &arm[1]};
  arm[1] = Arm{seed.pixel.pixel, static_cast<std::int16_t>(root == kRoot0 ? 5 : 7), contour, this, &arm[0]};
  return true;
}

namespace {

// Each extreme holds the largest point under its key, the second part breaking ties: rightmost
// (x, -y), leftmost (-x, y), bottommost (y, x), topmost (-y, -x), bottom-right (x + y, x - y),
// top-left (-(x + y), -(x - y)), top-right (x - y, -(x + y)), bottom-left (-(x - y), x + y).
struct Extremes {
  EdgeGroup2& g;
  int x, y, s, d;
  static int Sum(const Point& p) { return p.x + p.y; }
  static int Diff(const Point& p) { return p.x - p.y; }
  void Take(Point& mine, bool replace) const {
    if (replace) mine = Point{x, y};
  }
  void Rightmost() const { Take(g.rightmost, x > g.rightmost.x || (x == g.rightmost.x && y < g.rightmost.y)); }
  void Leftmost() const { Take(g.leftmost, x < g.leftmost.x || (x == g.leftmost.x && y > g.leftmost.y)); }
  void Bottommost() const { Take(g.bottommost, y > g.bottommost.y || (y == g.bottommost.y && x > g.bottommost.x)); }
  void Topmost() const { Take(g.topmost, y < g.topmost.y || (y == g.topmost.y && x < g.topmost.x)); }
  void BottomRight() const {
    Take(g.bottomRight, s > Sum(g.bottomRight) || (s == Sum(g.bottomRight) && d > Diff(g.bottomRight)));
  }
  void TopLeft() const { Take(g.topLeft, s < Sum(g.topLeft) || (s == Sum(g.topLeft) && d < Diff(g.topLeft))); }
  void TopRight() const { Take(g.topRight, d > Diff(g.topRight) || (d == Diff(g.topRight) && s < Sum(g.topRight))); }
  void BottomLeft() const {
    Take(g.bottomLeft, d < Diff(g.bottomLeft) || (d == Diff(g.bottomLeft) && s > Sum(g.bottomLeft)));
  }
};

}  // namespace

void EdgeGroupSearcher::Count(int x, int y, unsigned contrast) {
  sumX += x;
  sumY += y;
  sumContrast += contrast;
  count += 1;
  const Extremes e{group, x, y, x + y, x - y};
  e.Rightmost();
  e.Leftmost();
  e.Bottommost();
  e.Topmost();
  e.BottomRight();
  e.TopLeft();
  e.TopRight();
  e.BottomLeft();
}

template <int kMove>
[[gnu::always_inline]] inline void EdgeGroupSearcher::CountAfterAs(int x, int y, unsigned contrast) {
  // The two coordinate sums are added apart, on either side of the extremes: side by side the
  // compiler pairs them in a vector register, which takes twice the instructions of two adds.
  sumX += x;
  sumContrast += contrast;
  count += 1;
  // The last counted point bettered no extreme, and the keys a move lowers stay below it.
  const Extremes e{group, x, y, x + y, x - y};
  if (kMove == kRight) {
    e.Rightmost();
    e.Bottommost();
    e.BottomRight();
    e.TopRight();
  } else if (kMove == kLeft) {
    e.Leftmost();
    e.Topmost();
    e.TopLeft();
    e.BottomLeft();
  } else if (kMove == kDown) {
    e.Leftmost();
    e.Bottommost();
    e.BottomRight();
    e.BottomLeft();
  } else {  // up
    e.Rightmost();
    e.Topmost();
    e.TopLeft();
    e.TopRight();
  }
  sumY += y;
}

void EdgeGroupSearcher::CountAfter(int move, int x, int y, unsigned contrast) {
  switch (move) {
    case kRight: return CountAfterAs<kRight>(x, y, contrast);
    case kLeft: return CountAfterAs<kLeft>(x, y, contrast);
    case kDown: return CountAfterAs<kDown>(x, y, contrast);
    default: return CountAfterAs<kUp>(x, y, contrast);
  }
}

void EdgeGroupSearcher::Join(EdgeGroupSearcher& p, int x, int y, unsigned contrast, FreeList& freeList) {
  if (&p == this) return;
  freeList.Push(&p);
  // Both counted the meeting cell.
  sumX -= x;
  sumY -= y;
  sumContrast -= contrast;
  count -= 1;
  group.Compose(p.group);
  sumX += p.sumX;
  sumY += p.sumY;
  sumContrast += p.sumContrast;
  count += p.count;
  joined += p.count - 1;
  auto take = [](Arm& mine, const Arm& theirs) {
    mine.pixel = theirs.pixel;
    mine.direction = theirs.direction;
    mine.contour = theirs.contour;
  };
  if (arm[0].Meets(p.arm[0])) {
    take(arm[0], p.arm[1]);
  } else if (arm[0].Meets(p.arm[1])) {
    take(arm[0], p.arm[0]);
  } else if (arm[1].Meets(p.arm[0])) {
    take(arm[1], p.arm[1]);
  } else {
    take(arm[1], p.arm[0]);
  }
}

void EdgeGroupSearcher::Close(EdgeGroup2& output, int& result, FreeList& freeList) {
  output = group;
  output.centre = Point{static_cast<std::int32_t>(sumX / count), static_cast<std::int32_t>(sumY / count)};
  output.contrast = static_cast<std::uint32_t>(sumContrast / static_cast<std::uint64_t>(count));
  result = kClosed;
  freeList.Push(this);
}

void EdgeGroupSearcher::Repark(const GrayImage& image, const Arm& walking, ScanMap& current, ScanMap& next,
                               int& result) {
  int x, y;
  image.ToCoordinates(walking.pixel, x, y);
  int slot = current.Slot(x, y, walking.contour);
  if (slot >= 0) {
    current.Park(slot, this);
    result = kOpen;
    return;
  }
  slot = next.Slot(x, y, walking.contour);
  if (slot >= 0) {
    next.Park(slot, this);
    result = kOpen;
    return;
  }
  result = kAtMargin;
}

namespace {

struct Bounds {
  int margin, right, bottom;
  // right - margin and bottom - margin, when neither is negative (kSpans): one unsigned test per
  // axis then tells a cell in the margin.
  std::uint32_t spanX, spanY;
};

// The contour piece an arm stands on after a move onto a cell of the given pattern.
inline std::int16_t ContourAfter(int move, unsigned pattern) {
  if (pattern == 6) return (move == kLeft || move == kUp) ? 1 : 0;
  if (pattern == 9) return (move == kUp || move == kRight) ? 1 : 0;
  return 0;
}

// The arm's move onto the next cell of its contour: false when the cell lies in the margin, else
// the cell is counted (in full when first) and its contrast given. kDefer: the arm's heading, piece
// and pixel are left to the walk, which writes them only where they are read.
template <int kMove, bool kSpans, bool kDefer>
inline bool Advance(EdgeGroupSearcher::Arm& arm, EdgeGroupSearcher& o, const GrayImage& image, EdgeTracer& tracer,
                    bool first, const Bounds& bounds, unsigned& contrast, unsigned& pattern) {
  // The pattern as the move answers it: the walk branches on it without reloading the stored one.
  if (kMove == kDown) pattern = tracer.MoveDown(image);
  else if (kMove == kLeft) pattern = tracer.MoveLeft(image);
  else if (kMove == kUp) pattern = tracer.MoveUp(image);
  else pattern = tracer.MoveRight(image);
  if (!kDefer) {
    arm.direction = static_cast<std::int16_t>(kMove);
    const unsigned p = pattern;
    arm.contour = 0;
    if (p == 6) arm.contour = (kMove == kLeft || kMove == kUp) ? 1 : 0;
    if (p == 9) arm.contour = (kMove == kUp || kMove == kRight) ? 1 : 0;
    arm.pixel = tracer.pixel.pixel;
  }
  if (tracer.calculator[0].flat && tracer.calculator[1].flat && tracer.calculator[2].flat &&
      tracer.calculator[3].flat) {
    o.group.flat = true;
  }
  const int x = tracer.x, y = tracer.y;
  if (kSpans) {
    if (static_cast<std::uint32_t>(x - bounds.margin) > bounds.spanX ||
        static_cast<std::uint32_t>(y - bounds.margin) > bounds.spanY) {
      return false;
    }
  } else if (x < bounds.margin || x > bounds.right || y < bounds.margin || y > bounds.bottom) {
    return false;
  }
  contrast = EdgeGroupSearcher::CellContrast(tracer);
  if (first) {
    o.Count(x, y, contrast);
  } else {
    o.CountAfterAs<kMove>(x, y, contrast);
  }
  return true;
}

// How far a cell at the given distance from the centre lies from the nearer ring (0 on one).
inline int Reach(int distance, int onCurrent, int onNext) {
  const int toCurrent = distance < onCurrent ? onCurrent - distance : distance - onCurrent;
  const int toNext = distance < onNext ? onNext - distance : distance - onNext;
  return toCurrent < toNext ? toCurrent : toNext;
}

}  // namespace

// kOneCentre: both rings share their centre (as the search places them), so one distance tells
// whether a cell lies on either, and the image is wider and taller than its margins, so one
// unsigned test per axis tells a margin cell; else each map is asked for its slot and the margins
// are tested side by side (the plain form).
template <bool kOneCentre>
bool EdgeGroupSearcher::Arm::Walk(const GrayImage& image, ScanMap& current, ScanMap& next, EdgeTracer& tracer,
                                  int& result, EdgeGroup2& output, FreeList& freeList, std::int32_t maxWalk) {
  EdgeGroupSearcher& o = *owner;
  const int s = tracer.step;
  const int margin = 9 * s;
  const int right = static_cast<int>(image.width) - margin - 1, bottom = static_cast<int>(image.height) - margin - 1;
  const Bounds bounds{margin, right, bottom, static_cast<std::uint32_t>(right - margin),
                      static_cast<std::uint32_t>(bottom - margin)};
  // The one-centre walk's ring test waits while budget lasts: a move changes the distance to the
  // centre by at most the step, so the moves from a cell that far from both rings stay off them
  // until they have gone that far. 0: test the next cell.
  int budget = 0;
  const int cx = current.centreX, cy = current.centreY, onCurrent = current.radius, onNext = next.radius;
  // The one-centre walk keeps its heading here and writes the arm's heading, piece and pixel (as
  // each move would) only where the walk stops or meets a ring: Meets, Join and Repark read them.
  int heading = kOneCentre ? Heading(direction) : direction;
  const auto settle = [&](std::int32_t moved) {
    if (kOneCentre && moved > 0) {
      direction = static_cast<std::int16_t>(heading);
      contour = ContourAfter(heading, tracer.pattern);
      pixel = tracer.pixel.pixel;
    }
  };
  for (std::int32_t walked = 0; walked < maxWalk; ++walked) {
    const int move = kOneCentre ? NextMoveLookedUp(tracer.pattern, heading) : NextMove(tracer.pattern, direction);
    if (move == kLost) {
      settle(walked);
      return false;
    }
    unsigned pattern;
    // One copy of the step per move, so the count after it knows its move without a second switch.
    unsigned contrast = 0;
    bool inside;
    const bool first = walked == 0;
    switch (move) {
      case kDown:
        inside = Advance<kDown, kOneCentre, kOneCentre>(*this, o, image, tracer, first, bounds, contrast, pattern);
        break;
      case kLeft:
        inside = Advance<kLeft, kOneCentre, kOneCentre>(*this, o, image, tracer, first, bounds, contrast, pattern);
        break;
      case kUp:
        inside = Advance<kUp, kOneCentre, kOneCentre>(*this, o, image, tracer, first, bounds, contrast, pattern);
        break;
      default:
        inside = Advance<kRight, kOneCentre, kOneCentre>(*this, o, image, tracer, first, bounds, contrast, pattern);
        break;
    }
    heading = move;
    if (!inside) {
      settle(walked + 1);
      o.group.inside = false;
      result = kAtMargin;
      return true;
    }
    const int x = tracer.x, y = tracer.y;
    if (kOneCentre) {
      budget -= s;
      if (budget > 0) continue;
      const int ax = x - cx, ay = y - cy;
      const int distance = (ax < 0 ? -ax : ax) + (ay < 0 ? -ay : ay);
      budget = Reach(distance, onCurrent, onNext);
      if (distance != onCurrent && distance != onNext) continue;
    }
    settle(walked + 1);
    ScanMap* map = &current;
    int slot = current.Slot(x, y, contour);
    if (slot < 0) {
      map = &next;
      slot = next.Slot(x, y, contour);
    }
    if (slot < 0) continue;
    map->SetVisited(slot);
    EdgeGroupSearcher* parked = map->Parked(slot);
    map->Park(slot, nullptr);
    if (parked == nullptr) {
      if (map == &current) {
        if (Meets(*partner)) {
          o.Close(output, result, freeList);
          return true;
        }
        continue;
      }
      next.Park(slot, &o);
      result = kOpen;
      return true;
    }
    o.Join(*parked, x, y, contrast, freeList);
    if (o.arm[0].Meets(o.arm[1])) {
      o.Close(output, result, freeList);
    } else {
      o.Repark(image, *this, current, next, result);
    }
    return true;
  }
  settle(maxWalk);
  return false;
}

bool EdgeGroupSearcher::Arm::CalcEdgeGroupPart(const GrayImage& image, ScanMap& current, ScanMap& next,
                                               EdgeTracer tracer, int& result, EdgeGroup2& output,
                                               FreeList& freeList, std::int32_t maxWalk) {
  const int margin = 9 * tracer.step;
  if (current.centreX == next.centreX && current.centreY == next.centreY &&
      static_cast<int>(image.width) - margin - 1 >= margin && static_cast<int>(image.height) - margin - 1 >= margin) {
    return Walk<true>(image, current, next, tracer, result, output, freeList, maxWalk);
  }
  return Walk<false>(image, current, next, tracer, result, output, freeList, maxWalk);
}

bool EdgeGroupSearcher::Arm::CalcEdgeGroupPartPlain(const GrayImage& image, ScanMap& current, ScanMap& next,
                                                    EdgeTracer tracer, int& result, EdgeGroup2& output,
                                                    FreeList& freeList) {
  return Walk<false>(image, current, next, tracer, result, output, freeList, kMaxWalk);
}

bool EdgeGroupSearcher::CalcEdgeGroup(const GrayImage& image, ScanMap& current, ScanMap& next,
                                      const EdgeTracer& tracer, int piece, int& result, EdgeGroup2& output,
                                      FreeList& freeList, bool plain, std::int32_t maxWalk) {
  int r[2] = {kClosed, kClosed};
  for (int a = 0; a < 2; ++a) {
    if (arm[a].pixel != tracer.pixel.pixel || arm[a].contour != piece) continue;
    const bool walked = plain ? arm[a].CalcEdgeGroupPartPlain(image, current, next, tracer, r[a], output, freeList)
                              : arm[a].CalcEdgeGroupPart(image, current, next, tracer, r[a], output, freeList, maxWalk);
    if (!walked) {
      result = r[a];
      return false;
    }
    if (r[a] == kClosed) {
      result = kClosed;
      return true;
    }
  }
  result = (r[0] == kAtMargin || r[1] == kAtMargin) ? kAtMargin : kOpen;
  return true;
}

}  // namespace DEC2DZarn
