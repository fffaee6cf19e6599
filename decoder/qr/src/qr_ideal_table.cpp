// The decoded QR symbol drawn anew from its corrected codewords, for the quality rating.
#include "qr/qr_decoder.h"
#include "qr/qr_tables.h"

namespace DEC2DZarn {

// Data modules are drawn first over the whole grid and the function patterns then overwrite
// theirs, so that order must stay. Codewords, placement sequence and format word come from
// members, which must already hold the corrected symbol.
void QRCodeDecoder::IdealTable(QRModel model, unsigned version, unsigned mask, bool mirrored, bool negative) {
  // The symbol redrawn from the corrected codewords, dark = true while drawing.
  const VariableSizeVirtualTable<int>& seq = mirrored && model != QRModel::kMicro ? mirroredSequence_ : sequence_;
  const int n = static_cast<int>(modules_.columns);
  // The four Micro masks equal these full-size masks, so MaskRow serves both kinds: Micro mask 2
  // becomes 6.
  static const unsigned kMicroMask[4] = {1, 4, 6, 7};
  const unsigned m = model == QRModel::kMicro ? kMicroMask[mask & 3] : mask;
  auto put = [&](int x, int y, bool dark) {
    // Dropping outside modules lets the finder's light surround overhang the symbol edge.
    if (x < 0 || y < 0 || x >= n || y >= n) return;
    modules_.At(static_cast<unsigned>(mirrored ? y : x), static_cast<unsigned>(mirrored ? x : y)) = dark;
  };
  for (int y = 0; y < n; ++y) {
    const unsigned maskRow = MaskRow(m, static_cast<unsigned>(y));
    // rx is x modulo 12, since a mask row repeats within 12 modules: x = 13 uses bit 1.
    for (int x = 0, rx = 0; x < n; ++x, rx = rx == 11 ? 0 : rx + 1) {
      const int b = seq.At(static_cast<unsigned>(x), static_cast<unsigned>(y));
      // b counts bits from the top of codeword 0: b = 10 tests 0x20 in codeword 1. A negative b,
      // or one past the capacity, counts as a zero bit.
      const bool bit = b >= 0 && static_cast<unsigned>(b) / 8 < DataStreamForQRCode::kCapacity &&
                       (stream_.codewords[b / 8] & (0x80u >> (b % 8))) != 0;
      put(x, y, bit != (((maskRow >> rx) & 1u) != 0));
    }
  }
  auto finder = [&](int x0, int y0) {
    for (int dy = -1; dy <= 7; ++dy) {
      for (int dx = -1; dx <= 7; ++dx) {
        const int ax = dx - 3 < 0 ? 3 - dx : dx - 3, ay = dy - 3 < 0 ? 3 - dy : dy - 3;
        // ring is the larger axis distance from the centre: 0 and 1 are the dark core, 2 is light,
        // 3 dark, 4 the light separator.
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
    // Position 6 is left out because the timing pattern runs there. Both lists meet at (8, 8),
    // which gets bit 7 twice.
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
          // These three corner positions fall on finders, which a pattern here would spoil.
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
      // False below version 7, where symbols carry no version blocks, so nothing is drawn.
      if (QRFormatCodes::CalcModel2VersionBits(version, bits)) {
        for (int i = 0; i < 18; ++i) {
          put(n - 11 + i % 3, i / 3, (bits >> i) & 1);
          put(i / 3, n - 11 + i % 3, (bits >> i) & 1);
        }
      }
    } else {
      // Each run is four modules long, one every eight. Version 3 (29 columns) gets one at 17,
      // since 25 + 4 exceeds 27.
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

}  // namespace DEC2DZarn
