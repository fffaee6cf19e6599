/*
 * Follows a character's outline once round and turns it into the measures used for recognition: a
 * gradient signal, four landmarks, a bounding region and a profile. Set does the tracing and must
 * have succeeded before the rest is asked for; signal and profile are then computed on first
 * request and kept until the next Set. Outline points are in 1/256 pixel of the image, while boxes
 * and landmarks are found in frames turned back about the starting cell. Const methods fill these
 * stored results, so a const object still changes.
 */
#include "ocr/character_structure.h"

#include "core/geometry.h"
#include "ocr/contour_walk.h"

namespace DEC2DZarn {

namespace {

// Divides by 2^shift, rounding to the nearest with halves going up: with shift 8, 384 gives 2 and
// -384 gives -1. The shift must be at least 1, which Set checks.
std::int32_t Shifted(std::int64_t sum, int shift) {
  return static_cast<std::int32_t>((sum + (std::int64_t{1} << (shift - 1))) >> shift);
}

// The centre weighs 4 and its four neighbours 1 each, 8 in all, hence the shift by 3. All four
// neighbours must lie in the frame.
unsigned CrossLuminance(const GrayImage& image, const std::uint16_t* p) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  return (4u * p[0] + p[-r] + p[r] + p[-1] + p[1]) >> 3;
}

struct Box {
  // Inverted limits let the first point added set all four sides.
  std::int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  void Add(const Vector& v) {
    if (v.x < minX) minX = v.x;
    if (v.x > maxX) maxX = v.x;
    if (v.y < minY) minY = v.y;
    if (v.y > maxY) maxY = v.y;
  }
};

}  // namespace

CharacterStructure::CharacterStructure()
    : signal(),
      landmarks{0, 0, 0, 0},
      differentialSignal(),
      differentialSignalReady(false),
      profile(),
      profileReady(false),
      region(),
      meanThreshold(0),
      outline(),
      outlineLength(0),
      meanEdgeStrength(0),
      signalStorage_(),
      resampled_(),
      profileStorage_(),
      outlineStorage_() {
  // The stacks and result views refer to arrays inside this object, so they are valid only as long
  // as it lives.
  signal = StackInterface<DifferentialSignalElement>::Over(signalStorage_, kCapacity);
  outline = StackInterface<PointAndEdgePattern>::Over(outlineStorage_, kCapacity);
  differentialSignal.points = resampled_;
  profile.profile = VirtualArray<const short>{profileStorage_, 0};
}

// Sine and cosine are scaled by 2^shift. With shift 8, sin 256 and cos 0, an offset of (100, 0)
// becomes (0, 100), and UnRotate with the same values brings it back.
void CharacterStructure::Rotate(const Vector& origin, const Vector& p, int sin, int cos, int shift, Vector& out) {
  const std::int64_t dx = static_cast<std::int64_t>(p.x) - origin.x, dy = static_cast<std::int64_t>(p.y) - origin.y;
  out = Vector{origin.x + Shifted(dx * cos - dy * sin, shift), origin.y + Shifted(dx * sin + dy * cos, shift)};
}

void CharacterStructure::UnRotate(const Vector& origin, const Vector& p, int sin, int cos, int shift, Vector& out) {
  const std::int64_t dx = static_cast<std::int64_t>(p.x) - origin.x, dy = static_cast<std::int64_t>(p.y) - origin.y;
  out = Vector{origin.x + Shifted(dx * cos + dy * sin, shift), origin.y + Shifted(dy * cos - dx * sin, shift)};
}

// Takes x by the second angle and y by the first, for a slanted character whose two axes are not
// turned alike. With equal angles it is the same as the plain UnRotate.
void CharacterStructure::UnRotate(const Vector& origin, const Vector& p, int sin1, int cos1, int sin2, int cos2,
                                  int shift, Vector& out) {
  const std::int64_t dx = static_cast<std::int64_t>(p.x) - origin.x, dy = static_cast<std::int64_t>(p.y) - origin.y;
  out = Vector{origin.x + Shifted(dx * cos2 + dy * sin2, shift), origin.y + Shifted(dy * cos1 - dx * sin1, shift)};
}

