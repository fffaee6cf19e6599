/*
 * Turns the sampled modules of a square Data Matrix symbol of the older convolutional family (ECC
 * 000 to 140) into text, and can redraw the symbol from its bits. ECC000::CalcDataStream puts the
 * modules into bit order and removes the masking pattern. DataStreamConversionForECC000::Start
 * then reads the header, runs ConvolutionErrorCorrect when the level calls for it, unpacks the
 * characters and accepts them on a matching CRC. With quality requested, the bits are also written
 * to a buffer in the layout CalcCompleteBinarizationTable reads, and both directions share one
 * placement table. The decoder's path arrays and text buffer outlive a call, so one object must
 * not serve two decodes at once.
 */
#include "datamatrix/data_matrix_ecc000.h"

namespace DEC2DZarn {

namespace {

constexpr unsigned kTotalPlacement = 18389;  // the sum of n squared over n = 7, 9, ..., 47

// Built before main from the tables' construction: per data-area size, the bit-reversal order
// of the columns, the diagonal walk of the rows, and the first four bits moved into the corners.
struct PlacementTables {
  // Indexed by bit number within a size, giving the module as row * n + column. The largest value
  // is 47 * 47 - 1 = 2208, so 16 bits are enough.
  std::uint16_t entries[kTotalPlacement];
  unsigned offset[ECC000::kSizes];

