/*
 * Reads the format information around the finders of a QR or Micro QR symbol and settles its
 * version. Start first has GetFormatType sample the strips beside the finders and decode them
 * plain and mirrored, then estimates the version from the finder geometry and, for Model 2 from an
 * estimate of 7 on, refines it with the version blocks. Strips and blocks alike go through
 * ReadAround, driven by a row of kReadings. ReadAround is const yet refills shared work tables, so
 * bits must be taken out before the next call, and one reader cannot serve two threads at once.
 */
#include <initializer_list>
#include <utility>

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "qr_sampling.h"
#include "core/code_grid.h"
#include "qr/qr_mesh.h"
#include "qr/qr_decoder.h"
#include "qr/qr_tables.h"

namespace DEC2DZarn {

namespace {

// Reverses the lowest bits of v and drops the rest: 0000110 over 7 bits becomes 0110000.
std::uint16_t Reverse(std::uint16_t v, unsigned bits) {
  std::uint16_t r = 0;
  for (unsigned i = 0; i < bits; ++i) {
    if ((v >> i) & 1u) r = static_cast<std::uint16_t>(r | (1u << (bits - 1 - i)));
  }
  return r;
}

struct Decoded {
  bool ok;
  std::uint16_t codeword;
  unsigned corrected;
};

Decoded Decode(bool (*decode)(std::uint16_t, std::uint16_t&, unsigned&), std::uint16_t word) {
  Decoded d{false, 0, 0};
  d.ok = decode(word, d.codeword, d.corrected);
  return d;
}

// Of two copies the one with fewer corrections, the second on a tie.
void Fill(const Decoded& first, const Decoded& second, QRFormatInformation& out) {
  out = QRFormatInformation{};
  const Decoded* pick = nullptr;
  if (first.ok && second.ok) {
    pick = first.corrected < second.corrected ? &first : &second;
  } else if (first.ok) {
    pick = &first;
  } else if (second.ok) {
    pick = &second;
  }
  if (pick != nullptr) QRFormatCodes::FillModel(pick->codeword, pick->corrected, out);
}

}  // namespace

// One rectangle of modules beside a finder, in the finder's frame after turning it: the grid in
// modules around its centre module, the binarized part in mesh cells (both inclusive); the timing
// run, from a dark module, lies along the mesh's columns (alongX) or rows from its start point.
struct QRCodeVersionReader::Reading {
  int turn;
  Rectangle grid;
  bool fit;
  bool alongX;
  Point start, microStart;
  unsigned count;
  Rectangle bits;
  Vector block;
};

namespace {

// Upper-left row 8 and column 8 (fitted to the timing column and row), the second format copy
// beside the two other finders, and the two version blocks (fitted to the timing row or column).
const int kTopLeftRow = 0, kTopLeftColumn = 1, kTopRightRow = 2, kBottomLeftColumn = 3, kTopRightVersion = 4,
          kBottomLeftVersion = 5;

// The constants above index this table, so the order must match. A finder's centre is module 3, so
// in the first row columns -4 to 6 are symbol columns -1 to 9 and rows 3 to 7 are symbol rows 6 to
// 10. Mesh cell (7, 0) is then column 6, row 6, where the timing run starts, and bits {1, 2, 9, 2}
// covers columns 0 to 8 of row 8.
const QRCodeVersionReader::Reading kReadings[6] = {
    // turn, grid, fit, alongX, start, micro start, count, binarized, block
    {0, {-4, 3, 6, 7}, true, false, {7, 0}, {1, 0}, 5, {1, 2, 9, 2}, {9, 1}},
    {0, {3, -4, 7, 6}, true, true, {0, 7}, {0, 1}, 5, {2, 1, 2, 9}, {1, 9}},
    {0, {-5, 4, 4, 6}, false, false, {0, 0}, {0, 0}, 0, {1, 1, 8, 1}, {8, 1}},
    {0, {4, -5, 6, 4}, false, false, {0, 0}, {0, 0}, 0, {1, 1, 1, 8}, {1, 8}},
    {1, {-4, 3, 3, 9}, true, false, {7, 0}, {7, 0}, 7, {1, 2, 6, 4}, {6, 3}},
    {2, {-3, 3, 4, 9}, true, false, {0, 0}, {0, 0}, 7, {1, 2, 6, 4}, {6, 3}},
};

}  // namespace

// Lays the work tables over the reader's own fixed storage, so a reading's grid must fit kMaxMesh
// each way. The 8 fraction bits have to match the value ReadAround passes to QRAroundFinderGrid.
QRCodeVersionReader::QRCodeVersionReader(const AdjustToTimingPatternSubroutine& timing) : timing_(timing) {
  grid_.columns = StackInterface<Line>::Over(columnStorage_, kMaxMesh);
  grid_.rows = StackInterface<Line>::Over(rowStorage_, kMaxMesh);
  grid_.fractionBits = 8;
  static_cast<VariableSizeVirtualTable<Point>&>(mesh_) = VariableSizeVirtualTable<Point>::Over(meshStorage_, kMaxMesh, kMaxMesh);
  mesh_.fractionBits = 8;
  luminance_ = CommonLuminanceMap::Over(luminanceStorage_, kMaxMesh, kMaxMesh);
  gaps_ = CommonGapAndThresholdMap::Over(gapStorage_, kMaxMesh, kMaxMesh);
  bits_ = VariableSizeVirtualTable<bool>::Over(bitStorage_, 18, 18);
}

void QRCodeVersionReader::GetLuminanceMap(const GrayImage& image, const CommonCodeMesh& mesh, CommonLuminanceMap& map) {
  for (unsigned y = 0; y < mesh.rows && y < map.rows; ++y) {
    for (unsigned x = 0; x < mesh.columns && x < map.columns; ++x) {
      map.At(x, y) = static_cast<std::uint16_t>(GeometryEx::GetLuminance(image, mesh.At(x, y), mesh.fractionBits));
    }
  }
}

// Fills bits_ for one table row: turn a copy of the finder, lay the grid around it, compute the
// mesh, fit it to the timing run where the row has one, then sample and binarize. After false,
// bits_ must not be used.
bool QRCodeVersionReader::ReadAround(const GrayImage& image, const QRFinderRegion& finder, const Reading& r,
                                     bool micro, bool negative) const {
  QRFinderRegion f = finder;
  if (r.turn != 0) f.Rotate(r.turn);
  const unsigned columns = static_cast<unsigned>(r.grid.right - r.grid.left + 1);
  const unsigned rows = static_cast<unsigned>(r.grid.bottom - r.grid.top + 1);
  if (!QRAroundFinderGrid(image, f.region, r.grid, 8, grid_) || !mesh_.Reshape(columns, rows) ||
      !grid_.CalcMesh(image, Vector{0, 0}, mesh_)) {
    return false;
  }
  // Every run starts on a finder's dark corner module, so its next module is light.
  if (r.fit && timing_.Start(image, r.alongX, micro ? r.microStart : r.start, r.count, false, negative, mesh_) == 0) {
    return false;
  }
  if (!luminance_.Reshape(columns, rows)) return false;
  GetLuminanceMap(image, mesh_, luminance_);
  // Inverted: true for a module dark in the symbol's sense.
  return binarization_.Start(image, luminance_, r.bits, gaps_, r.block, !negative, bits_);
}

bool QRCodeVersionReader::ReadVersionBlock(const GrayImage& image, const QRFinderRegion& f, bool bottomLeft,
                                           bool negative, std::uint32_t& word) const {
  if (!ReadAround(image, f, kReadings[bottomLeft ? kBottomLeftVersion : kTopRightVersion], false, negative)) {
    return false;
  }
  // Bit i lies at row i / 3, column N - 11 + i % 3 of the upper-right block (transposed in the
  // lower-left one); the turned frames run from the finder's outer corner on the block's side.
  word = 0;
  for (unsigned i = 0; i < 18; ++i) {
    // The column follows i / 3, reversed for the lower-left block, and the row runs backwards: bit
    // 0 is cell (0, 2) of the upper-right block and (5, 2) of the lower-left one, bit 17 is (5, 0)
    // and (0, 0).
    const unsigned x = bottomLeft ? 5 - i / 3 : i / 3, y = 2 - i % 3;
    if (bits_.At(x, y)) word |= 1u << i;
  }
  return true;
}

// With neither neighbour finder given, the symbol is taken as Micro QR. With just one, the second
// format copy is skipped and the copy beside the upper-left finder decides alone.
int QRCodeVersionReader::GetFormatType(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion* tr,
                                       const QRFinderRegion* bl, bool negative, Readings& out) const {
  out = Readings{};
  const bool micro = tr == nullptr && bl == nullptr;
  std::uint16_t u = 0, l = 0;
  bool read = ReadAround(image, tl, kReadings[kTopLeftRow], micro, negative);
  // Row 8 over columns 0-5, 7, 8 (Micro QR 1-8); the bit table starts at column 0.
  static const int kUpper[8] = {0, 1, 2, 3, 4, 5, 7, 8}, kUpperMicro[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (int i = 0; read && i < 8; ++i) {
    u = static_cast<std::uint16_t>((u << 1) | bits_.At(static_cast<unsigned>(micro ? kUpperMicro[i] : kUpper[i]), 0));
  }
  read = read && ReadAround(image, tl, kReadings[kTopLeftColumn], micro, negative);
  // Column 8 upward over rows 8, 7, 5-0 (Micro QR 8-1); the bit table starts at row 0.
  static const int kLeft[8] = {8, 7, 5, 4, 3, 2, 1, 0}, kLeftMicro[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  for (int i = 0; read && i < 8; ++i) {
    l = static_cast<std::uint16_t>((l << 1) | bits_.At(0, static_cast<unsigned>(micro ? kLeftMicro[i] : kLeft[i])));
  }
  // Both strips contain the corner module (8, 8), as the last bit of u and the first of l. The
  // shift by 7 lays these two on top of each other, so 8 + 8 bits make 15.
  const std::uint16_t word = static_cast<std::uint16_t>(((u << 7) | l) & 0x7FFF);
  // A mirrored symbol swaps row 8 and column 8, so the same modules come out in the opposite
  // order.
  const std::uint16_t reversed = QRFormatCodes::Reverse15(word);
  if (micro) {
    // Nothing read still answers, with both records empty.
    if (!read) return 1;
    Decoded p = Decode(&QRFormatCodes::CalcMicroFormatBits, word);
    Decoded m = Decode(&QRFormatCodes::CalcMicroFormatBits, reversed);
    if (p.ok) out.nearErrors = p.corrected;
    if (m.ok && m.corrected < out.nearErrors) out.nearErrors = m.corrected;
    if (p.ok) QRFormatCodes::FillMicro(p.codeword, p.corrected, out.microPlain);
    if (m.ok) QRFormatCodes::FillMicro(m.codeword, m.corrected, out.microMirrored);
    return p.ok || m.ok ? 1 : 0;
  }
  const Decoded none{false, 0, 0};
  Decoded m1p = none, m1m = none, m2p = none, m2m = none;
  if (read) {
    m1p = Decode(&QRFormatCodes::CalcModel1FormatBits, word);
    m1m = Decode(&QRFormatCodes::CalcModel1FormatBits, reversed);
    m2p = Decode(&QRFormatCodes::CalcModel2FormatBits, word);
    m2m = Decode(&QRFormatCodes::CalcModel2FormatBits, reversed);
  }
  Decoded s1p = none, s1m = none, s2p = none, s2m = none;
  if (tr != nullptr && bl != nullptr && ReadAround(image, *bl, kReadings[kBottomLeftColumn], false, negative)) {
    std::uint16_t b = 0, t = 0;
    // Column 8 beside the bottom-left finder upward over rows N - 1 .. N - 8, its last module the
    // always-dark one; then row 8 below the top-right finder over columns N - 8 .. N - 1.
    for (int r = 7; r >= 0; --r) b = static_cast<std::uint16_t>((b << 1) | bits_.At(0, static_cast<unsigned>(r)));
    const bool second = ReadAround(image, *tr, kReadings[kTopRightRow], false, negative);
    for (int c = 0; second && c < 8; ++c) t = static_cast<std::uint16_t>((t << 1) | bits_.At(static_cast<unsigned>(c), 0));
    if (second) {
      // The last bit of b is the always-dark module and no format data; dropping it leaves 7 bits
      // above the 8 of t, 15 in all.
      const std::uint16_t plain = static_cast<std::uint16_t>(((b >> 1) << 8) | t);
      // Mirroring swaps the strips: t now has the dark module as its top bit, which 0x7F removes,
      // and both strips run the other way, hence the reversals.
      const std::uint16_t mirrored = static_cast<std::uint16_t>((Reverse(t & 0x7F, 7) << 8) | Reverse(b, 8));
      s1p = Decode(&QRFormatCodes::CalcModel1FormatBits, plain);
      s1m = Decode(&QRFormatCodes::CalcModel1FormatBits, mirrored);
      s2p = Decode(&QRFormatCodes::CalcModel2FormatBits, plain);
      s2m = Decode(&QRFormatCodes::CalcModel2FormatBits, mirrored);
    }
  }
  // nearErrors looks at the copy beside the upper-left finder alone. The second copy counts below,
  // in agreedErrors, and only when both give the same codeword: 1 and 2 corrections then make 3.
  for (const Decoded* d : {&m1p, &m1m, &m2p, &m2m}) {
    if (d->ok && d->corrected < out.nearErrors) out.nearErrors = d->corrected;
  }
  const std::pair<const Decoded*, const Decoded*> copies[4] = {{&m1p, &s1p}, {&m1m, &s1m}, {&m2p, &s2p}, {&m2m, &s2m}};
  for (const auto& c : copies) {
    if (c.first->ok && c.second->ok && c.first->codeword == c.second->codeword &&
        c.first->corrected + c.second->corrected < out.agreedErrors) {
      out.agreedErrors = c.first->corrected + c.second->corrected;
    }
  }
  Fill(m1p, s1p, out.model1Plain);
  Fill(m1m, s1m, out.model1Mirrored);
  Fill(m2p, s2p, out.model2Plain);
  Fill(m2m, s2m, out.model2Mirrored);
  return out.model1Plain.valid || out.model1Mirrored.valid || out.model2Plain.valid || out.model2Mirrored.valid ? 1 : 0;
}

// Estimates the version from the centre distances over the summed finder sides, so the image scale
// cancels. With sides measuring six modules, version 7 (45 modules, centres 38 apart) gives 9 * 76
// / 72 = 9 in integers, and 9 - 2 = 7; with two finders 12 * 38 / 48 gives the same 9.
bool QRCodeVersionReader::CalcVersion(const QRFinderRegion& tl, const QRFinderRegion* tr, const QRFinderRegion* bl,
                                      unsigned& version) {
  auto sides = [](const QRFinderRegion& f) {
    std::int64_t s = 0;
    for (int i = 0; i < 4; ++i) s += Geometry::CalcChebyshevDistance(f.region.corner[i], f.region.corner[(i + 1) & 3]);
    return s;
  };
  std::int64_t s = sides(tl), d = 0, k = 12;
  if (tr != nullptr && bl != nullptr) {
    s += sides(*tr) + sides(*bl);
    d = Geometry::CalcChebyshevDistance(tl.centre, tr->centre) + Geometry::CalcChebyshevDistance(tl.centre, bl->centre);
    k = 9;
  } else if (tr != nullptr || bl != nullptr) {
    const QRFinderRegion& o = tr != nullptr ? *tr : *bl;
    s += sides(o);
    d = Geometry::CalcChebyshevDistance(tl.centre, o.centre);
  } else {
    return false;
  }
  if (s == 0) return false;
  const std::int64_t v = k * d / s - 2;
  if (v <= 0) return false;
  version = static_cast<unsigned>(v);
  return true;
}

int QRCodeVersionReader::Start(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion* tr,
                               const QRFinderRegion* bl, bool negative, Readings& out) const {
  const int found = GetFormatType(image, tl, tr, bl, negative, out);
  if (found == 0) return 0;
  if (out.microPlain.valid || out.microMirrored.valid) return found;
  unsigned estimate = 0;
  // An unread Micro QR symbol also ends here: GetFormatType answered 1 with empty records, and
  // CalcVersion fails without a second finder.
  if (!CalcVersion(tl, tr, bl, estimate) || estimate == 0) return 0;
  const bool model2 = out.model2Plain.valid || out.model2Mirrored.valid;
  // Model 1 is taken up to version 14. Model 2 symbols carry version blocks from version 7 on;
  // below that the estimate stands.
  if (estimate < 15) {
    out.model1Plain.version = out.model1Mirrored.version = estimate;
    if (estimate < 7 || !model2) {
      out.model2Plain.version = out.model2Mirrored.version = estimate;
      return found;
    }
  } else {
    out.model1Plain.valid = out.model1Mirrored.valid = false;
    // This returns 1 although no record is valid any more, so callers have to check the valid
    // flags.
    if (!model2) return found;
  }
  unsigned version = estimate;
  // A decoded version counts only within two of the estimate, so 8 admits 6 to 10; otherwise the
  // estimate stays, and a misread block cannot move the version far.
  auto near = [estimate](unsigned v) { return v + 2 >= estimate && v <= estimate + 2; };
  unsigned decoded = 0, corrected = 0;
  std::uint32_t block = 0;
  if (bl != nullptr) {
    // The lower-left block goes first; the upper-right one is used when that cannot be read, does
    // not decode or lies too far off.
    if (ReadVersionBlock(image, *bl, true, negative, block) && QRFormatCodes::CalcModel2Version(block, decoded, corrected) &&
        near(decoded)) {
      version = decoded;
    } else if (tr != nullptr && ReadVersionBlock(image, *tr, false, negative, block) &&
               QRFormatCodes::CalcModel2Version(block, decoded, corrected) && near(decoded)) {
      version = decoded;
    }
  } else if (tr != nullptr && ReadVersionBlock(image, *tr, false, negative, block) &&
             QRFormatCodes::CalcModel2Version(block, decoded, corrected) && near(decoded)) {
    version = decoded;
  }
  // An estimate past 40 can still be corrected by a block: 42 with a decoded 40 passes. Without
  // one the Model 2 records are dropped.
  if (version < 41) {
    out.model2Plain.version = out.model2Mirrored.version = version;
  } else {
    out.model2Plain.valid = out.model2Mirrored.valid = false;
  }
  return found;
}

}  // namespace DEC2DZarn