unsigned CharacterStructure::GetSmoothedLuminance(const GrayImage& image, const std::uint16_t* p) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  return (4u * WeightedMeanLuminance(image, p) + WeightedMeanLuminance(image, p - r) +
          WeightedMeanLuminance(image, p + r) + WeightedMeanLuminance(image, p - 1) +
          WeightedMeanLuminance(image, p + 1)) >> 3;
}

// One pass walks the contour and stores points and positions, a second adds the gradients, and
// then landmarks and region follow. On false the members may be partly filled and must not be
// used.
bool CharacterStructure::Set(const GrayImage& image, bool negative, EdgeTracer& tracer, int sin1, int cos1, int sin2,
                             int cos2, int shift, bool smooth) {
  // Cleared before any return, so that results of an earlier character are not handed out after
  // this call, even if it fails.
  differentialSignalReady = false;
  profileReady = false;
  rotated_ = false;
  if (shift < 1 || shift > 30) return false;
  int direction = negative ? ContourWalk::kStartLight : ContourWalk::kStartDark;
  int length = 0;
  const Vector origin{tracer.x * 256, tracer.y * 256};
  // The walk is closed when the tracer stands on this pixel again; the gradient pass also counts
  // its offsets from here.
  const std::uint16_t* const start = tracer.pixel.pixel;
  outline.Clear();
  signal.Clear();
  std::uint64_t thresholdSum = 0, gradientSum = 0;
  std::int32_t position = 0;
  Box boxA, boxB;
  const int right = static_cast<int>(image.width) - 1 - kMargin, bottom = static_cast<int>(image.height) - 1 - kMargin;
  // The gradient reads two pixels around a 2 x 2 block (three when smoothed).
  const int reach = smooth ? 2 : 1;
  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(image.stride);
  do {
    if (tracer.calculator[0].flat && tracer.calculator[1].flat && tracer.calculator[2].flat &&
        tracer.calculator[3].flat) {
      return false;
    }
    if (tracer.x < kMargin || tracer.x > right || tracer.y < kMargin || tracer.y > bottom) return false;
    Point edge;
    // A cell without a threshold crossing still needs a point, so its top left pixel stands in and
    // the outline keeps one entry per step.
    if (!tracer.CalcEdgePoint(image, 8, edge)) edge = Point{tracer.x * 256, tracer.y * 256};
    Vector a, b;
    UnRotate(origin, Vector{edge.x, edge.y}, sin1, cos1, shift, a);
    UnRotate(origin, Vector{edge.x, edge.y}, sin2, cos2, shift, b);
    // Also bounds the walk: a contour that does not return to its start within the capacity is
    // refused.
    if (outline.IsFull()) return false;
    outline.PushUnguarded(PointAndEdgePattern{edge, tracer.pattern});
    thresholdSum += (static_cast<unsigned>(tracer.calculator[0].threshold) + tracer.calculator[1].threshold +
                     tracer.calculator[2].threshold + tracer.calculator[3].threshold) >> 2;
    boxA.Add(a);
    boxB.Add(b);
    // Patterns 0 and 15 do not move and keep the last length; the full outline ends such a walk.
    ContourWalk::Move(image, tracer, direction, length);
    // Tested after the move, for the cell whose gradient is read later, so the second pass needs
    // no bounds tests. With reach 1 a cell at x reads columns x - 1 to x + 2.
    if (tracer.x < reach || tracer.y < reach || tracer.x + 1 + reach >= static_cast<int>(image.width) ||
        tracer.y + 1 + reach >= static_cast<int>(image.height)) {
      return false;
    }
    position += length;
    // Taken after the move: entry i is the cell that step i reached, and the last is the start
    // cell with offset 0. Outline point i belongs to the cell that the step left.
    steps_[signal.Count()] = tracer.pixel.pixel - start;
    signal.PushUnguarded(DifferentialSignalElement{0, 0, position});  // never more elements than outline points
  } while (tracer.pixel.pixel != start);

  // The loop body has run at least once, so n is not 0 in the index and the divisions below.
  const unsigned n = signal.Count();
  for (unsigned i = 0; i < n; ++i) {
    const std::uint16_t* tl = start + steps_[i];
    const std::uint16_t* bl = tl + stride;
    unsigned v[4];
    const std::uint16_t* corners[4] = {tl, tl + 1, bl, bl + 1};
    for (int k = 0; k < 4; ++k) v[k] = smooth ? GetSmoothedLuminance(image, corners[k]) : CrossLuminance(image, corners[k]);
    // Right column minus left, then lower row minus upper: values 100, 300, 100, 300 give gx = 400
    // and gy = 0.
    const int gx = static_cast<int>(v[1] + v[3]) - static_cast<int>(v[0] + v[2]);
    const int gy = static_cast<int>(v[2] + v[3]) - static_cast<int>(v[0] + v[1]);
    Vector g;
    UnRotate(Vector{0, 0}, Vector{gx, gy}, sin1, cos1, sin2, cos2, shift, g);
    DifferentialSignalElement& element = signal[i];
    element.dx = static_cast<std::int16_t>(g.x);
    element.dy = static_cast<std::int16_t>(g.y);
    gradientSum += static_cast<unsigned>(element.dx < 0 ? -element.dx : element.dx) +
                   static_cast<unsigned>(element.dy < 0 ? -element.dy : element.dy);
  }
  outlineLength = static_cast<std::uint32_t>(signal[n - 1].position);
  meanEdgeStrength = static_cast<std::uint32_t>(gradientSum / n);
  meanThreshold = static_cast<std::uint16_t>(thresholdSum / outline.Count());
  if (meanEdgeStrength < kMinEdgeStrength) return false;
  // Width plus height of the box must reach 2048, which is 8 pixels in 1/256 units; smaller specks
  // are refused.
  if (Geometry::CalcManhattanDistance(Point{boxA.minX, boxA.minY}, Point{boxA.maxX, boxA.maxY}) < 2048) return false;
  Point centre;
  Geometry::CalcCenterPoint(Point{boxA.minX, boxA.minY}, Point{boxA.maxX, boxA.maxY}, centre);

  // Landmarks: where the outline crosses the box's middle lines, the outermost crossing of each.
  std::int32_t best[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};  // left x, top y, right x, bottom y
  bool found[4] = {false, false, false, false};
  const unsigned count = outline.Count();
  Vector previous;
  // Starting with the last point makes the closing piece of the outline count as a possible
  // crossing too.
  UnRotate(origin, Vector{outline[count - 1].point.x, outline[count - 1].point.y}, sin1, cos1, shift, previous);
  for (unsigned i = 0; i < count; ++i) {
    Vector a;
    UnRotate(origin, Vector{outline[i].point.x, outline[i].point.y}, sin1, cos1, shift, a);
    const std::int32_t previousIndex = static_cast<std::int32_t>(i == 0 ? count - 1 : i - 1);
    const std::int64_t cx = static_cast<std::int64_t>(a.x) - centre.x, px = static_cast<std::int64_t>(previous.x) - centre.x;
    if ((cx > 0) != (px > 0)) {
      // Of the two points around the crossing the nearer one is taken: distances of -100 and 40
      // from the middle line choose the current point.
      const bool current = (cx < 0 ? -cx : cx) < (px < 0 ? -px : px);
      const std::int32_t y = current ? a.y : previous.y;
      const std::int32_t index = current ? static_cast<std::int32_t>(i) : previousIndex;
      // Top and bottom are tested separately, since one crossing can be the outermost for both so
      // far.
      if (y < best[kTop]) { best[kTop] = y; landmarks[kTop] = index; found[kTop] = true; }
      if (y > best[kBottom]) { best[kBottom] = y; landmarks[kBottom] = index; found[kBottom] = true; }
    }
    const std::int64_t cy = static_cast<std::int64_t>(a.y) - centre.y, py = static_cast<std::int64_t>(previous.y) - centre.y;
    if ((cy > 0) != (py > 0)) {
      const bool current = (cy < 0 ? -cy : cy) < (py < 0 ? -py : py);
      const std::int32_t x = current ? a.x : previous.x;
      const std::int32_t index = current ? static_cast<std::int32_t>(i) : previousIndex;
      if (x < best[kLeft]) { best[kLeft] = x; landmarks[kLeft] = index; found[kLeft] = true; }
      if (x > best[kRight]) { best[kRight] = x; landmarks[kRight] = index; found[kRight] = true; }
    }
    previous = a;
  }
  // A side that was not found would leave its landmark with a value from an earlier character.
  if (!found[0] || !found[1] || !found[2] || !found[3]) return false;

  // Top and bottom from the reading-frame box, left and right from the upright-frame box.
  Vector a[4], b[4];
  // Corners run top left, top right, bottom right, bottom left, which fixes the index pairs of the
  // four lines below. Each box is turned back into the image with the angle it was measured in.
  const Vector aCorner[4] = {{boxA.minX, boxA.minY}, {boxA.maxX, boxA.minY}, {boxA.maxX, boxA.maxY}, {boxA.minX, boxA.maxY}};
  const Vector bCorner[4] = {{boxB.minX, boxB.minY}, {boxB.maxX, boxB.minY}, {boxB.maxX, boxB.maxY}, {boxB.minX, boxB.maxY}};
  for (int i = 0; i < 4; ++i) {
    Rotate(origin, aCorner[i], sin1, cos1, shift, a[i]);
    Rotate(origin, bCorner[i], sin2, cos2, shift, b[i]);
  }
  auto P = [](const Vector& v) { return Point{v.x, v.y}; };
  Line top, rightLine, bottomLine, left;
  Geometry::CalcLine(P(a[0]), P(a[1]), top);
  Geometry::CalcLine(P(a[2]), P(a[3]), bottomLine);
  Geometry::CalcLine(P(b[1]), P(b[2]), rightLine);
  Geometry::CalcLine(P(b[3]), P(b[0]), left);
  if (!Geometry::CalcCrossPoint(left, top, region.corner[0]) || !Geometry::CalcCrossPoint(top, rightLine, region.corner[1]) ||
      !Geometry::CalcCrossPoint(rightLine, bottomLine, region.corner[2]) ||
      !Geometry::CalcCrossPoint(bottomLine, left, region.corner[3])) {
    return false;
  }
  // The crossings of slanted sides can lie outside the traced outline, so the corners are held to
  // the margin separately.
  const Rectangle inner{kMargin * 256, kMargin * 256, right * 256, bottom * 256};
  for (const Point& c : region.corner) {
    if (!Geometry::IsIncluding(inner, c)) return false;
  }
  return true;
}

