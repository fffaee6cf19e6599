#include "matrix/qr_decoder.h"

#include <cstdlib>
#include <initializer_list>

#include "core/binary_heap.h"
#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "qr_sampling.h"
#include "matrix/qr_tables.h"

namespace DEC2DZarn {

namespace {

unsigned Luminance(const GrayImage& image, const Point& p) { return QRLuminance(image, p); }

bool InsideWithBorder(const GrayImage& image, const Point& p) {
  return p.x >= 2 * 256 && p.y >= 2 * 256 && p.x < (static_cast<std::int32_t>(image.width) - 3) * 256 &&
         p.y < (static_cast<std::int32_t>(image.height) - 3) * 256;
}

Point Add(const Point& p, const Vector& v) { return Point{p.x + v.x, p.y + v.y}; }
Vector Sub(const Point& p, const Point& q) { return Vector{p.x - q.x, p.y - q.y}; }
Vector Scale(const Vector& v, std::int64_t num, std::int64_t den) {
  return Vector{static_cast<std::int32_t>(v.x * num / den), static_cast<std::int32_t>(v.y * num / den)};
}

// One vote of the code-model choice.
struct Vote {
  std::uint32_t model;
  std::uint32_t count;
};

}  // namespace

QRCodeDecoder::QRCodeDecoder(SharedMemoryDistributor& scratch, const QRSettings& settings, QRSharedWorkTable& shared)
    : settings_(settings), shared_(shared), conversion_(settings) {
  Point* mesh = scratch.Take<Point>(kTableCells);
  std::uint16_t* plain = scratch.Take<std::uint16_t>(kTableCells);
  std::uint16_t* lap = scratch.Take<std::uint16_t>(kTableCells);
  bool* modules = scratch.Take<bool>(kTableCells);
  bool* unmasked = scratch.Take<bool>(kTableCells);
  int* sequence = scratch.Take<int>(kTableCells);
  int* mirrored = scratch.Take<int>(kTableCells);
  BitAndLuminance* bits = scratch.Take<BitAndLuminance>(kTableCells);
  unsigned short* e1 = scratch.Take<unsigned short>(CalcErasureIndexSubroutine::kMaxCandidates);
  unsigned short* e2 = scratch.Take<unsigned short>(CalcErasureIndexSubroutine::kMaxCandidates);
  carved_ = mesh != nullptr && plain != nullptr && lap != nullptr && modules != nullptr && unmasked != nullptr &&
            sequence != nullptr && mirrored != nullptr && bits != nullptr && e1 != nullptr && e2 != nullptr;
  if (!carved_) return;
  static_cast<VariableSizeVirtualTable<Point>&>(mesh_) = VariableSizeVirtualTable<Point>::Over(mesh, 256, 256);
  mesh_.fractionBits = 8;
  plainMap_ = CommonLuminanceMap::Over(plain, 256, 256);
  lapMap_ = CommonLuminanceMap::Over(lap, 256, 256);
  modules_ = VariableSizeVirtualTable<bool>::Over(modules, 256, 256);
  unmasked_ = VariableSizeVirtualTable<bool>::Over(unmasked, 256, 256);
  sequence_ = VariableSizeVirtualTable<int>::Over(sequence, 256, 256);
  mirroredSequence_ = VariableSizeVirtualTable<int>::Over(mirrored, 256, 256);
  bits_ = VariableLengthVirtualArray<BitAndLuminance>{bits, 0};
  plainErasures_ = VariableLengthVirtualArray<unsigned short>{e1, 0};
  mirroredErasures_ = VariableLengthVirtualArray<unsigned short>{e2, 0};
}

bool QRCodeDecoder::Start(const GrayImage& image, const Region& region, DecodedLabel& label) {
  if (!carved_) return false;
  const bool readQr = settings_.qrCode.Bool() || settings_.qrCodeAlways.Bool();
  if (!readQr && !settings_.microQr.Bool()) return false;
  const int polarity = settings_.polarity.Enum();
  const bool darkAllowed = polarity == 0 || polarity == 2;
  const bool lightAllowed = polarity == 1 || polarity == 2;
  Region scaled;
  for (int i = 0; i < 4; ++i) scaled.corner[i] = Point{region.corner[i].x * 256, region.corner[i].y * 256};
  Point centre;
  Geometry::CalcCenterPoint(scaled, centre);
  if (searched_.IsIncluded(centre)) return false;
  QRFinderRegion found[3];
  StackInterface<QRFinderRegion> finders = StackInterface<QRFinderRegion>::Over(found, 3);
  bool negative = false;
  if (!finderSearcher_.Start(image, region, darkAllowed, lightAllowed, finders, negative)) return false;
  for (unsigned i = 0; i < finders.Count(); ++i) searched_.stack.Push(finders[i]);  // a full stack records no more
  QRFinderGroup groupStorage[2];
  StackInterface<QRFinderGroup> groups = StackInterface<QRFinderGroup>::Over(groupStorage, 2);
  if (!QRFinderSearcher::CalcFinderPosition(finders, groups)) return false;
  unsigned moduleSize = 0;
  if (!QRFinderRegion::CalcModuleSize(finders, moduleSize)) return false;
  const int result = Start(image, negative, groups, label);
  if (result == 0) return false;
  label.negative = negative;
  if (settings_.quality.Bool() && decodedMap_ != nullptr) {
    long long product = 0;
    int ratio = 0;
    signed char angle = 0;
    BinarizationSubroutine::CalcInnerProduct(*decodedMap_, modules_, product, ratio, angle, 1);
    const long long cells = static_cast<long long>(modules_.columns) * modules_.rows;
    label.tuningResult.valid = true;
    label.tuningResult.rate = static_cast<std::int32_t>(cells > 0 ? product / cells : 0);
    label.tuningResult.ratio = ratio;
    label.tuningResult.angle = angle;
    label.tuningResult.overlapCount = 0;
  }
  return true;
}

int QRCodeDecoder::Start(const GrayImage& image, bool negative, const StackInterface<QRFinderGroup>& groups,
                         DecodedLabel& label) {
  const unsigned ng = groups.Count();
  if (ng == 0) return 0;
  QRCodeVersionReader::Readings readings[2] = {};
  if (ng == 2) {
    const QRFinderGroup& g = groups[1];
    if (versionReader_.Start(image, *g.topLeft, g.topRight, g.bottomLeft, negative, readings[1]) == 0) {
      readings[1] = QRCodeVersionReader::Readings{};
    }
  }
  {
    const QRFinderGroup& g = groups[0];
    if (versionReader_.Start(image, *g.topLeft, g.topRight, g.bottomLeft, negative, readings[0]) == 0) {
      if (ng == 1) return 0;
      readings[0] = QRCodeVersionReader::Readings{};
    }
  }
  Vote votes[6];
  unsigned voteCount = 0;
  auto add = [&](std::uint32_t model, std::uint32_t n) {
    for (unsigned i = 0; i < voteCount; ++i) {
      if (votes[i].model == model) {
        votes[i].count += n;
        return;
      }
    }
    if (voteCount < 6) votes[voteCount++] = Vote{model, n};
  };
  auto weight = [](const QRFormatInformation& p, const QRFormatInformation& m) {
    unsigned c = 3;
    if (p.valid && p.corrected < c) c = p.corrected;
    if (m.valid && m.corrected < c) c = m.corrected;
    return 4 - c;
  };
  const QRCodeVersionReader::Readings& r1 = readings[0];
  const QRCodeVersionReader::Readings& r2 = readings[1];
  if (r1.microMirrored.valid) add(3, 4 - r1.microMirrored.corrected);
  if (r1.microPlain.valid) add(2, 4 - r1.microPlain.corrected);
  if (ng == 2 && (r2.model1Plain.valid || r2.model1Mirrored.valid)) add(4, weight(r2.model1Plain, r2.model1Mirrored));
  if (r1.model1Plain.valid || r1.model1Mirrored.valid) add(0, weight(r1.model1Plain, r1.model1Mirrored));
  if (ng == 2 && (r2.model2Plain.valid || r2.model2Mirrored.valid)) add(5, weight(r2.model2Plain, r2.model2Mirrored));
  if (r1.model2Plain.valid || r1.model2Mirrored.valid) add(1, weight(r1.model2Plain, r1.model2Mirrored));
  if (voteCount == 0) return 0;
  BinaryHeap<Vote> heap(votes, 6, [](const Vote* a, const Vote* b) {
    return static_cast<int>(a->count) - static_cast<int>(b->count);
  });
  for (unsigned i = 0; i < voteCount; ++i) heap.Push();
  while (heap.count > 0) heap.Pop();
  const bool readQr = settings_.qrCode.Bool() || settings_.qrCodeAlways.Bool();
  for (unsigned i = 0; i < voteCount; ++i) {
    const std::uint32_t model = votes[i].model;
    const QRFinderGroup& g = groups[model >= 4 ? 1 : 0];
    const QRCodeVersionReader::Readings& r = readings[model >= 4 ? 1 : 0];
    int result = 0;
    if (model == 2 || model == 3) {
      if (!settings_.microQr.Bool()) return 0;
      const MicroQRFormatInformation& f = model == 2 ? r.microPlain : r.microMirrored;
      if (f.valid) result = DecodeMicroCommonVersions(image, *g.topLeft, negative, model == 3, f.version, f, label);
    } else if (model == 0 || model == 4) {
      if (!readQr) return 0;
      if (r.model1Plain.valid || r.model1Mirrored.valid) {
        const unsigned v = r.model1Plain.valid ? r.model1Plain.version : r.model1Mirrored.version;
        result = DecodeModel1CommonVersions(image, g.topLeft, g.topRight, g.bottomLeft, negative, v, r.model1Plain,
                                            r.model1Mirrored, label);
      }
    } else {
      if (!readQr) return 0;
      if (!r.model2Plain.valid && !r.model2Mirrored.valid) continue;
      const unsigned v = r.model2Plain.valid ? r.model2Plain.version : r.model2Mirrored.version;
      const bool three = g.topRight != nullptr && g.bottomLeft != nullptr;
      if (three && v >= 1 && v <= 6) {
        result = DecodeCurvedModel2VersionOne(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, v,
                                              r.model2Plain, r.model2Mirrored, label);
      }
      if (result == 0 && three && v >= 2 && v <= 6) {
        result = DecodeModel2SmallVersions(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, v, r.model2Plain,
                                           r.model2Mirrored, label);
      }
      if (result == 0 && three && v >= 1 && v <= 6) {
        result = DecodeModel2VersionOne(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, v, r.model2Plain,
                                        r.model2Mirrored, label);
      }
      // The alignment-pattern grid also serves the small versions when the lines through the
      // finders do not.
      if (result == 0) {
        result = DecodeModel2CommonVersions(image, g.topLeft, g.topRight, g.bottomLeft, negative, v, r.model2Plain,
                                            r.model2Mirrored, label);
      }
      // Without version information the estimate rests on the finders' sizes, which a curved
      // label foreshortens: the neighbouring small versions get the curved grid too.
      for (const unsigned w : {v + 1, v - 1}) {
        if (result != 0 || !three || v > 6 || w < 1 || w > 6) continue;
        result = DecodeCurvedModel2VersionOne(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, w,
                                              r.model2Plain, r.model2Mirrored, label);
      }
    }
    if (result != 0) return result;
  }
  return 0;
}

bool QRCodeDecoder::FindAlignment(const GrayImage& image, const Point& predicted, const Vector& ux, const Vector& uy,
                                  bool negative, std::int32_t minContrast, Point& out, std::int32_t& score) const {
  // A 5 x 5 module template: dark centre and outer ring, light ring between.
  auto match = [&](std::int32_t a, std::int32_t b) {  // offsets in 1/256 module
    std::int32_t light = 0, dark = 0;
    for (int y = -2; y <= 2; ++y) {
      for (int x = -2; x <= 2; ++x) {
        const std::int64_t ma = a + x * 256, mb = b + y * 256;
        const Point p{predicted.x + static_cast<std::int32_t>((ux.x * ma + uy.x * mb) / 256),
                      predicted.y + static_cast<std::int32_t>((ux.y * ma + uy.y * mb) / 256)};
        const std::int32_t l = static_cast<std::int32_t>(Luminance(image, p));
        const int ring = (x < 0 ? -x : x) > (y < 0 ? -y : y) ? (x < 0 ? -x : x) : (y < 0 ? -y : y);
        if (ring == 1) {
          light += l;
        } else {
          dark += l;
        }
      }
    }
    const std::int32_t c = light / 8 - dark / 17;
    return negative ? -c : c;
  };
  std::int32_t bestA = 0, bestB = 0, best = -100000;
  for (int b = -7; b <= 7; ++b) {
    for (int a = -7; a <= 7; ++a) {
      const std::int32_t s = match(a * 128, b * 128);
      if (s > best) {
        best = s;
        bestA = a * 128;
        bestB = b * 128;
      }
    }
  }
  const std::int32_t ca = bestA, cb = bestB;
  for (int b = -4; b <= 4; ++b) {
    for (int a = -4; a <= 4; ++a) {
      const std::int32_t s = match(ca + a * 32, cb + b * 32);
      if (s > best) {
        best = s;
        bestA = ca + a * 32;
        bestB = cb + b * 32;
      }
    }
  }
  score = best;
  if (best < minContrast) return false;
  out = Point{predicted.x + static_cast<std::int32_t>((static_cast<std::int64_t>(ux.x) * bestA + static_cast<std::int64_t>(uy.x) * bestB) / 256),
              predicted.y + static_cast<std::int32_t>((static_cast<std::int64_t>(ux.y) * bestA + static_cast<std::int64_t>(uy.y) * bestB) / 256)};
  return true;
}

namespace {

// The projective map of a module rectangle onto an image quadrilateral (corners clockwise from the
// rectangle's top left), kept as integer ratios.
class QuadMap {
 public:
  QuadMap(const Point* p, std::int64_t columns, std::int64_t rows) : u_(columns), v_(rows) {
    const std::int64_t sx = p[0].x - p[1].x + p[2].x - p[3].x, sy = p[0].y - p[1].y + p[2].y - p[3].y;
    const std::int64_t dx1 = p[1].x - p[2].x, dy1 = p[1].y - p[2].y, dx2 = p[3].x - p[2].x, dy2 = p[3].y - p[2].y;
    std::int64_t d = dx1 * dy2 - dx2 * dy1, g = sx * dy2 - dx2 * sy, h = dx1 * sy - sx * dy1;
    if (sx == 0 && sy == 0) {
      d = 1;
      g = h = 0;
    }
    // Common halving keeps the products of the mapping within 64 bits.
    while (Abs(d) >= (1LL << 24) || Abs(g) >= (1LL << 24) || Abs(h) >= (1LL << 24)) {
      d /= 2;
      g /= 2;
      h /= 2;
    }
    ok_ = d != 0;
    ax_ = (p[1].x - p[0].x) * d + g * p[1].x;
    bx_ = (p[3].x - p[0].x) * d + h * p[3].x;
    ay_ = (p[1].y - p[0].y) * d + g * p[1].y;
    by_ = (p[3].y - p[0].y) * d + h * p[3].y;
    cx_ = p[0].x * d;
    cy_ = p[0].y * d;
    g_ = g;
    h_ = h;
    d_ = d;
  }
  // Module (i, j) counted from the rectangle's top left.
  bool Map(std::int64_t i, std::int64_t j, Point& out) const {
    if (!ok_) return false;
    const std::int64_t w = g_ * i * v_ + h_ * j * u_ + d_ * u_ * v_;
    if (w == 0) return false;
    const std::int64_t x = ax_ * i * v_ + bx_ * j * u_ + cx_ * u_ * v_;
    const std::int64_t y = ay_ * i * v_ + by_ * j * u_ + cy_ * u_ * v_;
    out = Point{static_cast<std::int32_t>(x / w), static_cast<std::int32_t>(y / w)};
    return true;
  }

