/*
 * Reads a QR symbol's format information around its finders and settles its version. Start first
 * calls GetFormatType, which samples the format modules and decodes them as Micro, Model 1 and
 * Model 2, each both plain and mirrored. CalcVersion then estimates the version from the finder
 * geometry, and from version 7 on ReadVersionBlock may refine it for Model 2. The results collect
 * in one Readings object, where the version rules out models that cannot have that size.
 */
#include <initializer_list>

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "qr_sampling.h"
#include "matrix/qr_decoder.h"
#include "matrix/qr_tables.h"

namespace DEC2DZarn {

namespace {

// The module at (a, b) of the finder's frame, dark in the symbol's own sense.
bool DarkModule(const GrayImage& image, const QRFinderRegion& f, int a, int b, bool negative) {
  const std::int32_t l = static_cast<std::int32_t>(QRLuminance(image, f.ModulePoint(a, b)));
  // The threshold is halfway between the finder's own two levels. A module exactly on it counts as
  // light in both senses, since both comparisons are strict.
  const std::int32_t t = (f.dark + f.light) / 2;
  return negative ? l > t : l < t;
}

// Mirrors the lowest bits of v and drops the rest: 0000011 over 7 bits becomes 1100000.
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

// Lets one call form serve the Micro, Model 1 and Model 2 decoders; codeword and corrected count
// only when ok is true.
Decoded Decode(bool (*decode)(std::uint16_t, std::uint16_t&, unsigned&), std::uint16_t word) {
  Decoded d{false, 0, 0};
  d.ok = decode(word, d.codeword, d.corrected);
  return d;
}

// Of two copies the one with fewer corrections, the second on a tie.
void Fill(const Decoded& first, const Decoded& second, QRFormatInformation& out) {
  // Resets the reading first, so a format with no decodable copy keeps no earlier result.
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

// Module i goes to bit i: i = 7 is the third step along the finder, three modules before it. The
// two blocks are read as transposes of each other, so a mirrored symbol yields the same word.
std::uint32_t QRCodeVersionReader::ReadVersionBlock(const GrayImage& image, const QRFinderRegion& f, bool bottomLeft) {
  std::uint32_t word = 0;
  for (int i = 0; i < 18; ++i) {
    // Relative to the finder's corner 0: three columns (rows) starting four modules before it.
    const int along = i / 3, across = -4 + i % 3;
    const bool dark = bottomLeft ? DarkModule(image, f, along, across, f.negative)
                                 : DarkModule(image, f, across, along, f.negative);
    if (dark) word |= 1u << i;
  }
  return word;
}

int QRCodeVersionReader::GetFormatType(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion* tr,
                                       const QRFinderRegion* bl, bool negative, Readings& out) const {
  out = Readings{};
  // With neither neighbour finder the symbol is taken as Micro; a single one is enough for the
  // full-size layout.
  const bool micro = tr == nullptr && bl == nullptr;
  std::uint16_t u = 0, l = 0;
  if (micro) {
    // Starts at 1 because row and column 0 hold the timing pattern of a Micro symbol.
    for (int c = 1; c <= 8; ++c) u = static_cast<std::uint16_t>((u << 1) | DarkModule(image, tl, c, 8, negative));
    for (int r = 8; r >= 1; --r) l = static_cast<std::uint16_t>((l << 1) | DarkModule(image, tl, 8, r, negative));
  } else {
    // Position 6 is left out because the timing pattern crosses there.
    for (int c : {0, 1, 2, 3, 4, 5, 7, 8}) u = static_cast<std::uint16_t>((u << 1) | DarkModule(image, tl, c, 8, negative));
    for (int r : {8, 7, 5, 4, 3, 2, 1, 0}) l = static_cast<std::uint16_t>((l << 1) | DarkModule(image, tl, 8, r, negative));
  }
  // Both runs contain module (8, 8), as the last bit of u and the first of l. The shift by 7 lays
  // the two on each other, so 8 + 8 modules make 15 bits.
  const std::uint16_t word = static_cast<std::uint16_t>(((u << 7) | l) & 0x7FFF);
  // Mirroring swaps rows and columns, which runs along the same modules from the other end, so
  // reversing the word is enough and the image need not be sampled again.
  const std::uint16_t reversed = QRFormatCodes::Reverse15(word);
  if (micro) {
    Decoded p = Decode(&QRFormatCodes::CalcMicroFormatBits, word);
    Decoded m = Decode(&QRFormatCodes::CalcMicroFormatBits, reversed);
    if (p.ok) QRFormatCodes::FillMicro(p.codeword, p.corrected, out.microPlain);
    if (m.ok) QRFormatCodes::FillMicro(m.codeword, m.corrected, out.microMirrored);
    return p.ok || m.ok ? 1 : 0;
  }
  const Decoded none{false, 0, 0};
  Decoded m1p = Decode(&QRFormatCodes::CalcModel1FormatBits, word), m1m = Decode(&QRFormatCodes::CalcModel1FormatBits, reversed);
  Decoded m2p = Decode(&QRFormatCodes::CalcModel2FormatBits, word), m2m = Decode(&QRFormatCodes::CalcModel2FormatBits, reversed);
  Decoded s1p = none, s1m = none, s2p = none, s2m = none;
  // The second copy is split between the two other finders, so without both of them the first copy
  // alone decides.
  if (tr != nullptr && bl != nullptr) {
    std::uint16_t b = 0, t = 0;
    // Column 8 beside the bottom-left finder upward, its last module the always-dark one.
    for (int r = 6; r >= -1; --r) b = static_cast<std::uint16_t>((b << 1) | DarkModule(image, *bl, 8, r, negative));
    for (int c = -1; c <= 6; ++c) t = static_cast<std::uint16_t>((t << 1) | DarkModule(image, *tr, c, 8, negative));
    // Shifting b right drops the always-dark module, leaving seven bits above the eight of t.
    const std::uint16_t second = static_cast<std::uint16_t>(((b >> 1) << 8) | t);
    // In a mirrored symbol the two finders trade places, so the dark module is now the top bit of
    // t, which the mask removes. Each part is reversed because its modules were read in the
    // opposite order.
    const std::uint16_t secondMirrored = static_cast<std::uint16_t>((Reverse(t & 0x7F, 7) << 8) | Reverse(b, 8));
    s1p = Decode(&QRFormatCodes::CalcModel1FormatBits, second);
    s1m = Decode(&QRFormatCodes::CalcModel1FormatBits, secondMirrored);
    s2p = Decode(&QRFormatCodes::CalcModel2FormatBits, second);
    s2m = Decode(&QRFormatCodes::CalcModel2FormatBits, secondMirrored);
  }
  Fill(m1p, s1p, out.model1Plain);
  Fill(m1m, s1m, out.model1Mirrored);
  Fill(m2p, s2p, out.model2Plain);
  Fill(m2m, s2m, out.model2Mirrored);
  return out.model1Plain.valid || out.model1Mirrored.valid || out.model2Plain.valid || out.model2Mirrored.valid ? 1 : 0;
}

// Relates the finder distance to the finder size, so the image scale cancels out. It needs at
// least one neighbour finder and leaves version unset on false.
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
  // Take sides of 6 modules at 10 pixels and version 7, whose finder centres lie 38 modules apart.
  // Three finders give 9 * 760 / 720 = 9, less 2 is 7; two give 12 * 380 / 480 = 9, again 7. The
  // quotient before truncation is 9.5, so small errors either way do not change the result.
  const std::int64_t v = k * d / s - 2;
  if (v <= 0) return false;
  version = static_cast<unsigned>(v);
  return true;
}

// Callers should go by the return value: on 0 for want of a version estimate, out may still hold
// format readings.
int QRCodeVersionReader::Start(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion* tr,
                               const QRFinderRegion* bl, bool negative, Readings& out) const {
  const int found = GetFormatType(image, tl, tr, bl, negative, out);
  if (found == 0) return 0;
  // Micro readings return without a version estimate, as there is no second finder to measure
  // against.
  if (out.microPlain.valid || out.microMirrored.valid) return found;
  unsigned estimate = 0;
  if (!CalcVersion(tl, tr, bl, estimate) || estimate == 0) return 0;
  const bool model2 = out.model2Plain.valid || out.model2Mirrored.valid;
  // Model 1 ends at version 14, so a larger estimate rules it out.
  if (estimate < 15) {
    out.model1Plain.version = out.model1Mirrored.version = estimate;
    // Symbols below version 7 carry no version blocks, so the estimate is final there.
    if (estimate < 7 || !model2) {
      out.model2Plain.version = out.model2Mirrored.version = estimate;
      return found;
    }
  } else {
    out.model1Plain.valid = out.model1Mirrored.valid = false;
    if (!model2) return found;
  }
  unsigned version = estimate;
  // Adding 2 to v instead of subtracting it from the estimate avoids unsigned wrap-around. An
  // estimate of 9 accepts 7 to 11.
  auto near = [estimate](unsigned v) { return v + 2 >= estimate && v <= estimate + 2; };
  unsigned decoded = 0, corrected = 0;
  if (bl != nullptr) {
    // A block that decodes but lies too far from the estimate is treated like an unreadable one:
    // the other block is tried, and failing that the estimate stands.
    if (QRFormatCodes::CalcModel2Version(ReadVersionBlock(image, *bl, true), decoded, corrected) && near(decoded)) {
      version = decoded;
    } else if (tr != nullptr &&
               QRFormatCodes::CalcModel2Version(ReadVersionBlock(image, *tr, false), decoded, corrected) &&
               near(decoded)) {
      version = decoded;
    }
  } else if (tr != nullptr &&
             QRFormatCodes::CalcModel2Version(ReadVersionBlock(image, *tr, false), decoded, corrected) &&
             near(decoded)) {
    version = decoded;
  }
  // Version 40 is the largest. An estimate of 42 can still pass if a block decodes to 40, since
  // the check comes after the refinement.
  if (version < 41) {
    out.model2Plain.version = out.model2Mirrored.version = version;
  } else {
    out.model2Plain.valid = out.model2Mirrored.valid = false;
  }
  return found;
}

}  // namespace DEC2DZarn