void CharacterStructure::RotateToLeftLandmark() const {
  // Rotating twice would shift the signal again, because landmarks keep their indices in the order
  // before the rotation. Set clears the flag when it fills a new signal.
  if (rotated_) return;
  rotated_ = true;
  const unsigned n = signal.Count();
  if (n == 0) return;
  const std::int32_t p0 = signal[static_cast<unsigned>(landmarks[kLeft])].position;
  relative_[0] = 0;
  for (int k = 1; k < 4; ++k) {
    const std::int32_t p = signal[static_cast<unsigned>(landmarks[k])].position;
    // Distance walked from the left landmark, going past the end of the outline if needed: with
    // length 10000, p0 = 7000 and p = 2000 it is -5000 + 10000 = 5000. These must be read before
    // the rotation renumbers the positions. A landmark at p0 itself gets the full length.
    relative_[k] = static_cast<std::uint32_t>(p - p0) + (p0 >= p ? outlineLength : 0u);
  }
  DifferentialSignal::GetRotatedSignal(landmarks[kLeft], signal);
}

bool CharacterStructure::CalcSignal(unsigned points, DifferentialSignalStruct* storage, DifferentialSignal& out) const {
  // The count stays 0 until the signal is complete, so after a failure out is an empty signal.
  // Offset 0 remains 0 because the signal begins at the left landmark.
  out = DifferentialSignal{storage, 0, {0, 0, 0, 0}, 0, 0};
  const unsigned n = signal.Count();
  if (n == 0 || points == 0) return false;
  for (int k = 0; k < 4; ++k) {
    if (landmarks[k] < 0 || static_cast<unsigned>(landmarks[k]) >= n) return false;
  }
  RotateToLeftLandmark();
  StackInterface<DifferentialSignalStruct> stack = StackInterface<DifferentialSignalStruct>::Over(storage, points);
  if (!DifferentialSignal::GetSignal(points, VirtualArray<const DifferentialSignalElement>{signal.first, n}, stack)) {
    return false;
  }
  DifferentialSignal::CalcPowers(stack, out.norm, out.halfNorm);
  out.count = stack.Count();
  for (int k = 1; k < 4; ++k) {
    // Scales the distance to a point index: 5000 of 10000 with 48 points gives 5000 * 47 / 10000 =
    // 23. The factor points - 1 keeps a full-length distance on the last point.
    out.startOffsets[k] = outlineLength == 0 ? 0u : relative_[k] * (points - 1) / outlineLength;
  }
  return true;
}

