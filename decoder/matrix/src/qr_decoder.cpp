#include "matrix/qr_decoder.h"

#include <cstdlib>
#include <initializer_list>

#include "core/binary_heap.h"
#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "matrix/qr_tables.h"

namespace DEC2DZarn {

namespace {

unsigned Luminance(const GrayImage& image, Point p) {
  const std::int32_t maxX = (static_cast<std::int32_t>(image.width) - 3) * 256;
  const std::int32_t maxY = (static_cast<std::int32_t>(image.height) - 3) * 256;
  if (maxX < 256 || maxY < 256) return 0;
  p.x = p.x < 256 ? 256 : (p.x > maxX ? maxX : p.x);
  p.y = p.y < 256 ? 256 : (p.y > maxY ? maxY : p.y);
  return GeometryEx::GetLuminance(image, p, 8);
}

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
      // Model 1 symbols are not sampled yet.
    } else {
      if (!readQr) return 0;
      if (!r.model2Plain.valid && !r.model2Mirrored.valid) continue;
      const unsigned v = r.model2Plain.valid ? r.model2Plain.version : r.model2Mirrored.version;
      const bool three = g.topRight != nullptr && g.bottomLeft != nullptr;
      result = DecodeModel2CommonVersions(image, g.topLeft, g.topRight, g.bottomLeft, negative, v, r.model2Plain,
                                          r.model2Mirrored, label);
      if (result == 0 && three && v >= 1 && v <= 6) {
        result = DecodeModel2VersionOne(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, v, r.model2Plain,
                                        r.model2Mirrored, label);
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
    for (int i = 0; i < 4; ++i) predicted.region.corner[i] = Add(tl.region.corner[i], turn);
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
    // Rows and columns next to the finders first, then the rest row by row from the top left.
    for (int i = 2; i < k; ++i) {
      const int span = grid[k] - grid[1];
      cell(i, 1) = Cell{Add(cell(1, 1).point, Scale(Sub(cell(k, 1).point, cell(1, 1).point), grid[i] - grid[1], span)),
                        true, false};
      cell(1, i) = Cell{Add(cell(1, 1).point, Scale(Sub(cell(1, k).point, cell(1, 1).point), grid[i] - grid[1], span)),
                        true, false};
      const Vector ux = perModule(cell(1, 1).point, cell(k, 1).point, grid[k] - grid[1]);
      const Vector uy = perModule(cell(1, 1).point, cell(1, k).point, grid[k] - grid[1]);
      search(i, 1, ux, uy);
      search(1, i, ux, uy);
    }
    for (int s = 4; s <= 2 * k; ++s) {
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
    if (ok) decodedMask_ = mirrored.mask;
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
  if (erasures) {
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

void QRCodeDecoder::IdealTable(QRModel model, unsigned version, unsigned mask, bool mirrored) {
  // Data modules redrawn from the corrected codewords; function modules keep their reading.
  const VariableSizeVirtualTable<int>& seq = mirrored && model != QRModel::kMicro ? mirroredSequence_ : sequence_;
  const unsigned n = modules_.columns;
  for (unsigned y = 0; y < n; ++y) {
    for (unsigned x = 0; x < n; ++x) {
      const int b = mirrored ? seq.At(y, x) : seq.At(x, y);
      if (b < 0 || static_cast<unsigned>(b) / 8 >= stream_.count) continue;
      const bool dark = (stream_.codewords[b / 8] & (0x80u >> (b % 8))) != 0;
      static const unsigned kMicroMask[4] = {1, 4, 6, 7};
      const unsigned m = model == QRModel::kMicro ? kMicroMask[mask & 3] : mask;
      const bool cond = MaskCondition(m, mirrored ? x : y, mirrored ? y : x);
      modules_.At(x, y) = dark == cond;
    }
  }
  (void)version;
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
  (void)negative;
  const unsigned dataCount = stream_.count;
  if (conversion_.Start(model, version, VirtualArray<std::uint16_t>{stream_.codewords, dataCount}, label) == 0) {
    return 0;
  }
  CalcCodeRegion(mirrored, label.region);
  IdealTable(model, version, decodedMask_, mirrored);
  return 1;
}

int QRCodeDecoder::DecodeModel2VersionOne(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion& tr,
                                          const QRFinderRegion& bl, bool negative, unsigned version,
                                          const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                          DecodedLabel& label) {
  // The symbol taken as flat: the far corner where the outer edges of the far finders meet.
  const int n = static_cast<int>(4 * version + 17);
  Line a, b;
  Geometry::CalcLine(tr.region.corner[1], tr.region.corner[2], a);
  Geometry::CalcLine(bl.region.corner[3], bl.region.corner[2], b);
  Point br;
  if (!Geometry::CalcCrossPoint(a, b, br)) return 0;
  for (Cell& c : cells_) c = Cell{Point{0, 0}, false, false};
  cells_[0] = Cell{tl.region.corner[0], true, true};
  cells_[1] = Cell{tr.region.corner[1], true, true};
  cells_[1 + kMaxReference] = Cell{br, true, false};
  cells_[kMaxReference] = Cell{bl.region.corner[3], true, true};
  const std::int32_t grid[2] = {0, n - 1};
  if (!MeshFromCells(image, grid, 2, static_cast<unsigned>(n))) return 0;
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) return 0;
  lastFamily = 1;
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
      if (!any || score > best) {
        best = score;
        bestEnd = e;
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
  // The far corners follow from the finder's edges extended over the symbol.
  for (int j = 1; j < 4; ++j) {
    const Vector d = Sub(f.region.corner[j], c0);
    c[j] = Add(c0, Scale(d, n - 1, 6));
  }
  if (!AdjustForTimingPattern(image, c[0], c[1], negative, version)) return false;
  if (!AdjustForTimingPattern(image, c[0], c[3], negative, version)) return false;
  c[2] = Add(c[1], Sub(c[3], c[0]));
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
  lastFamily = 3;
  return Finish(QRModel::kMicro, version, mirrored, negative, label);
}

}  // namespace DEC2DZarn