 private:
  static std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }
  std::int64_t u_, v_;
  std::int64_t ax_ = 0, bx_ = 0, cx_ = 0, ay_ = 0, by_ = 0, cy_ = 0, g_ = 0, h_ = 0, d_ = 1;
  bool ok_ = false;
};

}  // namespace

bool QRCodeDecoder::MeshFromCells(const GrayImage& image, const std::int32_t* grid, unsigned cells, unsigned n) {
  if (!mesh_.Reshape(n + 2, n + 2)) return false;
  const int last = static_cast<int>(cells) - 2;  // blocks 0 .. last
  for (int r = -1; r <= static_cast<int>(n); ++r) {
    int bj = 0;
    while (bj < last && r >= grid[bj + 1]) ++bj;
    int bi = 0;
    while (bi <= last) {
      const Cell& a = cells_[bi + bj * kMaxReference];
      const Cell& b = cells_[bi + 1 + bj * kMaxReference];
      const Cell& cc = cells_[bi + 1 + (bj + 1) * kMaxReference];
      const Cell& d = cells_[bi + (bj + 1) * kMaxReference];
      if (!a.placed || !b.placed || !cc.placed || !d.placed) return false;
      const Point corners[4] = {a.point, b.point, cc.point, d.point};
      // Extrapolated cells far off the image mean a wrong reading, and would strain the ratios.
      for (const Point& p : corners) {
        const std::int32_t w = static_cast<std::int32_t>(image.width) * 256, h = static_cast<std::int32_t>(image.height) * 256;
        if (p.x < -w || p.x > 2 * w || p.y < -h || p.y > 2 * h) return false;
      }
      const QuadMap map(corners, grid[bi + 1] - grid[bi], grid[bj + 1] - grid[bj]);
      const int from = bi == 0 ? -1 : grid[bi];
      const int to = bi == last ? static_cast<int>(n) : grid[bi + 1] - 1;
      for (int c = from; c <= to; ++c) {
        Point q;
        if (!map.Map(c - grid[bi], r - grid[bj], q) || !InsideWithBorder(image, q)) return false;
        mesh_.At(static_cast<unsigned>(c + 1), static_cast<unsigned>(r + 1)) = q;
      }
      ++bi;
    }
  }
  return true;
}