void CharacterStructure::CalcDifferentialSignal() const {
  // 48 points from 96 steps on, else 32.
  differentialSignalReady = CalcSignal(signal.Count() >= 96 ? 48u : 32u, resampled_, differentialSignal);
}

// The reference is to a member that a later Set and request overwrite. After a failed calculation
// the flag stays false, so the next call tries again.
const DifferentialSignal& CharacterStructure::GetDifferentialSignal() const {
  if (!differentialSignalReady) CalcDifferentialSignal();
  return differentialSignal;
}

// Uses the region and mean threshold that Set left, so the image must be the one that was traced.
// On failure profile keeps its former content, and profileReady is what tells the difference.
void CharacterStructure::CalcProfile(const GrayImage& image, const ProfileCalculation& calculation) const {
  StackInterface<short> out = StackInterface<short>::Over(profileStorage_, ProfileCalculation::kValues);
  profileReady = calculation.GetProfile(image, region, meanThreshold, false, out);
  if (!profileReady) return;
  profile.profile = VirtualArray<const short>{profileStorage_, out.Count()};
  CharacterProfile2::CalcPower(profile.profile, profile.power);
}

const CharacterProfile2& CharacterStructure::GetProfile(const GrayImage& image,
                                                         const ProfileCalculation& calculation) const {
  // Once a profile is stored, image and calculation are ignored until the next Set.
  if (!profileReady) CalcProfile(image, calculation);
  return profile;
}

