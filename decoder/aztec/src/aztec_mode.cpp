/*
 * Reads the ring of modules around an Aztec bullseye: its orientation marks and its mode message.
 * AztecModeTable collects the twelve mark bits and the message bits from a binarized table, always
 * starting at corner 0 of the image; the marks give one or two candidate turns, and
 * ModeBitsDecoder uses such a turn to bring the message into symbol order before correcting it.
 * The outcome is the layer count, word width and data word count, or a rune value, and on request
 * the error-free ring. Reading, sorting and rebuilding share one order of sides and corners and
 * must change together.
 */
#include "aztec/aztec_mode.h"

namespace DEC2DZarn {

namespace {

// Unit steps (h, v) by direction and, below, corner signs. Side i leaves corner i in direction (i
// + 1) & 3; the grid code counts on the same order.
const int kStep[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
const int kCorner[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

// The twelve mark bits as they look under one turn, with or without reflection. Turning by one
// corner moves the bits by three places: 111 011 100 000 is 3808 and 000 111 011 100 is 476.
struct PatternEntry {
  std::uint16_t bits;
  int orientation;
  bool mirrored;
};
// Three bits per corner, corner 0 first: the module beside the corner on the previous side, the
// module after it on its own side, the corner.
const PatternEntry kPatterns[8] = {{3808, 0, false}, {476, 1, false}, {2107, 2, false}, {1799, 3, false},
                                   {3010, 0, true},  {3605, 1, true}, {175, 2, true},   {1400, 3, true}};

// Counts the differing bits; x &= x - 1 clears the lowest set bit, so the loop runs once per
// difference.
unsigned Distance(unsigned a, unsigned b) {
  unsigned x = a ^ b, n = 0;
  for (; x != 0; x &= x - 1) ++n;
  return n;
}

// Rotates within the low n bits, with n below 64. Bits above n must be zero, because the right
// shift would bring them down into the result.
unsigned long long RotateLeft(unsigned long long bits, unsigned by, unsigned n) {
  const unsigned long long mask = (1ull << n) - 1;
  by %= n;
  if (by == 0) return bits & mask;
  return ((bits << by) | (bits >> (n - by))) & mask;
}

unsigned long long Reverse(unsigned long long bits, unsigned n) {
  unsigned long long r = 0;
  for (unsigned i = 0; i < n; ++i) r = (r << 1) | ((bits >> i) & 1u);
  return r;
}

// The ideal ring: per side the corner, the module after it, the data bits and the module before
// the next corner; the fixed marks by side.
unsigned long long IdealRing(unsigned long long data, unsigned perSide) {
  // The same marks as pattern 0 above, cut by side instead of by corner. With two leading marks
  // and one trailing mark the ring has 4 * (perSide + 3) bits: 40 for compact, 52 for full range,
  // where the reference-grid modules get no bit.
  static const unsigned kMarks[4][3] = {{1, 1, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}};
  unsigned long long ring = 0;
  for (unsigned s = 0; s < 4; ++s) {
    ring = (ring << 1) | kMarks[s][0];
    ring = (ring << 1) | kMarks[s][1];
    ring = (ring << perSide) | ((data >> (perSide * (3 - s))) & ((1ull << perSide) - 1));
    ring = (ring << 1) | kMarks[s][2];
  }
  return ring;
}

bool ModuleBit(const BinarizationTableForAztec& table, int x, int y) {
  // A module outside the table counts as light instead of failing, so a table that is too small
  // shows up as wrong bits.
  if (x < 0 || y < 0 || static_cast<unsigned>(x) >= table.columns || static_cast<unsigned>(y) >= table.rows) return false;
  return table.At(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

// The table corner of corner i: 0 (0, n), 1 (n, n), 2 (n, 0), 3 (0, 0).
void TableCorner(unsigned corner, int n, int& x, int& y) {
  x = kCorner[corner][0] > 0 ? n : 0;
  y = kCorner[corner][1] > 0 ? n : 0;
}

}  // namespace

void StepToDirection::Get(unsigned d, int n, int& h, int& v) {
  h = kStep[d & 3][0] * n;
  v = kStep[d & 3][1] * n;
}

void RegionCornerCoord::Get(unsigned corner, int n, int& h, int& v) {
  h = kCorner[corner & 3][0] * n;
  v = kCorner[corner & 3][1] * n;
}

// Takes exact matches only. On failure `mirrored` is reset but `orientation` keeps its value, so
// the result must be checked.
bool OrientationPattern::BitsToPattern(std::uint16_t bits) {
  for (const PatternEntry& e : kPatterns) {
    if (e.bits == bits) {
      orientation = e.orientation;
      mirrored = e.mirrored;
      return true;
    }
  }
  mirrored = false;
  return false;
}

// Maps a module of the upright symbol to its place in the grid as found. With orientation 1, (0,
// 1) goes to (1, 0), and to (-1, 0) if mirrored as well.
void OrientationPattern::GridModule(int h, int v, int& gh, int& gv) const {
  switch (orientation & 3) {
    case 0: gh = h, gv = v; break;
    case 1: gh = v, gv = -h; break;
    case 2: gh = -h, gv = -v; break;
    default: gh = -v, gv = h; break;
  }
  if (mirrored) gh = -gh;  // the reflection follows the turn
}

// Accepts up to 3 wrong bits of 12. Any two plain patterns differ in 8 bits, so at most one can be
// that near, and each mirrored one differs from every plain one in at least 4, so an exact
// mirrored reading is not mistaken for a plain one.
bool PossibleOrientationPatterns::CalcPossibleOrientationPatterns(std::uint16_t bits) {
  secondValid = false;
  for (unsigned i = 0; i < 8; ++i) {
    const unsigned d = Distance(bits, kPatterns[i].bits);
    if (d > 3) continue;
    first = OrientationPattern{kPatterns[i].orientation, kPatterns[i].mirrored};
    // An exact plain match stands alone, and so does a mirrored one, which is reached only when no
    // plain pattern is near enough.
    if (d == 0 || i >= 4) return true;
    if (d <= 2) {
      if (Distance(bits, kPatterns[i + 4].bits) <= 3) {
        second = OrientationPattern{kPatterns[i + 4].orientation, kPatterns[i + 4].mirrored};
        secondValid = true;
      }
      return true;
    }
    // Distance 3 from a plain pattern: the nearest mirrored one but the plain one's reflection.
    for (unsigned j = 4; j < 8; ++j) {
      if (j == 4 + (i + 2) % 4) continue;
      if (Distance(bits, kPatterns[j].bits) <= 3) {
        second = OrientationPattern{kPatterns[j].orientation, kPatterns[j].mirrored};
        secondValid = true;
        break;
      }
    }
    return true;
  }
  return false;
}

// Capacity in codewords, indexed by layers - 1. The full-range counts drop from 240 to 230 at 9
// layers and from 1020 to 920 at 23, because the codewords get wider there.
const unsigned short ModeMessageInformation::CompactMaxWordCount[4] = {17, 40, 51, 76};
const unsigned short ModeMessageInformation::FullRangeMaxWordCount[32] = {
    21,  48,  60,  88,  120, 156, 196, 240, 230, 272, 316, 364,  416,  470,  528,  588,
    652, 720, 790, 864, 940, 1020, 920, 992, 1066, 1144, 1224, 1306, 1392, 1480, 1570, 1664};

// The fields hold together only when this returns true: with too many data words `total` is
// already overwritten while the layers, width and data are still the old ones.
bool ModeMessageInformation::SetModeMessageData(unsigned layerCount, unsigned dataWords, bool compact) {
  if (layerCount < 1 || layerCount > (compact ? 4u : 32u)) return false;
  total = compact ? CompactMaxWordCount[layerCount - 1] : FullRangeMaxWordCount[layerCount - 1];
  if (total < dataWords) return false;
  layers = layerCount;
  width = layerCount <= 2 ? 6 : layerCount <= 8 ? 8 : layerCount <= 22 ? 10 : 12;
  data = dataWords;
  return true;
}

// Puts side 0 of the symbol in the top bits. Orientation 1 means that side was read second, so a
// compact message is rotated left by 7. A mirrored symbol was read backwards: with orientation 0
// the sides 1, 2, 3, 0 after the rotation become 0, 3, 2, 1 by the reversal, each with its bits in
// the right order.
unsigned long long ModeBitsDecoder::SortModeBits(unsigned long long bits, bool compact, const OrientationPattern& pattern) {
  const unsigned n = compact ? 28 : 40;
  const unsigned side = compact ? 7 : 10;
  if (!pattern.mirrored) return RotateLeft(bits, static_cast<unsigned>(pattern.orientation & 3) * side, n);
  return Reverse(RotateLeft(bits, static_cast<unsigned>((pattern.orientation ^ 1) & 3) * side, n), n);
}

// The way back from symbol order to image order, for a 40-bit compact ring. The reflection keeps
// the first corner, bit 39, in place and reverses the 39 modules after it; the left rotation by 40
// - 10a is a right rotation by a sides.
void ModeBitsDecoder::SortRunesBitsAgain(const OrientationPattern& pattern, unsigned long long& ring) {
  unsigned a = static_cast<unsigned>(pattern.orientation & 3);
  if (pattern.mirrored) {
    ring = (ring & (1ull << 39)) | Reverse(ring & ((1ull << 39) - 1), 39);
    a ^= 1;
  }
  ring = RotateLeft(ring, (40 - 10 * a) % 40, 40);
}

namespace {

// A reader initialisation symbol (a one-layer compact or a full-range symbol of up to 22 layers)
// sets the top bit of the data codeword count; its count beyond the capacity is the rest.
unsigned ReaderInitialisationCount(unsigned layers, unsigned data, bool compact) {
  if (compact ? layers != 1 : (layers < 1 || layers > 22)) return data;
  const unsigned top = compact ? 32u : 1024u;
  const unsigned total = compact ? ModeMessageInformation::CompactMaxWordCount[layers - 1]
                                 : ModeMessageInformation::FullRangeMaxWordCount[layers - 1];
  // A count that fits the capacity is left alone. In a one-layer compact symbol 37 exceeds 17 and
  // becomes 5, while 32 stays 32 and is then refused by SetModeMessageData.
  return data > total && data > top ? data - top : data;
}

}  // namespace

// Splits 28 bits into seven 4-bit words, two of data and five check words. The top two data bits
// are layers - 1, the other six the data count - 1: words 5 and 3 give 2 layers and 20 data words.
// If correction or the capacity test fails, the bits are tried as a rune when `runes` allows it.
bool ModeBitsDecoder::DecodeSortedCompactModeBits(unsigned long long bits, bool runes, bool wantIdealRing,
                                                  RSdecodingOfAztec& rs, ModeMessageInformation& info,
                                                  unsigned long long& idealRing) {
  static const unsigned long long kRuneMask = 0xAAAAAAAull;
  std::uint16_t words[7];
  int erasures[1] = {0};
  int corrected = 0;
  bool rune = false;
  for (unsigned k = 0; k < 7; ++k) words[k] = static_cast<std::uint16_t>((bits >> (24 - 4 * k)) & 15u);
  bool ok = rs.CorrectErrorsModeMessage(words, 7, 2, 0, erasures, 0, corrected);
  if (ok) {
    const unsigned layers = (words[0] >> 2) + 1u;
    const unsigned data = (((words[0] & 3u) << 4) | words[1]) + 1u;
    ok = info.SetModeMessageData(layers, ReaderInitialisationCount(layers, data, true), true);
  }
  if (!ok) {
    if (!runes) return false;
    // A rune has every other bit inverted. The words are loaded again from `bits`, as the first
    // attempt may have altered them.
    const unsigned long long flipped = bits ^ kRuneMask;
    for (unsigned k = 0; k < 7; ++k) words[k] = static_cast<std::uint16_t>((flipped >> (24 - 4 * k)) & 15u);
    // A rune's message carries one byte under five check words: corrected, any bullseye-like
    // square (a QR finder pattern, a patch of QR data) passes as a rune now and then, so a rune
    // is taken only as read.
    if (!rs.CorrectErrorsModeMessage(words, 7, 2, 0, erasures, 0, corrected) || corrected != 0) return false;
    rune = true;
    // Set here but not cleared on the ordinary path, and Start tests it afterwards, so `info` must
    // come in with rune false.
    info.rune = true;
    info.runeValue = static_cast<unsigned char>(words[0] * 16 + words[1]);
  }
  if (wantIdealRing) {
    unsigned long long data = 0;
    for (unsigned k = 0; k < 7; ++k) data = (data << 4) | words[k];
    // The words were decoded without the inversion; putting it back makes the ring match the
    // printed modules.
    if (rune) data ^= kRuneMask;
    idealRing = IdealRing(data, 7);
  }
  return true;
}

// Ten 4-bit words, four of data and six check words: five bits for layers - 1 and eleven for the
// data count - 1. Words 2, 8, 6, 3 give 6 layers and 100 data words.
bool ModeBitsDecoder::DecodeSortedFullRangeModeBits(unsigned long long bits, bool wantIdealRing, RSdecodingOfAztec& rs,
                                                    ModeMessageInformation& info, unsigned long long& idealRing) {
  std::uint16_t words[10];
  int erasures[1] = {0};
  int corrected = 0;
  for (unsigned k = 0; k < 10; ++k) words[k] = static_cast<std::uint16_t>((bits >> (36 - 4 * k)) & 15u);
  if (!rs.CorrectErrorsModeMessage(words, 10, 4, 0, erasures, 0, corrected)) return false;
  const unsigned layers = ((words[0] << 1) | (words[1] >> 3)) + 1u;
  const unsigned data = (((words[1] & 7u) << 8) | (words[2] << 4) | words[3]) + 1u;
  if (!info.SetModeMessageData(layers, ReaderInitialisationCount(layers, data, false), false)) return false;
  if (wantIdealRing) {
    unsigned long long all = 0;
    for (unsigned k = 0; k < 10; ++k) all = (all << 4) | words[k];
    idealRing = IdealRing(all, 10);
  }
  return true;
}

bool ModeBitsDecoder::Start(const unsigned long long& bits, bool compact, const OrientationPattern& pattern, bool runes,
                            bool wantIdealRing, RSdecodingOfAztec& rs, ModeMessageInformation& info,
                            unsigned long long& idealRing) const {
  const unsigned long long sorted = SortModeBits(bits, compact, pattern);
  if (!compact) return DecodeSortedFullRangeModeBits(sorted, wantIdealRing, rs, info, idealRing);
  if (!DecodeSortedCompactModeBits(sorted, runes, wantIdealRing, rs, info, idealRing)) return false;
  // Only a rune's ring is turned back to the order of the image; for other symbols the ideal ring
  // stays in symbol order.
  if (info.rune && wantIdealRing) SortRunesBitsAgain(pattern, idealRing);
  return true;
}

// Appends three bits, so it has to be called for corners 0 to 3 in turn to match the layout of the
// patterns. `before` steps back along the previous side, `after` forward along the corner's own
// side.
void AztecModeTable::AddOrientationBitsOfCorner(const BinarizationTableForAztec& table, bool compact, unsigned corner,
                                                std::uint16_t& bits) {
  const int n = compact ? 10 : 14;
  int x, y;
  TableCorner(corner, n, x, y);
  const unsigned before = (corner + 2) & 3, after = (corner + 1) & 3;
  bits = static_cast<std::uint16_t>((bits << 1) | (ModuleBit(table, x + kStep[before][0], y + kStep[before][1]) ? 1 : 0));
  bits = static_cast<std::uint16_t>((bits << 1) | (ModuleBit(table, x + kStep[after][0], y + kStep[after][1]) ? 1 : 0));
  bits = static_cast<std::uint16_t>((bits << 1) | (ModuleBit(table, x, y) ? 1 : 0));
}

bool AztecModeTable::CalcOrientation(const BinarizationTableForAztec& table, bool compact,
                                     PossibleOrientationPatterns& patterns) {
  std::uint16_t bits = 0;
  for (unsigned corner = 0; corner < 4; ++corner) AddOrientationBitsOfCorner(table, compact, corner, bits);
  if (bits == 0) return false;
  return patterns.CalcPossibleOrientationPatterns(bits);
}

// Starts two modules past each corner, beyond the corner and the mark next to it, and stops before
// the mark ahead of the next corner. Compact reads positions 2 to 8 of 0 to 10, 28 bits in all;
// full range reads 2 to 12 of 0 to 14 without the middle one, 40 bits.
bool AztecModeTable::CalcModeBits(const BinarizationTableForAztec& table, bool compact, unsigned long long& bits) {
  const int n = compact ? 10 : 14;
  bits = 0;
  for (unsigned i = 0; i < 4; ++i) {
    const unsigned d = (i + 1) & 3;
    int x, y;
    TableCorner(i, n, x, y);
    x += 2 * kStep[d][0];
    y += 2 * kStep[d][1];
    const int count = compact ? 7 : 11;
    for (int k = 0; k < count; ++k, x += kStep[d][0], y += kStep[d][1]) {
      if (!compact && k == 5) continue;  // the reference-grid module
      bits = (bits << 1) | (ModuleBit(table, x, y) ? 1u : 0u);
    }
  }
  // All light is a real message: one layer holding one data codeword (a one-character symbol).
  return true;
}

}  // namespace DEC2DZarn