bool QRCodeDecoder::BuildModel2Mesh(const GrayImage& image, const QRFinderRegion* tlp, const QRFinderRegion* trp,
                                    const QRFinderRegion* blp, bool negative, unsigned version) {
  if (tlp == nullptr || (trp == nullptr && blp == nullptr) || version < 1 || version > 40) return false;
  const int n = static_cast<int>(4 * version + 17);
  const MiniFinderPositionTable::Entry& e = MiniFinderPositionTable::miniFinderPositionTable[version - 1];
  const int k = e.count;
  const unsigned cells = static_cast<unsigned>(k + 2);
  if (cells > kMaxReference) return false;
  std::int32_t grid[kMaxReference];
  grid[0] = 0;
  for (int i = 0; i < k; ++i) grid[i + 1] = e.position[i];
  grid[k + 1] = n - 1;
  for (Cell& c : cells_) c = Cell{Point{0, 0}, false, false};
  auto cell = [&](int i, int j) -> Cell& { return cells_[i + j * static_cast<int>(kMaxReference)]; };
  auto setFinder = [&](const QRFinderRegion& f, int i, int j) {
    cell(i, j) = Cell{f.region.corner[0], true, true};
    cell(i + 1, j) = Cell{f.region.corner[1], true, true};
    cell(i + 1, j + 1) = Cell{f.region.corner[2], true, true};
    cell(i, j + 1) = Cell{f.region.corner[3], true, true};
  };
  // A missing finder is predicted a quarter turn from the other two.
  QRFinderRegion predicted;
  const QRFinderRegion& tl = *tlp;
  const QRFinderRegion* tr = trp;
  const QRFinderRegion* bl = blp;
  if (tr == nullptr || bl == nullptr) {
    const QRFinderRegion& other = tr != nullptr ? *tr : *bl;
    const Vector d = Sub(other.centre, tl.centre);
    const Vector turn = tr != nullptr ? Vector{-d.y, d.x} : Vector{d.y, -d.x};
    predicted = tl;
    for (int i = 0; i < 4; ++i) {
      predicted.region.corner[i] = Add(tl.region.corner[i], turn);
      predicted.sideMidpoint[i] = Add(tl.sideMidpoint[i], turn);
    }
    predicted.centre = Add(tl.centre, turn);
    if (tr == nullptr) {
      tr = &predicted;
    } else {
      bl = &predicted;
    }
  }
  setFinder(tl, 0, 0);
  setFinder(*tr, k, 0);
  setFinder(*bl, 0, k);
  const std::int32_t minContrast = tl.measure * 2 / 5;
  std::int32_t cellScore = 0;
  auto search = [&](int i, int j, const Vector& ux, const Vector& uy) {
    Point found;
    cellScore = 0;
    if (version >= 2 && FindAlignment(image, cell(i, j).point, ux, uy, negative, minContrast, found, cellScore)) {
      cell(i, j).point = found;
      cell(i, j).reliable = true;
    }
  };
  auto perModule = [](const Point& p, const Point& q, int modules) { return Scale(Sub(q, p), 1, modules); };
  if (version == 1) {
    // The virtual cell at (14, 14): where the inner edges of the two far finders meet.
    Line a, b;
    Geometry::CalcLine(tr->region.corner[0], tr->region.corner[3], a);
    Geometry::CalcLine(bl->region.corner[0], bl->region.corner[1], b);
    Point x;
    if (!Geometry::CalcCrossPoint(a, b, x)) return false;
    cell(2, 2) = Cell{x, true, false};
  } else {
    if (k >= 3) {
      // A projective map over the finders' inner corners and the far alignment pattern's likely
      // place predicts every pattern; each prediction moves with the patterns found beside it.
      Line a, b;
      Geometry::CalcLine(tr->region.corner[0], tr->region.corner[3], a);
      Geometry::CalcLine(bl->region.corner[0], bl->region.corner[1], b);
      Point far;
      if (!Geometry::CalcCrossPoint(a, b, far)) return false;
      // A second pass starts from the far pattern when the first found it, for the patterns the
      // first prediction missed.
      for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) {
        if (!cell(k, k).reliable) break;
        far = cell(k, k).point;
      }
      const Point quadCorners[4] = {cell(1, 1).point, cell(k, 1).point, far, cell(1, k).point};
      const int span = grid[k] - grid[1];
      const QuadMap quad(quadCorners, span, span);
      auto predict = [&](int i, int j) {
        Point p{0, 0};
        quad.Map(grid[i] - grid[1], grid[j] - grid[1], p);
        return p;
      };
      for (int sum = 3; sum <= 2 * k; ++sum) {
        for (int i = 1; i <= k; ++i) {
          const int j = sum - i;
          if (j < 1 || j > k || (i == 1 && j == 1) || (i == k && j == 1) || (i == 1 && j == k)) continue;
          if (pass == 1 && cell(i, j).reliable) {
            // Found more than a module and a half off the map through four measured corners:
            // something else than the pattern answered the search.
            const Point q = predict(i, j);
            if (2 * Geometry::CalcEuclideanDistance(q, cell(i, j).point) <= 3 * tl.ModulePitch()) continue;
          }
          Point p = predict(i, j);
          std::int64_t ox = 0, oy = 0, count = 0;
          static const int kNeighbour[3][2] = {{-1, 0}, {0, -1}, {-1, -1}};
          for (const auto& d : kNeighbour) {
            const int ni = i + d[0], nj = j + d[1];
            if (ni < 1 || nj < 1 || !cell(ni, nj).reliable) continue;
            const Point q = predict(ni, nj);
            ox += cell(ni, nj).point.x - q.x;
            oy += cell(ni, nj).point.y - q.y;
            ++count;
          }
          if (count > 0) p = Point{p.x + static_cast<std::int32_t>(ox / count), p.y + static_cast<std::int32_t>(oy / count)};
          const Vector ux = perModule(predict(i - 1, j), predict(i, j), grid[i] - grid[i - 1]);
          const Vector uy = perModule(predict(i, j - 1), predict(i, j), grid[j] - grid[j - 1]);
          cell(i, j) = Cell{p, true, false};
          search(i, j, ux, uy);
          if (pass == 1 && cell(i, j).reliable &&
              2 * Geometry::CalcEuclideanDistance(p, cell(i, j).point) > 3 * tl.ModulePitch()) {
            cell(i, j) = Cell{p, true, false};
          }
        }
      }
      }
    }
    for (int s = 4; k == 2 && s <= 2 * k; ++s) {
      for (int i = 2; i <= k; ++i) {
        const int j = s - i;
        if (j < 2 || j > k) continue;
        const Cell& up = cell(i, j - 1);
        const Cell& left = cell(i - 1, j);
        const Cell& diag = cell(i - 1, j - 1);
        cell(i, j) = Cell{Add(up.point, Sub(left.point, diag.point)), true, false};
        const Vector ux = perModule(diag.point, up.point, grid[i] - grid[i - 1]);
        const Vector uy = perModule(diag.point, left.point, grid[j] - grid[j - 1]);
        search(i, j, ux, uy);
        if (k == 2) {
          // One alignment pattern: also where the inner edges of the two far finders meet, which
          // keeps perspective; the better match wins.
          Line a, b;
          Geometry::CalcLine(tr->region.corner[0], tr->region.corner[3], a);
          Geometry::CalcLine(bl->region.corner[0], bl->region.corner[1], b);
          Point x, found;
          std::int32_t score = 0;
          if (Geometry::CalcCrossPoint(a, b, x) &&
              FindAlignment(image, x, ux, uy, negative, minContrast, found, score) && score > cellScore) {
            cell(i, j) = Cell{found, true, true};
          } else if (!cell(i, j).reliable && Geometry::CalcCrossPoint(a, b, x)) {
            cell(i, j).point = x;
          }
        }
      }
    }
  }
  // An alignment pattern that was not found, or found more than half a module away from where the
  // others of its row and column put it, takes the crossing of the lines fitted through the
  // measured cells of its column and of its row.
  if (version >= 7) {
    const std::int64_t pitch = tl.ModulePitch();
    for (int j = 1; j <= k; ++j) {
      for (int i = 1; i <= k; ++i) {
        if ((i == 1 && j == 1) || (i == k && j == 1) || (i == 1 && j == k)) continue;
        Point column[kMaxReference], row[kMaxReference];
        unsigned nc = 0, nr = 0;
        for (int t = 0; t <= k + 1; ++t) {
          if (t != j && cell(i, t).reliable) column[nc++] = cell(i, t).point;
          if (t != i && cell(t, j).reliable) row[nr++] = cell(t, j).point;
        }
        if (nc < 2 || nr < 2) continue;
        Line lc, lr;
        ArrayIterator<Point> ic = ArrayIterator<Point>::Forward(column, column + nc - 1);
        ArrayIterator<Point> ir = ArrayIterator<Point>::Forward(row, row + nr - 1);
        Geometry::CalcLine(ic, lc, -1);
        Geometry::CalcLine(ir, lr, -1);
        Point x;
        if (!Geometry::CalcCrossPoint(lc, lr, x)) continue;
        if (!cell(i, j).reliable || 2 * Geometry::CalcEuclideanDistance(x, cell(i, j).point) > pitch) {
          cell(i, j).point = x;
          cell(i, j).reliable = false;
        }
      }
    }
  }
  // The outer rows and columns of the reference grid, six modules beyond the outer alignment lines.
  auto extrapolate = [&](const Cell& nearCell, const Cell& farCell, int num, int den) {
    return Cell{Add(nearCell.point, Scale(Sub(nearCell.point, farCell.point), num, den)), true, false};
  };
  const int kk = k + 1;
  for (int i = 2; i < k; ++i) {
    cell(i, 0) = extrapolate(cell(i, 1), cell(i, 2), grid[1] - grid[0], grid[2] - grid[1]);
    cell(0, i) = extrapolate(cell(1, i), cell(2, i), grid[1] - grid[0], grid[2] - grid[1]);
  }
  for (int i = 2; i <= k; ++i) {
    cell(i, kk) = extrapolate(cell(i, k), cell(i, k - 1), grid[kk] - grid[k], grid[k] - grid[k - 1]);
    cell(kk, i) = extrapolate(cell(k, i), cell(k - 1, i), grid[kk] - grid[k], grid[k] - grid[k - 1]);
  }
  cell(kk, kk) = extrapolate(cell(kk, k), cell(kk, k - 1), grid[kk] - grid[k], grid[k] - grid[k - 1]);
  return MeshFromCells(image, grid, cells, static_cast<unsigned>(n));
}

