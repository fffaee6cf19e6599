/*
 * Holds the bar tables and the lookup from a 13-bit character to its codeword. The constructor
 * generates the characters in codeword order, then sorts them by bit pattern while carrying the
 * codewords along. Lookups can then use a binary search, which depends on that sort having been
 * done.
 */
#include "postal/intelligent_mail_converter.h"

namespace DEC2DZarn {

// The bar-to-character table of the USPS-B-3200 barcode: bar 0's descender sets bit 2 of H, its
// ascender bit 3 of E. Together the two name every (character, bit) pair once.
const std::uint16_t USIntelligentMailConverter::ascenderTable[kBars] = {
    0x0304, 0x0000, 0x0802, 0x0B06, 0x0103, 0x0C05, 0x0801, 0x0B09, 0x0A08, 0x0607, 0x0401, 0x0C02, 0x0200,
    0x0706, 0x0904, 0x0608, 0x0702, 0x0909, 0x0205, 0x0803, 0x0400, 0x0001, 0x0C03, 0x0707, 0x0A04, 0x0906,
    0x0008, 0x0709, 0x0A02, 0x0500, 0x0705, 0x0901, 0x0609, 0x0804, 0x0203, 0x0C08, 0x0106, 0x0407, 0x0201,
    0x0002, 0x0104, 0x0503, 0x0409, 0x0605, 0x0C07, 0x0108, 0x0003, 0x0900, 0x0402, 0x0701, 0x0504, 0x0A00,
    0x0209, 0x0601, 0x0907, 0x0B00, 0x0202, 0x0C04, 0x0606, 0x0703, 0x0507, 0x0B01, 0x0009, 0x0305, 0x0208,
};

// Same packing as the ascender table: the high byte is the bit, the low byte the character. The
// last entry, 0x0A03, is bit 10 of character 3.
const std::uint16_t USIntelligentMailConverter::descenderTable[kBars] = {
    0x0207, 0x0A01, 0x0C09, 0x0505, 0x0908, 0x0100, 0x0502, 0x0404, 0x0306, 0x0903, 0x0B05, 0x0508, 0x0A09,
    0x0107, 0x0603, 0x0300, 0x0406, 0x0101, 0x0A07, 0x0004, 0x0206, 0x0B08, 0x0809, 0x0602, 0x0105, 0x0C01,
    0x0307, 0x0805, 0x0604, 0x0403, 0x0408, 0x0B07, 0x0006, 0x0600, 0x0102, 0x0905, 0x0B04, 0x0509, 0x0303,
    0x0700, 0x0301, 0x0A06, 0x0708, 0x0B02, 0x0800, 0x0204, 0x0A05, 0x0309, 0x0506, 0x0807, 0x0005, 0x0302,
    0x0C06, 0x0B03, 0x0808, 0x0405, 0x0501, 0x0109, 0x0308, 0x0007, 0x0704, 0x0C00, 0x0902, 0x0806, 0x0A03,
};

USIntelligentMailTable::USIntelligentMailTable() : characters_{}, codewords_{} {
  // There are 1287 patterns with five ones among 13 bits and 78 with two, so the second group's
  // codewords start at 1287.
  InitializeNof13Table(characters_, 5, 1287);
  InitializeNof13Table(characters_ + 1287, 2, 78);
  for (unsigned i = 0; i < kSize; ++i) codewords_[i] = static_cast<std::uint16_t>(i);
  Quicksort(0, static_cast<int>(kSize) - 1, characters_, codewords_);
}

std::uint16_t USIntelligentMailTable::ReverseUnsignedShort(std::uint16_t v) {
  std::uint16_t r = 0;
  for (unsigned i = 0; i < 16; ++i) r = static_cast<std::uint16_t>((r << 1) | ((v >> i) & 1));
  return r;
}

// Patterns that differ from their mirror image fill the table from the front in pairs, and
// symmetric ones fill it from the back. With two ones, 3 and its mirror 6144 take entries 0 and 1,
// while 160, the first symmetric pattern, takes entry 77.
void USIntelligentMailTable::InitializeNof13Table(std::uint16_t* table, unsigned ones, unsigned size) {
  unsigned front = 0, back = size - 1;
  for (unsigned v = 0; v < 8192; ++v) {
    unsigned count = 0;
    for (unsigned x = v; x != 0; x >>= 1) count += x & 1;
    if (count != ones) continue;
    // The 16-bit reversal leaves the 13 bits three places too high. A mirror below v means that
    // the pair is already stored.
    const unsigned r = static_cast<unsigned>(ReverseUnsignedShort(static_cast<std::uint16_t>(v)) >> 3);
    if (r < v) continue;
    if (r == v) {
      if (back < front || back >= size) return;  // a table routine given the wrong size stops here
      table[back--] = static_cast<std::uint16_t>(v);
    } else {
      if (front + 1 >= size) return;
      table[front++] = static_cast<std::uint16_t>(v);
      table[front++] = static_cast<std::uint16_t>(r);
    }
  }
}

void USIntelligentMailTable::Quicksort(int first, int last, std::uint16_t* keys, std::uint16_t* values) {
  while (first < last) {
    const std::uint16_t pivot = keys[first + (last - first) / 2];
    int i = first, j = last;
    while (i <= j) {
      while (keys[i] < pivot) ++i;
      while (keys[j] > pivot) --j;
      // Equal keys are swapped too, so both indices advance and the loop ends. Values move with
      // their keys.
      if (i <= j) {
        const std::uint16_t k = keys[i], v = values[i];
        keys[i] = keys[j], values[i] = values[j];
        keys[j] = k, values[j] = v;
        ++i, --j;
      }
    }
    // The smaller side by recursion, the larger by the loop: the depth stays logarithmic.
    if (j - first < last - i) {
      Quicksort(first, j, keys, values);
      first = i;
    } else {
      Quicksort(i, last, keys, values);
      last = j;
    }
  }
}

bool USIntelligentMailTable::BinarySearch(std::uint16_t key, const std::uint16_t* table, unsigned count, unsigned* index) {
  // An empty table must return here, as count - 1 would wrap round.
  if (count == 0) return false;
  unsigned lo = 0, hi = count - 1;
  while (lo < hi) {
    const unsigned mid = (lo + hi) / 2;
    if (table[mid] < key) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (table[lo] != key) return false;
  *index = lo;
  return true;
}

bool USIntelligentMailTable::ConvertCharacterToCodeWord(std::uint16_t character, std::uint16_t* codeword) const {
  unsigned index = 0;
  // Character 3 sorts to index 0 but gives codeword 1287. A pattern not in the table fails and
  // leaves the output unchanged.
  if (!BinarySearch(character, characters_, kSize, &index)) return false;
  *codeword = codewords_[index];
  return true;
}

}  // namespace DEC2DZarn
