#include <cstdlib>
#include <utility>

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "dotcode/dotcode_decoder.h"

namespace DEC2DZarn {

namespace {
Point Plus(const Point& p, const Vector& v) { return Point{p.x + v.x, p.y + v.y}; }
Vector Half(const Vector& v) { return Vector{v.x / 2, v.y / 2}; }
bool IsZero(const Vector& v) { return v.x == 0 && v.y == 0; }
// 1 when v is u within a fifth of its size, -1 when it is -u so, else 0.
int Agrees(const Vector& v, const Vector& u) {
  const std::int32_t t = (std::abs(u.x) + std::abs(u.y)) / 5;
  if (std::abs(v.x - u.x) <= t && std::abs(v.y - u.y) <= t) return 1;
  if (std::abs(v.x + u.x) <= t && std::abs(v.y + u.y) <= t) return -1;
  return 0;
}
std::int64_t Euclid(const Point& p, const Point& q) {
  return Geometry::CalcEuclideanDistance(Vector{q.x - p.x, q.y - p.y});
}
}  // namespace

bool CalcDotCenterSubroutine::Start(const GrayImage& image, const Point& p, const Vector& a, const Vector& b, bool light,
                                    unsigned f, Point& centre) const {
  Point e1{}, e2{};
  if (!edge_.Start(image, p, Plus(p, a), light, f, e1) || !edge_.Start(image, p, Plus(p, b), light, f, e2)) return false;
  Geometry::CalcCenterPoint(e1, e2, centre);
  return true;
}

bool CalcDotCenterSubroutine::Start(const GrayImage& image, const Point& p, const StepVectors& steps, bool light,
                                    unsigned f, Point& centre) const {
  Point c = p;
  for (unsigned i = 0; i < 4; ++i) {
    Point e1{}, e2{};
    if (!edge_.Start(image, p, Plus(c, steps.s[i % 2]), light, f, e1) ||
        !edge_.Start(image, p, Plus(c, steps.s[i % 2 + 2]), light, f, e2)) {
      return false;
    }
    Geometry::CalcCenterPoint(e1, e2, c);
  }
  centre = c;
  return true;
}

bool CalcStepVectorSubroutine::InImage(const Point& p) const {
  return p.x >= 256 && p.y >= 256 && p.x <= (static_cast<std::int32_t>(image_->width) - 2) * 256 &&
         p.y <= (static_cast<std::int32_t>(image_->height) - 2) * 256;
}

bool CalcStepVectorSubroutine::InBox(const Point& centre, const Point& p) const {
  return p.x >= centre.x - h_ && p.x <= centre.x + h_ && p.y >= centre.y - h_ && p.y <= centre.y + h_;
}

unsigned CalcStepVectorSubroutine::Luminance(const Point& p) const { return GeometryEx::GetLuminance(*image_, p, 8); }

bool CalcStepVectorSubroutine::Start(const GrayImage& image, unsigned modeSize, bool light, unsigned start,
                                     StackInterface<Point>& centres, StepVectors& steps) {
  image_ = &image;
  centres_ = &centres;
  light_ = light;
  start_ = start;
  if (start == 0) {
    smallestDistance_ = 0xFFFFFFFFu;
    lowContrast_ = false;
    largestContrast_ = 256;
    near_.Clear();
    wide_ = false;
  }
  bestHypotenuse_ = 0xFFFFFFFFu;
  for (Point& p : triangle_) p = Point{0, 0};
  const unsigned count = centres.Count();
  // Two dot sizes: a diagonal neighbour lies up to 1.41 modules off along an axis when the
  // symbol is turned, and printed dots are smaller than a module. Dots of under three quarters of
  // a module (a drawing's rounded dots at some scales) can leave every neighbour outside that box:
  // when no two of many centres met in it, the collection's boxes grow to three dot sizes. Closer
  // dots keep the small box, which a wide one would overfill; the first few dots of a collection
  // can lie apart in any symbol, and an attempt on them would use them up.
  h_ = static_cast<std::int32_t>(modeSize * (wide_ ? 768 : 512));
  if (start < count) {
    for (unsigned i = start; i < count; ++i) SearchSmallestTriangle(i, start != 0);
    if (!wide_ && smallestDistance_ == 0xFFFFFFFFu && count >= kWideAfter) {
      wide_ = true;
      h_ = static_cast<std::int32_t>(modeSize * 768);
      // Once, over every centre: the older ones were only ever searched in the small box.
      for (unsigned i = 0; i < count; ++i) SearchSmallestTriangle(i, false);
    }
  }
  if (bestHypotenuse_ != 0xFFFFFFFFu && CalcStepVectorsFromTriangle(steps)) return true;
  return CalcStepVectorsFromDetachedVectors(modeSize * 128, steps);
}

bool CalcStepVectorSubroutine::CalcIndexStack(unsigned c, unsigned n, bool exclusion, IndexList& list) {
  list.Clear();
  const Point* p = centres_->first;
  for (unsigned i = 0; i < n; ++i) {
    if (i == c || !InBox(p[c], p[i]) || (p[i].x == p[c].x && p[i].y == p[c].y)) continue;
    if (exclusion) {
      if (InBox(p[n], p[i])) continue;
    } else {
      const std::int64_t d = Euclid(p[c], p[i]);
      if (d < smallestDistance_) smallestDistance_ = static_cast<std::uint32_t>(d);
    }
    if (!list.Push(i)) return false;
  }
  return list.Count() > 0;
}

void CalcStepVectorSubroutine::SearchSmallestTriangle(unsigned b, bool incremental) {
  IndexList list = IndexList::Over(listStorage_[0], kNeighbours);
  if (!CalcIndexStack(b, incremental ? b : centres_->Count(), false, list)) return;
  if (incremental) {
    for (unsigned* j = list.first; j <= list.top; ++j) SearchNewSmallestTriangle(*j, b);
  }
  Point* p = centres_->first;
  while (list.Count() > 0) {
    const unsigned d = *list.top;
    // A new centre's neighbours are all older: each of those pairs is met only here.
    if ((d > b || incremental) && near_.Count() < kNearVectors) PushVectorStack(p[b], p[d]);
    if (list.Count() < 2) break;
    list.Pop();
    SearchRightTriangle(b, d, list, !incremental);
  }
}

void CalcStepVectorSubroutine::SearchNewSmallestTriangle(unsigned j, unsigned b) {
  IndexList list = IndexList::Over(listStorage_[1], kNeighbours);
  if (!CalcIndexStack(j, b, true, list)) return;
  SearchRightTriangle(j, b, list, false);
}

void CalcStepVectorSubroutine::SearchRightTriangle(unsigned a, unsigned b, const IndexList& list, bool exclusion) {
  const Point* p = centres_->first;
  const Point& A = p[a];
  const Point& B = p[b];
  const std::int64_t d0 = Euclid(A, B);
  const Vector v0{A.x - B.x, A.y - B.y};
  std::int64_t best = 0x7FFF;
  for (const unsigned* it = list.first; it <= list.top; ++it) {
    if (exclusion && *it < a && InBox(B, p[*it])) continue;
    const Point& C = p[*it];
    const std::int64_t d1 = Euclid(B, C);
    const std::int64_t d2 = Euclid(C, A);
    const std::int64_t hyp = bestHypotenuse_;
    if (d0 >= hyp && d1 >= hyp && d2 >= hyp) continue;
    const Vector v1{B.x - C.x, B.y - C.y};
    const Vector v2{C.x - A.x, C.y - A.y};
    // Vertex A (legs d0, d2), B (d1, d0), C (d2, d1); the hypotenuse is the side opposite.
    const std::int64_t legs[3][2] = {{d0, d2}, {d1, d0}, {d2, d1}};
    const Vector* vectors[3][2] = {{&v0, &v2}, {&v1, &v0}, {&v2, &v1}};
    const std::int64_t opposite[3] = {d1, d2, d0};
    std::int64_t minimum = best;
    int vertex = -1;
    for (int k = 0; k < 3; ++k) {
      const std::int64_t l1 = legs[k][0], l2 = legs[k][1];
      if (3 * l1 < 2 * l2 || 3 * l2 < 2 * l1 || l1 == 0 || l2 == 0) continue;
      const std::int64_t dot = static_cast<std::int64_t>(vectors[k][0]->x) * vectors[k][1]->x +
                               static_cast<std::int64_t>(vectors[k][0]->y) * vectors[k][1]->y;
      std::int64_t cosine = dot * 65536 / (l1 * l2);
      if (cosine < 0) cosine = -cosine;
      if (cosine < minimum) {
        minimum = cosine;
        vertex = k;
      }
    }
    if (vertex < 0 || opposite[vertex] >= hyp) continue;
    bestHypotenuse_ = static_cast<std::uint32_t>(opposite[vertex]);
    const Point corners[3] = {A, B, C};
    for (int k = 0; k < 3; ++k) triangle_[k] = corners[(vertex + k) % 3];
    best = minimum;
  }
}

void CalcStepVectorSubroutine::PushVectorStack(Point& p1, Point& p2) {
  Point m{};
  Geometry::CalcCenterPoint(p1, p2, m);
  if (!InImage(p1) || !InImage(p2) || !InImage(m)) return;
  const int lm = static_cast<int>(Luminance(m));
  const int l1 = static_cast<int>(Luminance(p1));
  const int l2 = static_cast<int>(Luminance(p2));
  const int c1 = light_ ? l1 - lm : lm - l1;
  const int c2 = light_ ? l2 - lm : lm - l2;
  const int c = c1 > c2 ? c1 : c2;
  const std::int32_t e = Geometry::CalcChebyshevDistance(p1, p2);
  if (c <= (largestContrast_ >> 1)) {
    if (!lowContrast_ && c < 128) lowContrast_ = true;
    return;
  }
  if (c > largestContrast_) {
    largestContrast_ = c;
    if (near_.Count() > 0) ResetVectorStack(c);
  }
  if (near_.Count() >= kNearVectors || 3 * static_cast<std::int64_t>(e) < h_) return;
  Vector v{};
  if (!CorrectDetachedPoints(p1, p2, v)) return;
  if (v.x < 0 || (v.x == 0 && v.y < 0)) v = Vector{-v.x, -v.y};
  near_.Push(NearDotVector{v, c});
}

void CalcStepVectorSubroutine::ResetVectorStack(int contrast) {
  NearDotVector* to = near_.first;
  for (NearDotVector* it = near_.first; it <= near_.top; ++it) {
    if (it->contrast > contrast / 2) *to++ = *it;
  }
  near_.top = to - 1;
}

bool CalcStepVectorSubroutine::CorrectDetachedPoints(Point& p1, Point& p2, Vector& v) const {
  const Vector hv = Half(Vector{p2.x - p1.x, p2.y - p1.y});
  if (IsZero(hv)) return false;
  const Vector back{-hv.x, -hv.y};
  Point c1{}, c2{};
  if (!centre_.Start(*image_, p1, hv, back, light_, 8, c1) || !centre_.Start(*image_, p2, hv, back, light_, 8, c2)) {
    return false;
  }
  v = Half(Vector{c2.x - c1.x, c2.y - c1.y});
  if (IsZero(v)) return false;
  p1 = c1;
  p2 = c2;
  return true;
}

bool CalcStepVectorSubroutine::CalcStepVectorsFromTriangle(const Point* t, bool hypotenuse, StepVectors& steps) {
  Vector u{}, w{};
  if (hypotenuse) {
    Point m{};
    Geometry::CalcCenterPoint(t[1], t[2], m);
    u = Vector{t[2].x - t[1].x, t[2].y - t[1].y};
    w = Vector{2 * (m.x - t[0].x), 2 * (m.y - t[0].y)};
  } else {
    u = Vector{t[1].x - t[0].x, t[1].y - t[0].y};
    w = Vector{t[2].x - t[0].x, t[2].y - t[0].y};
  }
  if (!((u.y < 0 ? -u.y : u.y) < (u.x < 0 ? -u.x : u.x))) {
    const Vector s = u;
    u = w;
    w = s;
  }
  if (u.x < 0) u = Vector{-u.x, -u.y};
  if (w.y < 0) w = Vector{-w.x, -w.y};
  const Vector s0 = Half(u), s1 = Half(w);
  if (IsZero(s0) || IsZero(s1)) return false;
  steps = StepVectors{{s0, s1, Vector{-s0.x, -s0.y}, Vector{-s1.x, -s1.y}}};
  return true;
}

bool CalcStepVectorSubroutine::CalcRealTriangle(bool hypotenuse, Point* refined, StepVectors& steps) const {
  StepVectors provisional{};
  if (!CalcStepVectorsFromTriangle(triangle_, hypotenuse, provisional)) return false;
  for (int k = 0; k < 3; ++k) {
    if (!centre_.Start(*image_, triangle_[k], provisional, light_, 8, refined[k])) return false;
  }
  return CalcStepVectorsFromTriangle(refined, hypotenuse, steps);
}

bool CalcStepVectorSubroutine::CalcStepVectorsFromTriangle(StepVectors& steps) {
  const std::int64_t m = smallestDistance_;
  const std::int64_t s = 5 * (Euclid(triangle_[0], triangle_[1]) + Euclid(triangle_[0], triangle_[2]));
  if (18 * m < s) return false;
  bool hypotenuse = 15 * m >= s;
  const bool single = hypotenuse && 11 * m >= s;
  Point refined[3] = {};
  if (!CalcRealTriangle(hypotenuse, refined, steps)) {
    if (single || !hypotenuse) return false;
    hypotenuse = false;
    if (!CalcRealTriangle(hypotenuse, refined, steps)) return false;
  }
  if (18 * m < 5 * (Euclid(refined[0], refined[1]) + Euclid(refined[0], refined[2]))) return false;
  // On a tilted symbol the distances alone can take a triangle of steps for one of diagonals: the
  // steps must explain the collected centres, or the other reading is taken when it does.
  if (ExplainsCentres(steps) == 2) return true;
  if (single) return false;
  StepVectors other{};
  if (!CalcRealTriangle(!hypotenuse, refined, other) || ExplainsCentres(other) != 2) return false;
  steps = other;
  return true;
}

// 1 found, 0 nothing found, -1 a probe left the image.
int CalcStepVectorSubroutine::CalcStepVectorFromContrast(const Vector& u, int threshold, unsigned from,
                                                         NearDotVector& found) {
  for (unsigned i = from; i < centres_->Count(); ++i) {
    for (int sign = 1; sign >= -1; sign -= 2) {
      ++probes_;
      Point& p = centres_->first[i];
      const Vector d{sign * u.x, sign * u.y};
      const Point q1 = Plus(p, d);
      Point q2 = Plus(q1, d);
      if (!InImage(q1) || !InImage(q2)) return -1;
      const int l1 = static_cast<int>(Luminance(q1)), l2 = static_cast<int>(Luminance(q2));
      const int diff = light_ ? l2 - l1 : l1 - l2;
      Vector v{};
      if (diff <= threshold || !CorrectDetachedPoints(p, q2, v)) continue;
      centres_->Push(q2);
      if (sign < 0) v = Vector{-v.x, -v.y};
      found = NearDotVector{v, diff};
      return 1;
    }
  }
  return 0;
}

bool CalcStepVectorSubroutine::CalcStepVectorFromContrast(const Vector& g, int threshold, unsigned from, bool,
                                                          NearDotVector& found) {
  const Vector hv = Half(g);
  if (IsZero(hv)) return false;
  for (int k = 1; k <= 5; ++k) {
    const int r = CalcStepVectorFromContrast(Vector{k * hv.x, k * hv.y}, threshold, from, found);
    if (r != 0) return r > 0;
  }
  return false;
}

bool CalcStepVectorSubroutine::CalcStepVectorsFromDetachedVectors(unsigned probe, StepVectors& steps) {
  const std::int32_t q = static_cast<std::int32_t>(probe);
  NearDotVector v1{}, v2{};
  bool guessed = false;
  if (near_.Count() == 0) {
    if (!lowContrast_) return false;
    if (CalcStepVectorFromContrast(Vector{q, 0}, 128, start_, true, v1)) {
      near_.Push(v1);
      if (!CalcStepVectorFromContrast(Vector{-v1.v.y, v1.v.x}, 2 * v1.contrast / 3, 0, true, v2)) return false;
      near_.Push(v2);
    } else {
      if (!CalcStepVectorFromContrast(Vector{0, q}, 128, start_, true, v2)) return false;
      near_.Push(v2);
      if (!CalcStepVectorFromContrast(Vector{v2.v.y, -v2.v.x}, 2 * v2.contrast / 3, 0, true, v1)) return false;
      near_.Push(v1);
    }
  } else {
    // Grouped around the entry most others agree with: those along it, and those square to it.
    // Entries of another symbol in the same collection, or half diagonals mixed with steps at 45
    // degrees, are left out. (Splitting at 45 degrees from the image axes would part the half
    // diagonals of an upright symbol arbitrarily.)
    std::int64_t sum1x = 0, sum1y = 0, sum2x = 0, sum2y = 0;
    int n1 = 0, n2 = 0, threshold = 128;
    const NearDotVector* ref = near_.first;
    unsigned best = 0;
    for (const NearDotVector* it = near_.first; it <= near_.top; ++it) {
      unsigned agree = 0;
      for (const NearDotVector* jt = near_.first; jt <= near_.top; ++jt) {
        if (Agrees(jt->v, it->v) != 0 || Agrees(jt->v, Vector{-it->v.y, it->v.x}) != 0) ++agree;
      }
      if (agree > best) {
        best = agree;
        ref = it;
      }
    }
    const Vector r = ref->v;
    const Vector q{-r.y, r.x};
    for (const NearDotVector* it = near_.first; it <= near_.top; ++it) {
      if (it->contrast > threshold) threshold = it->contrast;
      if (const int sign = Agrees(it->v, r)) {
        sum1x += sign * it->v.x;
        sum1y += sign * it->v.y;
        ++n1;
      } else if (const int sign2 = Agrees(it->v, q)) {
        sum2x += sign2 * it->v.x;
        sum2y += sign2 * it->v.y;
        ++n2;
      }
    }
    if (n1 > 0) v1.v = Vector{static_cast<std::int32_t>(sum1x / n1), static_cast<std::int32_t>(sum1y / n1)};
    if (n2 > 0) v2.v = Vector{static_cast<std::int32_t>(sum2x / n2), static_cast<std::int32_t>(sum2y / n2)};
    if (n1 == 0 && n2 == 0) return false;
    // A lone direction: its square partner from a probe, or else of the same length (a symbol's
    // pitch is alike along both axes), which the centres then have to confirm. A symbol's first
    // dots give its steps: a collection grown past them without any is scattered print, and the
    // confirmation's cost grows with the square of the centres.
    const bool guess = centres_->Count() <= kGuessCentres;
    if (n1 == 0) {
      if (CalcStepVectorFromContrast(Vector{v2.v.y, -v2.v.x}, threshold, 0, true, v1)) {
        near_.Push(v1);
      } else if (guess) {
        v1.v = Vector{v2.v.y, -v2.v.x};
        guessed = true;
      } else {
        return false;
      }
    } else if (n2 == 0) {
      if (CalcStepVectorFromContrast(Vector{-v1.v.y, v1.v.x}, threshold, 0, true, v2)) {
        near_.Push(v2);
      } else if (guess) {
        v2.v = Vector{-v1.v.y, v1.v.x};
        guessed = true;
      } else {
        return false;
      }
    }
  }
  if (IsZero(v1.v) || IsZero(v2.v)) return false;
  // The probe may find the partner of a half diagonal one whole diagonal away: the readings below
  // take two vectors of one kind, so one about twice the other's length is halved.
  const std::int64_t l1 = static_cast<std::int64_t>(v1.v.x) * v1.v.x + static_cast<std::int64_t>(v1.v.y) * v1.v.y;
  const std::int64_t l2 = static_cast<std::int64_t>(v2.v.x) * v2.v.x + static_cast<std::int64_t>(v2.v.y) * v2.v.y;
  if (100 * l2 >= 256 * l1 && 4 * l2 <= 25 * l1) {
    v2.v = Half(v2.v);
  } else if (100 * l1 >= 256 * l2 && 4 * l1 <= 25 * l2) {
    v1.v = Half(v1.v);
  }
  // The pairs may be steps, half diagonals or, where blur hides the nearest neighbours, whole
  // diagonals: the first reading that explains the collected centres gives the steps.
  const Vector sum{v1.v.x + v2.v.x, v1.v.y + v2.v.y};
  const Vector difference{v2.v.x - v1.v.x, v2.v.y - v1.v.y};
  const bool halves = HalfDiagonals(v1.v, v2.v);
  const Vector readings[3][2] = {{halves ? sum : v1.v, halves ? difference : v2.v},
                                 {halves ? v1.v : sum, halves ? v2.v : difference},
                                 {Half(sum), Half(difference)}};
  // Where the centres hold no diagonal neighbours, steps and half diagonals explain them alike;
  // the image tells them apart: one step from a dot there is never another.
  unsigned best = 0;
  bool any = false;
  for (unsigned r = 0; r < 3; ++r) {
    // Whole diagonals only when neither other reading fits: at small pitches their halves pass the
    // image test too, as any point off a dot's centre is lighter.
    if (r == 2 && any) break;
    Vector a = readings[r][0], b = readings[r][1];
    if (IsZero(a) || IsZero(b)) continue;
    // a the more horizontal, pointing right; b pointing down.
    if (std::abs(a.y) > std::abs(a.x) || (std::abs(a.y) == std::abs(a.x) && std::abs(b.x) > std::abs(b.y))) {
      std::swap(a, b);
    }
    if (a.x < 0) a = Vector{-a.x, -a.y};
    if (b.y < 0) b = Vector{-b.x, -b.y};
    StepVectors found{{a, b, Vector{-a.x, -a.y}, Vector{-b.x, -b.y}}};
    // Blur pulls refined centres towards their partners and leaves the pairs short: a reading off
    // in scale is fitted to the near centres once before it is judged.
    // Dots with dark points a step away, most of them, are no DotCode's (a QR Code's modules).
    unsigned examined = 0;
    const unsigned isolated = IsolatedCentres(found, examined);
    if (2 * isolated < examined) continue;
    // A guessed partner, and whole diagonals, need the centres' diagonal neighbours to confirm them.
    const int need = guessed || r == 2 ? 2 : 1;
    int explained = ExplainsCentres(found);
    if (explained < need && FitToCentres(found)) explained = ExplainsCentres(found);
    if (explained < need) continue;
    // Diagonal neighbours among the centres confirm a reading; the image decides between the rest.
    const unsigned score = 2 * isolated + (explained == 2 ? 1 : 0);
    if (!any || score > best) {
      steps = found;
      best = score;
      any = true;
    }
  }
  return any;
}

// How many centres are darker (lighter for light dots) than all four points a step away, each of
// those at least half as far from the centre's level as the lightest of them: paper all round, no
// neighbouring module or dot.
unsigned CalcStepVectorSubroutine::IsolatedCentres(const StepVectors& steps, unsigned& examined) const {
  unsigned n = 0;
  // The first centres stand for all: the test runs for every reading at every new dot.
  examined = centres_->Count() < kGuessCentres ? centres_->Count() : kGuessCentres;
  for (const Point* p = centres_->first; p < centres_->first + examined; ++p) {
    if (!InImage(*p)) continue;
    const int lc = static_cast<int>(Luminance(*p));
    int least = 0x7FFFFFFF, most = 0;
    bool inside = true;
    for (const Vector& v : steps.s) {
      const Point q = Plus(*p, v);
      if (!InImage(q)) {
        inside = false;
        break;
      }
      const int d = light_ ? lc - static_cast<int>(Luminance(q)) : static_cast<int>(Luminance(q)) - lc;
      if (d < least) least = d;
      if (d > most) most = d;
    }
    if (inside && least > 0 && 2 * least >= most) ++n;
  }
  return n;
}

// Least squares over the centre pairs within two steps of each other (whole numbers of steps
// that the reading rounds to): the steps that best map those numbers onto the pairs.
bool CalcStepVectorSubroutine::FitToCentres(StepVectors& steps) const {
  const Vector v1 = steps.s[0], v2 = steps.s[1];
  const std::int64_t det = static_cast<std::int64_t>(v1.x) * v2.y - static_cast<std::int64_t>(v1.y) * v2.x;
  if (det == 0) return false;
  const std::int64_t reach = 3 * (std::abs(v1.x) + std::abs(v1.y) + std::abs(v2.x) + std::abs(v2.y));
  std::int64_t saa = 0, sab = 0, sbb = 0, sax = 0, sbx = 0, say = 0, sby = 0;
  unsigned n = 0;
  const Point* p = centres_->first;
  const unsigned count = centres_->Count();
  pairs_ += count * (count - 1) / 2;
  for (unsigned i = 0; i < count; ++i) {
    for (unsigned j = i + 1; j < count; ++j) {
      const std::int64_t dx = p[j].x - p[i].x;
      const std::int64_t dy = p[j].y - p[i].y;
      if (std::abs(dx) > reach || std::abs(dy) > reach || (dx == 0 && dy == 0)) continue;
      const std::int64_t a = (dx * v2.y - dy * v2.x) * 256 / det;
      const std::int64_t b = (static_cast<std::int64_t>(v1.x) * dy - static_cast<std::int64_t>(v1.y) * dx) * 256 / det;
      const std::int64_t ra = (a >= 0 ? a + 128 : a - 128) / 256;
      const std::int64_t rb = (b >= 0 ? b + 128 : b - 128) / 256;
      // Dots lie an even number of steps apart in all; a pair off by half a step or more is left out.
      if (std::abs(ra) > 2 || std::abs(rb) > 2 || ((ra + rb) & 1) != 0 || (ra == 0 && rb == 0)) continue;
      if (std::abs(a - ra * 256) > 96 || std::abs(b - rb * 256) > 96) continue;
      saa += ra * ra;
      sab += ra * rb;
      sbb += rb * rb;
      sax += ra * dx;
      sbx += rb * dx;
      say += ra * dy;
      sby += rb * dy;
      ++n;
    }
  }
  const std::int64_t d = saa * sbb - sab * sab;
  if (n < 3 || d == 0) return false;
  const Vector a{static_cast<std::int32_t>((sbb * sax - sab * sbx) / d), static_cast<std::int32_t>((sbb * say - sab * sby) / d)};
  const Vector b{static_cast<std::int32_t>((saa * sbx - sab * sax) / d), static_cast<std::int32_t>((saa * sby - sab * say) / d)};
  // A fit is a correction, not another lattice: a finer one would always fit.
  auto near = [](const Vector& fit, const Vector& v) {
    const std::int64_t dx = fit.x - v.x, dy = fit.y - v.y;
    return 16 * (dx * dx + dy * dy) <= static_cast<std::int64_t>(v.x) * v.x + static_cast<std::int64_t>(v.y) * v.y;
  };
  if (!near(a, v1) || !near(b, v2)) return false;
  steps = StepVectors{{a, b, Vector{-a.x, -a.y}, Vector{-b.x, -b.y}}};
  return true;
}

// Near pairs of collected centres measured in the basis (v1, v2): whole numbers of both odd,
// both even, one odd and one even, or off the lattice.
CalcStepVectorSubroutine::LatticeCounts CalcStepVectorSubroutine::CountLattice(const Vector& v1,
                                                                              const Vector& v2) const {
  LatticeCounts counts{};
  const std::int64_t det = static_cast<std::int64_t>(v1.x) * v2.y - static_cast<std::int64_t>(v1.y) * v2.x;
  if (det == 0) return counts;
  // 256 / det in 32 fraction bits: a multiplication per pair where a division was the cost.
  const std::int64_t inverse = (std::int64_t{256} << 32) / det;
  const std::int64_t reach = 4 * (std::abs(v1.x) + std::abs(v1.y) + std::abs(v2.x) + std::abs(v2.y));
  const Point* p = centres_->first;
  const unsigned n = centres_->Count();
  pairs_ += n * (n - 1) / 2;
  for (unsigned i = 0; i < n; ++i) {
    for (unsigned j = i + 1; j < n; ++j) {
      const std::int64_t dx = p[j].x - p[i].x;
      const std::int64_t dy = p[j].y - p[i].y;
      if (std::abs(dx) > reach || std::abs(dy) > reach || (dx == 0 && dy == 0)) continue;
      // Coordinates in 1/256; only near pairs, as errors in the vectors grow with distance.
      const std::int64_t a = ((dx * v2.y - dy * v2.x) * inverse) >> 32;
      const std::int64_t b = ((static_cast<std::int64_t>(v1.x) * dy - static_cast<std::int64_t>(v1.y) * dx) * inverse) >> 32;
      const std::int64_t ra = (a >= 0 ? a + 128 : a - 128) / 256;
      const std::int64_t rb = (b >= 0 ? b + 128 : b - 128) / 256;
      if (std::abs(ra) > 4 || std::abs(rb) > 4) continue;
      if (std::abs(a - ra * 256) > 64 || std::abs(b - rb * 256) > 64) {
        ++counts.off;
      } else if ((ra & 1) != (rb & 1)) {
        ++counts.mixed;
      } else if ((ra & 1) != 0) {
        ++counts.odd;
      } else {
        ++counts.even;
      }
    }
  }
  return counts;
}

// The neighbour box holds the diagonal neighbours of an upright symbol and the two-module
// neighbours of one turned by 45 degrees, so the pair vectors are half diagonals or steps. Dots
// one diagonal apart lie an odd number of steps apart along both axes; measured in half
// diagonals every two dots lie an even number apart.
bool CalcStepVectorSubroutine::HalfDiagonals(const Vector& v1, const Vector& v2) const {
  if (!NearlySquare(v1, v2)) return false;
  const LatticeCounts c = CountLattice(v1, v2);
  return c.even >= 2 && 4 * (c.odd + c.mixed) <= c.even;  // a few strays: noise, another symbol
}

// As long as each other within 4:3 and square to each other within 15 degrees.
bool CalcStepVectorSubroutine::NearlySquare(const Vector& v1, const Vector& v2) {
  const std::int64_t l1 = static_cast<std::int64_t>(v1.x) * v1.x + static_cast<std::int64_t>(v1.y) * v1.y;
  const std::int64_t l2 = static_cast<std::int64_t>(v2.x) * v2.x + static_cast<std::int64_t>(v2.y) * v2.y;
  const std::int64_t dot = static_cast<std::int64_t>(v1.x) * v2.x + static_cast<std::int64_t>(v1.y) * v2.y;
  return 16 * l1 >= 9 * l2 && 16 * l2 >= 9 * l1 && 4 * std::abs(dot) <= (l1 < l2 ? l1 : l2);
}

// Steps averaged from pairs of different kinds (half diagonals and steps, both in the box at 45
// degrees), or half diagonals taken for steps, are skewed or do not explain the collected dots:
// no attempt is spent on them.
int CalcStepVectorSubroutine::ExplainsCentres(const StepVectors& steps) const {
  if (!NearlySquare(steps.s[0], steps.s[1])) return 0;
  const LatticeCounts c = CountLattice(steps.s[0], steps.s[1]);
  // None lie one step apart; 2 when some dots are diagonal neighbours (odd along both axes).
  const unsigned on = c.odd + c.even;
  if (on < 2 || 4 * c.mixed > on || c.off > on) return 0;
  return c.odd >= 1 ? 2 : 1;
}

}  // namespace DEC2DZarn