bool QRCodeDecoder::Binarize(const GrayImage& image, unsigned n, bool negative, bool laplacian) {
  CommonLuminanceMap& map = laplacian ? lapMap_ : plainMap_;
  if (!map.Reshape(mesh_.columns, mesh_.rows)) return false;
  for (unsigned y = 0; y < mesh_.rows; ++y) {
    for (unsigned x = 0; x < mesh_.columns; ++x) {
      const Point& p = mesh_.At(x, y);
      if (!InsideWithBorder(image, p)) return false;
      map.At(x, y) = static_cast<std::uint16_t>(laplacian ? GeometryEx::GetLapLuminance(image, p, 8)
                                                          : GeometryEx::GetLuminance(image, p, 8));
    }
  }
  const Rectangle inner{1, 1, static_cast<std::int32_t>(mesh_.columns) - 2, static_cast<std::int32_t>(mesh_.rows) - 2};
  if (!binarization_.Start(image, map, inner, shared_, Vector{5, 5}, negative, modules_)) return false;
  decodedMap_ = &map;
  return modules_.columns == n && modules_.rows == n;
}

bool QRCodeDecoder::DecodeModel2MeshPart(unsigned version, const QRFormatInformation& plain,
                                         const QRFormatInformation& mirrored, bool& mirroredOut) {
  if (plain.valid) {
    mirroredOut = false;
    Masking(false, plain.mask, modules_, unmasked_);
    if (CalcDataStream(false, sequence_, unmasked_, sequenceCount_, stream_)) {
      const bool ok = usePlainErasures_ ? CorrectDataStreamModel2(version, plain, plainErasures_, stream_)
                                        : CorrectDataStreamModel2(version, plain, stream_);
      if (ok) {
        decodedMask_ = plain.mask;
        decodedWord_ = plain.word;
        return true;
      }
    }
  }
  if (mirrored.valid) {
    mirroredOut = true;
    Masking(true, mirrored.mask, modules_, unmasked_);
    if (!CalcDataStream(true, mirroredSequence_, unmasked_, mirroredCount_, stream_)) return false;
    const bool ok = useMirroredErasures_ ? CorrectDataStreamModel2(version, mirrored, mirroredErasures_, stream_)
                                         : CorrectDataStreamModel2(version, mirrored, stream_);
    if (ok) {
      decodedMask_ = mirrored.mask;
      decodedWord_ = mirrored.word;
    }
    return ok;
  }
  return false;
}