// Finds the outline point near the line that lies farthest in the region's reading direction.
// False means no point was near enough, and point is then unchanged.
bool CharacterStructure::CalcRightPoint(const Line& line, Point& point) const {
  const Vector v{region.corner[1].x - region.corner[0].x + region.corner[2].x - region.corner[3].x,
                 region.corner[1].y - region.corner[0].y + region.corner[2].y - region.corner[3].y};
  const std::int64_t ax = v.x < 0 ? -static_cast<std::int64_t>(v.x) : v.x;
  const std::int64_t ay = v.y < 0 ? -static_cast<std::int64_t>(v.y) : v.y;
  // The sum of the upper and lower sides is reduced to its dominant axis: (1800, 300) becomes (1,
  // 0), so the largest x wins. Upside down it becomes (-1, 0) and the smallest x wins.
  const Vector u = ax >= ay ? Vector{v.x < 0 ? -1 : 1, 0} : Vector{0, v.y < 0 ? -1 : 1};
  bool any = false;
  std::int64_t best = 0;
  for (unsigned i = 0; i < outline.Count(); ++i) {
    const Point& p = outline[i].point;
    // Only points less than one pixel, 256 units, from the line take part; among equals the first
    // is kept.
    if (Geometry::CalcChebyshevDistance(p, line) >= 256) continue;
    const std::int64_t d = static_cast<std::int64_t>(p.x) * u.x + static_cast<std::int64_t>(p.y) * u.y;
    if (!any || d > best) {
      any = true;
      best = d;
      point = p;
    }
  }
  return any;
}

}  // namespace DEC2DZarn