  PlacementTables() {
    unsigned at = 0;
    std::uint16_t grid[ECC000::kMaxArea];
    for (unsigned s = 0; s < ECC000::kSizes; ++s) {
      const unsigned n = 7 + 2 * s;
      offset[s] = at;
      unsigned width = 0;
      while ((1u << width) <= n - 1) ++width;
      // n is at most 47, so width is at most 6 and 64 entries cover the bit reversals. For n = 7
      // the reversed sequence 0, 4, 2, 6, 1, 5, 3, 7 loses its 7, leaving a permutation of 0 to 6.
      unsigned order[64], inverse[64], count = 0;
      for (unsigned i = 0; i < (1u << width); ++i) {
        unsigned r = 0;
        for (unsigned b = 0; b < width; ++b) r |= ((i >> b) & 1u) << (width - 1 - b);
        if (r < n) order[count++] = r;
      }
      for (unsigned i = 0; i < n; ++i) inverse[order[i]] = i;
      for (unsigned row = 0; row < n; ++row) {
        const unsigned k = n - 1 - row;
        for (unsigned column = 0; column < n; ++column) {
          // Adding 2 * n before subtracting keeps the unsigned sum from wrapping below zero. For n
          // = 7, row 0 has k = 6, so c is column + 2 modulo 7 and the top-left module starts as
          // bit 7 * 2 + 3 = 17.
          const unsigned c = (column + 2 * n - (2 * k) % n) % n;
          grid[row * n + column] = static_cast<std::uint16_t>(n * order[c] + inverse[k]);
        }
      }
      // Bits 0-3 go to the bottom-left, top-right, top-left and bottom-right corners.
      const unsigned corners[4] = {(n - 1) * n, n - 1, 0, n * n - 1};
      for (unsigned bit = 0; bit < 4; ++bit) {
        for (unsigned i = 0; i < n * n; ++i) {
          if (grid[i] == bit) {
            // Swapping, not overwriting, keeps the grid a permutation, so the inversion below
            // fills each entry of this size once. Bits placed earlier already sit in their own
            // corners and are not disturbed.
            grid[i] = grid[corners[bit]];
            grid[corners[bit]] = static_cast<std::uint16_t>(bit);
            break;
          }
        }
      }
      for (unsigned i = 0; i < n * n; ++i) entries[at + grid[i]] = static_cast<std::uint16_t>(i);
      at += n * n;
    }
  }
};

// Filled by a constructor at start-up, so initialisers of globals in other source files must not
// rely on Placement.
const PlacementTables kPlacement;

unsigned Parity(std::uint32_t v) {
  v ^= v >> 16;
  v ^= v >> 8;
  v ^= v >> 4;
  v ^= v >> 2;
  v ^= v >> 1;
  return v & 1u;
}

unsigned PopCount(std::uint32_t v) {
  // Each round clears the lowest set bit, so the loop runs once per set bit.
  unsigned n = 0;
  for (; v != 0; v &= v - 1) ++n;
  return n;
}

// Each bit of the 4-bit code value tripled, most significant first.
std::uint32_t TripledCode(unsigned v) {
  std::uint32_t word = 0;
  for (int b = 3; b >= 0; --b) word = (word << 3) | (((v >> b) & 1u) ? 7u : 0u);
  return word;
}

}  // namespace

// Returns the n * n entries for a data area of side n, or null unless n is odd and from 7 to 47.
// The pointer refers to the shared table and must not be freed.
const std::uint16_t* ECC000::Placement(unsigned n) {
  if (n < 7 || n > 47 || n % 2 == 0) return nullptr;
  return kPlacement.entries + kPlacement.offset[(n - 7) / 2];
}

// Packs the modules in bit order, first bit in 0x80, one byte per 16-bit codeword. A bad size or
// an area that is too small returns false before the stream is touched. The stream needs room for
// (n * n + 7) / 8 codewords, 277 at the largest size.
bool ECC000::CalcDataStream(unsigned n, const VirtualTable<bool>& area, bool mirrored, DataStreamForDataMatrix& stream) {
  const std::uint16_t* table = Placement(n);
  if (table == nullptr || area.columns < n || area.rows < n) return false;
  const unsigned bits = n * n;
  const unsigned bytes = (bits + 7) / 8;
  for (unsigned i = 0; i < bytes; ++i) stream.codewords[i] = 0;
  for (unsigned k = 0; k < bits; ++k) {
    const unsigned t = table[k];
    // Mirroring reflects across the diagonal from bottom-left to top-right, so those two corners
    // stay put while top-left and bottom-right change places.
    const unsigned row = mirrored ? n - 1 - t % n : t / n;
    const unsigned column = mirrored ? n - 1 - t / n : t % n;
    if (area.At(column, row)) stream.codewords[k / 8] = static_cast<std::uint16_t>(stream.codewords[k / 8] | (0x80u >> (k % 8)));
  }
  // Whole bytes are XORed, so the unused low bits of the last codeword end up holding pattern
  // bits, not zeros. Code comparing whole bytes must mask them.
  for (unsigned i = 0; i < bytes; ++i) stream.codewords[i] = static_cast<std::uint16_t>(stream.codewords[i] ^ masterRandom[i]);
  stream.length = bytes;
  return true;
}

// Does the reverse of CalcDataStream: applies the mask again and writes each bit to its module,
// shifted by one for a one-module border that is left untouched. The table must be at least n + 2
// each way, otherwise nothing is written.
void ECC000::CalcCompleteBinarizationTable(unsigned n, const std::uint8_t* quality, bool mirrored, bool negative,
                                           VirtualTable<bool>& table) {
  const std::uint16_t* placement = Placement(n);
  if (placement == nullptr || table.columns < n + 2 || table.rows < n + 2) return;
  for (unsigned k = 0; k < n * n; ++k) {
    const bool bit = (((quality[k / 8] ^ masterRandom[k / 8]) >> (7 - k % 8)) & 1u) != 0;
    const unsigned t = placement[k];
    const unsigned row = mirrored ? n - t % n : t / n + 1;
    const unsigned column = mirrored ? n - t / n : t % n + 1;
    // With negative unset a one bit is stored as false and a zero bit as true; negative swaps the
    // two.
    table.At(column, row) = negative != !bit;
  }
}

// Reads up to 32 bits, first bit most significant. The limits are checked before anything is
// consumed, so a failed read leaves the position unchanged and value at zero.
bool BitIterator::Read(unsigned count, std::uint32_t& value) {
  value = 0;
  if (count > 32 || position_ + count > bits_ || (position_ + count + 7) / 8 > bytes_) return false;
  for (unsigned i = 0; i < count; ++i, ++position_) {
    value = (value << 1) | ((data_[position_ / 8] >> (7 - position_ % 8)) & 1u);
  }
  return true;
}

// The first bit read gets weight 1: the bits 1, 0, 0, 0 give 1 here and 8 from Read. On failure
// value keeps its old contents.
bool BitIterator::ReadLsbFirst(unsigned count, std::uint32_t& value) {
  std::uint32_t msbFirst = 0;
  if (!Read(count, msbFirst)) return false;
  value = 0;
  for (unsigned i = 0; i < count; ++i) value |= ((msbFirst >> (count - 1 - i)) & 1u) << i;
  return true;
}

// Loads the parameters of one of twelve codes; a larger index returns false and changes nothing.
// Each step takes k input bits and yields n output bits, with m earlier inputs remembered. A
// generator mask spans k * (m + 1) bits, at most 24 here, so the register fits in 32.
bool FanoData::Initialize(unsigned code) {
  struct Row {
    unsigned m, k, n;
    int w, delta;
    std::uint32_t g[4];
  };
  static const Row kCodes[12] = {
      {1, 3, 4, 39, 46, {0x38, 0x2A, 0x33, 0x20}},
      {3, 2, 3, 9, 5, {0xCF, 0x76, 0x99, 0}},
      {3, 3, 4, 31, 20, {0xFD1, 0x3E4, 0x4A6, 0x84B}},
      {7, 1, 2, 4, 11, {0xBD, 0xCB, 0, 0}},
      {7, 2, 3, 11, 13, {0xE909, 0x435A, 0xB3BF, 0}},
      {11, 2, 3, 16, 11, {0xD46B11, 0x61A4F8, 0xA32B49, 0}},
      {7, 1, 3, 5, 10, {0xD7, 0xB5, 0xA7, 0}},
      {15, 1, 2, 8, 6, {0xDA17, 0xA7E1, 0, 0}},
      {7, 1, 4, 2, 3, {0xEF, 0xCB, 0xBD, 0x9D}},
      {23, 1, 2, 7, 11, {0xF7C863, 0xB5CC55, 0, 0}},
      {13, 1, 3, 2, 1, {0x3E5B, 0x3BB1, 0x23A5, 0}},
      {13, 1, 4, 4, 1, {0x3B5F, 0x3B57, 0x267D, 0x224B}},
  };
  if (code >= 12) return false;
  const Row& r = kCodes[code];
  m = r.m;
  k = r.k;
  n = r.n;
  w = r.w;
  delta = r.delta;
  for (int i = 0; i < 4; ++i) generator[i] = r.g[i];
  return true;
}

// Gives the n output bits for a new input placed above the k * m bits of state. Generator i yields
// bit i, so the last generator makes the bit that comes first in the stream, matching how Start
// reads symbols.
unsigned ConvolutionErrorCorrect::Branch(std::uint32_t state, unsigned input) const {
  const std::uint32_t reg = (static_cast<std::uint32_t>(input) << (code_.k * code_.m)) | state;
  unsigned out = 0;
  for (unsigned i = 0; i < code_.n; ++i) out |= Parity(reg & code_.generator[i]) << i;
  return out;
}

// Shifting right by k drops the oldest input and makes the new one part of the state.
std::uint32_t ConvolutionErrorCorrect::Next(std::uint32_t state, unsigned input) const {
  return ((static_cast<std::uint32_t>(input) << (code_.k * code_.m)) | state) >> code_.k;
}

// Scores +1 for each agreeing bit and -w for each differing one. With n = 4 and w = 39, a perfect
// match gives 4 and one wrong bit gives 3 - 39 = -36.
int ConvolutionErrorCorrect::Metric(unsigned received, unsigned output) const {
  const int d = static_cast<int>(PopCount(received ^ output));
  return static_cast<int>(code_.n) - d - code_.w * d;
}

// Finds the input with the given rank by metric, 0 being the best, and ties go to the lower input.
// The order is repeatable, so a stored rank is enough to resume at the next alternative. rank must
// be below 1 << k.
unsigned ConvolutionErrorCorrect::RankedInput(std::uint32_t state, unsigned received, unsigned rank, int& metric) const {
  const unsigned branches = 1u << code_.k;
  int metrics[8];
  bool used[8] = {};
  for (unsigned i = 0; i < branches; ++i) metrics[i] = Metric(received, Branch(state, i));
  unsigned chosen = 0;
  for (unsigned r = 0; r <= rank; ++r) {
    bool any = false;
    for (unsigned i = 0; i < branches; ++i) {
      if (used[i]) continue;
      if (!any || metrics[i] > metrics[chosen]) {
        chosen = i;
        any = true;
      }
    }
    used[chosen] = true;
  }
  metric = metrics[chosen];
  return chosen;
}

// Fano sequential decoding: follows one path through the code tree and backs up when its metric
// falls below a moving threshold. Reaching the last step does not prove the data right, so the
// caller still checks the CRC. corrected counts differing bytes, not bits, and stays 0 without
// quality.
bool ConvolutionErrorCorrect::Start(const DataStreamForDataMatrix& stream, unsigned n, unsigned code, bool quality,
                                    std::uint16_t* decoded, unsigned& decodedBytes, std::uint8_t* qualityBuffer,
                                    unsigned& corrected) {
  moves = 0;
  corrected = 0;
  decodedBytes = 0;
  if (!code_.Initialize(code)) return false;
  const unsigned bits = n * n;
  if (bits < 19) return false;
  // The first 19 bits are the 7-bit header and the 12-bit tripled code. For n = 9 and four output
  // bits, (81 - 19) / 4 gives 15 steps with two bits left over.
  const unsigned steps = (bits - 19) / code_.n;
  if (steps == 0 || steps > kMaxSteps) return false;
  BitIterator it(stream.codewords, stream.length, bits);
  it.Skip(19);
  for (unsigned s = 0; s < steps; ++s) {
    std::uint32_t v = 0;
    if (!it.Read(code_.n, v)) return false;
    received_[s] = static_cast<std::uint16_t>(v);
  }
  const unsigned branches = 1u << code_.k;
  const int delta = code_.delta;
  // Forward and backward moves both count, so a badly damaged symbol fails after bounded work
  // instead of searching a tree that grows exponentially.
  const unsigned budget = steps * kBudgetPerStep;
  int threshold = 0;
  bool tighten = true;
  unsigned p = 0;
  unsigned rank = 0;  // the rank to try forward from p
  metric_[0] = 0;
  state_[0] = 0;
  // Moves from depth p along a branch, tightening the threshold on a first visit.
  auto take = [&](unsigned input, unsigned branchRank, int b) {
    input_[p] = static_cast<std::uint8_t>(input);
    rank_[p] = static_cast<std::uint8_t>(branchRank);
    metric_[p + 1] = metric_[p] + b;
    state_[p + 1] = Next(state_[p], input);
    // tighten is cleared when a forward move fails. Raising the threshold again on ground already
    // covered would undo the lowering and repeat the same search, so it waits until the node being
    // left is within delta of the threshold.
    if (tighten || metric_[p] < threshold + delta) {
      threshold = metric_[p + 1] - metric_[p + 1] % delta;
      tighten = true;
    }
    ++p;
    rank = 0;
  };
  while (p < steps) {
    if (++moves > budget) return false;
    int b = 0;
    const unsigned input = RankedInput(state_[p], received_[p], rank, b);
    // If the best branch misses the threshold, the others from this node miss it too, so the
    // search goes straight to looking back.
    if (metric_[p] + b >= threshold) {
      take(input, rank, b);
      continue;
    }
    tighten = false;
    // Look back.
    for (;;) {
      if (++moves > budget) return false;
      // With no earlier node at or above the threshold there is nothing to back into, so the
      // threshold drops by delta and the best branch from p is tried again.
      if (p == 0 || metric_[p - 1] < threshold) {
        threshold -= delta;
        rank = 0;
        break;
      }
      const unsigned next = rank_[p - 1] + 1u;
      int nb = 0;
      if (next < branches) {
        const unsigned alternative = RankedInput(state_[p - 1], received_[p - 1], next, nb);
        if (metric_[p - 1] + nb >= threshold) {
          // Step back first: take stores the branch and the new state relative to p.
          --p;
          take(alternative, next, nb);
          break;
        }
      }
      --p;
    }
  }
  // The decoded symbols, first most significant.
  const unsigned outBits = steps * code_.k;
  decodedBytes = (outBits + 7) / 8;
  for (unsigned i = 0; i < decodedBytes; ++i) decoded[i] = 0;
  for (unsigned s = 0; s < steps; ++s) {
    for (unsigned b = 0; b < code_.k; ++b) {
      const unsigned bit = s * code_.k + b;
      if ((input_[s] >> (code_.k - 1 - b)) & 1u) decoded[bit / 8] = static_cast<std::uint16_t>(decoded[bit / 8] | (0x80u >> (bit % 8)));
    }
  }
  if (quality && qualityBuffer != nullptr) {
    const unsigned bytes = (bits + 7) / 8;
    for (unsigned i = 0; i < bytes; ++i) qualityBuffer[i] = 0;
    auto put = [&](unsigned at, unsigned bit) {
      if (bit) qualityBuffer[at / 8] = static_cast<std::uint8_t>(qualityBuffer[at / 8] | (0x80u >> (at % 8)));
    };
    // The clean header is rebuilt from the chosen code, so errors in the received header also
    // count as corrected bytes.
    const std::uint32_t header = (0x38u << 12) | TripledCode(code);
    for (unsigned i = 0; i < 19; ++i) put(i, (header >> (18 - i)) & 1u);
    for (unsigned s = 0; s < steps; ++s) {
      // Encoding the accepted path again gives the symbol as it would be without errors.
      const unsigned out = Branch(state_[s], input_[s]);
      for (unsigned b = 0; b < code_.n; ++b) put(19 + s * code_.n + b, (out >> (code_.n - 1 - b)) & 1u);
    }
    // Keep the bits after the last whole symbol as received.
    for (unsigned at = 19 + steps * code_.n; at < bits; ++at) put(at, (stream.codewords[at / 8] >> (7 - at % 8)) & 1u);
    for (unsigned i = 0; i < bytes; ++i) {
      unsigned mask = 0xFF;
      // For n = 9, 81 bits leave one used bit in the eleventh byte, so the mask is 0x80.
      if (i == bytes - 1 && bits % 8 != 0) mask = (0xFFu << (8 - bits % 8)) & 0xFFu;
      if (((qualityBuffer[i] ^ stream.codewords[i]) & mask) != 0) ++corrected;
    }
  }
  return true;
}

// Recognises the header and sets level to 0, or to 6 plus the code index. format is set only for
// level 0, since the other levels carry it inside the protected data. Header and code word
// together must have fewer than four wrong bits, and a side below 8 can only be level 0.
bool DataStreamConversionForECC000::GetErrorLevel(unsigned n, BitIterator& it, unsigned& level, unsigned& format) {
  std::uint32_t h = 0;
  if (!it.Read(7, h)) return false;
  std::uint32_t word = 0;
  unsigned headerDistance = 0;
  if (h == 0x3F) {
    std::uint32_t f = 0;
    if (!it.Read(5, f)) return false;
    if (f < 6) {
      level = 0;
      format = f;
      return true;
    }
    // A convolutional header with three errors in its first seven bits.
    if (n < 8) return false;
    std::uint32_t rest = 0;
    if (!it.Read(7, rest)) return false;
    // The five bits already read as a format are the top of the 12-bit code word, so seven more
    // complete it.
    word = (f << 7) | rest;
    headerDistance = 3;
  } else {
    if (n < 8) return false;
    headerDistance = PopCount(h ^ 0x38u);
    if (headerDistance >= 4) return false;
    if (!it.Read(12, word)) return false;
  }
  unsigned best = 4;
  bool found = false;
  for (unsigned v = 0; v < 12; ++v) {
    const unsigned d = PopCount(word ^ TripledCode(v));
    if (d >= 4) continue;
    const unsigned cost = d + headerDistance;
    // At most one wrong bit identifies the code uniquely, so no later candidate can beat it.
    if (d <= 1) {
      if (cost >= best) return false;
      level = 6 + v;
      return true;
    }
    if (cost < best) {
      best = cost;
      level = 6 + v;
      found = true;
    }
  }
  return found;
}

// Zero is a space in both alphabets. Digits map 1 to 10 onto 0 to 9; otherwise 1 to 26 are
// letters, 27 to 36 digits and 37 to 40 punctuation. Base 27 therefore stops at Z, base 37 at 9,
// and base 41 uses them all.
char DataStreamConversionForECC000::GetBaseXXCharacter(unsigned value, bool digitsOnly) {
  if (value == 0) return ' ';
  if (digitsOnly) return value <= 10 ? static_cast<char>('0' + value - 1) : '\0';
  if (value <= 26) return static_cast<char>('A' + value - 1);
  if (value <= 36) return static_cast<char>('0' + value - 27);
  static const char kPunctuation[4] = {'.', ',', '-', '/'};
  return value <= 40 ? kPunctuation[value - 37] : '\0';
}

// Formats 4 and up hold plain 7- or 8-bit characters; 0 to 3 pack groups as numbers in base 11,
// 27, 41 or 37. text needs room for count characters and gets no terminator.
bool DataStreamConversionForECC000::DevelopText(unsigned format, unsigned count, BitIterator& it, char* text) const {
  if (format >= 4) {
    const unsigned width = format == 4 ? 7 : 8;
    for (unsigned i = 0; i < count; ++i) {
      std::uint32_t v = 0;
      if (!it.ReadLsbFirst(width, v)) return false;
      text[i] = static_cast<char>(v);
    }
    return true;
  }
  struct Base {
    unsigned base, group;
    unsigned bits[6];
  };
  static const Base kBases[4] = {{11, 6, {4, 7, 11, 14, 18, 21}},
                                 {27, 5, {5, 10, 15, 20, 24, 0}},
                                 {41, 4, {6, 11, 17, 22, 0, 0}},
                                 {37, 4, {6, 11, 16, 21, 0, 0}}};
  const Base& b = kBases[format];
  unsigned done = 0;
  while (done < count) {
    const unsigned chars = count - done < b.group ? count - done : b.group;
    std::uint32_t v = 0;
    // A short last group uses fewer bits: eight base-11 characters take 21 bits for six, then 7
    // for two.
    if (!it.ReadLsbFirst(b.bits[chars - 1], v)) return false;
    for (unsigned i = 0; i < chars; ++i) {
      // The first character is the least significant digit: 35 in base 11 gives 2, then 3, which
      // are the digits '1' and '2'.
      const unsigned digit = v % b.base;
      v /= b.base;
      const char c = GetBaseXXCharacter(digit, format == 0);
      if (c == '\0') return false;
      text[done++] = c;
    }
    if (v != 0) return false;  // more than the group's characters can say
  }
  return true;
}

void DataStreamConversionForECC000::SetCRC_Register(unsigned bit, unsigned& reg) {
  const unsigned feedback = ((reg >> 15) ^ bit) & 1u;
  reg = (reg << 1) & 0xFFFFu;
  if (feedback) reg ^= 0x1021u;  // x^16 + x^12 + x^5 + 1
}

// The CRC starts from zero and covers format + 1 as a byte, a zero byte, then the text, each byte
// lowest bit first. Characters count as eight bits even in the 7-bit format.
bool DataStreamConversionForECC000::CheckCRC(const char* text, unsigned format, unsigned value, unsigned count) {
  unsigned reg = 0;
  const unsigned prefix = format + 1;
  for (unsigned b = 0; b < 8; ++b) SetCRC_Register((prefix >> b) & 1u, reg);
  for (unsigned b = 0; b < 8; ++b) SetCRC_Register(0, reg);
  for (unsigned i = 0; i < count; ++i) {
    const unsigned c = static_cast<unsigned char>(text[i]);
    for (unsigned b = 0; b < 8; ++b) SetCRC_Register((c >> b) & 1u, reg);
  }
  return reg == value;
}

// Returns 1 with the label filled, or 0. The label is not touched until the CRC matches, so
// earlier failures leave its old contents in place.
int DataStreamConversionForECC000::Start(const DataStreamForDataMatrix& stream, unsigned n, bool quality,
                                         std::uint8_t* qualityBuffer, DecodedLabel& label, unsigned& corrected) {
  corrected = 0;
  const unsigned bits = n * n;
  BitIterator header(stream.codewords, stream.length, bits);
  unsigned level = 0, format = 0;
  if (!GetErrorLevel(n, header, level, format)) return 0;
  const std::uint16_t* source = stream.codewords;
  unsigned bytes = stream.length;
  unsigned sourceBits = bits;
  unsigned start = header.Position();
  if (level == 0) {
    if (quality && qualityBuffer != nullptr) {
      // Level 0 has no error correction, so the bits are copied as received and corrected stays 0.
      for (unsigned i = 0; i < (bits + 7) / 8 && i < stream.length; ++i) qualityBuffer[i] = static_cast<std::uint8_t>(stream.codewords[i]);
    }
  } else {
    unsigned decodedBytes = 0;
    if (!convolution.Start(stream, n, level - 6, quality, decoded_, decodedBytes, qualityBuffer, corrected)) return 0;
    source = decoded_;
    bytes = decodedBytes;
    sourceBits = decodedBytes * 8;
    start = 0;
  }
  BitIterator it(source, bytes, sourceBits);
  it.Skip(start);
  if (level != 0) {
    std::uint32_t f = 0;
    if (!it.Read(5, f)) return 0;
    format = f;
  }
  if (format >= 6) return 0;
  std::uint32_t crc = 0, count = 0;
  if (!it.Read(16, crc) || !it.ReadLsbFirst(9, count)) return 0;
  // Nine bits count up to 511 characters; the recorded 300- and 400-digit symbols need them.
  if (count >= bits || count > sizeof text_) return 0;
  if (!DevelopText(format, count, it, text_)) return 0;
  if (!CheckCRC(text_, format, crc, count)) return 0;
  // Nothing of an earlier label survives: structured append and the trailing words included.
  label.Reset();
  if (!label.Append(text_, count)) return 0;
  label.SetIdentifier(SYMBOLOGY_DATA_MATRIX, 1u << 5);
  return 1;
}

}  // namespace DEC2DZarn