int QRCodeDecoder::DecodeModel2Mesh(const GrayImage& image, unsigned version, const QRFormatInformation& plain,
                                    const QRFormatInformation& mirrored, bool negative, bool erasures,
                                    bool& mirroredOut) {
  if (!plain.valid && !mirrored.valid) return 0;
  const unsigned n = QRSymbolSize(QRModel::kModel2, version);
  if (!Binarize(image, n, negative, false)) return 0;
  if (plain.valid && !dataSequence.StartForModel2(version, plain, sequence_, sequenceCount_)) return 0;
  if (mirrored.valid && !dataSequence.StartForModel2(version, mirrored, mirroredSequence_, mirroredCount_)) return 0;
  usePlainErasures_ = useMirroredErasures_ = false;
  if (erasures && useErasureCandidates) {
    if (plain.valid && CalcBitAndLuminance(sequence_, modules_, plainMap_, sequenceCount_, false, bits_, kTableCells)) {
      usePlainErasures_ = erasureIndex.Start(negative, bits_, plainErasures_);
    }
    if (mirrored.valid &&
        CalcBitAndLuminance(mirroredSequence_, modules_, plainMap_, mirroredCount_, true, bits_, kTableCells)) {
      useMirroredErasures_ = erasureIndex.Start(negative, bits_, mirroredErasures_);
    }
  }
  if (!DecodeModel2MeshPart(version, plain, mirrored, mirroredOut)) {
    if (!Binarize(image, n, negative, true)) return 0;
    if (!DecodeModel2MeshPart(version, plain, mirrored, mirroredOut)) return 0;
  }
  return 1;
}

void QRCodeDecoder::IdealTable(QRModel model, unsigned version, unsigned mask, bool mirrored, bool negative) {
  // The symbol redrawn from the corrected codewords, dark = true while drawing.
  const VariableSizeVirtualTable<int>& seq = mirrored && model != QRModel::kMicro ? mirroredSequence_ : sequence_;
  const int n = static_cast<int>(modules_.columns);
  static const unsigned kMicroMask[4] = {1, 4, 6, 7};
  const unsigned m = model == QRModel::kMicro ? kMicroMask[mask & 3] : mask;
  auto put = [&](int x, int y, bool dark) {
    if (x < 0 || y < 0 || x >= n || y >= n) return;
    modules_.At(static_cast<unsigned>(mirrored ? y : x), static_cast<unsigned>(mirrored ? x : y)) = dark;
  };
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int b = seq.At(static_cast<unsigned>(x), static_cast<unsigned>(y));
      const bool bit = b >= 0 && static_cast<unsigned>(b) / 8 < DataStreamForQRCode::kCapacity &&
                       (stream_.codewords[b / 8] & (0x80u >> (b % 8))) != 0;
      put(x, y, bit != MaskCondition(m, static_cast<unsigned>(y), static_cast<unsigned>(x)));
    }
  }
  auto finder = [&](int x0, int y0) {
    for (int dy = -1; dy <= 7; ++dy) {
      for (int dx = -1; dx <= 7; ++dx) {
        const int ax = dx - 3 < 0 ? 3 - dx : dx - 3, ay = dy - 3 < 0 ? 3 - dy : dy - 3;
        const int ring = ax > ay ? ax : ay;
        put(x0 + dx, y0 + dy, ring != 2 && ring <= 3);
      }
    }
  };
  std::uint16_t word = 0;
  if (model == QRModel::kMicro) {
    finder(0, 0);
    for (int i = 8; i < n; ++i) {
      put(i, 0, i % 2 == 0);
      put(0, i, i % 2 == 0);
    }
    QRFormatCodes::CalcMicroFormatPattern(decodedWord_, word);
    for (int i = 0; i < 8; ++i) put(1 + i, 8, (word >> (14 - i)) & 1);
    for (int i = 0; i < 7; ++i) put(8, 7 - i, (word >> (6 - i)) & 1);
  } else {
    finder(0, 0);
    finder(n - 7, 0);
    finder(0, n - 7);
    for (int i = 8; i < n - 8; ++i) {
      put(i, 6, i % 2 == 0);
      put(6, i, i % 2 == 0);
    }
    if (model == QRModel::kModel2) {
      QRFormatCodes::CalcModel2FormatPattern(decodedWord_, word);
    } else {
      QRFormatCodes::CalcModel1FormatPattern(decodedWord_, word);
    }
    static const int kUpper[8] = {0, 1, 2, 3, 4, 5, 7, 8}, kLeft[8] = {8, 7, 5, 4, 3, 2, 1, 0};
    for (int i = 0; i < 8; ++i) {
      put(kUpper[i], 8, (word >> (14 - i)) & 1);
      put(8, kLeft[i], (word >> (7 - i)) & 1);
      put(n - 8 + i, 8, (word >> (7 - i)) & 1);
    }
    for (int i = 0; i < 7; ++i) put(8, n - 1 - i, (word >> (14 - i)) & 1);
    put(8, n - 8, true);
    if (model == QRModel::kModel2) {
      const MiniFinderPositionTable::Entry& e = MiniFinderPositionTable::miniFinderPositionTable[version - 1];
      const int last = e.count - 1;
      for (int i = 0; version >= 2 && i <= last; ++i) {
        for (int j = 0; j <= last; ++j) {
          if ((i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0)) continue;
          for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
              const int ring = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy) ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
              put(e.position[i] + dx, e.position[j] + dy, ring != 1);
            }
          }
        }
      }
      std::uint32_t bits = 0;
      if (QRFormatCodes::CalcModel2VersionBits(version, bits)) {
        for (int i = 0; i < 18; ++i) {
          put(n - 11 + i % 3, i / 3, (bits >> i) & 1);
          put(i / 3, n - 11 + i % 3, (bits >> i) & 1);
        }
      }
    } else {
      for (int start = version % 2 == 0 ? 13 : 17; start + 4 <= n - 2; start += 8) {
        for (int k = start; k < start + 4; ++k) {
          put(k, n - 2, false);
          put(k, n - 1, true);
          put(n - 2, k, false);
          put(n - 1, k, true);
        }
      }
      put(n - 2, n - 2, false);
      put(n - 1, n - 2, false);
      put(n - 2, n - 1, false);
      put(n - 1, n - 1, true);
    }
  }
  // In the image's sense: true where the module shows light.
  for (unsigned i = 0; i < modules_.size; ++i) modules_.data[i] = modules_.data[i] == negative;
}

void QRCodeDecoder::CalcCodeRegion(bool mirrored, Region& region) const {
  const unsigned w = mesh_.columns, h = mesh_.rows;
  auto mid = [&](unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
    Point p;
    Geometry::CalcCenterPoint(mesh_.At(x0, y0), mesh_.At(x1, y1), p);
    return Point{p.x / 256, p.y / 256};
  };
  region.corner[0] = mid(0, 0, 1, 1);
  region.corner[1] = mid(w - 1, 0, w - 2, 1);
  region.corner[2] = mid(w - 1, h - 1, w - 2, h - 2);
  region.corner[3] = mid(0, h - 1, 1, h - 2);
  if (mirrored) {
    const Point t = region.corner[1];
    region.corner[1] = region.corner[3];
    region.corner[3] = t;
  }
}

int QRCodeDecoder::Finish(QRModel model, unsigned version, bool mirrored, bool negative, DecodedLabel& label) {
  const unsigned dataCount = stream_.count;
  if (conversion_.Start(model, version, VirtualArray<std::uint16_t>{stream_.codewords, dataCount}, label) == 0) {
    return 0;
  }
  CalcCodeRegion(mirrored, label.region);
  IdealTable(model, version, decodedMask_, mirrored, negative);
  return 1;
}

bool QRCodeDecoder::FlatMesh(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion& tr,
                             const QRFinderRegion& bl, unsigned n) {
  // The symbol taken as flat: its outer rows and columns as lines through the finders' side
  // middles, the far ones in the pencil of the near finder's two sides.
  Line row0, row6, column0, column6, rowLast, columnLast;
  Geometry::CalcLine(tl.sideMidpoint[0], tr.sideMidpoint[0], row0);
  Geometry::CalcLine(tl.sideMidpoint[2], tr.sideMidpoint[2], row6);
  Geometry::CalcLine(tl.sideMidpoint[3], bl.sideMidpoint[3], column0);
  Geometry::CalcLine(tl.sideMidpoint[1], bl.sideMidpoint[1], column6);
  if (!Geometry::CalcDividingLine(column0, column6, tr.sideMidpoint[1], columnLast) ||
      !Geometry::CalcDividingLine(row0, row6, bl.sideMidpoint[2], rowLast)) {
    return false;
  }
  Point corner[4];
  if (!Geometry::CalcCrossPoint(row0, column0, corner[0]) || !Geometry::CalcCrossPoint(row0, columnLast, corner[1]) ||
      !Geometry::CalcCrossPoint(rowLast, columnLast, corner[2]) || !Geometry::CalcCrossPoint(rowLast, column0, corner[3])) {
    return false;
  }
  for (Cell& c : cells_) c = Cell{Point{0, 0}, false, false};
  cells_[0] = Cell{corner[0], true, true};
  cells_[1] = Cell{corner[1], true, true};
  cells_[1 + kMaxReference] = Cell{corner[2], true, false};
  cells_[kMaxReference] = Cell{corner[3], true, true};
  const std::int32_t grid[2] = {0, static_cast<std::int32_t>(n) - 1};
  return MeshFromCells(image, grid, 2, n);
}

int QRCodeDecoder::DecodeModel2VersionOne(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion& tr,
                                          const QRFinderRegion& bl, bool negative, unsigned version,
                                          const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                          DecodedLabel& label) {
  if (!FlatMesh(image, tl, tr, bl, QRSymbolSize(QRModel::kModel2, version))) return 0;
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) return 0;
  lastFamily = 1;
  return Finish(QRModel::kModel2, version, mirroredOut, negative, label);
}

bool QRCodeDecoder::DecodeModel1MeshPart(unsigned version, const QRFormatInformation& plain,
                                         const QRFormatInformation& mirrored, bool& mirroredOut) {
  for (int pass = 0; pass < 2; ++pass) {
    const bool m = pass == 1;
    const QRFormatInformation& f = m ? mirrored : plain;
    if (!f.valid) continue;
    mirroredOut = m;
    Masking(m, f.mask, modules_, unmasked_);
    if (!CalcDataStream(m, m ? mirroredSequence_ : sequence_, unmasked_, m ? mirroredCount_ : sequenceCount_, stream_)) {
      continue;
    }
    if (CorrectDataStreamModel1(version, f, stream_)) {
      decodedMask_ = f.mask;
      decodedWord_ = f.word;
      return true;
    }
  }
  return false;
}

int QRCodeDecoder::DecodeModel1CommonVersions(const GrayImage& image, const QRFinderRegion* tl, const QRFinderRegion* tr,
                                              const QRFinderRegion* bl, bool negative, unsigned version,
                                              const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                              DecodedLabel& label) {
  if (tl == nullptr || (tr == nullptr && bl == nullptr) || version < 1 || version > 14) return 0;
  if (!plain.valid && !mirrored.valid) return 0;
  // A missing finder is predicted a quarter turn from the other two.
  QRFinderRegion predicted = *tl;
  const QRFinderRegion& other = tr != nullptr ? *tr : *bl;
  if (tr == nullptr || bl == nullptr) {
    const Vector d = Sub(other.centre, tl->centre);
    const Vector turn = tr != nullptr ? Vector{-d.y, d.x} : Vector{d.y, -d.x};
    for (int i = 0; i < 4; ++i) {
      predicted.region.corner[i] = Add(tl->region.corner[i], turn);
      predicted.sideMidpoint[i] = Add(tl->sideMidpoint[i], turn);
    }
    predicted.centre = Add(tl->centre, turn);
  }
  const unsigned n = QRSymbolSize(QRModel::kModel1, version);
  if (!FlatMesh(image, *tl, tr != nullptr ? *tr : predicted, bl != nullptr ? *bl : predicted, n)) return 0;
  if (plain.valid && !dataSequence.StartForModel1(version, plain, sequence_, sequenceCount_)) return 0;
  if (mirrored.valid && !dataSequence.StartForModel1(version, mirrored, mirroredSequence_, mirroredCount_)) return 0;
  bool mirroredOut = false;
  bool ok = false;
  for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
    if (!Binarize(image, n, negative, attempt == 1)) return 0;
    ok = DecodeModel1MeshPart(version, plain, mirrored, mirroredOut);
  }
  if (!ok) return 0;
  lastFamily = 4;
  return Finish(QRModel::kModel1, version, mirroredOut, negative, label);
}

namespace {

// Cosine of the angle between two vectors in 16.16 fixed point.
std::int64_t Cosine(const Vector& a, const Vector& b) {
  const std::int64_t la = Geometry::CalcEuclideanDistance(a), lb = Geometry::CalcEuclideanDistance(b);
  if (la == 0 || lb == 0) return 0;
  const std::int64_t dot = static_cast<std::int64_t>(a.x) * b.x + static_cast<std::int64_t>(a.y) * b.y;
  return dot * 65536 / (la * lb);
}

}  // namespace

bool QRCodeDecoder::BuildCurvedMesh(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion& tr,
                                    const QRFinderRegion& bl, bool negative, unsigned version) {
  const int n = static_cast<int>(4 * version + 17);
  // Bent along the rows when the two upper finders' lower edges disagree more than the two left
  // finders' right edges.
  const bool rows = Cosine(Sub(tl.region.corner[2], tl.region.corner[3]), Sub(tr.region.corner[2], tr.region.corner[3])) <
                    Cosine(Sub(tl.region.corner[2], tl.region.corner[1]), Sub(bl.region.corner[2], bl.region.corner[1]));
  // Working in the frame where the bend runs along the rows: a finder's corner (a, b) and side
  // middles exchange their axes for a bend along the columns.
  auto corner = [rows](const QRFinderRegion& f, int k) {
    static const int kSwap[4] = {0, 3, 2, 1};
    return f.region.corner[rows ? k : kSwap[k]];
  };
  auto side = [rows](const QRFinderRegion& f, int k) {
    static const int kSwap[4] = {3, 2, 1, 0};
    return f.sideMidpoint[rows ? k : kSwap[k]];
  };
  const QRFinderRegion& right = rows ? tr : bl;  // the finder beyond the bent direction
  const QRFinderRegion& below = rows ? bl : tr;
  Line row0, row6, rowA, col0, col6, colA;
  Geometry::CalcLine(corner(tl, 1), corner(right, 0), row0);
  Geometry::CalcLine(corner(tl, 2), corner(right, 3), row6);
  Geometry::CalcLine(side(tl, 3), side(below, 3), col0);
  Geometry::CalcLine(side(tl, 1), side(below, 1), col6);
  if (!Geometry::CalcDividingLine(row0, row6, corner(below, 1), rowA) ||
      !Geometry::CalcDividingLine(col0, col6, side(right, 3), colA)) {
    return false;
  }
  Point far;
  if (!Geometry::CalcCrossPoint(colA, rowA, far)) return false;
  if (version >= 2) {
    const Vector ux = Scale(Sub(tr.region.corner[3], tl.region.corner[2]), 1, n - 13);
    const Vector uy = Scale(Sub(bl.region.corner[1], tl.region.corner[2]), 1, n - 13);
    std::int32_t score = 0;
    FindAlignment(image, far, ux, uy, negative, (tr.measure + bl.measure) / 5, far, score);
  }
  // The far lines again through the alignment cell, and the outer ones in their pencils.
  Line colLast, rowLast, axisTop, axisBottom, axis;
  Geometry::CalcLine(side(right, 3), far, colA);
  Geometry::CalcLine(corner(below, 1), far, rowA);
  if (!Geometry::CalcDividingLine(col6, colA, side(right, 1), colLast) ||
      !Geometry::CalcDividingLine(row6, rowA, corner(below, 2), rowLast)) {
    return false;
  }
  Point farLast, lastFar, lastLast;
  if (!Geometry::CalcCrossPoint(colA, rowLast, farLast)) return false;
  Geometry::CalcLine(corner(right, 0), corner(right, 1), axisTop);
  Geometry::CalcLine(corner(right, 3), corner(right, 2), axisBottom);
  if (!Geometry::CalcCenterLine(axisTop, axisBottom, axis)) return false;
  Line through = axis;
  through.MoveTo(far);
  if (!Geometry::CalcCrossPoint(colLast, through, lastFar)) return false;
  through = axis;
  through.MoveTo(farLast);
  if (!Geometry::CalcCrossPoint(colLast, through, lastLast)) return false;
  // The 4 x 4 table (column index along the bend), written back in the symbol's own axes.
  Point t[4][4];  // [row][column] in the working frame
  const QRFinderRegion* f[3] = {&tl, &right, &below};
  for (int k = 0; k < 4; ++k) {
    const int ci = (k == 1 || k == 2) ? 1 : 0, ri = k >= 2 ? 1 : 0;
    t[ri][ci] = corner(*f[0], k);
    t[ri][ci + 2] = corner(*f[1], k);
    t[ri + 2][ci] = corner(*f[2], k);
  }
  t[2][2] = far;
  t[3][2] = farLast;
  t[2][3] = lastFar;
  t[3][3] = lastLast;
  const int grid4[4] = {0, 6, n - 7, n - 1};
  if (version == 1) {
    for (Cell& c : cells_) c = Cell{Point{0, 0}, false, false};
    for (int j = 0; j < 4; ++j) {
      for (int i = 0; i < 4; ++i) cells_[(rows ? i : j) + (rows ? j : i) * kMaxReference] = Cell{t[j][i], true, true};
    }
    return MeshFromCells(image, grid4, 4, static_cast<unsigned>(n));
  }
  // A middle column across the bend, then fitted to the timing row: its middle may bow by up to
  // two modules either way.
  Point u[4][5];
  for (int j = 0; j < 4; ++j) {
    u[j][0] = t[j][0];
    u[j][1] = t[j][1];
    Geometry::CalcCenterPoint(t[j][1], t[j][2], u[j][2]);
    u[j][3] = t[j][2];
    u[j][4] = t[j][3];
  }
  const Vector left = Sub(u[2][1], u[1][1]), rightEdge = Sub(u[2][3], u[1][3]);
  const Vector across = Scale(Vector{left.x + rightEdge.x, left.y + rightEdge.y}, 1, n - 13);  // two modules
  const int timing = n - 12, h = timing / 2;
  std::int64_t best = 0;
  int bestStep = 0;
  for (int step = -8; step <= 8; ++step) {
    const Point bend = Add(u[1][2], Scale(across, step, 8));
    if (!InsideWithBorder(image, bend)) return false;
    std::int64_t score = 0;
    for (int i = 0; i < timing; ++i) {
      Point p;
      if (i < h) {
        Geometry::CalcDividingPoint(h - i, u[1][1], i, bend, p);
      } else {
        Geometry::CalcDividingPoint(timing - 1 - i, bend, i - h, u[1][3], p);
      }
      const std::int64_t l = Luminance(image, p);
      score += i % 2 == 0 ? -l : l;  // module 6, the first, is dark
    }
    if (negative) score = -score;
    if (step == -8 || score > best) {
      best = score;
      bestStep = step;
    }
  }
  const Vector shift = Scale(across, bestStep, 8);
  for (int j = 0; j < 4; ++j) u[j][2] = Add(u[j][2], shift);
  const int grid5[5] = {0, 6, (n - 1) / 2, n - 7, n - 1};
  for (Cell& c : cells_) c = Cell{Point{0, 0}, false, false};
  // Rows of the working frame: 0, 6, N - 7, N - 1; columns: the five above.
  std::int32_t grid[kMaxReference];
  for (int i = 0; i < 5; ++i) grid[i] = grid5[i];
  if (rows) {
    // Build a 5 x 5 table by inserting a middle row halfway between rows 6 and N - 7.
    for (int i = 0; i < 5; ++i) {
      Point mid;
      Geometry::CalcCenterPoint(u[1][i], u[2][i], mid);
      const Point column[5] = {u[0][i], u[1][i], mid, u[2][i], u[3][i]};
      for (int j = 0; j < 5; ++j) cells_[i + j * kMaxReference] = Cell{column[j], true, true};
    }
  } else {
    for (int i = 0; i < 5; ++i) {
      Point mid;
      Geometry::CalcCenterPoint(u[1][i], u[2][i], mid);
      const Point column[5] = {u[0][i], u[1][i], mid, u[2][i], u[3][i]};
      for (int j = 0; j < 5; ++j) cells_[j + i * kMaxReference] = Cell{column[j], true, true};
    }
  }
  return MeshFromCells(image, grid, 5, static_cast<unsigned>(n));
}

int QRCodeDecoder::DecodeCurvedModel2VersionOne(const GrayImage& image, const QRFinderRegion& tl,
                                                const QRFinderRegion& tr, const QRFinderRegion& bl, bool negative,
                                                unsigned version, const QRFormatInformation& plain,
                                                const QRFormatInformation& mirrored, DecodedLabel& label) {
  if (version < 1 || version > 6 || !BuildCurvedMesh(image, tl, tr, bl, negative, version)) return 0;
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) return 0;
  lastFamily = 6;
  return Finish(QRModel::kModel2, version, mirroredOut, negative, label);
}

int QRCodeDecoder::DecodeModel2SmallVersions(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion& tr,
                                             const QRFinderRegion& bl, bool negative, unsigned version,
                                             const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                             DecodedLabel& label) {
  if (version < 2 || version > 6) return 0;
  const int n = static_cast<int>(4 * version + 17);
  // The alignment pattern first, from the finders' inner corners.
  Point predicted;
  {
    Line a, b;
    Geometry::CalcLine(tr.region.corner[0], tr.region.corner[3], a);
    Geometry::CalcLine(bl.region.corner[0], bl.region.corner[1], b);
    if (!Geometry::CalcCrossPoint(a, b, predicted)) return 0;
  }
  const Vector ux = Scale(Sub(tr.region.corner[3], tl.region.corner[2]), 1, n - 13);
  const Vector uy = Scale(Sub(bl.region.corner[1], tl.region.corner[2]), 1, n - 13);
  Point alignment = predicted;
  std::int32_t score = 0;
  FindAlignment(image, predicted, ux, uy, negative, tl.measure * 2 / 5, alignment, score);
  // Rows and columns as lines through the finders' side middles and the alignment pattern.
  Line row[4], column[4], middle;
  Geometry::CalcLine(tl.sideMidpoint[0], tr.sideMidpoint[0], row[0]);
  Geometry::CalcLine(tl.sideMidpoint[2], tr.sideMidpoint[2], row[1]);
  Geometry::CalcLine(bl.sideMidpoint[0], alignment, row[2]);
  if (!Geometry::CalcCenterLine(row[0], row[1], middle) ||
      !Geometry::CalcDividingLine(middle, row[2], bl.sideMidpoint[2], row[3])) {
    return 0;
  }
  Geometry::CalcLine(tl.sideMidpoint[3], bl.sideMidpoint[3], column[0]);
  Geometry::CalcLine(tl.sideMidpoint[1], bl.sideMidpoint[1], column[1]);
  Geometry::CalcLine(tr.sideMidpoint[3], alignment, column[2]);
  if (!Geometry::CalcCenterLine(column[0], column[1], middle) ||
      !Geometry::CalcDividingLine(middle, column[2], tr.sideMidpoint[1], column[3])) {
    return 0;
  }
  for (Cell& c : cells_) c = Cell{Point{0, 0}, false, false};
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      Cell& c = cells_[i + j * static_cast<int>(kMaxReference)];
      c.placed = c.reliable = true;
      if (i == 2 && j == 2) {
        c.point = alignment;
      } else if (!Geometry::CalcCrossPoint(column[i], row[j], c.point)) {
        return 0;
      }
    }
  }
  const std::int32_t grid[4] = {0, 6, n - 7, n - 1};
  if (!MeshFromCells(image, grid, 4, static_cast<unsigned>(n))) return 0;
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) {
    const unsigned steps = mesh_.columns - 14;
    if (timing_.Start(image, Point{7, 7}, steps, false, Point{7, 7}, steps, false, negative, mesh_) == 0) return 0;
    if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) return 0;
  }
  lastFamily = 5;
  return Finish(QRModel::kModel2, version, mirroredOut, negative, label);
}

int QRCodeDecoder::DecodeModel2CommonVersions(const GrayImage& image, const QRFinderRegion* tl, const QRFinderRegion* tr,
                                              const QRFinderRegion* bl, bool negative, unsigned version,
                                              const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                              DecodedLabel& label) {
  if (version < 1 || version > 40) return 0;
  if (!BuildModel2Mesh(image, tl, tr, bl, negative, version)) return 0;
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, true, mirroredOut) == 0) {
    // Refit the mesh to both timing patterns and try once more.
    const unsigned steps = mesh_.columns - 14;
    if (timing_.Start(image, Point{7, 7}, steps, false, Point{7, 7}, steps, false, negative, mesh_) == 0) return 0;
    if (DecodeModel2Mesh(image, version, plain, mirrored, negative, true, mirroredOut) == 0) return 0;
  }
  lastFamily = 2;
  return Finish(QRModel::kModel2, version, mirroredOut, negative, label);
}

bool QRCodeDecoder::AdjustForTimingPattern(const GrayImage& image, const Point& start, Point& end, bool negative,
                                           unsigned version) const {
  const int n = static_cast<int>(2 * version + 9);
  const Vector s{(end.x - start.x) / static_cast<std::int32_t>(16 * version + 64),
                 (end.y - start.y) / static_cast<std::int32_t>(16 * version + 64)};
  const Vector across{s.y, -s.x};
  std::int64_t best = INT32_MIN;
  Point bestEnd = end;
  int bestOffset = 0;
  bool any = false;
  for (int m = 4; m >= -4; --m) {
    for (int i = -4; i <= 4; ++i) {
      const Point e{end.x + i * s.x + m * across.x, end.y + i * s.y + m * across.y};
      if (!InsideWithBorder(image, start) || !InsideWithBorder(image, e)) continue;
      std::int64_t sum = 0;
      for (int k = 7; k < n; ++k) {
        Point p;
        Geometry::CalcDividingPoint(n - 1 - k, start, k, e, p);
        const std::int64_t l = Luminance(image, p);
        sum += (k % 2 == 1) ? l : -l;  // module 7, the light separator, counts plus
      }
      std::int64_t score = sum / (n - 7);
      if (negative) score = -score;
      // Of equal scores the candidate nearest the extrapolated corner: on large sharp modules many
      // offsets score alike, and the outermost would skew the grid.
      const int offset = (m < 0 ? -m : m) + (i < 0 ? -i : i);
      if (!any || score > best || (score == best && offset < bestOffset)) {
        best = score;
        bestEnd = e;
        bestOffset = offset;
        any = true;
      }
    }
  }
  if (!any || best < 0) return false;
  end = bestEnd;
  return true;
}

bool QRCodeDecoder::BuildMicroMesh(const GrayImage& image, const QRFinderRegion& f, bool negative, unsigned version) {
  const int n = static_cast<int>(2 * version + 9);
  const Point c0 = f.region.corner[0];
  Point c[4];
  c[0] = c0;
  // The far corners follow from the finder's own perspective extended over the symbol.
  const Point finderCorners[4] = {f.region.corner[0], f.region.corner[1], f.region.corner[2], f.region.corner[3]};
  const QuadMap finderMap(finderCorners, 6, 6);
  Point far;
  if (!finderMap.Map(n - 1, 0, c[1]) || !finderMap.Map(0, n - 1, c[3]) || !finderMap.Map(n - 1, n - 1, far)) {
    return false;
  }
  const Point guess1 = c[1], guess3 = c[3];
  if (!AdjustForTimingPattern(image, c[0], c[1], negative, version)) return false;
  if (!AdjustForTimingPattern(image, c[0], c[3], negative, version)) return false;
  // The far corner moves as the timing patterns moved the other two.
  c[2] = Point{far.x + (c[1].x - guess1.x) + (c[3].x - guess3.x), far.y + (c[1].y - guess1.y) + (c[3].y - guess3.y)};
  for (Cell& cell : cells_) cell = Cell{Point{0, 0}, false, false};
  cells_[0] = Cell{c[0], true, true};
  cells_[1] = Cell{c[1], true, true};
  cells_[1 + kMaxReference] = Cell{c[2], true, true};
  cells_[kMaxReference] = Cell{c[3], true, true};
  const std::int32_t grid[2] = {0, n - 1};
  return MeshFromCells(image, grid, 2, static_cast<unsigned>(n));
}

int QRCodeDecoder::DecodeMicroCommonVersions(const GrayImage& image, const QRFinderRegion& finder, bool negative,
                                             bool mirrored, unsigned version, const MicroQRFormatInformation& format,
                                             DecodedLabel& label) {
  if (version < 1 || version > 4 || !BuildMicroMesh(image, finder, negative, version)) return 0;
  const unsigned n = QRSymbolSize(QRModel::kMicro, version);
  if (!dataSequence.StartForMicro(version, format, sequence_, sequenceCount_)) return 0;
  bool ok = false;
  for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
    if (!Binarize(image, n, negative, attempt == 1)) return 0;
    MaskingForMicro(mirrored, format.mask, modules_, unmasked_);
    if (!CalcDataStream(mirrored, sequence_, unmasked_, sequenceCount_, stream_)) return 0;
    ok = CorrectDataStreamMicro(version, format, stream_);
  }
  if (!ok) return 0;
  decodedMask_ = format.mask;
  decodedWord_ = format.word;
  lastFamily = 3;
  return Finish(QRModel::kMicro, version, mirrored, negative, label);
}

}  // namespace DEC2DZarn
